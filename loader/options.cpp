#include "loader/options.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace xt3ld {

namespace {

// Sizes are kept below 2 GiB in bytes, the largest device the bus commands can describe.
constexpr long kMaxKib = 2097151;

// Numbers read the way the C library reads them: leading digits up to the first other
// character, nothing usable gives 0. Values saturate at the 32-bit range the loader's
// settings have always had, so an oversized number cannot wrap into a small one.
long decimal(std::string_view text) {
  const std::string digits(text);
  const long value = std::strtol(digits.c_str(), nullptr, 10);
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
}

// As a 32-bit strtoul: a minus sign negates modulo 2^32, magnitudes beyond 32 bits saturate.
std::uint32_t hexadecimal(std::string_view text) {
  const std::string digits(text);
  const long long value = std::strtoll(digits.c_str(), nullptr, 16);
  const long long limit = UINT32_MAX;
  if (value > limit || value < -limit) return UINT32_MAX;
  return static_cast<std::uint32_t>(value);
}

// The value of an option is written straight after its letter or after a ':'.
std::string_view value_of(std::string_view rest) {
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  return rest;
}

__attribute__((format(printf, 1, 2))) ParseOutcome error(const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ParseOutcome outcome;
  outcome.kind = ParseOutcome::Kind::error;
  outcome.message = text;
  return outcome;
}

// A letter as typed, or nothing when the option ends before it (no NUL on the console).
std::string letter_at(std::string_view arg, std::size_t pos) {
  return pos < arg.size() ? std::string(1, arg[pos]) : std::string();
}

// Parses one /T option into `s`; returns the error that ends the parse, if any.
std::optional<ParseOutcome> parse_timing(std::string_view arg, Settings& s) {
  const std::string_view value = value_of(arg.size() > 3 ? arg.substr(3) : std::string_view());
  const char letter = arg.size() > 2 ? static_cast<char>(std::toupper(arg[2])) : '\0';
  switch (letter) {
    case 'C':
      s.fast_cs = true;
      break;
    case 'O':
      s.fast_oe = true;
      break;
    case 'B':
      s.byte_enable = false;
      break;
    case 'A':
      s.ale_source = hexadecimal(value);
      if (s.ale_source > 3) return error("\nALE SOURCE parameter out of range (0-3)");
      break;
    case 'D':
      s.latch_delay = hexadecimal(value);
      if (s.latch_delay > 4) return error("\nALE DELAY parameter out of range (0-4)");
      break;
    case 'F':
      s.ctl_filter = hexadecimal(value);
      if (s.ctl_filter > 4) return error("\nFILTER parameter out of range (0-4)");
      break;
    default:
      return error("\nERROR: UNKNOWN FLAG 'T%s' FOUND", letter_at(arg, 2).c_str());
  }
  return std::nullopt;
}

}  // namespace

ParseOutcome parse_options(std::span<const std::string_view> args) {
  ParseOutcome outcome;
  Settings& s = outcome.settings;
  for (const std::string_view arg : args) {
    if (arg.empty() || (arg.front() != '/' && arg.front() != '-')) return error("%s", "");
    const std::string_view value = value_of(arg.substr(arg.size() > 1 ? 2 : 1));
    const char letter = arg.size() > 1 ? static_cast<char>(std::toupper(arg[1])) : '\0';
    switch (letter) {
      case '?':
        outcome.kind = ParseOutcome::Kind::help;
        return outcome;
      case 'R':
        s.rom_kib = decimal(value);
        if (s.rom_kib < 0 || s.rom_kib > kMaxKib)
          return error("\nERROR: ROM size %ld out of range (1-%ld KBytes)\n", s.rom_kib, kMaxKib);
        break;
      case 'P':
        s.port = hexadecimal(value);
        break;
      case 'V':
        s.verify_mode = hexadecimal(value);
        break;
      case 'B':
        s.begin = hexadecimal(value);
        break;
      case 'D': {
        const auto delay = static_cast<unsigned char>(hexadecimal(value));
        s.delay = delay > 4 ? 4 : delay;
        break;
      }
      case 'F':
        s.first = decimal(value);
        if (s.first < 0) return error("\nERROR: First emulator %ld out of range (1-31)\n", s.first);
        if (s.first == 0) s.first = 1;
        break;
      case 'E': {
        // Held in a signed byte, so 200 or -3 ask for a negative group.
        const long typed = decimal(value);
        s.count = static_cast<signed char>(typed);
        if (s.count < 0)
          return error("\nERROR: Number of emulators %ld out of range (1-127)\n", typed);
        if (s.count == 0) s.count = 1;
        break;
      }
      case 'A': {
        const long typed = decimal(value);
        if (typed < 0 || typed > 3)
          return error("\nERROR: Arbitration mode %ld out of range (0-3)\n", typed);
        s.arbitration = static_cast<int>(typed);
        break;
      }
      case 'C':
        s.checksums = true;
        break;
      case 'S':
        s.swap = true;
        break;
      case '8':
        s.eight_bit = true;
        break;
      case 'T':
        if (auto failure = parse_timing(arg, s)) return *failure;
        break;
      case 'H':
        s.hex = true;
        break;
      case 'I':
        s.image_kib = decimal(value);
        if (s.image_kib < 0 || s.image_kib > kMaxKib)
          return error("\nERROR: Image size %ld out of range (0-%ld KBytes)\n", s.image_kib,
                       kMaxKib);
        break;
      case 'O':
        s.hex_offset = hexadecimal(value);
        break;
      case 'L':
        s.fill = static_cast<unsigned char>(hexadecimal(value));
        break;
      case 'W':
        s.hex_anyway = true;
        break;
      default:
        return error("\nERROR: UNKNOWN FLAG '%s' FOUND", letter_at(arg, 1).c_str());
    }
  }
  return outcome;
}

unsigned timing_word(const Settings& s) {
  unsigned word = 0;
  if (s.fast_cs) word |= 1u << 11;
  if (s.fast_oe) word |= 1u << 10;
  if (s.byte_enable) word |= 1u << 9;
  if (s.latch_delay >= 1 && s.latch_delay <= 4) word |= 1u << 8 | (s.latch_delay - 1) << 4;
  word |= (s.ale_source & 3) << 6;
  if (s.ctl_filter >= 1 && s.ctl_filter <= 4) word |= 1u << 3 | (s.ctl_filter - 1);
  return word;
}

}  // namespace xt3ld
