// Emulator control and query commands: identity, status, captured address, reset, address
// register, arbitration, control lines, timing word, device size and the firmware channels.
#include <cmath>

#include "pbus32.h"
#include "pinbus/xt3util_assert.h"
#include "pinbus/xt3util_state.h"

namespace pinbus::xt3 {

namespace {

// Command nibbles.
constexpr std::uint8_t kReleaseReset = 0x2;
constexpr std::uint8_t kHoldReset = 0x3;
constexpr std::uint8_t kLoadTiming = 0x4;
constexpr std::uint8_t kControlLinesNew = 0x5;
constexpr std::uint8_t kReadFirmware = 0x6;
constexpr std::uint8_t kSetSize = 0x7;
constexpr std::uint8_t kSetArbitration = 0x8;
constexpr std::uint8_t kReadCapture = 0xB;
constexpr std::uint8_t kLoadAddress = 0xC;
constexpr std::uint8_t kReadIdentity = 0xD;
// Shares nibble 0xE with kControlLinesOld: the older types (Tessel II) read their status with
// kReadIdentity and take 0xE as the control-line command instead.
constexpr std::uint8_t kReadStatusNew = 0xE;
constexpr std::uint8_t kControlLinesOld = 0xE;

constexpr std::uint8_t kIdle = 0xCF;
// Bit 7 of the data register is the clock; multi-nibble commands set and clear it on successive
// writes so that each write makes one clock edge.
constexpr std::uint8_t kClockHigh = 0x80;

// Firmware channels.
constexpr unsigned char kChannelTargetVolts = 0;
constexpr unsigned char kChannelReference = 1;
constexpr unsigned char kChannelPower = 2;
constexpr unsigned char kChannelSerial = 3;
constexpr unsigned char kChannelMaxSize = 5;
constexpr unsigned char kChannelCurrentSize = 6;
constexpr unsigned char kChannelFirmwareId = 7;

// Type codes are hw_id values and match rows 2 and 3 of the capability table in fill_type_fields.
constexpr int kTypeBr3 = 2;
constexpr int kTypeTessel3 = 3;

// hw_id 0 and 1 are the two Tessel II rows; these take the older command nibbles for status and
// control lines.
bool is_older_type(const pb_info& info) {
  return info.hw_id < 2;
}

void start_read(std::uint8_t command) {
  state().last_cmd = command;
  out_data(command);
}

// True for 0 or any number above ecount, after not_on_chain has recorded the failure; callers then
// return kSelectFailed. Before the chain is counted ecount is 0, so every number is outside.
bool outside_chain(unsigned char emul) {
  if (emul >= 1 && emul <= state().ecount) return false;
  not_on_chain(emul);
  return true;
}

// Capability flags and address width of each type code.
void fill_type_fields(pb_info& info, unsigned long answer) {
  struct Caps {
    bool memopod, pic, word_data, word_addr, snapshot, trig, volt, arb, cntl, addr_mask, fw, timing;
    char addr_lines;
  };
  // Indexed by hw_id; codes 5 and up share the last row, so they get no capabilities and 20
  // address lines. For a Tessel III, word_data from the table is replaced by the module check
  // below.
  static constexpr Caps kCaps[] = {
      {1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 20},  // 0 Tessel II, 8 bit
      {1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 20},  // 1 Tessel II, 16 bit
      {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 20},  // 2 BR3
      {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 25},  // 3 Tessel III (16-bit path set below)
      {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20},  // 4 PIC tool
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20},  // 5 and up: not supported
  };
  // Going through unsigned char makes a hw_id stored as a negative char index row 5 rather than
  // land before the table.
  const int type = static_cast<unsigned char>(info.hw_id);
  const Caps& c = kCaps[type < 5 ? type : 5];
  info.is_memopod = c.memopod;
  info.is_pic_tool = c.pic;
  info.addr_lines = c.addr_lines;
  info.word_data = c.word_data;
  info.word_addr = c.word_addr;
  info.has_snapshot = c.snapshot;
  info.has_trig = c.trig;
  info.has_volt = c.volt;
  info.has_arb = c.arb;
  info.has_cntl = c.cntl;
  info.has_addr_mask = c.addr_mask;
  info.has_xt3_fw = c.fw;
  info.has_timing = c.timing;
  info.mod_id = 0;
  if (type == kTypeTessel3) {
    // The module id is bits 8 to 11 of the 20-bit identity answer.
    info.mod_id = static_cast<char>((answer >> 8) & 0xF);
    info.word_data = info.mod_id != 0;  // every plug-in module but the PXM-8 is 16 bits wide
  }
}

// Size in KiB of size code `code`. The shift count is taken modulo 32 as the x86 shift
// instruction does, so an out-of-range code from a confused emulator stays defined.
int code_to_kib(long code) {
  // For example, code 0 gives 4 KiB, code 4 gives 64 KiB, and code 33 is taken as 1 and gives 8
  // KiB.
  return static_cast<int>(4u << (static_cast<unsigned>(code) & 31u));
}

}  // namespace

// Sends the channel with the clock high, then clocks in `bits` bits from the return line, most
// significant first, with one extra clock pulse at the end. Returns the value, or kTimeout or
// kSelectFailed when a handshake or the selection fails.
long dp_read_fw(unsigned char emul, unsigned char channel, unsigned char bits) {
  XT3_ASSERT(channel < 16);
  XT3_ASSERT(bits > 0 && bits < 33);
  XT3_ASSERT(info_of(emul).has_xt3_fw);
  if (!info_of(emul).has_xt3_fw) return kTimeout;
  channel &= 0x0F;
  if (sel_emulator(emul) != 0) return kSelectFailed;
  state().last_cmd = kReadFirmware;
  out_data(kReadFirmware);
  if (wait_for_ack() != 0) return kTimeout;
  out_data(channel | kClockHigh);
  if (wait_for_ack() != 0) return kTimeout;
  out_data(0x00);
  std::uint32_t value = 0;
  // For example, with bits = 3 and the return line reading 1, 0, 1, value becomes 1, then 2, then
  // 5.
  for (unsigned i = 0; i < bits; ++i) {
    out_data(kClockHigh);
    if (wait_for_ack() != 0) return kTimeout;
    out_data(0x00);  // the emulator presents the next bit after the falling clock
    value = (value << 1) | (return_line() ? 1u : 0u);
  }
  out_data(kClockHigh);
  if (wait_for_ack() != 0) return kTimeout;
  out_data(0x00);
  out_data(kIdle);
  return static_cast<long>(value);
}

}  // namespace pinbus::xt3

using namespace pinbus::xt3;

extern "C" {

// Decodes the 20-bit answer into an identity byte, fills the emulator's record from it, and reads
// the firmware id and serial when the type has xt3 firmware. For example, 0x3 has a nonzero low
// nibble and gives 8|1 = 9, so hw_id 1 and hw_ver 2; 0x1A000 gives 0x1A = 26, so hw_id 3 and
// hw_ver 3. Returns the identity plus one.
int PBUS32_CALL pb_read_id(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (sel_emulator(emul) != 0) return kSelectFailed;
  start_read(kReadIdentity);
  const unsigned long answer = read_bits(20);
  // Early emulators answer in the low nibble; later ones carry the identity byte higher up.
  const unsigned identity = (answer & 0xF) != 0
                                ? ((answer & 1) ? 8u : 0u) | ((answer & 2) ? 1u : 0u)
                                : static_cast<unsigned>((answer >> 12) & 0xFF);
  out_data(kIdle);

  pb_info& info = state().device[emul - 1];
  info.hw_id = static_cast<char>(identity >> 3);
  info.hw_ver = static_cast<char>((identity & 7) + 1);
  fill_type_fields(info, answer);
  info.fw_id = 0;
  info.serial_num = 0;
  if (info.has_xt3_fw) {
    info.fw_id = static_cast<char>(dp_read_fw(emul, kChannelFirmwareId, 8));
    // A BR3 whose firmware id is 1 is not asked for a serial, so its serial stays 0.
    const bool has_serial = !(info.hw_id == kTypeBr3 && info.fw_id == 1);
    if (has_serial) {
      const long serial = dp_read_fw(emul, kChannelSerial, 32);
      // A failed read leaves the serial at 0; any other result is taken as a 32-bit signed value.
      info.serial_num = (serial == kTimeout || serial == kSelectFailed)
                            ? 0
                            : static_cast<std::int32_t>(static_cast<std::uint32_t>(serial));
    }
  }
  return static_cast<int>(identity) + 1;
}

// Reads 12 status bits. Older types give them in answer to the identity command.
int PBUS32_CALL dp_read_stat(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  const bool older = is_older_type(info_of(emul));
  if (sel_emulator(emul) != 0) return kSelectFailed;
  start_read(older ? kReadIdentity : kReadStatusNew);
  const auto status = static_cast<int>(read_bits(12));
  out_data(kIdle);
  return status;
}

// Reads as many bits as the type has address lines (20 or 25). It ends with deselect rather than
// the idle byte.
long PBUS32_CALL dp_read_cap(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  const pb_info& info = info_of(emul);
  XT3_ASSERT(info.has_snapshot);
  if (!info.has_snapshot) return 0;
  if (sel_emulator(emul) != 0) return kSelectFailed;
  start_read(kReadCapture);
  const auto captured = static_cast<long>(read_bits(static_cast<unsigned char>(info.addr_lines)));
  deselect();
  return captured;
}

// Needs a counted chain. A nonzero flag holds the targets in reset and zero releases them.
int PBUS32_CALL dp_reset_target(unsigned char flag) {
  if (state().ecount == 0) return kSelectFailed;
  deselect();  // no emulator selected: the command reaches all of them
  if (flag == 0) {
    out_data(kReleaseReset);
  } else {
    out_data(kHoldReset);
    static_cast<void>(in_status());  // two reads as a short settling delay
    static_cast<void>(in_status());
  }
  out_data(kIdle);
  return 0;
}

// Sends the address low nibble first, one nibble per four address lines, with the clock bit
// alternating. For example, 0x123 on a 20-line emulator goes out as 0x83, 0x02, 0x81, 0x00, 0x80.
// A 25-line Tessel III takes seven nibbles.
int PBUS32_CALL dp_set_add(unsigned char emul, long add) {
  XT3_ASSERT(emul != 0);
  const pb_info& info = info_of(emul);
  if (sel_emulator(emul) != 0) return kSelectFailed;
  out_data(kLoadAddress);
  if (info.hw_id == kTypeTessel3) add *= 8;  // its address register counts eighths
  bool clock_high = true;
  for (int bit = 0; bit < info.addr_lines; bit += 4) {
    const auto nibble = static_cast<std::uint8_t>(add & 0xF);
    out_data(clock_high ? nibble | kClockHigh : nibble);
    clock_high = !clock_high;
    add >>= 4;
  }
  deselect();
  return 0;
}

// Sends arb_flag (0 to 2) in the low two bits with the clock high, as one unpaced write.
int PBUS32_CALL dp_set_arb(unsigned char emul, unsigned char arb_flag) {
  XT3_ASSERT(emul != 0);
  XT3_ASSERT(arb_flag < 3);
  XT3_ASSERT(info_of(emul).has_arb);
  if (!info_of(emul).has_arb) return 0;
  if (sel_emulator(emul) != 0) return kSelectFailed;
  out_data(kSetArbitration);
  out_data_unpaced((arb_flag & 3) | kClockHigh);
  deselect();
  return 0;
}

// Only the low four bits of value, one per control line, are sent.
int PBUS32_CALL dp_set_cntl(unsigned char emul, unsigned char value) {
  XT3_ASSERT(emul != 0);
  const pb_info& info = info_of(emul);
  XT3_ASSERT(info.has_cntl);
  if (!info.has_cntl) return 0;
  const bool older = is_older_type(info);
  if (sel_emulator(emul) != 0) return kSelectFailed;
  out_data(older ? kControlLinesOld : kControlLinesNew);
  out_data_unpaced((value & 0xF) | kClockHigh);
  deselect();
  return 0;
}

// Sends a 12-bit timing word as three nibbles, low first, with the clock set, clear, set. For
// example, 0x2A5 goes out as 0x85, 0x0A, 0x82.
int PBUS32_CALL dp_set_timing(unsigned char emul, unsigned int timing) {
  XT3_ASSERT(emul != 0);
  XT3_ASSERT(info_of(emul).has_timing);
  if (!info_of(emul).has_timing) return 0;
  if (sel_emulator(emul) != 0) return kSelectFailed;
  out_data(kLoadTiming);
  out_data_unpaced((timing & 0xF) | kClockHigh);
  out_data_unpaced((timing >> 4) & 0xF);
  out_data_unpaced(((timing >> 8) & 0xF) | kClockHigh);
  deselect();
  return 0;
}

int PBUS32_CALL dp_set_size(unsigned char emul, unsigned long s) {
  XT3_ASSERT(emul != 0);
  XT3_ASSERT(info_of(emul).has_addr_mask);
  if (!info_of(emul).has_addr_mask) return kTimeout;
  // Code k stands for 4 KiB << k; anything below 8 KiB is code 0.
  unsigned code = 0;
  // Counts the doublings of 8 KiB that s reaches, so sizes round down. For example, 8192 gives
  // code 1 (8 KiB), 12000 also gives code 1, and 65536 gives code 4 (64 KiB).
  for (unsigned long long limit = 8192; s >= limit; limit *= 2) ++code;
  if (sel_emulator(emul) != 0) return kSelectFailed;
  out_data(kSetSize);
  if (wait_for_ack() != 0) return kTimeout;
  // Only the low nibble of the code fits in the command.
  out_data(static_cast<std::uint8_t>((code & 0xF) | kClockHigh));
  if (wait_for_ack() != 0) return kTimeout;
  deselect();
  return 0;
}

// Checks the chain before the capability. A negative read result is passed on unchanged; otherwise
// the returned size is in KiB.
int PBUS32_CALL dp_get_maxsize(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (outside_chain(emul)) return kSelectFailed;
  XT3_ASSERT(info_of(emul).has_addr_mask);
  if (!info_of(emul).has_addr_mask) return kTimeout;
  const long code = dp_read_fw(emul, kChannelMaxSize, 8);
  return code < 0 ? static_cast<int>(code) : code_to_kib(code);
}

// Unlike dp_get_maxsize, this does not check the chain before reading.
int PBUS32_CALL dp_get_currentsize(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  XT3_ASSERT(info_of(emul).has_addr_mask);
  if (!info_of(emul).has_addr_mask) return 0;
  const long code = dp_read_fw(emul, kChannelCurrentSize, 8);
  return code < 0 ? static_cast<int>(code) : code_to_kib(code);
}

int PBUS32_CALL dp_get_voltages(unsigned char emul, unsigned char* v1, unsigned char* v2) {
  XT3_ASSERT(emul != 0);
  XT3_ASSERT(v1 != nullptr && v2 != nullptr);
  if (outside_chain(emul)) return kSelectFailed;
  XT3_ASSERT(info_of(emul).has_volt);
  if (!info_of(emul).has_volt) return 0;
  const long ev = dp_read_fw(emul, kChannelTargetVolts, 8);
  if (ev < 0) return static_cast<int>(ev);
  long tv = dp_read_fw(emul, kChannelReference, 8);
  if (tv < 0) return static_cast<int>(tv);
  // Raising tv to at least 13 keeps the division away from zero and bounds v2. At tv = 13 the
  // supply is 3136/13 = 241.2, which gives 241 and fits a byte.
  if (tv < 13) tv = 13;

  // Tenths of a volt, rounded half up, in single precision as the readings warrant.
  float target = 24.5f * static_cast<float>(ev) / static_cast<float>(tv) + 3.0f;
  // Adding one when the fraction is at least one half, then truncating, rounds half up. For
  // example, 52.6 becomes 53.6 and then 53. With ev = 100 and tv = 49, target is exactly 53 and
  // supply exactly 64.
  if (target - std::floor(target) >= 0.5f) target += 1.0f;
  // Readings below 10 tenths are reported as 0.
  if (target < 10.0f) target = 0.0f;
  // A reading beyond what a byte holds saturates rather than wrapping to a small voltage.
  *v1 = static_cast<unsigned char>(target > 255.0f ? 255 : static_cast<int>(target));
  float supply = 3136.0f / static_cast<float>(tv);
  if (supply - std::floor(supply) >= 0.5f) supply += 1.0f;
  *v2 = static_cast<unsigned char>(static_cast<int>(supply));
  return 0;
}

int PBUS32_CALL dp_get_pwrstat(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (outside_chain(emul)) return kSelectFailed;
  // Returns the raw power-status byte, or a negative error from the firmware read.
  return static_cast<int>(dp_read_fw(emul, kChannelPower, 8));
}

long PBUS32_CALL dp_get_serialnum(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (outside_chain(emul)) return kSelectFailed;
  // Returns the serial cached by pb_read_id without bus traffic; it is 0 if it was never read or
  // the read failed.
  return state().device[emul - 1].serial_num;
}

int PBUS32_CALL dp_get_fwversion(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (outside_chain(emul)) return kSelectFailed;
  // Reading through signed char returns a cached read error (-1 or -10) as itself. A firmware id
  // above 127 would also come back negative.
  return static_cast<signed char>(state().device[emul - 1].fw_id);
}

int PBUS32_CALL dp_read_modid(unsigned char emul) {
  XT3_ASSERT(emul != 0);
  if (outside_chain(emul)) return kSelectFailed;
  // The module id is cached by pb_read_id and is 0 for every type but the Tessel III.
  return state().device[emul - 1].mod_id;
}

}  // extern "C"
