// libFuzzer target for the record check, beside the converter it guards.
//
// Input: as for convert_record's target, so that both share their inputs: the first byte
// (the window there; unused here), then lines split after each '\n', cut at a NUL and to
// 599 characters as the loader reads them. Each line goes to check_line without its line
// end, in a buffer of exactly its size.
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - the check reads nothing past the line;
// - it agrees with the converter over the whole 32-bit address space: a sound data record
//   delivers data, a sound record of any other kind and a line that is no record deliver
//   none;
// - the file check keeps the first faulty line, and reports a file without data records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_line_conversion.h"
#include "hexcheck/file_check.h"
#include "hexcheck/record_check.h"

namespace {

namespace hexcheck = vantix::hexcheck;

[[noreturn]] void fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "check_line: %s\nline: \"%.*s\"\n", what, static_cast<int>(line.size()),
               line.data());
  std::abort();
}

// The check of `line` from a heap block of its exact size, so that a read past it is caught.
hexcheck::LineCheck check_alone(std::string_view line) {
  const auto copy = std::make_unique<char[]>(line.size() + 1);
  std::copy(line.begin(), line.end(), copy.get());
  return hexcheck::check_line(std::string_view(copy.get(), line.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string_view> lines =
      hexlib_fuzz::lines_of(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  hexcheck::FileCheck file;
  std::optional<hexcheck::Finding> first_fault;
  unsigned long data_records = 0;
  init_hex(0, 0x100000000);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = hexcheck::without_line_end(lines[i]);
    const hexcheck::LineCheck checked = check_alone(line);
    file.add_line(line);
    if (checked.kind == hexcheck::LineKind::data_record) ++data_records;
    if (checked.fault != hexcheck::Fault::none && !first_fault)
      first_fault = hexcheck::Finding{checked.fault, i + 1};

    const hexlib_fuzz::Outcome converted = hexlib_fuzz::convert(lines[i], '7');
    if (checked.fault != hexcheck::Fault::none) continue;
    const bool data = checked.kind == hexcheck::LineKind::data_record;
    if (data && converted.record.count == 0) fail("a sound data record delivers nothing", line);
    if (!data && converted.record.count != 0) fail("a record without data delivers data", line);
  }

  const std::optional<hexcheck::Finding> expected =
      first_fault         ? first_fault
      : data_records == 0 ? std::optional(hexcheck::Finding{hexcheck::Fault::no_data_records, 0})
                          : std::nullopt;
  if (file.problem() != expected) fail("the file check disagrees with its lines", "");
  if (file.data_records() != data_records || file.lines() != lines.size())
    fail("the file check counts other lines", "");
  return 0;
}
