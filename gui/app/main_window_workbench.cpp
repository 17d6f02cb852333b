// The main window's side of the workbench the editor and the monitor work on: the lookups
// that reach its pages, the range dialog, the hidden form and the other windows.
#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

#include "gui/app/hidden_form.h"
#include "gui/app/main_window.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/pages/hardware_page.h"
#include "gui/app/range_dialog.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/editor/hex_editor.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/snapshot_list.h"

namespace vantix::app {

// kAutoUpdate breaks out of the switch, so it, and any value outside the enum, gets the
// auto-update box; every call returns one of the environment page's two check boxes.
QAbstractButton& TSetupOP::option_box(workbench::OptionBox box) {
  switch (box) {
    case workbench::OptionBox::kAutoReleaseReset:
      return environment_page_->Autor_check();
    case workbench::OptionBox::kAutoUpdate:
      break;
  }
  return environment_page_->Autou_check();
}

// Triggers the menu item's action, so whatever is connected to "&Help File" runs as if the item
// had been chosen.
void TSetupOP::HelpFile1Click() {
  menu_items_.HelpFile1->trigger();
}

void TSetupOP::SetSaveFile(const QString& path) {
  engine_->set_save_file(path);
}

void TSetupOP::CommitCurrentFile() {
  project_->CommitCurrentFile();
}

int TSetupOP::ShowTransferOptions(workbench::OptionGroup group, int buttons, bool header,
                                  const QString& first, const QString& second) {
  // Before attach() has handed over the forms there is no range dialog: the call answers the abort
  // result without showing anything.
  if (!later_) return workbench::kRangeResultAbort;
  // kTransfer lends the Transfer Options page's group; every other group lends the whole option
  // pages.
  QWidget& lent = group == workbench::OptionGroup::kTransfer ? Grp_transfer() : Grp_options();
  return later_->range_dialog.ShowTransferOptions(lent, buttons, header, first, second);
}

void TSetupOP::ShowOptionPage(int index) {
  setup_tabs_.setCurrentIndex(index);
}

int TSetupOP::SelectedEmulatorRow() {
  return emulator_pages_->hardware().CBemsel->currentIndex();
}

void TSetupOP::ShowEmulatorRow(int row) {
  QComboBox& selector = *emulator_pages_->hardware().CBemsel;
  // The blocker holds until the function returns, so no signal of the selector fires for this
  // change.
  const QSignalBlocker quiet(selector);
  selector.setCurrentIndex(row);
}

// Goes through `windows` in the given order and raises the first one that is visible. The editor,
// monitor and snapshot list are skipped until attach(). For example, {kMonitor, kEditor} with only
// the editor shown raises the editor and returns true; with none shown it returns false.
bool TSetupOP::RaiseFirstShown(std::initializer_list<workbench::Window> windows) {
  for (workbench::Window window : windows) {
    QWidget* widget = nullptr;
    switch (window) {
      case workbench::Window::kMain:
        widget = this;
        break;
      case workbench::Window::kEditor:
        if (later_) widget = &later_->editor;
        break;
      case workbench::Window::kMonitor:
        if (later_) widget = &later_->monitor;
        break;
      case workbench::Window::kSnapshotList:
        if (later_) widget = &later_->snapshot_list;
        break;
    }
    if (widget && widget->isVisible()) {
      widget->raise();
      widget->activateWindow();
      return true;
    }
  }
  return false;
}

void TSetupOP::RestoreApplication() {
  dummy_.RestoreApplication();
}

void TSetupOP::ShowTrayImage(bool reset_held) {
  // Without a tray icon the reset state has no picture to change.
  if (tray_) tray_->set_icon(reset_held ? dummy_.tray_reset() : dummy_.tray_Image());
}

QTimer& TSetupOP::HardwareTimer() {
  return dummy_.HWTimer();
}

}  // namespace vantix::app
