#include "gui/service/emulator_service.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "gui/platform/checked_arithmetic.h"
#include "gui/service/result_width.h"
#include "pbus32.h"

namespace vantix::service {

namespace {

constexpr char kCommunicationError[] = "Communication Error";
constexpr char kOptionError[] = "Emulator Option Error";
constexpr char kSizeError[] = "Emulator Size Error";
constexpr char kArbitrationError[] = "Arbitration Error";
constexpr char kArbitrationTimeout[] = "Arbitration TIMEOUT";

constexpr char kPortAdvice[] =
    "Run the self test (Emulator menu, Run Self Test, or dptest32 in a terminal) and see "
    "\"The first hour with a real port\" in the guide (Help File).";

constexpr int kLargestPiece = 4096;
constexpr int kTessel2Narrow = 0;  // type codes
constexpr int kTessel2Wide = 1;
constexpr int kBr3 = 2;
constexpr int kTessel3 = 3;

bool is_tessel2(int type_code) {
  return type_code == kTessel2Narrow || type_code == kTessel2Wide;
}

// A report of a box owned by the main window and brought to the front, the most common kind.
ServiceReport to_main_window(const char* caption, const QString& text) {
  return {.caption = QString::fromLatin1(caption), .text = text};
}

// What the user is told or asked is on the status line before any box shows it.
const ServiceReport& on_status_line(TVXPdata& pd, const ServiceReport& report) {
  pd.status_text = report.text;
  return report;
}

QString with_reason(const QString& text, const QString& reason) {
  return reason.isEmpty() ? text : text + QStringLiteral("\r") + reason;
}

QString not_on_chain(int unit, int counted) {
  return QStringLiteral("emulator %1 is not on the chain: %2 emulators were detected")
      .arg(unit)
      .arg(counted);
}

QString hex(unsigned long long value, int min_digits) {
  return QStringLiteral("%1").arg(value, min_digits, 16, QLatin1Char('0')).toUpper();
}

// Emulator record k (1-based); a number outside 1..256 is a range check error.
TVXemcfg& record(TVXPdata& pd, int k) {
  return pd.emulators[platform::checked_range(k, platform::kEmulatorNumberRange) - 1];
}

const TVXemcfg& record(const TVXPdata& pd, int k) {
  return pd.emulators[platform::checked_range(k, platform::kEmulatorNumberRange) - 1];
}

// The type code of an identity result: the 16-bit reading sign-extended to 32 bits and
// shifted as an unsigned number, so an error reply gives an unknown type.
std::int32_t type_code_of(std::int32_t identity) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(identity) >> 3);
}

// A serial number or firmware identifier the emulator could not report (-1) counts as 0.
std::int32_t reported(std::int32_t value) {
  return value == kTimeout ? 0 : value;
}

// Element 0 after a detection that found nothing.
void clear_first_record(TVXemcfg& e) {
  e.unit = 0;
  e.type_code = 0;
  e.module_option = 0;
  e.monitor_capable = 0;
  e.silicon_id = -1;
  e.capacity = 0;
  e.serial_number = 0;
  e.firmware_version = -1;
}

// Snapshot, trigger, arbitration and control lines: what the monitor and the arbitrated
// transfers need.
bool has_advanced_functions(const pb_info& id) {
  return id.has_snapshot && id.has_trig && id.has_arb && id.has_cntl;
}

// Capacity in bytes from a maximum size in KiB; a failed read (-1) or a size that does
// not fit the field counts as 0.
std::int32_t capacity_from(int kib) {
  const long long bytes = static_cast<long long>(kib) * 1024;
  return bytes < 0 || bytes > std::numeric_limits<std::int32_t>::max()
             ? 0
             : static_cast<std::int32_t>(bytes);
}

}  // namespace

// The emulators a file's data is spread over, as bus positions.
struct TVX2em::Group {
  unsigned char first = 0;
  unsigned char count = 0;
  bool on_bus = false;
  Access access = Access::kPlain;
};

QString TVX2em::LibraryReason() {
  return QString::fromUtf8(pb_last_error()).trimmed();
}

TVX2em::TVX2em(QObject* parent) : QObject(parent), tag_(1) {
  setObjectName(QStringLiteral("VX2em"));
}

TVX2em::~TVX2em() {
  if (open_count_ > 0) pb_shutdown();
  tag_ = 0;
}

// A port let go for another program is usable again only after the next OpenPort.
bool TVX2em::usable(const TVXPdata& pd) const {
  return !pd.link_closed && pd.emulator_count != 0 && open_count_ > 0;
}

int TVX2em::lose_bus(TVXPdata& pd, QString reason) {
  MarkBusLost(pd);
  lost_bus_reason_ = std::move(reason);
  return kBusLost;
}

int TVX2em::lose_unit(TVXPdata& pd, int unit) {
  return lose_bus(pd, not_on_chain(unit, pd.emulator_count));
}

int TVX2em::lost_bus_rule(TVXPdata& pd, int result) {
  if (result == kBusLost) lose_bus(pd, LibraryReason());
  return result;
}

// The library's identity of the emulator a record names, when that emulator is within the
// chain the library counted; null otherwise (the library would answer -10). The library's
// preconditions are checked against this before every call that has them.
const pb_info* TVX2em::identity_on_bus(const TVXPdata& pd, const TVXemcfg& emulator) const {
  if (emulator.unit < 1 || emulator.unit > pd.emulator_count) return nullptr;
  return pb_get_info(static_cast<unsigned char>(emulator.unit));
}

void TVX2em::report(TVXPdata& pd, const ServiceReport& what) {
  emit reportIssued(on_status_line(pd, what));
}

void TVX2em::arbitration_timeout(TVXPdata& pd, ReportOwner owner) {
  report(pd, {.caption = QString::fromLatin1(kArbitrationError),
              .text = with_reason(QString::fromLatin1(kArbitrationTimeout), LibraryReason()),
              .owner = owner,
              .foreground = false});
}

int TVX2em::option_dialog(TVXPdata& pd, int number, const char* missing) {
  report(pd, to_main_window(
                 kOptionError,
                 QStringLiteral("Emulator #%1\r%2").arg(number).arg(QLatin1String(missing))));
  return kTimeout;
}

bool TVX2em::PortChangePending(const TVXPdata& pd) const {
  return pd.port_address != open_port_ && pd.port_open;
}

ServiceReport TVX2em::PortChangeQuestion(TVXPdata& pd) {
  return on_status_line(
      pd, to_main_window("Opening Port", QStringLiteral("PORT Address Changed.\rOpen New PORT?")));
}

std::int16_t TVX2em::OpenPort(TVXPdata& pd, PortChange answer) {
  session_ = &pd;
  std::int16_t result = pd.link_closed ? as_i16(kBusLost) : as_i16(pd.emulator_count);
  if (PortChangePending(pd)) {
    PortChangeQuestion(pd);  // the status text is the question's, whether it was asked or not
    if (answer == PortChange::kKeepCurrent) {
      pd.status_text = QStringLiteral("Selected Current Port.");
      pd.port_address = open_port_;
      pd.port_changed = 1;
    }
    result = 0;
    pd.port_open = 0;
  }
  if (pd.port_open && !pd.link_closed) return result;

  ClosePort(pd);
  // The GUI always runs the bus without pacing delays.
  const auto port = static_cast<std::uint16_t>(pd.port_address);
  const std::int16_t r = as_i16(pb_init(port, 0));
  open_port_ = pd.port_address;
  if (r > 0) {
    pd.port_open = 1;
    ++open_count_;
    pd.emulator_count = static_cast<std::uint8_t>(r);
    pd.link_closed = 0;
    IdentifyEmulators(pd, 0);
    return r;
  }
  if (r == kBusLost) {
    MarkBusLost(pd);
    return r;
  }
  QString text;
  if (r == 0) {
    text = QStringLiteral("ERROR: NO emulators FOUND at: ") + hex(port, 3);
    ++open_count_;
    ClosePort(pd);  // shuts the library down again
  } else {
    // The defined line, then why the library could not reach the port and what to do.
    text = with_reason(r == kTimeout
                           ? QStringLiteral("ERROR:  Printer port NOT FOUND at: ") + hex(port, 3)
                           : QStringLiteral("ERROR: Device Driver not found."),
                       LibraryReason()) +
           QStringLiteral("\r") + QString::fromLatin1(kPortAdvice);
    pd.port_open = 0;
    // The library keeps a mapped port after a failed loop-back; let it go, so that no
    // other program finds the port claimed by an open that never succeeded.
    pb_shutdown();
  }
  report(pd, to_main_window(kCommunicationError, text));
  pd.emulator_count = 0;
  return r;
}

void TVX2em::ClosePort(TVXPdata& pd) {
  session_ = &pd;
  if (open_count_ > 0 && --open_count_ == 0) {
    pb_shutdown();
    pd.link_closed = 1;
  }
  pd.port_open = 0;
}

void TVX2em::ReleasePort(TVXPdata& pd) {
  session_ = &pd;
  if (open_count_ > 0) {
    open_count_ = 0;
    pb_shutdown();
  }
  // Not a lost link: the emulators are still there, so nothing asks for detection; the
  // next OpenPort initialises the port afresh.
  pd.port_open = 0;
}

void TVX2em::MarkBusLost(TVXPdata& pd) {
  session_ = &pd;
  // The library stays loaded; the next OpenPort initialises it again.
  lost_bus_reason_.clear();
  pd.link_closed = 1;
  pd.link_request = 1;
  pd.port_open = 0;
  pd.emulator_count = 0;
}

int TVX2em::IdentifyEmulators(TVXPdata& pd, int n) {
  session_ = &pd;
  if (pd.link_closed) return 0;
  return n <= 0 ? identify_chain(pd) : recheck(pd, n);
}

int TVX2em::identify_chain(TVXPdata& pd) {
  if (pd.emulator_count == 0) {
    clear_first_record(pd.emulators[0]);
    return 0;
  }
  const int count = pd.emulator_count;
  for (int k = 1; k <= count; ++k) {
    const auto pos = static_cast<unsigned char>(k);
    TVXemcfg& e = pd.emulators[k - 1];
    const std::int32_t identity = as_i16(pb_read_id(pos));
    e.type_code = type_code_of(identity);
    e.silicon_id = identity & 7;
    e.unit = k;
    e.module_option = 0;
    if (identity == kBusLost) return lose_bus(pd, LibraryReason());
    // The library's own table says which functions the unit has; a unit that reports an
    // unsupported type or a PIC tool has none of the advanced ones.
    const pb_info& id = *pb_get_info(pos);
    e.monitor_capable = has_advanced_functions(id) ? 1 : 0;
    if (is_tessel2(e.type_code)) {
      e.capacity = e.serial_number = e.firmware_version = -1;
      continue;
    }
    // Read as a full int: 32 MiB and more does not fit a 16-bit KiB count.
    const int kib = id.has_addr_mask ? dp_get_maxsize(pos) : kTimeout;
    const std::int32_t serial = as_i32(dp_get_serialnum(pos));
    const std::int32_t firmware = as_i16(dp_get_fwversion(pos));
    if (kib == kBusLost || serial == kBusLost || firmware == kBusLost)
      return lose_bus(pd, LibraryReason());
    e.capacity = capacity_from(kib);
    e.serial_number = reported(serial);
    e.firmware_version = reported(firmware);
    if (e.type_code == kBr3) {
      e.monitor_capable = 0;
    } else {
      const std::int16_t module = as_i16(dp_read_modid(pos));
      if (module == kBusLost) return lose_bus(pd, LibraryReason());
      e.module_option = static_cast<std::uint8_t>(module & 0xF);
    }
  }
  return count;
}

int TVX2em::recheck(TVXPdata& pd, int n) {
  const TVXemcfg& e = record(pd, n);
  const auto fail = [&](int code) {
    pd.port_open = 0;  // the next OpenPort starts afresh
    return lost_bus_rule(pd, code);
  };
  if (!identity_on_bus(pd, e)) {
    pd.port_open = 0;
    return lose_unit(pd, e.unit);
  }
  const auto pos = static_cast<unsigned char>(e.unit);
  const std::int32_t identity = as_i16(pb_read_id(pos));
  if (identity == kBusLost) return fail(kBusLost);
  if (type_code_of(identity) != e.type_code) return fail(kTimeout);
  if (is_tessel2(e.type_code)) return n;
  if (e.type_code == kBr3) {
    const std::int16_t firmware = as_i16(dp_get_fwversion(pos));
    if (firmware < 0) return fail(firmware);
    if (firmware == 0) return n;  // this firmware has no serial number
  }
  const std::int32_t serial = as_i32(dp_get_serialnum(pos));
  if (serial == kBusLost) return fail(kBusLost);
  return reported(serial) == e.serial_number ? n : fail(kTimeout);
}

bool TVX2em::SetEmulatorSize(TVXPdata& pd, std::uint8_t k) {
  session_ = &pd;
  if (pd.link_closed) return true;
  if (pd.emulator_count == 0) {
    report(pd, to_main_window(kSizeError, QStringLiteral("Emulator Not Available to configure.")));
    return false;
  }
  const TVXemcfg& e = record(pd, k);
  if (is_tessel2(e.type_code)) return true;  // no size setting
  if (e.capacity < e.configured_size) {
    report(pd,
           to_main_window(
               kSizeError,
               QStringLiteral("The size specified exceeds\rCapabilities of Emulator #%1").arg(k)));
    return false;
  }
  const pb_info* id = identity_on_bus(pd, e);
  if (!id) {
    lose_unit(pd, e.unit);
    return true;
  }
  if (!id->has_addr_mask) return true;  // nothing to configure on this unit
  const std::int16_t r = as_i16(dp_set_size(static_cast<unsigned char>(e.unit),
                                            static_cast<unsigned long>(e.configured_size)));
  if (r == kTimeout) {
    // The emulator did not take the size; saying it did would let a transfer go on
    // against the old configuration.
    report(pd,
           to_main_window(kSizeError,
                          QStringLiteral("Emulator #%1 did not acknowledge the new size.").arg(k)));
    return false;
  }
  lost_bus_rule(pd, r);
  return true;
}

std::int32_t TVX2em::GetCurrentSize(TVXPdata& pd, std::uint8_t u) {
  session_ = &pd;
  if (pd.link_closed) return kBusLost;
  if (u < 1 || u > pd.emulator_count) return lose_unit(pd, u);
  if (!pb_get_info(u)->has_addr_mask) return 0;  // the library's answer for a fixed size
  // Read as a full int, like the capacity: 32 MiB is 32,768 KiB.
  return lost_bus_rule(pd, dp_get_currentsize(u));
}

int TVX2em::GetPowerStatus(TVXPdata& pd, std::uint8_t k) {
  session_ = &pd;
  if (!usable(pd)) return kTimeout;
  const TVXemcfg& e = record(pd, k);
  constexpr char kMissing[] = "Power Status not Supported";
  if (is_tessel2(e.type_code)) return option_dialog(pd, k, kMissing);
  const pb_info* id = identity_on_bus(pd, e);
  if (!id) return lose_unit(pd, e.unit);
  if (!id->has_xt3_fw) return option_dialog(pd, k, kMissing);
  return lost_bus_rule(pd, as_i16(dp_get_pwrstat(static_cast<unsigned char>(e.unit))));
}

int TVX2em::GetVoltages(TVXPdata& pd, std::uint8_t k) {
  session_ = &pd;
  if (!usable(pd)) return kTimeout;
  TVXemcfg& e = record(pd, k);
  constexpr char kMissing[] = "Voltage Status not Supported";
  if (is_tessel2(e.type_code)) return option_dialog(pd, k, kMissing);
  const pb_info* id = identity_on_bus(pd, e);
  if (!id) return lose_unit(pd, e.unit);
  if (!id->has_volt) return option_dialog(pd, k, kMissing);
  const int r = as_i16(dp_get_voltages(static_cast<unsigned char>(e.unit),
                                       &e.monitor_cache[model::records::kTargetVolts],
                                       &e.monitor_cache[model::records::kEmulatorVolts]));
  return lost_bus_rule(pd, r);
}

void TVX2em::ResetTarget(TVXPdata& pd, std::uint8_t flag) {
  session_ = &pd;
  if (usable(pd)) lost_bus_rule(pd, dp_reset_target(flag));
}

void TVX2em::SetTriggerAddress(TVXPdata& pd) {
  session_ = &pd;
  if (!usable(pd)) return;
  const TVXemcfg& e = record(pd, pd.selected_emulator);
  if (!e.monitor_capable) {
    option_dialog(pd, e.unit, "Trigger Address not Supported");
    return;
  }
  // A difference that does not fit the emulator's signed 32-bit address is not sent.
  const auto offset = platform::checked_cast<std::int32_t>(
      platform::checked_sub(pd.trigger_address, pd.rom_address));
  if (!identity_on_bus(pd, e)) {
    lose_unit(pd, e.unit);
    return;
  }
  lost_bus_rule(pd, as_i16(dp_set_add(static_cast<unsigned char>(e.unit), offset)));
}

int TVX2em::ReadStatus(TVXPdata& pd, bool recheck) {
  session_ = &pd;
  if (!usable(pd)) return 0;
  if (recheck) {
    const int r = IdentifyEmulators(pd, pd.selected_emulator);
    if (r <= 0) return lost_bus_rule(pd, r);
  }
  const TVXemcfg& e = record(pd, pd.selected_emulator);
  if (!identity_on_bus(pd, e)) return lose_unit(pd, e.unit);
  return lost_bus_rule(pd, as_i16(dp_read_stat(static_cast<unsigned char>(e.unit))));
}

std::int32_t TVX2em::ReadCapture(TVXPdata& pd) {
  session_ = &pd;
  if (!usable(pd)) return kTimeout;
  const TVXemcfg& e = record(pd, pd.selected_emulator);
  constexpr char kMissing[] = "Capture not Supported";
  if (!e.monitor_capable) return option_dialog(pd, pd.selected_emulator, kMissing);
  const pb_info* id = identity_on_bus(pd, e);
  if (!id) return lose_unit(pd, e.unit);
  if (!id->has_snapshot) return option_dialog(pd, pd.selected_emulator, kMissing);
  return lost_bus_rule(pd, as_i32(dp_read_cap(static_cast<unsigned char>(e.unit))));
}

void TVX2em::SetControlLines(TVXPdata& pd) {
  session_ = &pd;
  if (!usable(pd)) return;
  const TVXemcfg& e = record(pd, pd.selected_emulator);
  constexpr char kMissing[] = "Control Lines not Supported";
  if (!e.monitor_capable) {
    option_dialog(pd, pd.selected_emulator, kMissing);
    return;
  }
  const pb_info* id = identity_on_bus(pd, e);
  if (!id) {
    lose_unit(pd, e.unit);
    return;
  }
  if (!id->has_cntl) {
    option_dialog(pd, pd.selected_emulator, kMissing);
    return;
  }
  lost_bus_rule(pd,
                as_i16(dp_set_cntl(static_cast<unsigned char>(e.unit), pd.monitor.control_lines)));
}

int TVX2em::ApplyArbitration(TVXPdata& pd, TVXfileopt& file) {
  session_ = &pd;
  file_ = &file;
  if (pd.link_closed) return kBusLost;
  // Items of the arbitration group: 0 none, then the library's modes 0 and up.
  const int mode = pd.arbitration_index == 0 ? 0 : pd.arbitration_index - 1;
  constexpr int kModes = 3;
  int result = 0;
  for (int k = 1; k <= pd.emulator_count && !pd.link_closed; ++k) {
    const TVXemcfg& e = pd.emulators[k - 1];
    if (!e.monitor_capable) continue;
    const pb_info* id = identity_on_bus(pd, e);
    if (!id) return lose_unit(pd, e.unit);
    // A mode the emulators do not know (an index read from a damaged project) is not sent.
    if (!id->has_arb || mode >= kModes) continue;
    result = lost_bus_rule(pd, as_i16(dp_set_arb(static_cast<unsigned char>(e.unit),
                                                 static_cast<unsigned char>(mode))));
  }
  return result;
}

bool TVX2em::ApplyTiming(TVXPdata& pd, std::uint16_t word) {
  session_ = &pd;
  if (!usable(pd)) return false;
  for (int k = 1; k <= pd.emulator_count; ++k) {
    const TVXemcfg& e = pd.emulators[k - 1];
    if (e.type_code != kTessel3) continue;
    const pb_info* id = identity_on_bus(pd, e);
    if (!id) {
      lose_unit(pd, e.unit);
      return false;
    }
    if (!id->has_timing) continue;  // the unit takes no timing word
    if (lost_bus_rule(pd, as_i16(dp_set_timing(static_cast<unsigned char>(e.unit), word))) < 0)
      return false;
  }
  return true;
}

bool TVX2em::AllSupportOptions(std::uint8_t first, std::uint8_t count) const {
  if (!session_) return false;
  for (int k = first; k < first + count; ++k) {
    if (k < 1 || k > model::records::kEmulatorRecords) return false;
    if (!session_->emulators[k - 1].monitor_capable) return false;
  }
  return true;
}

// The file's first emulator and count as bus positions. A group reaching past the
// counted chain is not on the bus (the library would answer -10); a count below 1 is a
// range error.
TVX2em::Group TVX2em::group_of(const TVXPdata& pd, const TVXfileopt& file) const {
  Group group;
  const int first = record(pd, file.first_emulator).unit;
  const int count = platform::checked_range(file.emulator_count, platform::kEmulatorNumberRange);
  if (first < 1 || first + count - 1 > pd.emulator_count) return group;
  group.first = static_cast<unsigned char>(first);
  group.count = static_cast<unsigned char>(count);
  group.on_bus = true;
  bool arbitration = true;
  for (int pos = first; pos < first + count; ++pos) arbitration &= pb_get_info(pos)->has_arb;
  if (arbitration && AllSupportOptions(group.first, group.count))
    group.access = Access::kWithOptions;
  return group;
}

int TVX2em::write_group(const TVXPdata& pd, const Group& g, std::span<std::uint8_t> buffer,
                        std::uint32_t address) {
  const auto size = static_cast<unsigned int>(buffer.size());
  if (g.access == Access::kWithOptions)
    return as_i16(dp_write_block(g.first, g.count, address, pd.use_arbitration, buffer.data(), size,
                                 pd.swap_bytes, pd.checksums, pd.eight_bit));
  return as_i16(dp_write_block(g.first, g.count, address, 0, buffer.data(), size, 0, 0, 0));
}

std::optional<int> TVX2em::start_block(TVXPdata& pd, TVXfileopt& file,
                                       std::span<std::uint8_t> buffer, Group& group) {
  session_ = &pd;
  file_ = &file;
  if (!usable(pd)) return kTimeout;
  group = group_of(pd, file);
  if (!group.on_bus) return lose_unit(pd, file.first_emulator + file.emulator_count - 1);
  if (buffer.empty()) return 0;
  return std::nullopt;
}

int TVX2em::WriteBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                       std::uint32_t address, const RetryQuestion& retry) {
  Group group;
  if (const auto early = start_block(pd, file, buffer, group)) return *early;
  int r = write_group(pd, group, buffer, address);
  while (pd.checksums && r == kChecksumMismatch) {
    const QString why = LibraryReason();
    const ServiceReport question = {
        .caption = QString::fromLatin1(kCommunicationError),
        .text = with_reason(QStringLiteral("Checksum ERRORs, Retry?."), why),
        .owner = ReportOwner::kNone};
    if (!retry(on_status_line(pd, question))) {
      pd.status_text = with_reason(QStringLiteral("Checksum ERRORs, Aborted Transfer."), why);
      break;
    }
    r = write_group(pd, group, buffer, address);
  }
  if (r == kTimeout) arbitration_timeout(pd, ReportOwner::kNone);
  return lost_bus_rule(pd, r);
}

int TVX2em::ReadBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                      std::uint32_t address) {
  Group g;
  if (const auto early = start_block(pd, file, buffer, g)) return *early;
  const auto size = static_cast<unsigned int>(buffer.size());
  const int r =
      g.access == Access::kWithOptions
          ? as_i16(dp_read_block(g.first, g.count, address, pd.use_arbitration, buffer.data(), size,
                                 pd.swap_bytes, pd.eight_bit))
          : as_i16(dp_read_block(g.first, g.count, address, 0, buffer.data(), size, 0, 0));
  if (r == kTimeout) arbitration_timeout(pd, ReportOwner::kMainWindow);
  return lost_bus_rule(pd, r);
}

int TVX2em::VerifyBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                        std::uint32_t address) {
  Group g;
  if (const auto early = start_block(pd, file, buffer, g)) return *early;
  const auto size = static_cast<unsigned int>(buffer.size());
  const int r =
      g.access == Access::kWithOptions
          ? as_i16(dp_verify_block(g.first, g.count, address, pd.use_arbitration, buffer.data(),
                                   size, pd.swap_bytes, pd.eight_bit))
          : as_i16(dp_verify_block(g.first, g.count, address, 0, buffer.data(), size, 0, 0));
  if (r == kBusLost) return lose_bus(pd, LibraryReason());
  if (r == kTimeout) {
    arbitration_timeout(pd, ReportOwner::kNone);
  } else if (r != static_cast<int>(size)) {
    report(pd, {.caption = QStringLiteral("Data Error"),
                .text = QStringLiteral("Verify ERROR at: ") + hex(std::uint64_t{address} + r, 2) +
                        QStringLiteral(" HEX."),
                .owner = ReportOwner::kNone,
                .foreground = false});
  }
  return r;
}

bool TVX2em::GroupStillAnswers(TVXPdata& pd, TVXfileopt& file) {
  session_ = &pd;
  file_ = &file;
  if (!usable(pd)) return false;
  const Group group = group_of(pd, file);
  if (!group.on_bus) {
    lose_unit(pd, file.first_emulator + file.emulator_count - 1);
    return false;
  }
  for (int pos = group.first; pos < group.first + group.count; ++pos) {
    // The identity read selects the unit, and every selection counts the chain first.
    const std::int32_t identity = as_i16(pb_read_id(static_cast<unsigned char>(pos)));
    if (identity == kBusLost) {
      lose_bus(pd, LibraryReason());
      return false;
    }
    if (type_code_of(identity) != pd.emulators[pos - 1].type_code) {
      lose_bus(pd, QStringLiteral("emulator %1 no longer answers with its identity").arg(pos));
      return false;
    }
  }
  return true;
}

bool TVX2em::FillRange(TVXPdata& pd, TVXfileopt& file, std::uint32_t first, std::uint32_t last,
                       std::uint32_t piece, const RetryQuestion& retry) {
  session_ = &pd;
  file_ = &file;
  if (!usable(pd)) return false;
  piece = platform::checked_range(piece, platform::ValueRange<std::uint32_t>{1, kLargestPiece});
  // One past the last address; the range must lie within the 32-bit image address space.
  const auto end = platform::checked_range(std::uint64_t{first} + last + 1,
                                           platform::ValueRange<std::uint64_t>{1, 1ull << 32});
  std::array<std::uint8_t, kLargestPiece + 1> fill;
  fill.fill(static_cast<std::uint8_t>(file.fill_value));
  // Every piece stays within the range, the first one too: nothing past `last` is written.
  for (std::uint64_t pos = first; pos < end;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(piece, end - pos));
    if (WriteBlock(pd, file, std::span(fill).first(n), static_cast<std::uint32_t>(pos), retry) < 0)
      return false;
    pos += n;
  }
  return true;
}

int TVX2em::ConvertRecord(TVXfileopt& file, std::span<char> line) {
  file_ = &file;
  // The record is written over the buffer, so it must hold one; the line must end in it.
  if (line.size() < sizeof(RECORD) || std::memchr(line.data(), '\0', line.size()) == nullptr)
    return kTimeout;
  return as_i16(convert_record(line.data()));
}

void TVX2em::InitHex(TVXfileopt& file) {
  file_ = &file;
  init_hex(static_cast<std::uint32_t>(file.hex_offset),
           static_cast<std::uint32_t>(file.converted_size));
}

}  // namespace vantix::service
