// The transfer engine of the main window: every movement of image data between a file,
// the editor image and the emulators. It works out the range from the operation code and
// the current file's options (VXTransData), moves the data in blocks of at most 4096 bytes
// with the progress dialog, and reports the outcome in the status text and message boxes.
#pragma once

#include <QString>

#include "gui/app/app_state.h"
#include "gui/platform/dialogs.h"
#include "gui/service/emulator_service.h"

namespace vantix::app {

class TSetupOP;

class TransferEngine {
 public:
  TransferEngine(AppState& state, TSetupOP& window, service::TVX2em& vx);

  bool ComputeTransferRange();
  bool ApplyFullRange();
  void RefreshRange();
  bool RunTransfer();
  bool CopyScratchToTarget();
  // Mode 0 a transfer, 1 a HEX conversion; answers the divisor of mode 1, else 1.
  int SetupProgress(int mode);
  void BeginBusyUi(bool show_progress);
  void EndBusyUi();
  // Caption "File " + word + " Error", text status text + ":" + "\r" + detail.
  platform::Answer ShowFileError(const QString& word, const QString& detail, platform::Icon icon,
                                 platform::Buttons buttons);

 private:
  AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
};

}  // namespace vantix::app
