/*
 * Runs a destructive memory test on one emulator while keeping its contents. It decides the size
 * to test, reads the whole image into a buffer, then writes and reads back each pattern in turn.
 * Afterwards it writes the saved image back with checksums and verifies it. Patterns stop at the
 * first library error, mismatch or interruption request. The restore follows unless the bus is
 * lost and does not poll for interruption, and the verdict ranks a lost bus above an interruption
 * above other failures.
 */
#include "selftest/memory_test.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "selftest/emulator_memory.h"
#include "selftest/interruption.h"
#include "selftest/memory_patterns.h"
#include "selftest/size_probe.h"

namespace dptest32 {

namespace {

constexpr int kSelectionFailure = -10;

void progress(const char* step) {
  std::printf("%s", step);
  std::fflush(stdout);
}

std::string failure_text(int code, const char* during) {
  // Maps the library's codes to a word: -10 bus lost, -2 checksum, -1 time-out, anything else a
  // generic error.
  const char* what = code == kSelectionFailure ? "Bus ERROR"
                     : code == -2              ? "Checksum ERROR"
                     : code == -1              ? "TIMEOUT"
                                               : "ERROR";
  return std::string(what) + " " + during;
}

// Why an emulator cannot be tested.
struct NotTestable {
  std::string why;
  bool bus_lost = false;
};

// The bytes of the image the emulator holds: its emulated size in bytes.
std::variant<std::uint32_t, NotTestable> bytes_to_test(const EmulatorIdentity& id) {
  if (id.sized) {
    // This covers both -1 (unreadable) and zero, neither of which gives an image to test.
    if (id.current_kib <= 0) return NotTestable{"its current size is unreadable"};
    return static_cast<std::uint32_t>(id.current_kib) * 1024u;
  }
  // Tessel II: byte-addressed 8 bit or word-addressed 16 bit, so the address lines span
  // one or two bytes per address.
  const std::uint32_t space = (1u << id.addr_lines) * (id.word_data ? 2u : 1u);
  // `space` is the whole address span handed to probe_size; for example, 16 address lines with
  // 16-bit data give 65536 × 2 = 131072 bytes.
  auto probed = probe_size(id.emul, space);
  if (const auto* failure = std::get_if<ProbeFailure>(&probed)) {
    // A failure with code 0 carries its own explanation. Other codes get the library code's
    // wording, and -10 marks a lost bus.
    if (failure->code == 0) return NotTestable{failure->what};
    return NotTestable{failure_text(failure->code, failure->what.c_str()),
                       failure->code == kSelectionFailure};
  }
  return std::get<std::uint32_t>(probed);
}

struct Mismatch {
  std::uint32_t offset;
  std::uint8_t expected;
  std::uint8_t found;
};

// Where `found` first differs from `expected`, offsets counted from `base`.
std::optional<Mismatch> first_difference(std::uint32_t base, std::span<const std::uint8_t> expected,
                                         std::span<const std::uint8_t> found) {
  // Walks `expected`'s length, so callers pass spans of equal size.
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != found[i])
      return Mismatch{base + static_cast<std::uint32_t>(i), expected[i], found[i]};
  return std::nullopt;
}

// A library failure code, the first mismatch, or a stop on request.
struct CheckOutcome {
  int code = 0;
  std::optional<Mismatch> mismatch;
  bool interrupted = false;
  bool ok() const { return code == 0 && !mismatch && !interrupted; }
};

CheckOutcome run_pattern(const EmulatorMemory& memory, std::uint32_t size,
                         const MemoryPattern& pattern) {
  std::vector<std::uint8_t> block;
  for (std::uint32_t at = 0; at < size; at += EmulatorMemory::kBlockBytes) {
    // Checked once per block, so a stop request ends the pattern within one block's transfer.
    if (interruption_requested()) return {0, {}, true};
    block.resize(std::min(EmulatorMemory::kBlockBytes, size - at));
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = pattern.byte_at(at + static_cast<std::uint32_t>(i));
    // No packet checksums: a bad nibble must land in memory, where the read-back finds it.
    if (const int code = memory.write(at, block, false)) return {code, {}};
  }
  // Every block is written before any read-back, so a later write through an aliased address
  // overwrites an earlier cell and shows up as a mismatch.
  std::vector<std::uint8_t> expected, found;
  for (std::uint32_t at = 0; at < size; at += EmulatorMemory::kBlockBytes) {
    if (interruption_requested()) return {0, {}, true};
    const std::uint32_t n = std::min(EmulatorMemory::kBlockBytes, size - at);
    expected.resize(n);
    found.resize(n);
    // Expected bytes are recomputed from the pattern rather than kept, so only one block's worth
    // is held at a time.
    for (std::uint32_t i = 0; i < n; ++i) expected[i] = pattern.byte_at(at + i);
    if (const int code = memory.read(at, found)) return {code, {}};
    if (auto mismatch = first_difference(at, expected, found)) return {0, mismatch};
  }
  return {};
}

CheckOutcome restore(const EmulatorMemory& memory, std::span<const std::uint8_t> saved) {
  // The whole image goes in one call; EmulatorMemory splits it into blocks and retries a block
  // once on a checksum error.
  if (const int code = memory.write(0, saved, true)) return {code, {}};
  // One block-sized read buffer is reused; `got` is its prefix, sized to the last, possibly
  // shorter piece.
  std::vector<std::uint8_t> found(EmulatorMemory::kBlockBytes);
  for (std::size_t at = 0; at < saved.size(); at += found.size()) {
    const auto expected = saved.subspan(at, std::min(found.size(), saved.size() - at));
    const auto got = std::span(found).first(expected.size());
    if (const int code = memory.read(static_cast<std::uint32_t>(at), got)) return {code, {}};
    if (auto mismatch = first_difference(static_cast<std::uint32_t>(at), expected, got))
      return {0, mismatch};
  }
  return {};
}

std::string kib_text(std::uint32_t bytes) {
  char text[32];
  // 131072 prints "128 KBytes", while a size such as 1000 stays in bytes.
  if (bytes % 1024 == 0)
    std::snprintf(text, sizeof text, "%u KBytes", bytes / 1024);
  else
    std::snprintf(text, sizeof text, "%u bytes", bytes);
  return text;
}

// What a pattern's failure was, for the report.
std::string pattern_failure(const CheckOutcome& outcome, std::string_view pattern) {
  const std::string name(pattern);
  char text[160];
  if (outcome.mismatch)
    std::snprintf(text, sizeof text,
                  "Memory ERROR at 0x%8.8X with pattern %s: wrote 0x%2.2X, read 0x%2.2X",
                  outcome.mismatch->offset, name.c_str(), outcome.mismatch->expected,
                  outcome.mismatch->found);
  else if (outcome.interrupted)
    std::snprintf(text, sizeof text, "Interrupted during pattern %s", name.c_str());
  else
    return failure_text(outcome.code, ("with pattern " + name).c_str());
  return text;
}

// Why the contents are not back, or nothing when they are.
std::optional<std::string> restore_failure(const CheckOutcome& restored) {
  if (restored.mismatch) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "RESTORE FAILED at 0x%8.8X: saved 0x%2.2X, read 0x%2.2X; the contents are "
                  "NOT as before",
                  restored.mismatch->offset, restored.mismatch->expected, restored.mismatch->found);
    return text;
  }
  if (restored.code != 0)
    return "RESTORE FAILED: " +
           failure_text(restored.code, "while writing the saved contents back") +
           "; the contents are NOT as before";
  return std::nullopt;
}

}  // namespace

MemoryVerdict test_memory(const EmulatorIdentity& id) {
  std::printf("  Emulator #%d", id.emul);
  if (!id.memory) {
    std::printf(": skipped, not a memory emulator\n");
    return MemoryVerdict::skipped;
  }
  // Only bit 0 is checked, and only when the power status was readable; with no reading the test
  // goes ahead.
  if (id.power_status >= 0 && (id.power_status & 1) == 0) {
    std::printf(": FAIL, the emulator does not have enough power (not tested)\n");
    return MemoryVerdict::fail;
  }
  const auto size_or_why = bytes_to_test(id);
  if (const auto* untestable = std::get_if<NotTestable>(&size_or_why)) {
    std::printf(": FAIL, %s (not tested)\n", untestable->why.c_str());
    return untestable->bus_lost ? MemoryVerdict::bus_lost : MemoryVerdict::fail;
  }
  const std::uint32_t size = std::get<std::uint32_t>(size_or_why);
  std::printf(", %s:", kib_text(size).c_str());

  const EmulatorMemory memory(id.emul);
  progress(" saving");
  std::vector<std::uint8_t> saved(size);
  if (const int code = memory.read(0, saved)) {
    std::printf("\n    FAIL: %s; nothing was written\n",
                failure_text(code, "while saving the contents").c_str());
    return code == kSelectionFailure ? MemoryVerdict::bus_lost : MemoryVerdict::fail;
  }

  std::optional<std::string> failure;
  bool bus_lost = false, interrupted = false;
  // The first failing pattern ends the loop, and its kind decides the verdict below.
  for (const MemoryPattern& pattern : memory_patterns()) {
    progress((", " + std::string(pattern.name)).c_str());
    const CheckOutcome outcome = run_pattern(memory, size, pattern);
    if (outcome.ok()) continue;
    failure = pattern_failure(outcome, pattern.name);
    bus_lost = outcome.code == kSelectionFailure;
    interrupted = outcome.interrupted;
    break;
  }

  // Always, and not to be interrupted: the emulator must not keep a test pattern.
  std::optional<std::string> not_restored;
  // No restore is attempted after a lost bus, and the report states that the contents were not
  // restored.
  if (bus_lost) {
    not_restored = "Contents NOT restored: the bus is lost";
  } else {
    progress(", restoring");
    const CheckOutcome restored = restore(memory, saved);
    // bus_lost is false on this branch, so a lost bus during the restore still makes the verdict
    // bus_lost.
    bus_lost = restored.code == kSelectionFailure;
    not_restored = restore_failure(restored);
  }

  // PASS needs every pattern to succeed and the restore to verify.
  if (!failure && !not_restored) {
    std::printf(": PASS\n");
    return MemoryVerdict::pass;
  }
  std::printf(": FAIL\n");
  if (failure) std::printf("    %s\n", failure->c_str());
  std::printf("    %s\n", not_restored ? not_restored->c_str() : "Contents restored and verified");
  // An interrupted pattern followed by a good restore prints both lines and returns interrupted.
  return bus_lost      ? MemoryVerdict::bus_lost
         : interrupted ? MemoryVerdict::interrupted
                       : MemoryVerdict::fail;
}

}  // namespace dptest32
