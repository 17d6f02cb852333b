#include "gui/app/pages/file_pages.h"

#include "gui/app/main_window.h"

namespace vantix::app {

FilePages::FilePages(AppState& state, TSetupOP& window) : state_(state), window_(window) {}

void FilePages::SetCommandState(int state) {
  state_.session.command_state = state;
}

void FilePages::RefreshOptionControls() {}

bool FilePages::ValidateField(QLineEdit&, std::int32_t&, int, int, int) {
  return false;
}

void FilePages::ReleaseReset2Click() {}

}  // namespace vantix::app
