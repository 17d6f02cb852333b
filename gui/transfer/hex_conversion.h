// The passes of a HEX conversion: HexWorkFile filled with the HEX fill byte, the source read
// line by line through the record converter, each record's data written at its image
// offset, the progress shown every 100 lines, and the damaged-record, out-of-range,
// line-length, abort and file-error outcomes with their Retry. Every record is checked
// before the file counts as converted.
#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "gui/service/emulator_service.h"
#include "gui/transfer/file_helpers.h"
#include "gui/transfer/transfer_records.h"
#include "gui/transfer/transfer_user.h"

namespace vantix::hexcheck {
struct Finding;
}

namespace vantix::transfer {

// The counters of the last pass (they keep their values after the job).
struct HexCounters {
  std::int32_t lines = 0;  // lines read
  std::int32_t lines_since_update = 0;
  std::int32_t bytes = 0;            // bytes written into the image
  std::int32_t error_lines = 0;      // lines reported out of range
  std::int32_t last_error_line = 0;  // number of the last of them
};

// Lines of this length or more are no HEX records: a binary file, or line ends the reader
// does not know.
inline constexpr std::size_t kHexLineLimit = 602;
// The line buffer: the longest accepted line, its terminating NUL and one byte more. It
// receives the converted record too, so it holds one.
inline constexpr std::size_t kHexLineBufferSize = 603;
// The progress is shown (and the user may end the conversion) once per this many lines.
inline constexpr std::int32_t kHexLinesPerUpdate = 100;

class HexConversion {
 public:
  HexConversion(TransferRecords records, service::TVX2em& vx, TransferUser& user,
                FileHelpers& file_helpers);

  // Converts the current file (records.current_name) with the current file's options into
  // HexWorkFile, pass after pass while the user asks to retry. `divisor` scales the bytes
  // converted to the progress bar. True when the image is there (also after Ignore).
  bool Run(int divisor);

  const HexCounters& counters() const { return counters_; }

 private:
  enum class Outcome { kDone, kFailed, kRetry };
  Outcome pass(int divisor);
  // HexWorkFile as CSIZE bytes of the HEX fill byte, and the progress shown; an outcome when
  // that failed or the user ended the conversion.
  std::optional<Outcome> start_image(QFile& work, std::int32_t size);
  // The record the converter left in `line` written at its image offset (`written_to`: where
  // the file stands); false when the write failed.
  bool place_record(QFile& work, std::span<const char> line, std::int32_t size,
                    std::int64_t& written_to);
  Outcome out_of_range();
  // A record failed its checks (or the file holds no data records): the file is refused.
  Outcome damaged(const hexcheck::Finding& finding);
  Outcome access_error();
  QString& status();
  platform::Answer show_file_error(const QString& word, const QString& detail, platform::Icon icon,
                                   platform::Buttons buttons);
  // Shows the counters; true when the user asked for the end.
  bool show_progress(int divisor, const QString& source_path);

  TransferRecords records_;
  service::TVX2em& vx_;
  TransferUser& user_;
  FileHelpers& files_;
  HexCounters counters_;
};

}  // namespace vantix::transfer
