/*
 * Converts a HEX source into a binary image in the hex work file, pass after pass while an outcome
 * asks for Retry. start_image truncates the work file and fills it with the fill byte.
 * HexLineReader then reads each line, which hexcheck::FileCheck checks before the converter turns
 * it into a RECORD in the same buffer. place_record writes that record's bytes at their image
 * offset. counters_ feed the progress display, and status() is the session's status text,
 * rewritten by every failure path before its box.
 */
#include "gui/transfer/hex_conversion.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "gui/model/hex_record_error.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/transfer/hex_line_reader.h"
#include "hexcheck/file_check.h"
#include "pbus32.h"

namespace vantix::transfer {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr char kAbortedText[] = " Process Aborted by User. ";

static_assert(kHexLineBufferSize >= sizeof(RECORD), "the record is written over the line");
static_assert(kHexLineBufferSize > kHexLineLimit, "room for the longest line and its NUL");

}  // namespace

HexConversion::HexConversion(TransferRecords records, service::TVX2em& vx, TransferUser& user,
                             FileHelpers& file_helpers)
    : records_(records), vx_(vx), user_(user), files_(file_helpers) {}

QString& HexConversion::status() {
  return records_.session.status_text;
}

Answer HexConversion::show_file_error(const QString& word, const QString& detail, Icon icon,
                                      Buttons buttons) {
  // The box is built from the caption word, the current status text and the detail.
  return user_.Tell(file_error(word, status(), detail, icon, buttons));
}

bool HexConversion::show_progress(int divisor, const QString& source_path) {
  // The bar position is the bytes written scaled down: 25000 bytes with divisor 100 give 250. Run
  // keeps the divisor at 1 or more, so the division never faults.
  user_.ShowProgress(counters_.bytes / divisor, model::BarMove::kSet, counters_.bytes,
                     counters_.lines, source_path, status());
  // Cancellation is looked at only here and at the start, so an abort ends the pass at the next
  // progress point.
  return user_.cancellation().requested();
}

bool HexConversion::Run(int divisor) {
  Outcome outcome;
  // Each Retry runs a whole new pass, refilling the image from its start.
  do outcome = pass(std::max(divisor, 1));
  while (outcome == Outcome::kRetry);
  return outcome == Outcome::kDone;
}

HexConversion::Outcome HexConversion::pass(int divisor) {
  model::records::TVXfileopt& options = records_.file;
  // A negative size would open the converter's window over the whole address space.
  const std::int32_t size = platform::checked_range(
      options.converted_size,
      platform::ValueRange<std::int32_t>{0, std::numeric_limits<std::int32_t>::max()});
  const QString source_path = records_.current_name;

  QFile work(records_.work_files.hex_work_file);
  // start_image yields an outcome only when the image could not be started or the user aborted.
  if (const std::optional<Outcome> failed = start_image(work, size)) return *failed;
  vx_.InitHex(options);
  if (!files_.CheckFileExists(source_path)) {
    status() = files_.LastFileError();
    return Outcome::kFailed;
  }
  QFile source(source_path);
  if (!source.open(QIODevice::ReadOnly)) return access_error();
  // Counters are reset only once the source is open, so earlier failures leave the previous pass's
  // counters in place.
  counters_ = {};

  // A maximum of 601 characters: a 601-character line is accepted and a 602-character line is
  // kTooLong. The 603-byte buffer also satisfies the reader's size assertion.
  HexLineReader reader(source, kHexLineLimit - 1);
  // The converter places whatever digits it finds; each record is checked first, so that a
  // damaged file is refused instead of loaded (unless the user asked for that).
  hexcheck::FileCheck records;
  // A nonzero load_damaged_hex lets a damaged file be converted anyway.
  const bool refuse_damaged = records_.session.load_damaged_hex == 0;
  std::array<char, kHexLineBufferSize> line;
  // Zero matches the file position FillFile leaves behind, so the first record at offset 0 needs
  // no seek.
  std::int64_t written_to = 0;  // where the work file stands: records mostly follow each other
  for (;;) {
    const HexLineReader::Result read = reader.next(line);
    if (read == HexLineReader::Result::kEnd) break;
    if (read == HexLineReader::Result::kError) return access_error();
    if (read == HexLineReader::Result::kTooLong) {
      status() = QStringLiteral("HEX Selected In Error, or End Of Line is not recognized.");
      show_file_error(QStringLiteral("Convert"), source_path, Icon::kExclamation, Buttons::kOk);
      return Outcome::kFailed;
    }
    counters_.lines = platform::checked_add(counters_.lines, std::int32_t{1});
    ++counters_.lines_since_update;
    // The checker gets the exact line length, not the NUL-terminated buffer.
    records.add_line(std::string_view(line.data(), reader.length()));
    if (const auto found = records.problem(); refuse_damaged && found && found->line != 0)
      return damaged(*found);

    // A nonzero converter result marks the line as out of range, but its record is still placed.
    if (vx_.ConvertRecord(options, line) != 0) {
      counters_.error_lines = platform::checked_add(counters_.error_lines, std::int32_t{1});
      counters_.last_error_line = counters_.lines;
    }
    // Placed only after the conversion, because the converter writes the RECORD over the line
    // buffer.
    if (!place_record(work, line, size, written_to)) return access_error();

    if (counters_.lines_since_update == kHexLinesPerUpdate) {
      counters_.lines_since_update = 0;
      if (show_progress(divisor, source_path)) {
        status() = QString::fromLatin1(kAbortedText);
        return Outcome::kFailed;
      }
    }
  }
  // Flushed before closing, so a write error surfaces as an access error with Retry.
  if (!work.flush()) return access_error();
  work.close();
  source.close();
  if (const auto found = records.problem(); refuse_damaged && found) return damaged(*found);
  return counters_.error_lines == 0 ? Outcome::kDone : out_of_range();
}

std::optional<HexConversion::Outcome> HexConversion::start_image(QFile& work, std::int32_t size) {
  // Opened with truncation and closed at once to leave an empty file, since FillFile writes into
  // an existing file.
  if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate)) return access_error();
  work.close();
  if (!files_.FillFile(work, records_.file.hex_fill, 0, size)) {
    work.close();
    status() = files_.LastFileError();
    return Outcome::kFailed;
  }
  status() = QStringLiteral("Converting HEX file to Binary Image");
  user_.CaptionProgress(ProgressCaptions::kHexConversion);
  // The bar starts at zero before the first line is read.
  user_.ShowProgress(0, model::BarMove::kSet, 0, 0, QString(), status());
  if (user_.cancellation().requested()) {
    status() = QString::fromLatin1(kAbortedText);
    return Outcome::kFailed;
  }
  return std::nullopt;
}

bool HexConversion::place_record(QFile& work, std::span<const char> line, std::int32_t size,
                                 std::int64_t& written_to) {
  RECORD record;
  // The record is copied out of the char buffer, which the static assertions keep at least as
  // large as a RECORD.
  std::memcpy(&record, line.data(), sizeof record);
  // Only the low 16 bits count; a record with no data bytes writes nothing.
  const auto count = static_cast<std::uint16_t>(record.count & 0xFFFF);
  if (count == 0) return true;
  const std::int64_t offset = record.offset;
  // The converter keeps every record inside the window; the image file is never written
  // beyond it, whatever the converter says.
  if (offset + count > size) platform::throw_range_check_error();
  // A seek happens only when the record does not continue where the last write ended: 16 bytes at
  // offset 0 leave written_to at 16, and a next record at 16 writes without seeking.
  if ((offset != written_to && !work.seek(offset)) ||
      work.write(reinterpret_cast<const char*>(record.buff), count) != count)
    return false;
  written_to = offset + count;
  counters_.bytes = platform::checked_add(counters_.bytes, std::int32_t{count});
  return true;
}

HexConversion::Outcome HexConversion::out_of_range() {
  // One error line gets a fixed text; more lines get the count and the number of the last one.
  if (counters_.error_lines == 1) {
    status() = QStringLiteral(
        "Source File contained out-of-range data\r    and was ignored or "
        "truncated..");
  } else {
    status() = QString::number(counters_.error_lines) +
               QStringLiteral(" lines contained out-of-range data") + QStringLiteral("\r") +
               QStringLiteral("   and were ignored or truncated.") + QStringLiteral("\r") +
               QStringLiteral("The last line containing errors was #") +
               QString::number(counters_.last_error_line);
  }
  // Retry reruns the whole pass, Ignore keeps the image as converted, and Abort or any other
  // answer fails.
  switch (show_file_error(QStringLiteral("Conversion Size"), records_.current_name,
                          Icon::kInformation, Buttons::kAbortRetryIgnore)) {
    case Answer::kRetry:
      return Outcome::kRetry;
    case Answer::kIgnore:
      return Outcome::kDone;
    default:
      return Outcome::kFailed;
  }
}

HexConversion::Outcome HexConversion::damaged(const hexcheck::Finding& finding) {
  status() = model::hex_record_error_text(finding);
  // The box offers only OK, and a damaged file always fails the pass.
  show_file_error(QStringLiteral("Record"),
                  records_.current_name + QStringLiteral("\r") +
                      QString::fromLatin1(model::kLoadDamagedHexHint),
                  Icon::kExclamation, Buttons::kOk);
  return Outcome::kFailed;
}

HexConversion::Outcome HexConversion::access_error() {
  status() = QStringLiteral("Error Accessing Files");
  // Retry reruns the whole pass from a fresh image; Cancel fails it.
  const Answer answer = show_file_error(
      QStringLiteral("Access"),
      records_.work_files.hex_work_file + QStringLiteral("\r") + records_.current_name,
      Icon::kQuestion, Buttons::kRetryCancel);
  return answer == Answer::kRetry ? Outcome::kRetry : Outcome::kFailed;
}

}  // namespace vantix::transfer
