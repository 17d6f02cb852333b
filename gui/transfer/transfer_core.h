// The transfer core: every movement of image data between a file, the editor image and the
// emulators, without a window. It works out the range from the operation code and the
// current file's options (VXTransData), converts a HEX source into its image, moves the
// data in blocks of at most 4096 bytes, verifies, notices a lost bus and ends on the user's
// word (the cancellation of its TransferUser). What it has to say goes to the TransferUser;
// the status text in the session says how the transfer ended.
#pragma once

#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "gui/model/block_transfer.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/file_helpers.h"
#include "gui/transfer/hex_conversion.h"
#include "gui/transfer/transfer_records.h"
#include "gui/transfer/transfer_user.h"

namespace vantix::transfer {

// How the last transfer ended.
enum class TransferEnd {
  kDone,
  kRefused,         // no valid range, or no source to measure
  kAborted,         // the user ended it
  kFileFailed,      // a file could not be opened, read or written
  kSourceShort,     // the source holds less than the range asks for, or nothing
  kEmulatorFailed,  // a time-out, a verify mismatch or a lost bus
};

class TransferCore final : private model::BlockProgress {
 public:
  TransferCore(TransferRecords records, service::TVX2em& vx, TransferUser& user);

  // Fills VXTransData from the operation code and the current file's options and shows the
  // range to the user; false when there is no valid range.
  bool ComputeTransferRange();
  // The range of the whole source, written back into the current file's options;
  // `show_options` then shows them, with the range computation held off.
  bool ApplyFullRange(const std::function<void()>& show_options = {});
  // ApplyFullRange for a file that follows its length, else ComputeTransferRange.
  void RefreshRange(const std::function<void()>& show_options = {});
  // Computes the range and moves the data; true on success.
  bool RunTransfer();
  // Converts the current HEX file into HexWorkFile; true when the image is there.
  bool ConvertHexSource();
  // Copies ScratchFile over CopyTarget, the last step of a fill-limited save.
  bool CopyScratchToTarget();
  // Scales the progress for a transfer or a HEX conversion; answers the divisor of a
  // conversion, else 1.
  int SetupProgress(model::ProgressKind kind);

  // Set before the fill-limited and plain saves: the file the user chose (codes 16, 18).
  void set_save_file(const QString& path) { save_file_ = path; }
  const QString& save_file() const { return save_file_; }
  // CopyTarget, the final target of a fill-limited save, and whether it still waits.
  const QString& copy_target() const { return copy_target_; }
  bool copy_pending() const { return copy_pending_; }
  // Range computation allowed (off while ApplyFullRange shows the options).
  bool range_enabled() const { return range_enabled_; }
  // Bytes per block of the transfer being set up.
  std::int32_t block_size() const { return block_size_; }
  TransferEnd last_end() const { return last_end_; }
  // The counters of the last HEX conversion pass.
  const HexCounters& hex_counters() const { return hex_counters_; }
  FileHelpers& file_helpers() { return files_; }

  // Stops every transfer at once (a fatal start-up error).
  void set_fatal_stop(bool stop) { fatal_stop_ = stop; }

 private:
  enum class Attempt { kDone, kFailed, kRetry };
  struct OpenFiles;

  QString endpoint_path(model::Endpoint endpoint) const;
  bool determine_source_size();
  bool prepare_scratch_redirect();
  Attempt run_attempt();
  Attempt end_attempt(OpenFiles& files, const model::BlockRun& run, bool to_emulators);
  Attempt source_ran_out(OpenFiles& files, const model::BlockRun& run, bool to_emulators);
  bool prepare_destination(OpenFiles& files);
  Attempt io_failure(OpenFiles& files);
  Attempt fail(TransferEnd end);
  QString source_size_detail() const;
  QString downloading_text() const;
  void note_lost_bus(std::int32_t done);
  platform::Answer show_file_error(const QString& word, const QString& detail, platform::Icon icon,
                                   platform::Buttons buttons);
  // A step of the progress; true when the user asked for the end.
  bool step(model::BarMove move, std::int32_t transferred, const QString& status);
  bool Progress(model::BarMove move, std::int32_t transferred, const QString& status) override;

  TransferRecords records_;
  service::TVX2em& vx_;
  TransferUser& user_;
  FileHelpers files_;
  service::RetryQuestion retry_;  // the user's answer after a checksum mismatch
  std::array<std::uint8_t, 4096> buffer_{};
  std::int32_t block_size_ = 4096;
  std::int32_t bytes_moved_ = 0;  // by the last transfer that ended normally
  bool copy_pending_ = false;
  bool range_enabled_ = true;
  bool fatal_stop_ = false;
  TransferEnd last_end_ = TransferEnd::kDone;
  QString copy_target_;
  QString save_file_;
  HexCounters hex_counters_;
};

}  // namespace vantix::transfer
