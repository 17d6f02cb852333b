/*
 * Builds the expected port traffic for a test as text lines and compares it with the trace a rack
 * recorded. Wire appends one line per expected port operation. It keeps latch_ as the last data
 * value written, so that pace reads repeat it. Its higher-level helpers (count, select, read_bits)
 * call the lower ones in the order the library is expected to touch the port. trace_lines splits a
 * recorded trace into lines, and compare_tail matches the expected lines against the end of that
 * trace using line_matches. When rack_via() is non-empty, compare_tail first drops the '#'
 * grouping lines.
 */
#include "bus_session.h"

#include <cstdio>
#include <sstream>

#include "support/temp_rack.h"

namespace vantix::test {

namespace {

// Formats the operation as a character, the register in decimal and the value as two lowercase hex
// digits. The longest result, with a ten-digit register, is 15 characters plus the terminator, so
// it fits in 16.
std::string hex_line(char op, unsigned reg, std::uint8_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%c %u %02x", op, reg, value);
  return text;
}

// "r 1 *1" matches "r 1 xx" whose bit 4 is 1; "r 1 *" any status read.
bool line_matches(const std::string& actual, const std::string& expected) {
  if (expected.size() >= 5 && expected.compare(0, 5, "r 1 *") == 0) {
    if (actual.compare(0, 4, "r 1 ") != 0) return false;
    if (expected.size() == 5) return true;
    // Parses the hex after "r 1 " and compares bit 0x10 with the wanted digit. Example: "r 1 1f"
    // gives 0x1F, whose bit is set, so it matches "r 1 *1". std::stoul throws if no hex digits
    // follow.
    const unsigned value = std::stoul(actual.substr(4), nullptr, 16);
    return ((value & 0x10) != 0) == (expected[5] == '1');
  }
  return actual == expected;
}

}  // namespace

Wire& Wire::write(std::uint8_t value) {
  write_unpaced(value);
  return pace();
}

Wire& Wire::write_unpaced(std::uint8_t value) {
  latch_ = value;
  lines_.push_back(hex_line('w', 0, value));
  return *this;
}

Wire& Wire::pace() {
  // Each pace read repeats latch_, so a pace() after read_bits repeats the value that read_bits
  // left there.
  for (unsigned i = 0; i < pace_; ++i) lines_.push_back(hex_line('r', 0, latch_));
  return *this;
}

Wire& Wire::status(std::optional<bool> line) {
  lines_.push_back(line ? (*line ? "r 1 *1" : "r 1 *0") : "r 1 *");
  return *this;
}

Wire& Wire::deselect() {
  return write(0x4F).write(0xCF);
}

Wire& Wire::select_pulse() {
  // Each write already brings its own pace, and the extra pace() doubles it. At pace 4 each half
  // of the pulse has eight reads.
  return write(0x00).pace().write(0x80).pace();
}

// With chain 2 this expects: deselect, a status of 1, a pulse with status 0, another pulse with
// status 0, a third pulse with status 1, then deselect. With chain 0 there is one status of 0 and
// no pulses. The loop stops after 32 pulses.
Wire& Wire::count(int chain) {
  deselect();
  status(chain > 0);
  if (chain > 0) {
    for (int k = 0; k < 32; ++k) {
      select_pulse();
      const bool end = k >= chain;
      status(end);
      if (end) break;
    }
  }
  if (chain > 0) deselect();
  return *this;
}

Wire& Wire::select(int num, int chain) {
  count(chain);
  deselect();
  for (int i = 0; i < num; ++i) select_pulse();
  return *this;
}

Wire& Wire::read_bits(std::uint8_t cmd, const std::vector<bool>& bits) {
  // N is two lines per bit: one write and one status read.
  lines_.push_back("# queue " + std::to_string(2 * bits.size()));
  for (std::size_t i = 0; i < bits.size(); ++i) {
    lines_.push_back(hex_line('w', 0, i % 2 == 0 ? cmd | 0x80 : cmd));
    status(bits[i]);
  }
  // Matches the last value written: with 12 bits, index 11 is odd, so cmd. With 3 bits, index 2 is
  // even, so cmd | 0x80.
  latch_ = bits.size() % 2 ? cmd | 0x80 : cmd;
  return *this;
}

Wire& Wire::read_bits_any(std::uint8_t cmd, int numbits) {
  lines_.push_back("# queue " + std::to_string(2 * numbits));
  for (int i = 0; i < numbits; ++i) {
    lines_.push_back(hex_line('w', 0, i % 2 == 0 ? cmd | 0x80 : cmd));
    status();
  }
  latch_ = numbits % 2 ? cmd | 0x80 : cmd;
  return *this;
}

std::vector<std::string> trace_lines(std::string_view text) {
  std::vector<std::string> lines;
  // Splits on '\n' only; a '\r' stays part of the line.
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

// Through a kernel model every register access is a system call of its own, so the trace
// has none of the sim backend's grouping lines ("# queue N", "# burst N"); there the
// register sequence is compared alone.
std::vector<std::string> without_grouping(const std::vector<std::string>& lines) {
  // Lines pass through unchanged unless rack_via() is non-empty.
  if (rack_via().empty()) return lines;
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!line.starts_with("#")) kept.push_back(line);
  return kept;
}

}  // namespace

std::string compare_tail(const std::vector<std::string>& grouped_actual,
                         const std::vector<std::string>& grouped_expected) {
  const std::vector<std::string> actual = without_grouping(grouped_actual);
  const std::vector<std::string> expected = without_grouping(grouped_expected);
  if (actual.size() < expected.size())
    return "trace has " + std::to_string(actual.size()) + " lines, expected at least " +
           std::to_string(expected.size());
  // Aligns expected with the end of actual. Example: with 10 actual and 3 expected lines,
  // actual[7..9] are checked. An empty expected list always matches. The index in the message
  // counts from the start of the tail.
  const std::size_t start = actual.size() - expected.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!line_matches(actual[start + i], expected[i]))
      return "line " + std::to_string(i) + " of the tail: got \"" + actual[start + i] +
             "\", expected \"" + expected[i] + "\"";
  }
  return {};
}

}  // namespace vantix::test
