// Block transfers between a host buffer and one emulator or a group of adjacent emulators
// that together emulate one wide memory. Consecutive image bytes go to consecutive
// emulators (or to the two byte lanes of a 16-bit emulator); a row is one byte or unit of
// every emulator in the group. Partial rows at either end are read, patched and rewritten.
#include <array>
#include <cstring>

#include "pbus32.h"
#include "xt3util_assert.h"
#include "xt3util_state.h"

namespace pinbus::xt3 {

namespace {

constexpr std::uint8_t kReadData = 0x9;
constexpr std::uint8_t kWriteData = 0xA;
constexpr std::uint8_t kIdle = 0xCF;
constexpr std::uint8_t kChecksumSeed = 0xF6;

// One emulator's place in the group.
struct Member {
  unsigned char emul;
  unsigned lane;      // offset of its first byte within a row
  bool wide;          // takes two image bytes per row (16-bit, full width)
  bool doubled;       // 16-bit treated as 8-bit: one image byte sent to both lanes
  bool byte_address;  // 16-bit emulator whose address register counts bytes
  bool word_addr;
  bool arbitrated;
};

struct Group {
  std::array<Member, 32> members;
  unsigned count = 0;
  unsigned width = 0;
};

Group make_group(unsigned char first, unsigned char count, unsigned char arb, unsigned char mode) {
  XT3_ASSERT(first != 0);
  XT3_ASSERT(first <= 32);
  XT3_ASSERT(count != 0);
  XT3_ASSERT(count + first <= 32);
  Group group;
  group.count = count;
  for (unsigned i = 0; i < count; ++i) {
    const auto emul = static_cast<unsigned char>(first + i);
    const pb_info& info = info_of(emul);
    XT3_ASSERT(arb == 0 || info.has_arb);
    Member& m = group.members[i];
    m.emul = emul;
    m.lane = group.width;
    m.wide = info.word_data && mode == 0;
    m.doubled = info.word_data && mode != 0;
    m.byte_address = info.word_data && !info.word_addr;
    m.word_addr = info.word_addr;
    m.arbitrated = arb != 0 && info.has_arb;
    group.width += m.wide ? 2 : 1;
  }
  return group;
}

// Loads the member's address register with the start of row `row`.
int load_row_address(const Member& m, unsigned long row) {
  const unsigned long address = m.byte_address ? 2 * row : row;
  return dp_set_add(m.emul, static_cast<long>(address)) == 0 ? 0 : kSelectFailed;
}

// Streams one member's units of the rows [0, size) of `ptr` into its memory.
int write_stream(const Member& m, const std::uint8_t* ptr, unsigned size, unsigned width, bool swap,
                 bool chk_flag) {
  if (sel_emulator(m.emul) != 0) return kSelectFailed;
  out_data(kWriteData);
  LibraryState& lib = state();
  lib.p = 0;
  lib.bcnt = 0;

  std::uint8_t checksum = kChecksumSeed;
  int result = 0;
  std::uint8_t unit[2];
  for (unsigned j = m.lane; j < size; j += width) {
    unsigned n = 1;
    unit[0] = ptr[j];
    if (m.wide) {
      unit[0] = swap ? ptr[j + 1] : ptr[j];
      unit[1] = swap ? ptr[j] : ptr[j + 1];
      n = 2;
    } else if (m.doubled) {
      unit[1] = ptr[j];
      n = 2;
    }
    for (unsigned b = 0; b < n; ++b) {
      checksum = static_cast<std::uint8_t>(checksum - (unit[b] & 0x0F) - (unit[b] >> 4));
      if (m.arbitrated)
        write_byte(unit[b]);
      else
        bwrite_byte(unit[b]);
    }
    if (m.arbitrated && wait_arb() != 0) {
      result = kTimeout;
      break;
    }
  }
  if (!m.arbitrated) send_buffer();

  if (result == 0 && chk_flag) {
    out_data(static_cast<std::uint8_t>((checksum & 0x0F) | 0x80));
    const bool answer = return_line();
    if (answer != ((checksum & 1) != 0)) result = -2;
  }
  deselect();
  return result;
}

// Reads one member's units of the rows [0, size), handing each image byte with its
// offset to `take`, which returns false to end the stream (a verify mismatch). Returns
// the stream's result and, through `stopped_at`, the offset where `take` ended it.
template <typename Take>
int read_stream(const Member& m, unsigned size, unsigned width, bool swap, Take take,
                long& stopped_at) {
  if (sel_emulator(m.emul) != 0) return kSelectFailed;
  state().last_cmd = kReadData;
  out_data(kReadData);
  int result = 0;
  for (unsigned j = m.lane; j < size; j += width) {
    if (m.arbitrated && wait_arb() != 0) {
      result = kTimeout;
      break;
    }
    bool go_on = true;
    if (m.wide) {
      const std::uint8_t first_in = read_byte();
      const std::uint8_t second_in = read_byte();
      // Word-addressed units arrive in the opposite order from the one they were taken in.
      const bool in_order = swap == m.word_addr;
      go_on =
          take(j, in_order ? first_in : second_in) && take(j + 1, in_order ? second_in : first_in);
    } else {
      const std::uint8_t byte = read_byte();
      if (m.doubled) static_cast<void>(read_byte());  // the second lane holds the same byte
      go_on = take(j, byte);
    }
    if (!go_on) {
      stopped_at = j;
      break;
    }
  }
  out_data(kIdle);
  return result;
}

// The row at image offset `row_start`, read into `row`.
int read_row(unsigned char first, unsigned char count, unsigned long row_start, unsigned char arb,
             std::uint8_t* row, unsigned width, unsigned char swap, unsigned char mode) {
  return dp_read_block(first, count, row_start, arb, row, width, swap, mode);
}

}  // namespace

}  // namespace pinbus::xt3

using namespace pinbus::xt3;

extern "C" {

int dp_write_block(unsigned char first, unsigned char count, unsigned long add, unsigned char arb,
                   unsigned char* ptr, unsigned int size, unsigned char swap,
                   unsigned char chk_flag, unsigned char mode) {
  XT3_ASSERT(ptr != nullptr);
  XT3_ASSERT(size != 0);
  const Group group = make_group(first, count, arb, mode);
  const unsigned width = group.width;
  std::array<std::uint8_t, 64> row;

  if (add % width != 0) {
    const unsigned lead = add % width;
    add -= lead;
    if (int r = read_row(first, count, add, arb, row.data(), width, swap, mode); r != 0) return r;
    for (unsigned pos = lead; pos < width && size != 0; ++pos, --size) row[pos] = *ptr++;
    if (int r = dp_write_block(first, count, add, arb, row.data(), width, swap, chk_flag, mode);
        r != 0)
      return r;
    add += width;
  }
  const unsigned tail = size % width;
  size -= tail;

  int result = 0;
  for (unsigned i = 0; i < group.count && result == 0; ++i) {
    const Member& m = group.members[i];
    if (load_row_address(m, add / width) != 0) return kSelectFailed;
    result = write_stream(m, ptr, size, width, swap != 0, chk_flag != 0);
  }

  if (tail != 0 && result == 0) {
    const unsigned long tail_row = add + size;
    if (int r = read_row(first, count, tail_row, arb, row.data(), width, swap, mode); r != 0)
      return r;
    std::memcpy(row.data(), ptr + size, tail);
    result = dp_write_block(first, count, tail_row, arb, row.data(), width, swap, chk_flag, mode);
  }
  return result;
}

int dp_read_block(unsigned char first, unsigned char count, unsigned long add, unsigned char arb,
                  unsigned char* ptr, unsigned int size, unsigned char swap, unsigned char mode) {
  XT3_ASSERT(ptr != nullptr);
  XT3_ASSERT(size != 0);
  const Group group = make_group(first, count, arb, mode);
  const unsigned width = group.width;
  std::array<std::uint8_t, 64> row;

  if (add % width != 0) {
    const unsigned lead = add % width;
    add -= lead;
    if (int r = read_row(first, count, add, arb, row.data(), width, swap, mode); r != 0) return r;
    for (unsigned pos = lead; pos < width && size != 0; ++pos, --size) *ptr++ = row[pos];
    add += width;
  }
  const unsigned tail = size % width;
  size -= tail;

  int result = 0;
  for (unsigned i = 0; i < group.count && result == 0; ++i) {
    const Member& m = group.members[i];
    if (load_row_address(m, add / width) != 0) return kSelectFailed;
    long unused = 0;
    const auto store = [ptr](unsigned j, std::uint8_t byte) {
      ptr[j] = byte;
      return true;
    };
    result = read_stream(m, size, width, swap != 0, store, unused);
  }

  if (tail != 0 && result == 0) {
    if (int r = read_row(first, count, add + size, arb, row.data(), width, swap, mode); r != 0)
      return r;
    std::memcpy(ptr + size, row.data(), tail);
  }
  return result;
}

int dp_verify_block(unsigned char first, unsigned char count, unsigned long add, unsigned char arb,
                    unsigned char* ptr, unsigned int size, unsigned char swap, unsigned char mode) {
  XT3_ASSERT(ptr != nullptr);
  XT3_ASSERT(size != 0);
  const Group group = make_group(first, count, arb, mode);
  const unsigned width = group.width;
  std::array<std::uint8_t, 64> row;
  int matched = 0;

  if (add % width != 0) {
    const unsigned lead = add % width;
    add -= lead;
    if (int r = read_row(first, count, add, arb, row.data(), width, swap, mode); r != 0) return r;
    for (unsigned pos = lead; pos < width && size != 0; ++pos, --size, ++matched)
      if (*ptr++ != row[pos]) return matched;
    add += width;
  }
  const unsigned tail = size % width;
  size -= tail;

  long reached = size;
  int result = 0;
  for (unsigned i = 0; i < group.count; ++i) {
    const Member& m = group.members[i];
    if (load_row_address(m, add / width) != 0) return kSelectFailed;
    long mismatch = -1;
    const auto compare = [ptr](unsigned j, std::uint8_t byte) { return ptr[j] == byte; };
    result = read_stream(m, size, width, swap != 0, compare, mismatch);
    if (result == kSelectFailed) return kSelectFailed;
    if (mismatch >= 0) reached = mismatch;
    if (result != 0 || mismatch >= 0) break;
  }
  if (result == kTimeout) return kTimeout;
  matched += static_cast<int>(reached);

  if (reached == static_cast<long>(size) && tail != 0) {
    if (int r = read_row(first, count, add + size, arb, row.data(), width, swap, mode); r != 0)
      return r;
    for (unsigned pos = 0; pos < tail; ++pos, ++matched)
      if (ptr[size + pos] != row[pos]) return matched;
  }
  return matched;
}

}  // extern "C"
