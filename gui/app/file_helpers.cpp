#include "gui/app/file_helpers.h"

namespace vantix::app {

TDataModule1::TDataModule1(AppState& state) : state_(state) {
  setObjectName(QStringLiteral("DataModule1"));
  state.forms.file_helpers = this;
  note_created(state, *this);
}

bool TDataModule1::CheckFileExists(const QString&) {
  return false;
}

bool TDataModule1::FillFile(QFile&, int, std::int64_t, std::int64_t) {
  return false;
}

}  // namespace vantix::app
