// A workbench without a main window, for suites that build the editor or the monitor on
// their own: real actions and check boxes, an emulator row, the windows a test names for
// raising, a hardware tick that marks the voltages due as the program's tick does, and a
// record of what the windows asked for.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QStringList>
#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::workbench::testing {

class StandInWorkbench : public Workbench {
 public:
  explicit StandInWorkbench(AppState& state);
  ~StandInWorkbench() override;

  QAction& action(model::Command command) override;
  QAbstractButton& option_box(OptionBox box) override;
  void HelpFile1Click() override { note("HelpFile1Click"); }
  void About1Click() override { note("About1Click"); }
  void SetCommandState(int state) override;
  bool ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind,
                     int digits) override;
  void ReportBusy() override { note("ReportBusy"); }
  bool BeginAccess(ResetAccess access) override;
  bool CheckAccess(ResetAccess access) override;
  bool EndAccess(bool release_reset) override;
  // No main window: a report that names one gets a box of its own.
  ServiceBoxes service_boxes() override { return ServiceBoxes(nullptr); }
  bool ComputeTransferRange() override;
  void RefreshRange() override { note("RefreshRange"); }
  bool RunTransfer() override;
  bool ConvertHexSource() override;
  void SetSaveFile(const QString& path) override;
  void CommitCurrentFile() override { note("CommitCurrentFile"); }
  void BeginBusyUi(bool show_progress) override;
  void EndBusyUi() override { note("EndBusyUi"); }
  int ShowTransferOptions(OptionGroup group, int buttons, bool header, const QString& first,
                          const QString& second) override;
  void ShowOptionPage(int index) override;
  int SelectedEmulatorRow() override { return emulator_row_; }
  void ShowEmulatorInfo() override { note("ShowEmulatorInfo"); }
  bool RaiseFirstShown(std::initializer_list<Window> windows) override;
  void RestoreApplication() override { note("RestoreApplication"); }
  QTimer& HardwareTimer() override { return tick_; }

  // The windows RaiseFirstShown may raise; none unless a test names them.
  void name_window(Window window, QWidget& widget) { windows_[window] = &widget; }
  // Where a test connects the monitor's reports, as the program connects them to the main
  // window.
  void ShowEmulatorRow(int row);
  void ShowTrayImage(bool reset_held);

  // Every call, in order, as "Name" or "Name(arguments)".
  const QStringList& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  // What the transfer and access calls answer; true unless a test says otherwise.
  bool grant = true;
  // What ShowTransferOptions answers.
  int range_result = kRangeResultOk;

 private:
  void note(const QString& call) { calls_ << call; }

  AppState& state_;
  std::array<std::unique_ptr<QAction>, model::kAllCommandCount> actions_;
  QCheckBox auto_release_;
  QCheckBox auto_update_;
  QTimer tick_;
  int emulator_row_ = 0;
  std::map<Window, QWidget*> windows_;
  QStringList calls_;
};

}  // namespace vantix::workbench::testing
