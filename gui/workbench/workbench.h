// What the editor and the monitor use of the main window: its commands, the option pages
// the range dialog lends, the transfer engine, the access bracket around emulator work,
// the boxes of the emulator service's questions, the busy look and the hardware tick. The
// main window implements it and the program hands it to the editor and the monitor when it
// creates them; a test hands them a stand-in.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

#include "gui/model/command_state.h"
#include "gui/transfer/emulator_access.h"
#include "gui/workbench/service_boxes.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QTimer;
class QWidget;

namespace vantix::workbench {

// The button sets of the range dialog.
enum RangeButtons : int { kRangeOkOnly = 0, kRangeAbortOnly = 1, kRangeOkAndAbort = 2 };
// Its results.
inline constexpr int kRangeResultOk = 1;
inline constexpr int kRangeResultAbort = 2;

// The option groups the range dialog lends: the Transfer Options page's group, or all the
// option pages.
enum class OptionGroup { kTransfer, kAllPages };

// The program's top-level windows, for the commands that bring one to the front.
enum class Window { kMain, kEditor, kMonitor, kSnapshotList };

// How the bracket around emulator access treats the target (gui/transfer/emulator_access.h).
using transfer::ResetAccess;

// The main window's check boxes the editor's menu follows.
enum class OptionBox { kAutoReleaseReset, kAutoUpdate };

class Workbench : public transfer::AccessGate {
 public:
  virtual ~Workbench() = default;

  // The command's action, enabled and captioned by the main window.
  virtual QAction& action(model::Command command) = 0;
  virtual QAbstractButton& option_box(OptionBox box) = 0;
  virtual void HelpFile1Click() = 0;
  virtual void About1Click() = 0;

  virtual void SetCommandState(int state) = 0;
  // Keystroke validation of an option field: kind 0 hexadecimal with `digits` digits,
  // kind 1 decimal KBytes; `target` receives the value.
  virtual bool ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind,
                             int digits) = 0;
  // The refusal of a command while another one runs.
  virtual void ReportBusy() = 0;

  // The bracket around emulator access (gui/transfer/access_scope.h). Begin: the port
  // opened, the emulators checked, then the target held in reset or the arbitration
  // applied. Check: the same without touching the reset. End: the reset released when
  // asked. True when access may proceed.
  bool BeginAccess(ResetAccess access) override = 0;
  virtual bool CheckAccess(ResetAccess access) = 0;
  bool EndAccess(bool release_reset) override = 0;
  // The boxes that show the emulator service's reports and ask its questions, owned by
  // the main window where a report names it.
  virtual ServiceBoxes service_boxes() = 0;

  // The transfer engine.
  virtual bool ComputeTransferRange() = 0;
  virtual void RefreshRange() = 0;
  virtual bool RunTransfer() = 0;
  virtual bool ConvertHexSource() = 0;
  virtual void SetSaveFile(const QString& path) = 0;
  virtual void CommitCurrentFile() = 0;
  virtual void BeginBusyUi(bool show_progress) = 0;
  virtual void EndBusyUi() = 0;

  // The range dialog over `group`, modal: kRangeResultOk or kRangeResultAbort.
  virtual int ShowTransferOptions(OptionGroup group, int buttons, bool header, const QString& first,
                                  const QString& second) = 0;
  // Makes option page `index` (0..5) the current one.
  virtual void ShowOptionPage(int index) = 0;

  // The emulator selection of the hardware page, kept in step with the monitor's (the
  // monitor reports its own choice by a signal).
  virtual int SelectedEmulatorRow() = 0;
  virtual void ShowEmulatorInfo() = 0;

  // Raises and activates the first of `windows` that is shown; false when none is.
  virtual bool RaiseFirstShown(std::initializer_list<Window> windows) = 0;
  // Brings the program back from minimised.
  virtual void RestoreApplication() = 0;
  // The hardware tick that drives the monitor's polls.
  virtual QTimer& HardwareTimer() = 0;
};

}  // namespace vantix::workbench
