// The transfer engine of the main window: every movement of image data between a file,
// the editor image and the emulators. It works out the range from the operation code and
// the current file's options (VXTransData), moves the data in blocks of at most 4096 bytes
// with the progress dialog, and reports the outcome in the status text and message boxes.
#pragma once

#include <QFile>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

#include "gui/model/block_transfer.h"
#include "gui/platform/dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"

class QLabel;

namespace vantix::app {

class TSetupOP;
class TDloadform;
class TDataModule1;

// The progress dialog and the message boxes as a transfer uses them.
class TransferUi : public model::BlockProgress {
 public:
  // Caption "File " + word + " Error", text status text + ":" + "\r" + detail.
  virtual platform::Answer ShowFileError(const QString& word, const QString& detail,
                                         platform::Icon icon, platform::Buttons buttons) = 0;

 protected:
  ~TransferUi() = default;
};

class TransferEngine final : private TransferUi {
 public:
  TransferEngine(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // Fills VXTransData from the operation code and the current file's options and shows
  // the result in the Transfer Options page's two labels; false when no valid range.
  bool ComputeTransferRange();
  // The range of the whole source, written back into the current file's options.
  bool ApplyFullRange();
  void RefreshRange();
  // Computes the range and moves the data; true on success.
  bool RunTransfer();
  // Copies ScratchFile over CopyTarget, the last step of a fill-limited save.
  bool CopyScratchToTarget();
  // Mode 0 a transfer, 1 a HEX conversion; answers the divisor of mode 1, else 1.
  int SetupProgress(int mode);
  void BeginBusyUi(bool show_progress);
  void EndBusyUi();
  // Caption "File " + word + " Error", text status text + ":" + "\r" + detail.
  platform::Answer ShowFileError(const QString& word, const QString& detail, platform::Icon icon,
                                 platform::Buttons buttons) override;

  // SaveFile: the file the user chose in a save dialog, destination of codes 16 and 18.
  void set_save_file(const QString& path) { save_file_ = path; }
  const QString& save_file() const { return save_file_; }
  // CopyTarget, the final target of a fill-limited save, and whether it still waits.
  const QString& copy_target() const { return copy_target_; }
  bool copy_pending() const { return copy_pending_; }
  // Range computation allowed (off while ApplyFullRange refills the option controls).
  bool range_enabled() const { return range_enabled_; }
  // Bytes per block of the transfer being set up.
  std::int32_t block_size() const { return block_size_; }

 private:
  enum class Attempt { kDone, kFailed, kRetry };
  struct OpenFiles;

  QString endpoint_path(int endpoint) const;
  bool determine_source_size();
  bool prepare_scratch_redirect();
  void show_labels(std::int32_t total, std::int32_t next_free);
  Attempt run_attempt();
  Attempt end_attempt(OpenFiles& files, const model::BlockRun& run, bool to_emulators);
  Attempt source_ran_out(OpenFiles& files, const model::BlockRun& run, bool to_emulators);
  bool prepare_destination(OpenFiles& files);
  Attempt io_failure(OpenFiles& files);
  QString fill_value_text() const;
  QString source_size_detail() const;
  QString downloading_text() const;
  void note_lost_bus(std::int32_t done);
  int update_progress(int mode, std::int32_t transferred, const QString& status);
  bool Progress(int mode, std::int32_t transferred, const QString& status) override;
  TDloadform* progress() const;
  TDataModule1* file_helpers() const;

  workbench::AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::int32_t block_size_ = 4096;
  std::int32_t bytes_moved_ = 0;  // by the last transfer that ended normally
  bool copy_pending_ = false;
  bool range_enabled_ = true;
  QString copy_target_;
  QString save_file_;
  QPointer<QLabel> bytes_label_;
  QPointer<QLabel> last_address_label_;
};

}  // namespace vantix::app
