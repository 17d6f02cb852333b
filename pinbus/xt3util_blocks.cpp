// Block transfers between a host buffer and one emulator or a group of adjacent emulators
// that together emulate one wide memory. Consecutive image bytes go to consecutive
// emulators (or to the two byte lanes of a 16-bit emulator); a row is one byte or unit of
// every emulator in the group. Partial rows at either end are read, patched and rewritten.
#include <algorithm>
#include <array>
#include <cstring>

#include "pbus32.h"
#include "pinbus/xt3util_assert.h"
#include "pinbus/xt3util_state.h"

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
    if (answer != ((checksum & 1) != 0))
      result = failure(-2,
                       "emulator %d: its checksum answer did not match the data sent (noise on the "
                       "cable, or a port too fast for the emulator)",
                       m.emul);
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

// Where a transfer meets row boundaries: a leading partial row, whole rows, a trailing
// partial row. Partial rows are read whole and patched.
struct RowSplit {
  unsigned long lead_row;  // start of the leading partial row
  unsigned lead;           // first position used in it; 0 when there is none
  unsigned lead_bytes;     // caller bytes that fall into it
  unsigned long body_add;  // start of the whole rows
  unsigned body;           // bytes in whole rows
  unsigned tail;           // caller bytes in the trailing partial row
  unsigned long tail_row() const { return body_add + body; }
};

RowSplit split_rows(unsigned long add, unsigned size, unsigned width) {
  RowSplit split{};
  split.lead = add % width;
  split.lead_row = add - split.lead;
  split.lead_bytes = split.lead != 0 ? std::min(width - split.lead, size) : 0;
  split.body_add = split.lead != 0 ? split.lead_row + width : add;
  const unsigned rest = size - split.lead_bytes;
  split.tail = rest % width;
  split.body = rest - split.tail;
  return split;
}

// The arguments every call of a transfer shares, and the group they describe.
struct Transfer {
  unsigned char first, count, arb, swap, mode;
  Group group;

  Transfer(unsigned char first_, unsigned char count_, unsigned char arb_, const void* ptr,
           unsigned size, unsigned char swap_, unsigned char mode_)
      : first(first_), count(count_), arb(arb_), swap(swap_), mode(mode_) {
    XT3_ASSERT(ptr != nullptr);
    XT3_ASSERT(size != 0);
    group = make_group(first, count, arb, mode);
  }
  unsigned width() const { return group.width; }

  // The whole row at image offset `row_start`, read into `row`.
  int read_row(unsigned long row_start, std::uint8_t* row) const {
    return dp_read_block(first, count, row_start, arb, row, width(), swap, mode);
  }
};

}  // namespace

}  // namespace pinbus::xt3

using namespace pinbus::xt3;

extern "C" {

int PBUS32_CALL dp_write_block(unsigned char first, unsigned char count, unsigned long add,
                               unsigned char arb, unsigned char* ptr, unsigned int size,
                               unsigned char swap, unsigned char chk_flag, unsigned char mode) {
  const Transfer t(first, count, arb, ptr, size, swap, mode);
  const RowSplit split = split_rows(add, size, t.width());
  const auto write_row = [&](unsigned long row_start, std::uint8_t* row) {
    return dp_write_block(first, count, row_start, arb, row, t.width(), swap, chk_flag, mode);
  };
  std::array<std::uint8_t, 64> row;

  if (split.lead != 0) {
    if (int r = t.read_row(split.lead_row, row.data()); r != 0) return r;
    std::memcpy(row.data() + split.lead, ptr, split.lead_bytes);
    if (int r = write_row(split.lead_row, row.data()); r != 0) return r;
    ptr += split.lead_bytes;
  }

  int result = 0;
  for (unsigned i = 0; i < t.group.count && result == 0; ++i) {
    const Member& m = t.group.members[i];
    if (load_row_address(m, split.body_add / t.width()) != 0) return kSelectFailed;
    result = write_stream(m, ptr, split.body, t.width(), swap != 0, chk_flag != 0);
  }

  if (split.tail != 0 && result == 0) {
    if (int r = t.read_row(split.tail_row(), row.data()); r != 0) return r;
    std::memcpy(row.data(), ptr + split.body, split.tail);
    result = write_row(split.tail_row(), row.data());
  }
  return result;
}

int PBUS32_CALL dp_read_block(unsigned char first, unsigned char count, unsigned long add,
                              unsigned char arb, unsigned char* ptr, unsigned int size,
                              unsigned char swap, unsigned char mode) {
  const Transfer t(first, count, arb, ptr, size, swap, mode);
  const RowSplit split = split_rows(add, size, t.width());
  std::array<std::uint8_t, 64> row;

  if (split.lead != 0) {
    if (int r = t.read_row(split.lead_row, row.data()); r != 0) return r;
    std::memcpy(ptr, row.data() + split.lead, split.lead_bytes);
    ptr += split.lead_bytes;
  }

  int result = 0;
  for (unsigned i = 0; i < t.group.count && result == 0; ++i) {
    const Member& m = t.group.members[i];
    if (load_row_address(m, split.body_add / t.width()) != 0) return kSelectFailed;
    long unused = 0;
    const auto store = [ptr](unsigned j, std::uint8_t byte) {
      ptr[j] = byte;
      return true;
    };
    result = read_stream(m, split.body, t.width(), swap != 0, store, unused);
  }

  if (split.tail != 0 && result == 0) {
    if (int r = t.read_row(split.tail_row(), row.data()); r != 0) return r;
    std::memcpy(ptr + split.body, row.data(), split.tail);
  }
  return result;
}

int PBUS32_CALL dp_verify_block(unsigned char first, unsigned char count, unsigned long add,
                                unsigned char arb, unsigned char* ptr, unsigned int size,
                                unsigned char swap, unsigned char mode) {
  const Transfer t(first, count, arb, ptr, size, swap, mode);
  const RowSplit split = split_rows(add, size, t.width());
  std::array<std::uint8_t, 64> row;
  int matched = 0;

  if (split.lead != 0) {
    if (int r = t.read_row(split.lead_row, row.data()); r != 0) return r;
    for (unsigned i = 0; i < split.lead_bytes; ++i, ++matched)
      if (ptr[i] != row[split.lead + i]) return matched;
    ptr += split.lead_bytes;
  }

  // Emulators are compared one after the other; the first difference ends the run at the
  // offset of its unit.
  long reached = split.body;
  for (unsigned i = 0; i < t.group.count; ++i) {
    const Member& m = t.group.members[i];
    if (load_row_address(m, split.body_add / t.width()) != 0) return kSelectFailed;
    long mismatch = -1;
    const auto compare = [ptr](unsigned j, std::uint8_t byte) { return ptr[j] == byte; };
    const int result = read_stream(m, split.body, t.width(), swap != 0, compare, mismatch);
    if (result != 0) return result;
    if (mismatch >= 0) {
      reached = mismatch;
      break;
    }
  }
  matched += static_cast<int>(reached);

  if (reached == static_cast<long>(split.body) && split.tail != 0) {
    if (int r = t.read_row(split.tail_row(), row.data()); r != 0) return r;
    for (unsigned i = 0; i < split.tail; ++i, ++matched)
      if (ptr[split.body + i] != row[i]) return matched;
  }
  return matched;
}

}  // extern "C"
