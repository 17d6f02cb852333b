/*
 * Turns a HEX file into a flat binary work file. The image is sized from /I or from the group
 * space after /B, then pre-filled with the fill value. convert_records then runs convert_record on
 * each line and writes the bytes it yields at their offsets. The tallies are reported last, and an
 * image that no record reached is reported as a HEX problem.
 */
#include "loader/hex_conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "loader/hex_check.h"
#include "loader/hex_lines.h"
#include "loader/usage_exit.h"
#include "pbus32.h"

namespace xt3ld {

namespace {

// The converted record is written back over the start of the line's buffer.
static_assert(kLineBufferSize >= static_cast<int>(sizeof(RECORD)));

[[noreturn]] void work_file_write_failed() {
  usage_exit("\nERROR:  CAN NOT WRITE WORK FILE FOR HEX CONVERSION\n");
}

// Writes size fill bytes in 8 KiB pieces, so 20000 bytes take writes of 8192, 8192 and 3616; a
// size of 0 writes nothing.
void prefill(std::FILE* work, std::int64_t size, unsigned char fill) {
  std::array<unsigned char, 8192> block;
  block.fill(fill);
  for (std::int64_t left = size; left > 0;) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, block.size()));
    if (std::fwrite(block.data(), 1, n, work) != n) work_file_write_failed();
    left -= static_cast<std::int64_t>(n);
  }
}

// Counts the input lines, the bytes written and the lines convert_record returned -1 for, and
// keeps the number of the last such line.
struct ConversionTally {
  unsigned long lines = 0;
  unsigned long bytes = 0;
  unsigned long error_lines = 0;
  unsigned long last_error_line = 0;
};

ConversionTally convert_records(std::FILE* hex, const std::string& name, std::FILE* work) {
  ConversionTally tally;
  // Records usually follow each other; a seek flushes the stream, so it is skipped when
  // the work file is already there.
  long at = std::ftell(work);
  for_each_line(hex, name, [&](LineBuffer& line) {
    ++tally.lines;
    // Even when -1 is returned, the record is still copied and any bytes it holds are written.
    if (convert_record(line.data()) == -1) {
      ++tally.error_lines;
      tally.last_error_line = tally.lines;
    }
    RECORD record;
    std::memcpy(&record, line.data(), sizeof record);
    if (record.count == 0) return;
    const auto offset = static_cast<long>(record.offset);
    if ((offset != at && std::fseek(work, offset, SEEK_SET) != 0) ||
        std::fwrite(record.buff, 1, record.count, work) != record.count)
      work_file_write_failed();
    // at follows the stream's position: a 16-byte record at 0x100 leaves at at 0x110, so a record
    // at 0x110 needs no seek.
    at = offset + static_cast<long>(record.count);
    tally.bytes += record.count;
  });
  return tally;
}

void report(const ConversionTally& tally) {
  std::printf("\n Read %lu lines.  Wrote %lu bytes\n", tally.lines, tally.bytes);
  // One flagged line is reported by its number; several are reported as a count plus the number of
  // the last one.
  if (tally.error_lines == 1) {
    std::printf("\n\nWARNING: Line %lu contained out-of-range data and was ignored or truncated.\n",
                tally.last_error_line);
  } else if (tally.error_lines > 1) {
    std::printf(
        "\n\nWARNING: %lu lines contained out-of-range data and were ignored or truncated.\n",
        tally.error_lines);
    std::printf("\n         The last line containing errors was #%lu\n", tally.last_error_line);
  }
}

// An image of nothing but the fill value is no image of the file: its records all lie
// outside the window (/O and /I do not match the file's addresses).
void check_window_hit(const ConversionTally& tally, const std::string& name, const Settings& s,
                      std::int64_t image) {
  if (tally.bytes != 0) return;
  // The image is never negative here, because convert_hex_file exits first, so this text covers an
  // image of 0 bytes.
  char what[120] = "none of its data lies in the image window, which is empty (/I, /B)";
  if (image > 0)
    std::snprintf(what, sizeof what,
                  "none of its data lies in the image window 0x%llX..0x%llX (/O, /I)",
                  static_cast<unsigned long long>(s.hex_offset),
                  static_cast<unsigned long long>(s.hex_offset + image - 1));
  report_hex_problem(name, what, s.hex_anyway);
}

}  // namespace

File convert_hex_file(File hex, const std::string& name, const Settings& s) {
  const std::int64_t total = s.group_bytes();
  std::int64_t image = std::int64_t{s.image_kib} * 1024;
  // Without /I the image runs from /B to the group's end: /R32 /E2 /B1000 gives 65536-4096 = 61440
  // bytes, which is 60 KiB.
  if (image == 0) {
    image = total - s.begin;
    std::printf("\nWARNING: No image size specified for HEX conversion. ASSUMING %ld KBytes\n",
                static_cast<long>(image / 1024));
  }
  // A begin offset past the group leaves no room at all.
  if (image < 0 || image + s.begin > total)
    usage_exit("\nERROR: Converted HEX image size would exceed total emulated ROM size.\n");

  File work(std::fopen(kWorkFileName, "w+b"));
  if (!work) usage_exit("\nERROR:  CAN NOT OPEN WORK FILE FOR HEX CONVERSION\n");

  std::printf("\nPre-filling image with 0x%2.2x", s.fill);
  prefill(work.get(), image, s.fill);

  std::printf("\nConverting HEX file to BINARY");
  // The converter gets the /O base and the image length before the first record is read.
  init_hex(s.hex_offset, static_cast<unsigned long>(image));
  const ConversionTally tally = convert_records(hex.get(), name, work.get());
  // The flush makes buffered write failures show before the work file is used for the transfer.
  if (std::fflush(work.get()) != 0) work_file_write_failed();
  report(tally);
  check_window_hit(tally, name, s, image);
  return work;
}

}  // namespace xt3ld
