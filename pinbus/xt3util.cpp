// Port access and bus framing: opening the port, counting and selecting emulators on the
// daisy chain, nibble and bit transfers, and the acknowledge and arbitration handshakes.
#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pbus32.h"
#include "pinbus/xt3util_assert.h"
#include "pinbus/xt3util_state.h"

// The identity record is handed out by pointer, so its layout is part of the interface.
static_assert(sizeof(pb_info) == 21, "pb_info is a 21-byte packed record");
static_assert(offsetof(pb_info, hw_id) == 0 && offsetof(pb_info, hw_ver) == 1 &&
              offsetof(pb_info, fw_id) == 2 && offsetof(pb_info, serial_num) == 3 &&
              offsetof(pb_info, mod_id) == 7 && offsetof(pb_info, addr_lines) == 8 &&
              offsetof(pb_info, is_memopod) == 9 && offsetof(pb_info, is_pic_tool) == 10 &&
              offsetof(pb_info, word_data) == 11 && offsetof(pb_info, word_addr) == 12 &&
              offsetof(pb_info, has_snapshot) == 13 && offsetof(pb_info, has_trig) == 14 &&
              offsetof(pb_info, has_volt) == 15 && offsetof(pb_info, has_arb) == 16 &&
              offsetof(pb_info, has_cntl) == 17 && offsetof(pb_info, has_addr_mask) == 18 &&
              offsetof(pb_info, has_xt3_fw) == 19 && offsetof(pb_info, has_timing) == 20);
static_assert(sizeof(bool) == 1 && sizeof(std::int32_t) == 4);

namespace pinbus::xt3 {

using driverx::kControlReg;
using driverx::kDataReg;
using driverx::kStatusReg;

namespace {

constexpr unsigned kHandshakePolls = 65535;
constexpr std::uint8_t kIdle = 0xCF;

std::uint8_t data_in() {
  return state().g_Device->inp(kDataReg);
}

}  // namespace

LibraryState& state() {
  static LibraryState library;
  return library;
}

int failure(int code, const char* format, ...) {
  char text[240];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  state().last_error = text;
  return code;
}

int not_on_chain(int emul) {
  return failure(kSelectFailed, "emulator %d is not on the chain: %u emulators were counted", emul,
                 static_cast<unsigned>(state().ecount));
}

const pb_info& info_of(unsigned emul) {
  static const pb_info kNone{};
  return emul >= 1 && emul <= state().device.size() ? state().device[emul - 1] : kNone;
}

void pace_spin(unsigned char pace) {
  for (unsigned i = 0; i < pace; ++i) static_cast<void>(data_in());
}

void out_data(std::uint8_t value) {
  LibraryState& lib = state();
  lib.g_Device->outp(kDataReg, value);
  if (lib.pace != 0) pace_spin(lib.pace);
}

void out_data_unpaced(std::uint8_t value) {
  state().g_Device->outp(kDataReg, value);
}

std::uint8_t in_status() {
  return state().g_Device->inp(kStatusReg);
}

bool return_line() {
  return (in_status() & kReturnLine) != 0;
}

// Returns every emulator to the unselected state; leaves the data lines idle.
void deselect() {
  out_data(0x4F);
  out_data(kIdle);
}

void select_pulse() {
  LibraryState& lib = state();
  out_data(0x00);
  pace_spin(lib.pace);
  out_data(0x80);
  pace_spin(lib.pace);
}

// The chain is counted before every selection, so an emulator that has been unplugged or
// added since pb_init is noticed before a command reaches the wrong unit.
int sel_emulator(int num) {
  XT3_ASSERT(num > 0);
  LibraryState& lib = state();
  if (num <= 0 || num > lib.ecount) return not_on_chain(num);
  if (const unsigned now = pb_get_count(); now != lib.ecount) {
    const unsigned before = lib.ecount;
    lib.ecount = 0;
    if (now > before)
      return failure(kSelectFailed,
                     "the chain counts %u emulators, %u were counted: an emulator was added", now,
                     before);
    return failure(kSelectFailed,
                   "emulator %u no longer answers: the chain counts %u emulators, %u were "
                   "counted (unplugged or switched off, or a loose cable)",
                   now + 1, now, before);
  }
  lib.selected = num;
  deselect();
  for (int i = 0; i < num; ++i) select_pulse();
  return 0;
}

void write_byte(std::uint8_t dat) {
  out_data(static_cast<std::uint8_t>((dat & 0x0F) | 0x80));
  out_data(static_cast<std::uint8_t>(dat >> 4));
}

void bwrite_byte(std::uint8_t dat) {
  LibraryState& lib = state();
  // A burst never needs more than the buffer holds when callers keep to their stream
  // limit; should one exceed it, the full buffer goes out first instead of overrunning.
  if (lib.p + 2 > lib.tbuf.size()) send_buffer();
  lib.tbuf[lib.p++] = static_cast<std::uint8_t>((dat & 0x0F) | 0x80);
  lib.tbuf[lib.p++] = static_cast<std::uint8_t>(dat >> 4);
  lib.bcnt += 2;
}

void send_buffer() {
  LibraryState& lib = state();
  if (lib.bcnt != 0) lib.g_Device->auto_inc_write(kDataReg, {lib.tbuf.data(), lib.bcnt});
  lib.p = 0;
  lib.bcnt = 0;
}

unsigned long read_bits(unsigned char numbits) {
  XT3_ASSERT(numbits < 33);
  if (numbits >= 33 || numbits == 0) return 0;
  LibraryState& lib = state();
  std::array<std::uint8_t, 32> slots;
  driverx::OpQueue queue;
  const auto idle = static_cast<std::uint8_t>(lib.last_cmd);
  for (unsigned i = 0; i < numbits; ++i) {
    queue.queue_outp(kDataReg, (i % 2 == 0) ? static_cast<std::uint8_t>(idle | 0x80) : idle);
    queue.queue_inp(kStatusReg, &slots[i]);
  }
  lib.g_Device->execute(queue);
  unsigned long bits = 0;
  for (unsigned i = 0; i < numbits; ++i) bits = (bits << 1) | ((slots[i] & kReturnLine) ? 1 : 0);
  return bits;
}

std::uint8_t read_byte() {
  return static_cast<std::uint8_t>(read_bits(8));
}

int wait_for_ack() {
  for (unsigned i = 0; i < kHandshakePolls; ++i)
    if (!return_line()) return 0;
  deselect();
  return failure(kTimeout, "emulator %d did not acknowledge the command", state().selected);
}

int wait_arb() {
  out_data(0x0F);  // D7 stays low: nothing is clocked, the emulator sees a bus request
  for (unsigned i = 0; i < kHandshakePolls; ++i)
    if (return_line()) return 0;
  return failure(kTimeout,
                 "emulator %d did not grant the bus within the arbitration time (is the target "
                 "running and its bus request or ready line wired?)",
                 state().selected);
}

}  // namespace pinbus::xt3

using namespace pinbus::xt3;

extern "C" {

int PBUS32_CALL pb_init(unsigned int port, unsigned char speed) {
  LibraryState& lib = state();
  // A second pb_init without pb_shutdown would otherwise keep the first port claimed.
  if (lib.g_Device) pb_shutdown();
  lib.last_error.clear();
  lib.ecount = 0;
  lib.index = 0;
  auto device = std::make_unique<pinbus::driverx::Device>();
  if (!device->connect("PINBUS")) {
    lib.last_error = device->last_error();
    return -2;
  }
  if (!device->map_ports(port, 3, lib.index)) {
    lib.last_error = device->last_error();
    return -2;
  }
  lib.g_Device = std::move(device);
  lib.porta = static_cast<int>(port);
  lib.portb = static_cast<int>(port) + 1;
  lib.portc = static_cast<int>(port) + 2;
  lib.pace = speed;
  lib.g_Device->outp(kControlReg, 0x0C);

  for (std::uint8_t pattern : {std::uint8_t{0x55}, std::uint8_t{0xFF}}) {
    out_data(pattern);
    if (data_in() != pattern) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "no printer port answers at 0x%X: the data register did not read back "
                    "0x%02X",
                    port, pattern);
      lib.last_error = text;
      return -1;
    }
  }
  lib.ecount = pb_get_count();
  for (unsigned n = 1; n <= lib.ecount; ++n) pb_read_id(static_cast<unsigned char>(n));
  // A unit without a firmware channel may have left a time-out's reason behind.
  lib.last_error.clear();
  return lib.ecount;
}

void PBUS32_CALL pb_shutdown(void) {
  LibraryState& lib = state();
  if (!lib.g_Device) return;
  lib.g_Device->unmap_ports(lib.index);
  lib.g_Device.reset();
  // Without a port every selection must fail cleanly instead of touching a closed device.
  lib.ecount = 0;
}

unsigned char PBUS32_CALL pb_get_count(void) {
  if (!state().g_Device) return 0;
  deselect();
  if (!return_line()) return 0;  // nothing attached
  int count = -1;
  for (int k = 0; k < 32; ++k) {
    select_pulse();
    if (return_line()) {
      count = k;
      break;
    }
  }
  deselect();
  return count < 0 ? 0 : static_cast<unsigned char>(count);
}

pb_info* PBUS32_CALL pb_get_info(unsigned char emul) {
  XT3_ASSERT(emul < 33);
  XT3_ASSERT(emul != 0);
  return &state().device[emul - 1];
}

void PBUS32_CALL pb_delay(unsigned int millsecs) {
  const auto now_ms = [] {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
  };
  const std::uint32_t start = now_ms();
  while (now_ms() < start + millsecs) {
  }
}

const char* PBUS32_CALL pb_last_error(void) {
  return state().last_error.c_str();
}

}  // extern "C"
