/*
 * Simulates the chain's side of the printer-port protocol, one data-register write or status read
 * at a time. In the address phase, rising clock edges count select pulses to pick an emulator, and
 * zero pulses address all of them. The nibble on the following falling edge is a command, which
 * sets the phase that later clock edges are routed to: a serial answer shifted out on the return
 * line, nibbles loaded when the frame ends, firmware or size handshakes, or data streams. Anything
 * the target's fetches could see is touched only after the target has been advanced through the
 * shared RackState.
 */
#include "sim/model/bus_model.h"

namespace sim {

namespace {

constexpr std::uint8_t kClock = 0x80;     // D7
constexpr std::uint8_t kFrameEnd = 0x40;  // D6
constexpr std::uint8_t kBusRequest = 0x0F;
// The write checksum begins here, and every written nibble is subtracted from it.
constexpr std::uint8_t kChecksumStart = 0xF6;
constexpr std::uint8_t kCorruptMask = 0x8;  // flips the received nibble but not its bit 0

// Command codes.
constexpr std::uint8_t kReleaseReset = 0x2;
constexpr std::uint8_t kHoldReset = 0x3;
constexpr std::uint8_t kLoadTiming = 0x4;
constexpr std::uint8_t kDriveControl = 0x5;
constexpr std::uint8_t kReadChannel = 0x6;
constexpr std::uint8_t kSetSize = 0x7;
constexpr std::uint8_t kSetArbitration = 0x8;
constexpr std::uint8_t kReadData = 0x9;
constexpr std::uint8_t kWriteData = 0xA;
constexpr std::uint8_t kReadCapture = 0xB;
constexpr std::uint8_t kLoadAddress = 0xC;
constexpr std::uint8_t kIdentify = 0xD;
constexpr std::uint8_t kStatusOrControl = 0xE;

constexpr std::uint32_t low_bits(int n) {
  // 32 or more bits gives all ones, avoiding a shift by 32. For example, low_bits(20) is 0xFFFFF.
  return n >= 32 ? ~0u : (1u << n) - 1;
}

}  // namespace

BusModel::BusModel(RackState& state, bool port_present)
    : state_(state), port_present_(port_present) {
  // Counts the chain, then ends a frame, so the model starts in the address phase with the
  // presence level driven.
  external_change();
  end_frame();
}

void BusModel::external_change() {
  advance_target();
  // The chain length is cached here, so it is only refreshed when this runs or when a board
  // unplugs.
  chain_length_ = state_.chain_length();
}

void BusModel::advance_target() {
  state_.target.advance_to(ops_, state_.target_running());
}

void BusModel::sync() {
  advance_target();
  state_.update_all_flags();
}

// With three boards, zero pulses reads high, one to three pulses read low, and four or more read
// high again.
bool BusModel::presence_level() const {
  // Each board pulls the line low once it has counted its own select pulse; the last
  // one's chain output reads high. A bare port reads low.
  return chain_length_ >= 1 && (pulses_ == 0 || pulses_ > chain_length_);
}

std::uint8_t BusModel::read_status() {
  // A missing port reads all ones.
  if (!port_present_) return 0xFF;
  bool level = line_;
  // While countdown_ is nonzero, each read returns the old level and counts down; at zero,
  // next_line_ takes over.
  if (countdown_)
    --countdown_;
  else
    level = line_ = next_line_;
  // A stuck-line fault overrides whatever the model drives.
  if (state_.rack.stuck != StuckLine::kNone) level = state_.rack.stuck == StuckLine::kHigh;
  return kStatusIdle | (level ? kReturnLine : 0);
}

void BusModel::write_data(std::uint8_t value) {
  if (!port_present_) return;
  const std::uint8_t previous = latch_;
  latch_ = value;
  // The frame-end bit wins over any clock change in the same write.
  if (value & kFrameEnd) return end_frame();
  const std::uint8_t nibble = value & 0x0F;
  // Only a change of D7 is an edge, with the nibble written alongside it. A bus request needs no
  // edge and counts only during a stream.
  if ((previous ^ value) & kClock) return edge((value & kClock) != 0, nibble);
  if (nibble == kBusRequest && (phase_ == Phase::kWrite || phase_ == Phase::kRead)) bus_request();
}

void BusModel::end_frame() {
  // Loaded nibbles take effect only here, when the frame ends.
  if (phase_ == Phase::kNibbles) commit_nibbles();
  phase_ = Phase::kAddress;
  pulses_ = 0;
  emu_ = nullptr;
  drive(presence_level());
}

void BusModel::edge(bool rising, std::uint8_t nibble) {
  switch (phase_) {
    case Phase::kAddress:
      return address_edge(rising, nibble);
    case Phase::kIgnore:
      return;
    case Phase::kSerial:
      return serial_edge();
    case Phase::kNibbles:
      return nibble_edge(nibble);
    case Phase::kFirmware:
      return firmware_edge(rising, nibble);
    case Phase::kSize:
      return size_edge(rising, nibble);
    case Phase::kWrite:
      return write_edge(nibble);
    case Phase::kRead:
      return read_edge();
  }
}

void BusModel::address_edge(bool rising, std::uint8_t nibble) {
  if (rising) {
    // pulses_ stops at kMaxEmulators + 1, which is past any chain, so it cannot grow without
    // bound.
    if (pulses_ <= kMaxEmulators) ++pulses_;
    drive(presence_level());
  } else if (nibble != 0) {
    command(nibble);
  }
}

void BusModel::broadcast(std::uint8_t code) {
  phase_ = Phase::kIgnore;
  // Codes other than reset hold and release, or a broadcast with no chain, are ignored for the
  // rest of the frame.
  if (chain_length_ == 0 || (code != kHoldReset && code != kReleaseReset)) return;
  advance_target();  // fetches made before the reset line moves
  state_.rack.reset_held = (code == kHoldReset);
}

void BusModel::command(std::uint8_t code) {
  if (pulses_ == 0) return broadcast(code);
  phase_ = Phase::kIgnore;
  // Pulses beyond the chain select no board, and the frame stays ignored.
  if (pulses_ > chain_length_) return;
  Emulator& e = state_.emus[pulses_ - 1];
  // With unplug_after at 2, the third command reaching this board unplugs it.
  if (e.unplug_after && ++e.commands_seen > e.unplug_after) {
    // Pulled out mid-frame: it and everything behind it are gone.
    advance_target();
    e.present = false;
    chain_length_ = state_.chain_length();
    drive(presence_level());
    return;
  }
  emu_ = &e;
  command_ = code;
  drive(true);
  const Capabilities caps = e.caps();
  // Only types 0 and 1 with the early layout put the status word into the identify answer; the
  // others send 0 in its place.
  const bool early_status = e.type <= 1 && e.layout == Layout::kEarly;
  switch (code) {
    case kIdentify:
      start_serial(e.identity_answer(early_status ? status_word(e) : 0), 20);
      break;
    case kStatusOrControl:
      // For types 0 and 1, 0xE writes a control nibble. For others with firmware it reads a 12-bit
      // status. Otherwise the phase stays ignored.
      if (e.type <= 1)
        start_nibbles(1);
      else if (caps.firmware)
        start_serial(status_word(e), 12);
      break;
    case kReadCapture:
      if (caps.snapshot) start_serial(captured_address(e), caps.addr_bits);
      break;
    case kLoadAddress:
      // Boards with more than 20 address bits take 7 nibbles (28 bits); the others take 5.
      if (caps.memory) start_nibbles(caps.addr_bits > 20 ? 7 : 5);
      break;
    case kLoadTiming:
      if (caps.timing) start_nibbles(3);
      break;
    case kDriveControl:
      if (caps.control && e.type >= 2) start_nibbles(1);
      break;
    case kSetArbitration:
      if (caps.arbitration) start_nibbles(1);
      break;
    case kReadChannel:
      if (caps.firmware) {
        phase_ = Phase::kFirmware;
        rises_ = falls_ = 0;
        acknowledge();
      }
      break;
    case kSetSize:
      if (caps.sized) {
        phase_ = Phase::kSize;
        rises_ = 0;
        acknowledge();
      }
      break;
    case kWriteData:
      if (caps.memory && !e.memory.empty()) start_stream(Phase::kWrite);
      break;
    case kReadData:
      if (caps.memory && !e.memory.empty()) start_stream(Phase::kRead);
      break;
    default:
      break;
  }
}

void BusModel::acknowledge() {
  if (emu_->never_ack)
    drive(true);
  else
    drive_later(true, false, emu_->ack_delay);
}

void BusModel::bus_request() {
  // Without arbitration, or when never_ready is set, the request is answered low at once.
  // Otherwise the delay is arb_delay while the target runs.
  if (!emu_->caps().arbitration || emu_->never_ready) return drive(false);
  advance_target();
  // A held target leaves the memory bus free at once.
  drive_later(false, true, state_.target_running() ? emu_->arb_delay : 0);
}

std::uint16_t BusModel::status_word(Emulator& e) {
  advance_target();
  state_.update_flags(e);
  const Capabilities caps = e.caps();
  // Bits 0 to 3 hold control and bits 4 to 7 hold inputs, then trigger (bit 8), capture (bit 9)
  // and running (bit 11). The result is XORed with status_xor and cut to 12 bits.
  std::uint16_t word = static_cast<std::uint16_t>((e.inputs & 0xF) << 4 | (e.control & 0xF));
  if (state_.target_running()) word |= 0x800;
  if (caps.snapshot && e.capture_waiting) word |= 0x200;
  if (caps.trigger && e.trigger_hit) word |= 0x100;
  // The flag is cleared even on boards without a trigger.
  e.trigger_hit = false;  // reported once
  return static_cast<std::uint16_t>((word ^ e.status_xor) & 0xFFF);
}

std::uint32_t BusModel::captured_address(Emulator& e) {
  advance_target();
  state_.update_flags(e);
  e.capture_waiting = false;
  return state_.target.last_address() & low_bits(e.address_bits());
}

// --- serial answers and nibble payloads ---

void BusModel::start_serial(std::uint32_t answer, int bits) {
  phase_ = Phase::kSerial;
  value_ = answer;
  bits_ = bits;
  position_ = 0;
}

void BusModel::serial_edge() {
  // Most significant bit first; past the end the line reads low.
  drive(position_ < bits_ && ((value_ >> (bits_ - 1 - position_)) & 1));
  ++position_;
}

void BusModel::start_nibbles(int max_nibbles) {
  phase_ = Phase::kNibbles;
  value_ = 0;
  position_ = 0;
  max_nibbles_ = max_nibbles;
}

void BusModel::nibble_edge(std::uint8_t nibble) {
  // Nibbles beyond the maximum are dropped, and the first nibble lands lowest. For example, the
  // nibbles 1, 2, 3, 4, 5 load 0x54321.
  if (position_ == max_nibbles_) return;
  value_ |= std::uint32_t{nibble} << (4 * position_++);
  // One-nibble settings take effect at once; registers load when the frame ends.
  if (command_ == kStatusOrControl || command_ == kDriveControl) emu_->control = nibble;
  if (command_ == kSetArbitration) emu_->arb_mode = nibble & 3;
}

void BusModel::commit_nibbles() {
  // A frame that sent no nibbles leaves the registers unchanged.
  if (position_ == 0) return;
  Emulator& e = *emu_;
  if (command_ == kLoadTiming) e.timing = value_ & 0xFFF;
  if (command_ == kLoadAddress) {
    advance_target();
    state_.update_flags(e);  // earlier fetches meet the old trigger address
    // Tessel III boards take the address in eighths.
    const std::uint32_t units = e.type == 3 ? value_ >> 3 : value_;
    e.address = units & low_bits(e.address_bits());
  }
}

// --- handshakes ---

void BusModel::firmware_edge(bool rising, std::uint8_t nibble) {
  if (rising) {
    // The first rise picks the channel from its nibble, and every rise is acknowledged. The first
    // fall shifts nothing; each later fall sends the next bit.
    if (rises_++ == 0) {
      value_ = emu_->channel_value(nibble);
      bits_ = Emulator::channel_bits(nibble);
      position_ = 0;
    }
    acknowledge();
  } else if (falls_++ > 0) {
    serial_edge();  // the next channel bit, at once
  }
}

void BusModel::size_edge(bool rising, std::uint8_t nibble) {
  // Only the first rising edge sets the size, and a code above max_code is left unacknowledged.
  if (!rising || rises_++ > 0) return;
  if (nibble > emu_->max_code) return drive(true);  // refused: no acknowledge
  emu_->size_code = nibble;
  acknowledge();
}

// --- data streams ---

void BusModel::start_stream(Phase phase) {
  Emulator& e = *emu_;
  const Capabilities caps = e.caps();
  phase_ = phase;
  advance_target();
  state_.update_flags(e);
  mem_ = e.memory.data();
  // This mask wraps offsets into the image only when emulated_bytes() is a power of two.
  mem_mask_ = e.emulated_bytes() - 1;
  addr_mask_ = low_bits(caps.addr_bits);
  unit_bytes_ = caps.word_data ? 2 : 1;
  addr_shift_ = caps.word_addr ? 1 : 0;
  // With word data and byte addressing, address 0x10 is offset 0x10 and the next unit is at 0x12.
  // With word addressing, 0x10 maps to 0x20 and the next unit is 0x11, at offset 0x22.
  addr_step_ = caps.word_data && !caps.word_addr ? 2 : 1;
  unit_pos_ = 0;
  half_byte_ = false;
  checksum_ = kChecksumStart;
  corrupt_next_ = false;
  // corrupt_streams counts the write streams whose first nibble gets flipped; kAlways flips the
  // first nibble of every write stream.
  if (phase == Phase::kWrite && e.corrupt_streams != 0) {
    corrupt_next_ = true;
    if (e.corrupt_streams != Emulator::kAlways) --e.corrupt_streams;
  }
}

std::uint32_t BusModel::unit_offset() const {
  // The offset is rounded down to a whole unit, then wrapped into the image.
  return (emu_->address << addr_shift_) & ~static_cast<std::uint32_t>(unit_bytes_ - 1) & mem_mask_;
}

void BusModel::next_unit() {
  emu_->address = (emu_->address + addr_step_) & addr_mask_;
}

void BusModel::write_edge(std::uint8_t nibble) {
  if (corrupt_next_) {
    nibble ^= kCorruptMask;
    corrupt_next_ = false;
  }
  if (!half_byte_) {
    // At a byte boundary the nibble may be the host's checksum: answer it either way.
    const bool matches = nibble == (checksum_ & 0xF);
    // The line goes high when the match result equals the nibble's bit 0. At the start the
    // checksum is 0xF6: sending 6 (a match, bit 0 clear) drives low, and sending 4 (no match, bit
    // 0 clear) drives high.
    drive(matches == ((nibble & 1) != 0));
    low_nibble_ = nibble;
    half_byte_ = true;
  } else {
    // The low nibble comes first, then the high nibble.
    unit_[unit_pos_++] = static_cast<std::uint8_t>(low_nibble_ | nibble << 4);
    half_byte_ = false;
    if (unit_pos_ == unit_bytes_) {
      const std::uint32_t at = unit_offset();
      mem_[at] = unit_[0];
      if (unit_bytes_ == 2) mem_[at + 1] = unit_[1];
      unit_pos_ = 0;
      next_unit();
    }
  }
  // Checksum nibbles are subtracted too. For example, 0xF6 minus 6 gives 0xF0.
  checksum_ = static_cast<std::uint8_t>(checksum_ - nibble);
}

void BusModel::read_edge() {
  const int unit_bits = 8 * unit_bytes_;
  if (unit_pos_ == 0) {
    const std::uint32_t at = unit_offset();
    if (unit_bytes_ == 1)
      value_ = mem_[at];
    else if (addr_shift_)  // word-addressed boards hand out the second byte first
      value_ = std::uint32_t{mem_[at + 1]} << 8 | mem_[at];
    else
      value_ = std::uint32_t{mem_[at]} << 8 | mem_[at + 1];
  }
  // Units go out most significant bit first, 8 or 16 edges per unit.
  drive((value_ >> (unit_bits - 1 - unit_pos_)) & 1);
  if (++unit_pos_ == unit_bits) {
    unit_pos_ = 0;
    next_unit();
  }
}

}  // namespace sim
