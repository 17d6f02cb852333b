// Process-wide state of the bus link and the framing primitives every command is built
// from. Internal to libpbus32.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pbus32.h"
#include "pinbus/driverx/device.h"

namespace pinbus::xt3 {

inline constexpr std::uint8_t kReturnLine = 0x10;  // status bit 4: the bus's only return line
inline constexpr int kSelectFailed = -10;
inline constexpr int kTimeout = -1;

// One instance per process, zero before pb_init.
struct LibraryState {
  int porta = 0;  // data register
  int portb = 0;  // status register
  int portc = 0;  // control register
  unsigned char pace = 0;
  unsigned char ecount = 0;
  int last_cmd = 0;
  std::unique_ptr<driverx::Device> g_Device;
  unsigned long index = 0;
  std::array<std::uint8_t, 32768> tbuf{};
  std::size_t p = 0;  // next free position in tbuf
  unsigned int bcnt = 0;
  std::array<pb_info, 32> device{};
  int selected = 0;        // the emulator the last selection addressed
  std::string last_error;  // why the last call failed, for pb_last_error()
};

LibraryState& state();

// Records why a call fails (printf-style, for pb_last_error) and returns `code`.
int failure(int code, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The selection failure of an emulator number beyond the counted chain.
int not_on_chain(int emul);

// Identity record of `emul`; an all-clear record for numbers beyond the table, so a
// capability check never reads outside it.
const pb_info& info_of(unsigned emul);

// Framing primitives.
void pace_spin(unsigned char pace);
void out_data(std::uint8_t value);  // unqueued data-register write, paced
void out_data_unpaced(std::uint8_t value);
std::uint8_t in_status();
bool return_line();  // status bit 4
void deselect();
void select_pulse();
int sel_emulator(int num);
void write_byte(std::uint8_t dat);
void bwrite_byte(std::uint8_t dat);
void send_buffer();
unsigned long read_bits(unsigned char numbits);
std::uint8_t read_byte();
int wait_for_ack();
int wait_arb();
long dp_read_fw(unsigned char emul, unsigned char channel, unsigned char bits);

}  // namespace pinbus::xt3
