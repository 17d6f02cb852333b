// dpload32: downloads one binary or HEX file into one emulator or a group of adjacent
// emulators on a printer port, verifies it and releases the target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/c_file.h"
#include "loader/failure_reason.h"
#include "loader/group_setup.h"
#include "loader/help_pages.h"
#include "loader/hex_check.h"
#include "loader/hex_conversion.h"
#include "loader/input_file.h"
#include "loader/options.h"
#include "loader/transfer.h"
#include "loader/usage_exit.h"
#include "pbus32.h"
#include "portable/system_utf8.h"

namespace xt3ld {

namespace {

void print_banner() {
  std::printf("\n=====================================================");
  std::printf("\n   Memopod LOADER %s,               (%s)", "V1.01", "32 bit");
  std::printf("\n=====================================================\n");
}

// Help is asked for by a first argument starting with '?', or by /? as that argument.
bool asks_for_help(std::string_view first) {
  return first.starts_with('?') || first == "/?" || first == "-?";
}

// Opens the port and returns the number of emulators on it; the library is shut down at
// exit from then on.
int open_bus(const Settings& s) {
  const int found = pb_init(s.port, s.delay);
  if (found == -2) {
    std::printf("\nERROR: Problem with Device Driver Installation");
    std::printf("\n       Verify Driverx.vxd or Driverx.sys is properly located");
    std::printf("\n       and that the Registry entries are present.\n");
    explain_library_failure();
    throw UsageExit{};
  }
  std::atexit([] { pb_shutdown(); });
  if (found == -1) {
    std::printf("\nERROR: Printer port NOT FOUND at %3.3X.\n", s.port);
    explain_library_failure();
    throw UsageExit{};
  }
  if (found == 0) usage_exit("\nERROR: NO emulators FOUND at %3.3X.\n", s.port);
  return found;
}

std::int64_t size_of(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  std::rewind(file);
  return size;
}

int run(std::span<const std::string_view> args) {
  if (args.empty()) throw UsageExit{};
  if (asks_for_help(args.front())) {
    print_help();
    return EXIT_FAILURE;
  }
  const std::string name(args.front());
  File input = open_input(name);

  const ParseOutcome parsed = parse_options(args.subspan(1));
  if (parsed.kind == ParseOutcome::Kind::help) {
    print_help();
    return EXIT_FAILURE;
  }
  if (parsed.kind == ParseOutcome::Kind::error) usage_exit("%s", parsed.message.c_str());
  const Settings& s = parsed.settings;

  // A damaged HEX file is found before the port opens, so it never reaches the bus.
  if (s.hex) check_hex_records(input.get(), name, s.hex_anyway);
  const int found = open_bus(s);
  set_up_group(s, found);
  // A HEX file is loaded from the image it converts into.
  std::string source = name;
  if (s.hex) {
    input = convert_hex_file(std::move(input), name, s);
    source = kWorkFileName;
  }

  const std::int64_t size = size_of(input.get());
  // An empty file (a build that failed, a copy cut short) would "load" nothing at all.
  if (size == 0) usage_exit("\nERROR:  INPUT FILE %s IS EMPTY\n", source.c_str());
  if (size < 0 || size + s.begin > s.group_bytes())
    usage_exit("\nERROR: Download image exceeds total emulated ROM size.\n");

  if (s.verify_mode != 2) download(input.get(), source, s, found);
  if (s.verify_mode != 0) verify(input.get(), source, s);
  if (s.arbitration == 0) dp_reset_target(0);
  return EXIT_SUCCESS;
}

}  // namespace

}  // namespace xt3ld

int main(int argc, char** argv) {
  vantix::portable::use_utf8_console();
  const std::vector<std::string> words = vantix::portable::arguments(argc, argv);
  const std::vector<std::string_view> args(words.begin(), words.end());
  // The usual Linux answers, asked for in place of the file name (a file really named
  // like that is still reachable as ./--help).
  if (!args.empty() && args.front() == "--version") {
    std::printf("dpload32 (Vantix %s), Memopod LOADER V1.01\n", VANTIX_VERSION);
    return EXIT_SUCCESS;
  }
  xt3ld::print_banner();
  if (!args.empty() && args.front() == "--help") {
    xt3ld::print_help_unpaged();
    return EXIT_SUCCESS;
  }
  try {
    return xt3ld::run(args);
  } catch (const xt3ld::UsageExit&) {
    xt3ld::print_usage();
    return EXIT_FAILURE;
  }
}
