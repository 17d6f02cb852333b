// The transfer engine of the main window: the transfer core (gui/transfer) presented with
// the progress dialog, the message boxes and the Transfer Options page's two labels.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>

#include "gui/app/transfer/dialog_transfer_user.h"
#include "gui/platform/dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/transfer_core.h"
#include "gui/workbench/app_state.h"

class QLabel;

namespace vantix::app {

class TSetupOP;
class TDloadform;

class TransferEngine final : private DialogTransferUser {
 public:
  TransferEngine(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // Fills VXTransData from the operation code and the current file's options and shows
  // the result in the Transfer Options page's two labels; false when no valid range.
  bool ComputeTransferRange();
  // The range of the whole source, written back into the current file's options and shown.
  bool ApplyFullRange();
  void RefreshRange();
  // Computes the range and moves the data; true on success.
  bool RunTransfer();
  // Converts the current HEX file into HexWorkFile; true when the image is there.
  bool ConvertHexSource();
  // Copies ScratchFile over CopyTarget, the last step of a fill-limited save.
  bool CopyScratchToTarget();
  // Answers the divisor of a HEX conversion, else 1.
  int SetupProgress(model::ProgressKind kind);
  void BeginBusyUi(bool show_progress);
  void EndBusyUi();
  // Caption "File " + word + " Error", text status text + ":" + "\r" + detail.
  platform::Answer ShowFileError(const QString& word, const QString& detail, platform::Icon icon,
                                 platform::Buttons buttons);

  // SaveFile: the file the user chose in a save dialog, destination of codes 16 and 18.
  void set_save_file(const QString& path) { core_.set_save_file(path); }
  const QString& save_file() const { return core_.save_file(); }
  const QString& copy_target() const { return core_.copy_target(); }
  bool copy_pending() const { return core_.copy_pending(); }
  bool range_enabled() const { return core_.range_enabled(); }
  std::int32_t block_size() const { return core_.block_size(); }
  const transfer::HexCounters& hex_counters() const { return core_.hex_counters(); }
  // The core, with the program's fatal-stop flag in force.
  transfer::TransferCore& core();

 private:
  // What the main window shows of a transfer beside the boxes and the progress dialog.
  void ShowRange(const model::RangeLabels& labels) override;
  QString FillValueText(std::int32_t value) const override;
  QString CurrentFileLabel() const override;

  TDloadform* progress() const;

  workbench::AppState& state_;
  TSetupOP& window_;
  transfer::TransferCore core_;
};

}  // namespace vantix::app
