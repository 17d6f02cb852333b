// libFuzzer target for dpload32's option parser (parse_options, timing_word). Input: the
// arguments after the file name, separated by NUL bytes as in argv.
//
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - accepted settings are in their ranges (sizes, first emulator, group, arbitration, delay,
//   timing levels), and the timing word holds exactly the /T settings;
// - the options are read in order and the first error or help request ends the parse: the
//   outcome is that of the shortest prefix that is not plain settings;
// - giving the same options twice changes nothing;
// - option letters and hexadecimal digits in either case, '/' or '-' in front: the same
//   outcome (an error message echoes the letter as typed).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/options.h"

using xt3ld::ParseOutcome;
using xt3ld::Settings;

namespace {

// The longest accepted size in KBytes: below 2 GiB in bytes.
constexpr long kMaxKib = 2097151;
constexpr std::size_t kMaxArgs = 48;

[[noreturn]] void fail(const char* what, std::span<const std::string> args) {
  std::fprintf(stderr, "parse_options: %s\narguments:", what);
  for (const std::string& arg : args) std::fprintf(stderr, " \"%s\"", arg.c_str());
  std::fprintf(stderr, "\n");
  std::abort();
}

ParseOutcome parse(std::span<const std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return xt3ld::parse_options(views);
}

std::string ascii_upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool same(const ParseOutcome& a, const ParseOutcome& b, bool any_case) {
  if (a.kind != b.kind) return false;
  if (a.kind == ParseOutcome::Kind::settings) return a.settings == b.settings;
  return any_case ? ascii_upper(a.message) == ascii_upper(b.message) : a.message == b.message;
}

void check_ranges(const Settings& s, std::span<const std::string> args) {
  if (s.rom_kib < 0 || s.rom_kib > kMaxKib || s.image_kib < 0 || s.image_kib > kMaxKib)
    fail("a size out of range was accepted", args);
  if (s.first < 1 || s.count < 1 || s.count > 127) fail("a group out of range was accepted", args);
  if (s.arbitration < 0 || s.arbitration > 3 || s.delay > 4)
    fail("an arbitration mode or delay out of range was accepted", args);
  if (s.ale_source > 3 || s.latch_delay > 4 || s.ctl_filter > 4)
    fail("a timing level out of range was accepted", args);
  if (s.group_bytes() < 0 || s.group_bytes() > std::int64_t{kMaxKib} * 1024 * 127)
    fail("the group size is out of range", args);

  const unsigned word = xt3ld::timing_word(s);
  const bool latch = s.latch_delay != 0;
  const bool filter = s.ctl_filter != 0;
  const bool matches = word < (1u << 12) && bool(word & (1u << 11)) == s.fast_cs &&
                       bool(word & (1u << 10)) == s.fast_oe &&
                       bool(word & (1u << 9)) == s.byte_enable && bool(word & (1u << 8)) == latch &&
                       ((word >> 4) & 3) == (latch ? s.latch_delay - 1 : 0) &&
                       ((word >> 6) & 3) == s.ale_source && bool(word & (1u << 3)) == filter &&
                       (word & 7) == (filter ? s.ctl_filter - 1 : 0);
  if (!matches) fail("the timing word does not hold the /T settings", args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < text.size() && args.size() < kMaxArgs;) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }

  const ParseOutcome outcome = parse(args);
  if (outcome.kind == ParseOutcome::Kind::settings) check_ranges(outcome.settings, args);

  // In order, the first error or help ending it.
  const std::span<const std::string> all(args);
  std::size_t stop = 0;
  while (stop < args.size() && parse(all.first(stop + 1)).kind == ParseOutcome::Kind::settings)
    ++stop;
  if (stop < args.size() ? !same(parse(all.first(stop + 1)), outcome, false)
                         : outcome.kind != ParseOutcome::Kind::settings)
    fail("the outcome is not that of the first option that ends the parse", args);

  std::vector<std::string> twice = args;
  twice.insert(twice.end(), args.begin(), args.end());
  if (!same(parse(twice), outcome, false)) fail("the same options twice read differently", args);

  std::vector<std::string> respelled;
  for (const std::string& arg : args) {
    std::string other = ascii_upper(arg);
    if (!other.empty() && (other.front() == '/' || other.front() == '-'))
      other.front() = other.front() == '/' ? '-' : '/';
    respelled.push_back(other);
  }
  if (!same(parse(respelled), outcome, true))
    fail("the options read differently in other case or with the other prefix", args);
  return 0;
}
