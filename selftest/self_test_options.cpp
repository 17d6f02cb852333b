/*
 * Turns the command-line words into Settings in two passes. The first pass finds /W anywhere, so
 * even an early error or help request still waits for a key. The second pass reads the options in
 * order and stops at the first help request, --help, --version or error. Values are read as
 * hexadecimal, and /D is limited to the slowest delay.
 */
#include "selftest/self_test_options.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace dptest32 {

namespace {

constexpr unsigned char kSlowestDelay = 4;

// As the loader reads its hexadecimal values: leading hex digits, nothing usable gives 0,
// magnitudes beyond 32 bits saturate instead of wrapping into a small port address.
std::uint32_t hexadecimal(std::string_view text) {
  const std::string digits(text);
  const long long value = std::strtoll(digits.c_str(), nullptr, 16);
  const long long limit = UINT32_MAX;
  if (value > limit || value < -limit) return UINT32_MAX;
  return static_cast<std::uint32_t>(value);
}

std::string_view value_of(std::string_view arg) {
  // Skips the sign and the letter, then an optional colon. For example, "/P378" and "/P:378" both
  // give "378", while "/P" gives "", which lets value() look at the next argument.
  std::string_view rest = arg.substr(arg.size() > 1 ? 2 : 1);
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  return rest;
}

bool is_option(std::string_view arg) {
  return arg.size() > 1 && (arg.front() == '/' || arg.front() == '-');
}

char letter_of(std::string_view arg) {
  // Callers only reach this after is_option, which guarantees that arg[1] exists.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
}

ParseOutcome error(Settings settings, std::string message) {
  return {ParseOutcome::Kind::error, settings, std::move(message)};
}

}  // namespace

ParseOutcome parse_options(std::span<const std::string_view> args) {
  Settings s;
  // This first pass runs before any error can return, so a /W placed after a bad flag is still
  // honoured.
  for (const std::string_view arg : args)
    if (is_option(arg) && letter_of(arg) == 'W') s.wait_for_key = true;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help") return {ParseOutcome::Kind::help_now, s, {}};
    if (arg == "--version") return {ParseOutcome::Kind::version, s, {}};
    if (!is_option(arg)) return error(s, "\nERROR: '" + std::string(arg) + "' is not an option");
    // A value option's value also stands as an argument of its own ("/p 378"), as console
    // users type it.
    const auto value = [&] {
      std::string_view text = value_of(arg);
      // The next word is used only when the option has no value of its own and that word is not an
      // option. The ++i consumes it, so in "/p 378 /m" the word 378 is never parsed as an option.
      if (text.empty() && i + 1 < args.size() && !is_option(args[i + 1])) text = args[++i];
      return text;
    };
    switch (letter_of(arg)) {
      case '?':
      case 'H':
        return {ParseOutcome::Kind::help, s, {}};
      case 'P':
        s.port = hexadecimal(value());
        break;
      case 'D': {
        const std::uint32_t delay = hexadecimal(value());
        // The delay is read as hex like the port and then clamped. For example, "/D9" and "/DA"
        // (10) both become 4.
        s.delay = static_cast<unsigned char>(delay > kSlowestDelay ? kSlowestDelay : delay);
        break;
      }
      case 'M':
        s.memory_test = true;
        break;
      case 'W':
        break;  // taken above
      default:
        return error(s, "\nERROR: UNKNOWN FLAG '" + std::string(1, arg[1]) + "' FOUND");
    }
  }
  return {ParseOutcome::Kind::settings, s, {}};
}

}  // namespace dptest32
