/*
 * Stands in for the workbench so the editor and monitor can be tested without a main window. Each
 * call is appended to a text record as "Name" or "Name(arguments)", and its answer comes from the
 * public grant and range_result fields, so a test scripts success or refusal and then compares
 * calls(). The constructor builds one named QAction per command and a tick that marks the voltages
 * due in the shared AppState. RaiseFirstShown can raise only windows that a test registered with
 * name_window.
 */
#include "stand_in_workbench.h"

namespace vantix::workbench::testing {
namespace {

// Booleans go into the record as 1 or 0, so a test compares "BeginBusyUi(1)" rather than "true".
QString flag(bool on) {
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only kHoldInReset reads as "reset"; any other access is recorded as "arbitrated".
QString access_name(ResetAccess access) {
  return access == ResetAccess::kHoldInReset ? QStringLiteral("reset")
                                             : QStringLiteral("arbitrated");
}

}  // namespace

StandInWorkbench::StandInWorkbench(AppState& state) : state_(state) {
  // There is one action per array index, built as Command(i), so action() can index by the
  // command's value; the object name lets menus and tests find it by its text name.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    actions_[i] =
        std::make_unique<QAction>(QString::fromLatin1(model::action_name(model::Command(i))));
    actions_[i]->setObjectName(QString::fromLatin1(model::action_name(model::Command(i))));
  }
  // Only these two commands carry a checked state for the windows to set and clear.
  actions_[std::size_t(model::Command::Act_Mode)]->setCheckable(true);
  actions_[std::size_t(model::Command::Act_Monitor)]->setCheckable(true);
  // As the program's hardware tick: each tick marks the voltages due.
  tick_.setInterval(1);
  // The interval is 1 ms, but the timer is not started here.
  QObject::connect(&tick_, &QTimer::timeout,
                   [this] { state_.session.editor_monitor.voltage_refresh_due = 1; });
}

StandInWorkbench::~StandInWorkbench() = default;

// at() throws std::out_of_range for a command past the array instead of reading beyond it.
QAction& StandInWorkbench::action(model::Command command) {
  return *actions_.at(std::size_t(command));
}

// Any box other than kAutoReleaseReset yields the auto-update box.
QAbstractButton& StandInWorkbench::option_box(OptionBox box) {
  return box == OptionBox::kAutoReleaseReset ? static_cast<QAbstractButton&>(auto_release_)
                                             : auto_update_;
}

void StandInWorkbench::SetCommandState(int state) {
  note(QStringLiteral("SetCommandState(%1)").arg(state));
}

// The field and target are left untouched, and every field passes.
bool StandInWorkbench::ValidateField(QLineEdit&, std::int32_t&, int key, int kind, int digits) {
  note(QStringLiteral("ValidateField(%1,%2,%3)").arg(key).arg(kind).arg(digits));
  return true;
}

// Both access calls answer grant, so setting grant to false shows a refused access.
bool StandInWorkbench::BeginAccess(ResetAccess access) {
  note(QStringLiteral("BeginAccess(%1)").arg(access_name(access)));
  return grant;
}

bool StandInWorkbench::CheckAccess(ResetAccess access) {
  note(QStringLiteral("CheckAccess(%1)").arg(access_name(access)));
  return grant;
}

// Ending an access succeeds whatever grant holds.
bool StandInWorkbench::EndAccess(bool release_reset) {
  note(QStringLiteral("EndAccess(%1)").arg(flag(release_reset)));
  return true;
}

bool StandInWorkbench::ComputeTransferRange() {
  note(QStringLiteral("ComputeTransferRange"));
  return grant;
}

bool StandInWorkbench::RunTransfer() {
  note(QStringLiteral("RunTransfer"));
  return grant;
}

bool StandInWorkbench::ConvertHexSource() {
  note(QStringLiteral("ConvertHexSource"));
  return grant;
}

void StandInWorkbench::SetSaveFile(const QString& path) {
  note(QStringLiteral("SetSaveFile(%1)").arg(path));
}

void StandInWorkbench::BeginBusyUi(bool show_progress) {
  note(QStringLiteral("BeginBusyUi(%1)").arg(flag(show_progress)));
}

// Any group other than kTransfer reads as "pages"; an empty second text leaves a trailing comma,
// as in "ShowTransferOptions(pages,0,0,Configuration Options,)".
int StandInWorkbench::ShowTransferOptions(OptionGroup group, int buttons, bool header,
                                          const QString& first, const QString& second) {
  note(QStringLiteral("ShowTransferOptions(%1,%2,%3,%4,%5)")
           .arg(group == OptionGroup::kTransfer ? QStringLiteral("transfer")
                                                : QStringLiteral("pages"))
           .arg(buttons)
           .arg(flag(header), first, second));
  return range_result;
}

void StandInWorkbench::ShowOptionPage(int index) {
  note(QStringLiteral("ShowOptionPage(%1)").arg(index));
}

// The row is kept so that SelectedEmulatorRow returns it afterwards.
void StandInWorkbench::ShowEmulatorRow(int row) {
  emulator_row_ = row;
  note(QStringLiteral("ShowEmulatorRow(%1)").arg(row));
}

// The whole list is recorded as numbers before any window is looked at, so the order asked shows
// even when nothing is raised.
bool StandInWorkbench::RaiseFirstShown(std::initializer_list<Window> windows) {
  QStringList names;
  for (Window window : windows) names << QString::number(int(window));
  note(QStringLiteral("RaiseFirstShown(%1)").arg(names.join(QLatin1Char(','))));
  for (Window window : windows) {
    const auto named = windows_.find(window);
    // A window the test did not name, or one that is hidden, is skipped. The first visible one is
    // raised and activated and ends the search, and false means none was shown.
    if (named == windows_.end() || !named->second->isVisible()) continue;
    named->second->raise();
    named->second->activateWindow();
    return true;
  }
  return false;
}

void StandInWorkbench::ShowTrayImage(bool reset_held) {
  note(QStringLiteral("ShowTrayImage(%1)").arg(flag(reset_held)));
}

}  // namespace vantix::workbench::testing
