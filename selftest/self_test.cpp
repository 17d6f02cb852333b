// dptest32: checks a printer port and the ROM emulators on it for someone bringing up a
// port: opens it through the PINBUS configuration, reports the loop-back test and the chain
// length, identifies every emulator and, on request, tests the memory of each one without
// changing its contents.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pbus32.h"
#include "portable/raw_key.h"
#include "portable/system_utf8.h"
#include "selftest/emulator_identity.h"
#include "selftest/interruption.h"
#include "selftest/memory_test.h"
#include "selftest/self_test_options.h"

namespace dptest32 {

namespace {

// pb_init reports failures with these negative codes; zero and above are the chain length.
constexpr int kDriverProblem = -2;
constexpr int kNoPort = -1;

void print_banner() {
  std::printf("\n=====================================================");
  std::printf("\n   Memopod SELF TEST %s,            (%s)", "V1.00", "32 bit");
  std::printf("\n=====================================================\n");
}

void print_usage() {
  std::printf("\nType  \"DPTest32 /?\" to see command line options.\n");
}

void print_help() {
  std::printf("\nUSAGE: DPTest32  [/Pxxx]  [/Dx]  [/M]  [/W]\n");
  std::printf("\n  FLAGS             DESCRIPTION                        DEFAULT");
  std::printf("\n  ---------------------------------------------------------------------");
  std::printf("\n   /P   Printer port address (in HEX)                  378");
  std::printf("\n   /D   Delay for slow ports (0,1,2,3,4) (4=Max delay) 2");
  std::printf("\n   /M   test the Memory of every emulator              no memory test");
  std::printf("\n        (contents are saved and restored; the target is held in reset)");
  std::printf("\n   /W   Wait for a key before ending                   no wait");
  std::printf("\n   /?   show this help (also /H)");
  std::printf("\n\n  Flags may be entered in any order and MUST be separated by spaces\n");
}

// The reason pb_init gave, one indented line per line of text.
void print_reason() {
  // Carriage returns are dropped. Each newline is indented by ten spaces, the width of "  Reason:
  // ", so continuation lines line up under the first.
  const std::string why = pb_last_error();
  if (why.empty()) return;
  std::printf("  Reason: ");
  for (const char c : why) {
    if (c == '\r') continue;
    if (c == '\n')
      std::printf("\n          ");
    else
      std::putchar(c);
  }
  std::printf("\n");
}

// The library stays open from pb_init until this goes; pb_init may leave the device open
// even when the loop-back fails.
struct PortSession {
  PortSession() = default;
  // session is the first local in run, so pb_shutdown runs on every return from run, including the
  // early ones after a failed configuration or loop-back.
  ~PortSession() { pb_shutdown(); }
  PortSession(const PortSession&) = delete;
  PortSession& operator=(const PortSession&) = delete;
};

// Opens the port and reports it; the number of emulators, or 0 when the test cannot go on.
int open_port(const Settings& s) {
  std::printf("\nPort 0x%3.3X, delay %d\n", s.port, s.delay);
  // The checks run in order (driver, loop-back, count), and each failure stops with 0, so run
  // tests nothing further.
  const int found = pb_init(s.port, s.delay);
  if (found == kDriverProblem) {
    std::printf("  PINBUS configuration ..... FAILED: the port cannot be opened\n");
    print_reason();
    return 0;
  }
  std::printf("  PINBUS configuration ..... OK\n");
  if (found == kNoPort) {
    std::printf("  Loop-back test ........... FAILED: no printer port answers at 0x%3.3X\n",
                s.port);
    print_reason();
    return 0;
  }
  std::printf("  Loop-back test ........... passed\n");
  if (found == 0) {
    std::printf("  Chain length ............. 0: NO emulators answer on this port\n");
    return 0;
  }
  std::printf("  Chain length ............. %d emulator%s\n", found, found == 1 ? "" : "s");
  // A second count must agree with pb_init's. For example, 3 and then 2 means a board dropped out,
  // and the test stops rather than identify a chain that is changing.
  const int recount = pb_get_count();
  if (recount != found) {
    std::printf("  Chain recount ............ %d: the chain is NOT stable (check cables, power)\n",
                recount);
    return 0;
  }
  return found;
}

struct MemoryTally {
  // untested counts emulators passed over after a bus loss or an interruption. skipped counts
  // those that test_memory found are not memory emulators.
  int passed = 0, failed = 0, skipped = 0, untested = 0;
};

MemoryTally run_memory_test(const std::vector<EmulatorIdentity>& emulators) {
  std::printf("\nMemory test (target held in reset)\n");
  const InterruptionGuard guard;
  MemoryTally tally;
  // The target is held in reset before any emulator memory is touched, as test_memory requires. It
  // is released below even when the loop stopped early.
  dp_reset_target(1);
  const char* stopped = nullptr;  // why the remaining emulators are not tested
  for (const EmulatorIdentity& id : emulators) {
    // An interruption is only noticed between emulators. Once stopped is set, every remaining
    // emulator is reported and counted as untested. For example, with four emulators and a bus
    // loss on #2, #3 and #4 are untested.
    if (!stopped && interruption_requested()) stopped = "interrupted";
    if (stopped) {
      std::printf("  Emulator #%d: not tested, %s\n", id.emul, stopped);
      ++tally.untested;
      continue;
    }
    switch (test_memory(id)) {
      case MemoryVerdict::pass:
        ++tally.passed;
        break;
      case MemoryVerdict::fail:
        ++tally.failed;
        break;
      case MemoryVerdict::skipped:
        ++tally.skipped;
        break;
      // A lost bus or an interruption counts the current emulator as failed and sets the reason
      // for skipping the rest.
      case MemoryVerdict::bus_lost:
        ++tally.failed;
        stopped = "the bus is lost";
        break;
      case MemoryVerdict::interrupted:
        ++tally.failed;
        stopped = "interrupted";
        break;
    }
  }
  if (dp_reset_target(0) == 0)
    std::printf("  Target reset released\n");
  else
    std::printf("  Bus ERROR: the target reset could NOT be released\n");
  std::printf("  Summary: %d passed, %d failed", tally.passed, tally.failed);
  // The untested and skipped counts appear only when nonzero.
  if (tally.untested) std::printf(", %d not tested", tally.untested);
  if (tally.skipped) std::printf(", %d skipped", tally.skipped);
  std::printf("\n");
  return tally;
}

// The whole test; true when everything passed.
bool run(const Settings& s) {
  const PortSession session;
  const int found = open_port(s);
  if (found == 0) return false;

  // ok turns false when any identification loses the bus, and the memory test is then refused.
  bool ok = true;
  std::vector<EmulatorIdentity> emulators;
  // Emulators are numbered from 1 up to the chain length.
  for (int e = 1; e <= found; ++e) {
    emulators.push_back(identify(e));
    print_identity(emulators.back());
    if (emulators.back().bus_lost) ok = false;
  }
  if (!s.memory_test) {
    std::printf("\nMemory test not run (/M runs it)\n");
    return ok;
  }
  if (!ok) {
    std::printf("\nMemory test not run: the bus is lost\n");
    return false;
  }
  const MemoryTally tally = run_memory_test(emulators);
  // Skipped emulators do not fail the run; failed or untested ones do.
  return ok && tally.failed == 0 && tally.untested == 0;
}

int finish(int status, const Settings& s) {
  if (s.wait_for_key) {
    std::printf("\nPress any key to close this window.\n");
    // stdout is flushed so the prompt shows before wait_for_key blocks.
    std::fflush(stdout);
    vantix::portable::wait_for_key();
  }
  return status;
}

}  // namespace

}  // namespace dptest32

int main(int argc, char** argv) {
  using namespace dptest32;
  vantix::portable::use_utf8_console();
  const std::vector<std::string> words = vantix::portable::arguments(argc, argv);
  // The views point into words, which must outlive the parse.
  const std::vector<std::string_view> args(words.begin(), words.end());
  const ParseOutcome parsed = parse_options(args);
  // The version line stands alone, so scripts can read it.
  if (parsed.kind != ParseOutcome::Kind::version) print_banner();
  switch (parsed.kind) {
    case ParseOutcome::Kind::version:
      std::printf("dptest32 (Vantix %s), Memopod SELF TEST V1.00\n", VANTIX_VERSION);
      return EXIT_SUCCESS;
    // --help succeeds at once without waiting. /? and /H go through finish, so they return failure
    // and still honour /W.
    case ParseOutcome::Kind::help_now:
      print_help();
      return EXIT_SUCCESS;
    case ParseOutcome::Kind::help:
      print_help();
      return finish(EXIT_FAILURE, parsed.settings);
    case ParseOutcome::Kind::error:
      std::printf("%s\n", parsed.message.c_str());
      print_usage();
      return finish(EXIT_FAILURE, parsed.settings);
    case ParseOutcome::Kind::settings:
      break;
  }
  const bool passed = run(parsed.settings);
  std::printf("\nSELF TEST %s\n", passed ? "PASSED" : "FAILED");
  return finish(passed ? EXIT_SUCCESS : EXIT_FAILURE, parsed.settings);
}
