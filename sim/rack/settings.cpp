/*
 * Parses, checks and prints the named settings of emulators and of the rack. Two tables pair each
 * key with an access rule, help text, a setter and a getter. Setters parse and range-check text
 * and throw SettingError, while getters print values in forms the setters accept, so values
 * survive the trip through rack.ini. The public functions look a key up by name and check whether
 * this caller may set it. They apply a batch to a copy and store it only when every key succeeds,
 * and for an emulator only when check_emulator accepts the finished result.
 */
#include "sim/rack/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "sim/model/voltage_readings.h"
#include "sim/rack/rack_error.h"

namespace sim {

namespace {

// When a key may be set.
enum class Access {
  kAny,     // chain description, rack.ini and set
  // A fixed key may come from a chain description or rack.ini, but set refuses it.
  kFixed,   // chain description and rack.ini only: sizes the memory file
  // A stored key is accepted only while loading rack.ini.
  kStored,  // rack.ini only: kept by the rack itself
};

// The setter gets the key name only for its error message. in_chain marks keys that describe the
// board rather than its live state or faults.
struct EmulatorKey {
  std::string_view name;
  Access access;
  bool in_chain;  // part of the board's description
  std::string_view help;
  void (*set)(Emulator&, std::string_view key, std::string_view value);
  std::string (*get)(const Emulator&);
};

struct RackKey {
  std::string_view name;
  Access access;
  std::string_view help;
  void (*set)(RackState&, std::string_view key, std::string_view value);
  std::string (*get)(const RackState&);
};

std::string hex(std::uint64_t v) {
  // 24 characters hold "0x", up to 16 hex digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
  return text;
}

std::string dec(std::uint64_t v) {
  return std::to_string(v);
}

// Being noreturn lets callers such as flag end on this call without a return.
[[noreturn]] void bad_value(std::string_view key, std::string_view value,
                            std::string_view expected) {
  throw SettingError("bad value '" + std::string(value) + "' for " + std::string(key) +
                     ": expected " + std::string(expected));
}

// A number within lo..hi.
std::uint64_t number(std::string_view key, std::string_view value, std::uint64_t lo,
                     std::uint64_t hi) {
  // Bounds above 0xFFFF are shown in hex and smaller ones in decimal, so the message reads
  // "0..255" or "0..0xffffffff".
  const auto show = [](std::uint64_t n) { return n > 0xFFFF ? hex(n) : dec(n); };
  const std::optional<std::uint64_t> v = parse_number(value);
  // An unparsable value and an out-of-range one get the same message.
  if (!v || *v < lo || *v > hi) bad_value(key, value, show(lo) + ".." + show(hi));
  return *v;
}

bool flag(std::string_view key, std::string_view value) {
  // Only these six spellings are accepted; "true" or "2" throws.
  if (value == "1" || value == "on" || value == "yes") return true;
  if (value == "0" || value == "off" || value == "no") return false;
  bad_value(key, value, "0 or 1");
}

// A voltage in volts, given to tenths.
int tenths(std::string_view key, std::string_view value) {
  // strtod needs terminated text, hence the copy. The range test is written negated so that NaN
  // fails it too. For example, "3.25" becomes 32.5, and lround gives 33 tenths.
  const std::string text(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 50.0))
    bad_value(key, value, "volts 0.0..50.0");
  return static_cast<int>(std::lround(v * 10));
}

std::string volts(int t) {
  // For example, 33 tenths prints as "3.3", which tenths parses back to 33.
  return dec(t / 10) + "." + dec(t % 10);
}

std::uint8_t byte(std::string_view k, std::string_view v) {
  return static_cast<std::uint8_t>(number(k, v, 0, 0xFF));
}
std::uint32_t delay(std::string_view k, std::string_view v) {
  return static_cast<std::uint32_t>(number(k, v, 0, 1000000));
}

// Table order is the order of keys in rack.ini and in the help text. type must stay first, because
// loading an EMU section requires it there.
const EmulatorKey kEmulatorKeys[] = {
    {"type", Access::kFixed, true,
     "type code 0..31: 0 Tessel II 8 bit, 1 Tessel II 16 bit, 2 BR3, 3 Tessel III, 4 PIC tool",
     [](Emulator& e, auto k, auto v) { e.type = static_cast<int>(number(k, v, 0, 31)); },
     [](const Emulator& e) { return dec(e.type); }},
    {"ver", Access::kAny, true, "hardware version 1..8 (early layout: 1 or 2)",
     [](Emulator& e, auto k, auto v) { e.version = static_cast<int>(number(k, v, 1, 8)); },
     [](const Emulator& e) { return dec(e.version); }},
    {"layout", Access::kAny, true,
     "identity answer: early (types 0 and 1, versions 1 and 2) or late",
     [](Emulator& e, auto k, auto v) {
       // The value is checked before anything is stored, so a bad layout leaves the emulator
       // unchanged.
       if (v != "early" && v != "late") bad_value(k, v, "early or late");
       e.layout = v == "early" ? Layout::kEarly : Layout::kLate;
     },
     [](const Emulator& e) { return std::string(e.layout == Layout::kEarly ? "early" : "late"); }},
    {"mod", Access::kAny, true,
     "module id 0..15, type 3 only (0 PXM-8; others are 16 bit: 1 PXM-16, 2 PXM-2x8, 3 PXM-C)",
     [](Emulator& e, auto k, auto v) { e.mod = static_cast<int>(number(k, v, 0, 15)); },
     [](const Emulator& e) { return dec(e.mod); }},
    {"fw", Access::kAny, true, "firmware id 0..255 (type 2 with fw 1 has no serial number)",
     [](Emulator& e, auto k, auto v) { e.fw = byte(k, v); },
     [](const Emulator& e) { return dec(e.fw); }},
    {"serial", Access::kAny, true, "serial number 0..0xffffffff",
     [](Emulator& e, auto k, auto v) {
       e.serial = static_cast<std::uint32_t>(number(k, v, 0, 0xFFFFFFFF));
     },
     [](const Emulator& e) { return dec(e.serial); }},
    {"maxsize", Access::kFixed, true,
     "largest size code (4 KiB << code): type 2 0..8 (default 7), type 3 0..13 (default 8)",
     [](Emulator& e, auto k, auto v) {
       // Setting maxsize also sets size to the same code. A batch of "size=3, maxsize=8" therefore
       // ends with size 8, while "maxsize=8, size=3" ends with size 3.
       e.max_code = e.size_code = static_cast<int>(number(k, v, 0, 15));
     },
     [](const Emulator& e) { return dec(e.max_code); }},
    {"size", Access::kAny, true, "size code in force, 0..maxsize (types 2 and 3)",
     [](Emulator& e, auto k, auto v) { e.size_code = static_cast<int>(number(k, v, 0, 15)); },
     [](const Emulator& e) { return dec(e.size_code); }},
    {"capacity", Access::kFixed, true,
     "bytes, types 0 and 1: a power of two from 4096 to 1 MiB (type 0) or 2 MiB (type 1)",
     [](Emulator& e, auto k, auto v) {
       // Any 32-bit value passes here; check_emulator later enforces the power of two and the
       // per-type range.
       e.capacity = static_cast<std::uint32_t>(number(k, v, 0, 0xFFFFFFFF));
     },
     [](const Emulator& e) { return hex(e.capacity); }},
    {"raw_target", Access::kAny, true, "raw target-voltage reading 0..255 (firmware channel 0)",
     [](Emulator& e, auto k, auto v) { e.raw_target = byte(k, v); },
     [](const Emulator& e) { return dec(e.raw_target); }},
    {"raw_ref", Access::kAny, true, "raw reference reading 0..255 (firmware channel 1)",
     [](Emulator& e, auto k, auto v) { e.raw_ref = byte(k, v); },
     [](const Emulator& e) { return dec(e.raw_ref); }},
    {"supply_volts", Access::kAny, false,
     "supply voltage in volts (1.3..24.1); sets raw_ref, and raw_target so that the target "
     "voltage stays",
     [](Emulator& e, auto k, auto v) {
       const std::optional<std::uint8_t> raw = raw_ref_for(tenths(k, v));
       if (!raw) bad_value(k, v, "volts 1.3..24.1");
       // The target's voltage does not follow the emulator's supply; its raw reading, taken
       // against the supply, does (saturating where the channel ends).
       const int target = target_tenths(e.raw_target, e.raw_ref);
       e.raw_ref = *raw;
       e.raw_target = raw_target_for(target, e.raw_ref).value_or(255);
     },
     [](const Emulator& e) { return volts(supply_tenths(e.raw_ref)); }},
    {"target_volts", Access::kAny, false,
     "target voltage in volts as the host reads it; sets raw_target (below 1.0 reads 0)",
     [](Emulator& e, auto k, auto v) {
       // The reading is computed against the current raw_ref, so within one batch supply_volts
       // must come before target_volts for the new supply to count.
       const std::optional<std::uint8_t> raw = raw_target_for(tenths(k, v), e.raw_ref);
       if (!raw) bad_value(k, v, "a voltage within the reading range at this supply");
       e.raw_target = *raw;
     },
     [](const Emulator& e) { return volts(target_tenths(e.raw_target, e.raw_ref)); }},
    {"power", Access::kAny, true,
     "power status 0..3: bit 0 enough power, bit 1 target voltage adequate (target runs)",
     [](Emulator& e, auto k, auto v) { e.power = static_cast<std::uint8_t>(number(k, v, 0, 3)); },
     [](const Emulator& e) { return dec(e.power); }},
    {"inputs", Access::kAny, true, "status input lines 0..15 (status word bits 4-7)",
     [](Emulator& e, auto k, auto v) { e.inputs = static_cast<std::uint8_t>(number(k, v, 0, 15)); },
     [](const Emulator& e) { return dec(e.inputs); }},
    {"address", Access::kAny, false,
     "address register (and trigger address) in the board's address units",
     [](Emulator& e, auto k, auto v) {
       // The 25-bit bound here is loose; check_emulator narrows it to the type's address width.
       e.address = static_cast<std::uint32_t>(number(k, v, 0, 0x1FFFFFF));
     },
     [](const Emulator& e) { return hex(e.address); }},
    {"timing", Access::kAny, false, "timing word 0..0xfff (type 3)",
     [](Emulator& e, auto k, auto v) {
       e.timing = static_cast<std::uint16_t>(number(k, v, 0, 0xFFF));
     },
     [](const Emulator& e) { return hex(e.timing); }},
    {"control", Access::kAny, false, "control lines 0..15",
     [](Emulator& e, auto k, auto v) {
       e.control = static_cast<std::uint8_t>(number(k, v, 0, 15));
     },
     [](const Emulator& e) { return dec(e.control); }},
    {"arb", Access::kAny, false, "arbitration mode 0..3",
     [](Emulator& e, auto k, auto v) {
       e.arb_mode = static_cast<std::uint8_t>(number(k, v, 0, 3));
     },
     [](const Emulator& e) { return dec(e.arb_mode); }},
    {"present", Access::kAny, false, "0 when unplugged (cuts the chain here)",
     [](Emulator& e, auto k, auto v) { e.present = flag(k, v); },
     [](const Emulator& e) { return dec(e.present); }},
    {"captured", Access::kAny, false, "1 while a captured address waits (status bit 9)",
     [](Emulator& e, auto k, auto v) { e.capture_waiting = flag(k, v); },
     [](const Emulator& e) { return dec(e.capture_waiting); }},
    {"triggered", Access::kAny, false, "1 while a trigger match waits (status bit 8)",
     [](Emulator& e, auto k, auto v) { e.trigger_hit = flag(k, v); },
     [](const Emulator& e) { return dec(e.trigger_hit); }},
    {"corrupt", Access::kAny, true,
     "fault: the next N write streams (or 'always') get one nibble corrupted; 0 off",
     [](Emulator& e, auto k, auto v) {
       // "always" is stored as the kAlways value, and the getter prints it back as "always".
       e.corrupt_streams =
           v == "always" ? Emulator::kAlways : static_cast<int>(number(k, v, 0, 1000000));
     },
     [](const Emulator& e) {
       return e.corrupt_streams == Emulator::kAlways ? std::string("always")
                                                     : dec(e.corrupt_streams);
     }},
    {"noready", Access::kAny, true, "fault 0|1: the arbitration ready level never comes",
     [](Emulator& e, auto k, auto v) { e.never_ready = flag(k, v); },
     [](const Emulator& e) { return dec(e.never_ready); }},
    {"noack", Access::kAny, true, "fault 0|1: handshake acknowledges never come",
     [](Emulator& e, auto k, auto v) { e.never_ack = flag(k, v); },
     [](const Emulator& e) { return dec(e.never_ack); }},
    {"unplug", Access::kAny, true,
     "fault: drops off the chain at the command after N commands to it (per open); 0 off",
     [](Emulator& e, auto k, auto v) {
       e.unplug_after = static_cast<std::uint32_t>(number(k, v, 0, 0xFFFFFFFF));
     },
     [](const Emulator& e) { return dec(e.unplug_after); }},
    {"status_xor", Access::kAny, true,
     "fault: status word bits 0..0xfff flipped in every status answer (garbled status); 0 off",
     [](Emulator& e, auto k, auto v) {
       e.status_xor = static_cast<std::uint16_t>(number(k, v, 0, 0xFFF));
     },
     [](const Emulator& e) { return hex(e.status_xor); }},
    {"ack_delay", Access::kAny, true, "status reads before each acknowledge, 0..1000000",
     [](Emulator& e, auto k, auto v) { e.ack_delay = delay(k, v); },
     [](const Emulator& e) { return dec(e.ack_delay); }},
    {"arb_delay", Access::kAny, true,
     "status reads before ready while the target runs (0 while held), 0..1000000",
     [](Emulator& e, auto k, auto v) { e.arb_delay = delay(k, v); },
     [](const Emulator& e) { return dec(e.arb_delay); }},
};

// The counter is a template parameter, so the lambdas capture nothing and convert to the table's
// plain function pointers. One instantiation yields one stored key per counter.
template <std::uint64_t Counters::*kCounter>
constexpr RackKey counter_key(std::string_view name, std::string_view help) {
  return {name, Access::kStored, help,
          [](RackState& s, std::string_view k, std::string_view v) {
            s.counters.*kCounter = number(k, v, 0, UINT64_MAX);
          },
          [](const RackState& s) { return dec(s.counters.*kCounter); }};
}

const RackKey kRackKeys[] = {
    {"port", Access::kAny, "I/O base address with the rack behind it (default 0x378)",
     [](RackState& s, auto k, auto v) {
       s.rack.port = static_cast<unsigned>(number(k, v, 0, 0xFFFF));
     },
     [](const RackState& s) { return hex(s.rack.port); }},
    {"port_ns", Access::kAny,
     "time each register access takes in ns, 0..1000000 (default 0; about 1000 for an "
     "ISA-speed port)",
     [](RackState& s, auto k, auto v) {
       s.rack.port_ns = static_cast<std::uint32_t>(number(k, v, 0, 1000000));
     },
     [](const RackState& s) { return dec(s.rack.port_ns); }},
    {"noport", Access::kAny, "fault 0|1: no port even at the rack's own address",
     [](RackState& s, auto k, auto v) { s.rack.no_port = flag(k, v); },
     [](const RackState& s) { return dec(s.rack.no_port); }},
    {"stuck", Access::kAny, "fault: the return line stuck none|low|high",
     [](RackState& s, auto k, auto v) {
       if (v == "none")
         s.rack.stuck = StuckLine::kNone;
       else if (v == "low")
         s.rack.stuck = StuckLine::kLow;
       else if (v == "high")
         s.rack.stuck = StuckLine::kHigh;
       else
         bad_value(k, v, "none, low or high");
     },
     [](const RackState& s) {
       return std::string(s.rack.stuck == StuckLine::kNone  ? "none"
                          : s.rack.stuck == StuckLine::kLow ? "low"
                                                            : "high");
     }},
    {"trace", Access::kAny, "0|1: record the port operations of each session in trace.txt",
     [](RackState& s, auto k, auto v) { s.rack.trace = flag(k, v); },
     [](const RackState& s) { return dec(s.rack.trace); }},
    {"reset", Access::kAny, "target reset line: held|released",
     [](RackState& s, auto k, auto v) {
       if (v != "held" && v != "released") bad_value(k, v, "held or released");
       s.rack.reset_held = v == "held";
     },
     [](const RackState& s) { return std::string(s.rack.reset_held ? "held" : "released"); }},
    {"fetch_every", Access::kAny, "port operations per target fetch, 1..1000000 (default 16)",
     [](RackState& s, auto k, auto v) {
       // fetch_every, prog_length and prog_step start at 1, so none of them can be zero.
       s.target.fetch_every = static_cast<std::uint32_t>(number(k, v, 1, 1000000));
     },
     [](const RackState& s) { return dec(s.target.fetch_every); }},
    {"prog_start", Access::kAny, "target program: first fetch address (default 0)",
     [](RackState& s, auto k, auto v) {
       s.target.program.start = static_cast<std::uint32_t>(number(k, v, 0, 0x1FFFFFF));
     },
     [](const RackState& s) { return hex(s.target.program.start); }},
    {"prog_length", Access::kAny, "target program: length of the loop (default 0x100)",
     [](RackState& s, auto k, auto v) {
       s.target.program.length = static_cast<std::uint32_t>(number(k, v, 1, 0x2000000));
     },
     [](const RackState& s) { return hex(s.target.program.length); }},
    {"prog_step", Access::kAny, "target program: distance between fetches (default 1)",
     [](RackState& s, auto k, auto v) {
       s.target.program.step = static_cast<std::uint32_t>(number(k, v, 1, 0x1000000));
     },
     [](const RackState& s) { return dec(s.target.program.step); }},
    {"fetches", Access::kStored, "fetches the target has made",
     [](RackState& s, auto k, auto v) { s.target.fetches = number(k, v, 0, UINT64_MAX); },
     [](const RackState& s) { return dec(s.target.fetches); }},
    counter_key<&Counters::data_writes>("data_writes", "counter: data register writes"),
    counter_key<&Counters::data_reads>("data_reads", "counter: data register reads"),
    counter_key<&Counters::status_reads>("status_reads", "counter: status register reads"),
    counter_key<&Counters::control_writes>("control_writes", "counter: control register writes"),
    counter_key<&Counters::control_reads>("control_reads", "counter: control register reads"),
    counter_key<&Counters::driver_calls>("driver_calls",
                                         "counter: driver calls (single op, queue or burst)"),
};

template <typename Key>
const Key& find_key(std::span<const Key> table, std::string_view name, std::string_view what) {
  // Lookup is a linear scan by exact name; case matters.
  for (const Key& k : table)
    if (k.name == name) return k;
  throw SettingError("unknown " + std::string(what) + " key '" + std::string(name) +
                     "' (see pinbus-sim --help)");
}

void check_access(std::string_view name, Access access, SetBy by) {
  // Users cannot change fixed keys, which size the memory file. Stored keys can be set only by
  // loading rack.ini.
  if (access == Access::kFixed && by == SetBy::kUser)
    throw SettingError("'" + std::string(name) + "' is fixed when the rack is created");
  if (access == Access::kStored && by != SetBy::kLoad)
    throw SettingError("'" + std::string(name) + "' is kept by the rack and cannot be set");
}

}  // namespace

std::optional<std::uint64_t> parse_number(std::string_view text) {
  int base = 10;
  // The hex prefix counts only when a digit follows. "0x" alone is read as decimal and fails on
  // the 'x', while "0x1F" gives 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
  // The number must fill the whole text. "12ab", an empty string or a value past 64 bits all give
  // nullopt.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

void set_emulator_key(Emulator& e, std::string_view key, std::string_view value, SetBy by) {
  const EmulatorKey& k = find_key<EmulatorKey>(kEmulatorKeys, key, "emulator");
  check_access(k.name, k.access, by);
  // The setter works on a copy, so a setter that throws partway through leaves `e` untouched.
  Emulator changed = e;
  k.set(changed, key, value);
  e = changed;
}

void set_rack_key(RackState& s, std::string_view key, std::string_view value, SetBy by) {
  const RackKey& k = find_key<RackKey>(kRackKeys, key, "rack");
  check_access(k.name, k.access, by);
  k.set(s, key, value);  // every rack setter validates before it stores
}

std::string get_emulator_key(const Emulator& e, std::string_view key) {
  return find_key<EmulatorKey>(kEmulatorKeys, key, "emulator").get(e);
}

std::string get_rack_key(const RackState& s, std::string_view key) {
  return find_key<RackKey>(kRackKeys, key, "rack").get(s);
}

// Checks the rules that span several keys, which single setters cannot see because batch order
// varies.
void check_emulator(const Emulator& e) {
  const Capabilities caps = e.caps();
  const auto fail = [&](const std::string& why) {
    throw SettingError("type " + std::to_string(e.type) + ": " + why);
  };
  if (e.layout == Layout::kEarly && (e.type > 1 || e.version > 2))
    fail("the early identity layout only describes types 0 and 1, versions 1 and 2");
  if (e.mod != 0 && e.type != 3) fail("only type 3 carries a module id");
  if (caps.sized) {
    // Sized types with more than 20 address bits allow size codes up to 13; the others allow up to
    // 8.
    const int largest = caps.addr_bits > 20 ? 13 : 8;
    if (e.max_code > largest) fail("maxsize goes up to " + std::to_string(largest));
    if (e.size_code > e.max_code) fail("size cannot exceed maxsize " + dec(e.max_code));
  } else if (e.max_code != 0 || e.size_code != 0) {
    fail("this type has no configurable size");
  }
  if (e.type <= 1) {
    const std::uint32_t largest = e.type == 1 ? 2u << 20 : 1u << 20;
    // A power of two has one bit set, so x & (x - 1) is zero. For example, 0x3000 & 0x2FFF is
    // 0x2000, so 0x3000 is refused.
    if (e.capacity < kFirstSizeBytes || e.capacity > largest ||
        (e.capacity & (e.capacity - 1)) != 0)
      fail("capacity must be a power of two from 0x1000 to " + hex(largest));
  } else if (e.capacity != 0) {
    fail("only types 0 and 1 take a capacity");
  }
  // Any bit at or above addr_bits fails: with 20 bits, 0x100000 shifts to 1.
  if (e.address >> caps.addr_bits)
    fail("address " + hex(e.address) + " is wider than " + dec(caps.addr_bits) + " bits");
}

void apply_emulator_settings(Emulator& e, std::span<const Setting> settings, SetBy by) {
  // Keys are applied in the given order to one copy, and the whole result is checked once, so a
  // batch is stored all or nothing.
  Emulator changed = e;
  for (const auto& [key, value] : settings) set_emulator_key(changed, key, value, by);
  check_emulator(changed);
  e = changed;
}

void apply_rack_settings(RackState& s, std::span<const Setting> settings, SetBy by) {
  RackState changed = s;
  for (const auto& [key, value] : settings) set_rack_key(changed, key, value, by);
  // Only these three members are written back, because the rack setters touch nothing else; the
  // emulators in `s` stay as they were.
  s.rack = changed.rack;
  s.target = changed.target;
  s.counters = changed.counters;
}

std::vector<std::string_view> emulator_keys() {
  std::vector<std::string_view> keys;
  for (const EmulatorKey& k : kEmulatorKeys)
    if (k.name != "supply_volts" && k.name != "target_volts") keys.push_back(k.name);
  return keys;
}

std::vector<std::string_view> rack_keys() {
  std::vector<std::string_view> keys;
  for (const RackKey& k : kRackKeys) keys.push_back(k.name);
  return keys;
}

std::vector<std::string_view> chain_keys() {
  std::vector<std::string_view> keys;
  for (const EmulatorKey& k : kEmulatorKeys)
    if (k.in_chain && k.name != "type") keys.push_back(k.name);
  return keys;
}

std::string settings_help() {
  std::string text = "Emulator keys:\n";
  char line[200];
  // Lines are cut to the 200-character buffer. Emulator names are padded to 13 columns, and fixed
  // keys are tagged as settable at creation only.
  for (const EmulatorKey& k : kEmulatorKeys) {
    std::snprintf(line, sizeof line, "  %-13s %.*s%s\n", std::string(k.name).c_str(),
                  static_cast<int>(k.help.size()), k.help.data(),
                  k.access == Access::kFixed ? " [at creation only]" : "");
    text += line;
  }
  text += "Rack keys (EMU = rack):\n";
  for (const RackKey& k : kRackKeys) {
    // Stored keys are not listed because users cannot set them.
    if (k.access == Access::kStored) continue;
    std::snprintf(line, sizeof line, "  %-13s %.*s\n", std::string(k.name).c_str(),
                  static_cast<int>(k.help.size()), k.help.data());
    text += line;
  }
  return text;
}

}  // namespace sim
