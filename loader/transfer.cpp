#include "loader/transfer.h"

#include <algorithm>
#include <array>

#include "loader/failure_reason.h"
#include "loader/input_file.h"
#include "loader/usage_exit.h"
#include "pbus32.h"

namespace xt3ld {

namespace {

constexpr std::size_t kBlockSize = 8192;
using Block = std::array<unsigned char, kBlockSize>;

constexpr int kTimeout = -1;
constexpr int kChecksumMismatch = -2;
constexpr int kBusLost = -10;

// Names one emulator or the group, the begin offset and the port, in the words of each
// direction.
struct Announcement {
  const char* one;
  const char* group;
};
constexpr Announcement kDownloading = {
    "\nDOWNLOADING to EMULATOR #%d at offset 0x%lX on port 0x%3.3X.\n",
    "\nDOWNLOADING to EMULATORs %d through %d at offset 0x%lX on port 0x%3.3X.\n"};
constexpr Announcement kVerifying = {
    "\nVerifying from EMULATOR #%d at offset 0x%lX on port 0x%3.3X.\n",
    "\nVerifying from EMULATORs %d through %d at offset 0x%lX on port 0x%3.3X.\n"};

void announce(const Announcement& text, const Settings& s) {
  const auto first = static_cast<int>(s.first);
  const auto begin = static_cast<unsigned long>(s.begin);
  if (s.count == 1)
    std::printf(text.one, first, begin, s.port);
  else
    std::printf(text.group, first, static_cast<int>(s.last()), begin, s.port);
}

int write_block(const Settings& s, unsigned long position, Block& block, std::size_t n) {
  return dp_write_block(static_cast<unsigned char>(s.first), static_cast<unsigned char>(s.count),
                        position, static_cast<unsigned char>(s.arbitration), block.data(),
                        static_cast<unsigned>(n), s.swap, s.checksums, s.eight_bit);
}

void check_write_result(int result) {
  if (result == kBusLost) library_failure_exit("\nBus ERROR\n");
  if (result == kTimeout) library_failure_exit("\nArbitration TIMEOUT\n");
}

// A write stream has no answer on the wire: without verify or packet checksums an emulator
// that dropped off during the download shows only when it is asked something. The chain
// must still reach every emulator of the group, and each must give the identity pb_init
// found. (The library refuses every selection once the chain's length has changed, so the
// identities are read only over a chain as long as it was.)
void check_group_answers(const Settings& s, int found) {
  const long on_chain = pb_get_count();
  long lost = on_chain < s.last() ? std::max(on_chain + 1, s.first) : 0;
  for (long e = s.first; lost == 0 && on_chain == found && e <= s.last(); ++e) {
    const auto emul = static_cast<unsigned char>(e);
    const pb_info before = *pb_get_info(emul);
    const bool answers = pb_read_id(emul) >= 0;
    const pb_info& now = *pb_get_info(emul);
    if (!answers || now.hw_id != before.hw_id || now.hw_ver != before.hw_ver ||
        now.serial_num != before.serial_num)
      lost = e;
  }
  if (lost != 0)
    usage_exit(
        "\nBus ERROR\nEmulator #%ld no longer answers: the download may not have reached it.\n",
        lost);
}

}  // namespace

void download(std::FILE* input, const std::string& name, const Settings& s, int found) {
  std::rewind(input);
  announce(kDownloading, s);
  Block block;
  long position = s.begin;
  std::size_t n;
  do {
    n = read_block(input, block, name);
    if (n > 0) {
      int result = write_block(s, static_cast<unsigned long>(position), block, n);
      check_write_result(result);
      if (result == kChecksumMismatch) {
        std::printf("\nChecksum ERROR, re-sending\n");
        result = write_block(s, static_cast<unsigned long>(position), block, n);
        check_write_result(result);
        if (result == kChecksumMismatch)
          library_failure_exit("\nTwo consecutive Checksum ERRORs, aborting!\n");
      }
    }
    position += static_cast<long>(n);
    std::printf("\rBytes loaded:   %ld", position);
    std::fflush(stdout);
  } while (n == block.size());
  if (s.verify_mode == 0 && !s.checksums) check_group_answers(s, found);
  std::printf("\n");
}

void verify(std::FILE* input, const std::string& name, const Settings& s) {
  std::rewind(input);
  announce(kVerifying, s);
  Block block;
  long position = s.begin;
  std::size_t n;
  do {
    n = read_block(input, block, name);
    if (n == 0) break;
    const int result = dp_verify_block(
        static_cast<unsigned char>(s.first), static_cast<unsigned char>(s.count),
        static_cast<unsigned long>(position), static_cast<unsigned char>(s.arbitration),
        block.data(), static_cast<unsigned>(n), s.swap, s.eight_bit);
    if (result == kBusLost) library_failure_exit("\nBus ERROR\n");
    if (result == kTimeout) library_failure_exit("\nArbitration TIMEOUT.");
    if (result != static_cast<int>(n))
      usage_exit("\nVerify ERROR at 0x%8.8lX.", static_cast<unsigned long>(position + result));
    position += result;
    std::printf("\rBytes verified: %ld", position);
    std::fflush(stdout);
  } while (n == block.size());
  std::printf("\n");
}

}  // namespace xt3ld
