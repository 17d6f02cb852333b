/*
 * Connects the main window's reset actions, four page items and help item to handlers that work on
 * the shared session record and the window's access bracket. Each reset handler first returns if
 * the link is closed, having only set a link request. Otherwise it commits the current project
 * file before touching reset. The pulse runs under a BusyMark, which clears the session's busy
 * flag on every exit, a thrown error included.
 */
#include "gui/app/pages/window_commands.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <functional>

#include "gui/app/main_window.h"
#include "gui/app/transfer/access_bracket.h"
#include "gui/model/help_file.h"
#include "gui/platform/application.h"

namespace vantix::app {
namespace {

// Clears the busy mark however the command ends (a failed arithmetic check included).
class BusyMark {
 public:
  explicit BusyMark(model::records::TVXPdata& pd) : pd_(pd) { pd_.busy = 1; }
  ~BusyMark() { pd_.busy = 0; }
  // Copying is disabled: a copy's destructor would clear the flag a second time.
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  model::records::TVXPdata& pd_;
};

}  // namespace

WindowCommands::WindowCommands(workbench::AppState& state, TSetupOP& window)
    : state_(state), window_(window) {
  ActionList& actions = window_.actions();
  connect(&actions[model::Command::ACT_reset], &QAction::triggered, this,
          platform::guarded(std::bind_front(&WindowCommands::PulseReset1Click, this)));
  connect(&actions[model::Command::ACT_hreset], &QAction::triggered, this,
          platform::guarded(std::bind_front(&WindowCommands::HoldinReset2Click, this)));
  connect(&actions[model::Command::ACT_rreset], &QAction::triggered, this,
          platform::guarded(std::bind_front(&WindowCommands::ReleaseReset2Click, this)));
  const MainMenuItems& items = window_.menu_items();
  QAction* pages[] = {items.HardwareSettings1, items.TimingParameters1, items.AdvancedFeatures1,
                      items.EnvironmentSettings1};
  // The index 0..3 is captured by value, so each item opens its own tab.
  for (int page = 0; page < 4; ++page) {
    pages[page]->setEnabled(true);
    connect(pages[page], &QAction::triggered, this,
            platform::guarded([this, page] { ShowProjectPage(page); }));
  }
  items.HelpFile1->setEnabled(true);
  connect(items.HelpFile1, &QAction::triggered, this,
          platform::guarded(std::bind_front(&WindowCommands::HelpFile1Click, this)));
}

bool WindowCommands::link_closed() {
  model::records::TVXPdata& pd = state_.session;
  // While the link is closed, this sets link_request to 1 and returns true, so the caller does
  // nothing more.
  if (!pd.link_closed) return false;
  pd.link_request = 1;
  return true;
}

void WindowCommands::PulseReset1Click() {
  if (link_closed()) return;
  // The pulse clears the busy mark when it ends: it must not run inside another command.
  if (state_.session.busy) {
    window_.ReportBusy();
    return;
  }
  window_.project().CommitCurrentFile();
  const BusyMark busy(state_.session);
  // The target is held in reset first only if it is not already held; in either case
  // EndAccess(true) follows.
  if (!window_.access().target_held_in_reset())
    window_.BeginAccess(workbench::ResetAccess::kHoldInReset);
  window_.EndAccess(true);
}

void WindowCommands::HoldinReset2Click() {
  if (link_closed()) return;
  window_.project().CommitCurrentFile();
  window_.BeginAccess(workbench::ResetAccess::kHoldInReset);
}

void WindowCommands::ReleaseReset2Click() {
  if (link_closed()) return;
  window_.project().CommitCurrentFile();
  // Release does nothing while the target is not held in reset.
  if (window_.access().target_held_in_reset()) window_.EndAccess(true);
}

void WindowCommands::ShowProjectPage(int page) {
  window_.project().CommitCurrentFile();
  window_.setupTabs().setCurrentIndex(page);
}

void WindowCommands::HelpFile1Click() {
  const QString path = model::find_help_file(
      QString::fromLatin1(kHelpFileName),
      model::help_file_folders(state_.program_folder, QCoreApplication::applicationDirPath()));
  // When no help file is found, nothing happens and nothing is shown.
  if (path.isEmpty()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));  // a failure is not reported
}

}  // namespace vantix::app
