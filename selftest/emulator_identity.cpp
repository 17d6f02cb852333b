/*
 * Gathers one emulator's identity from the bus library into an EmulatorIdentity and prints it as a
 * report block. identify copies the static record from pb_get_info, then asks for the module,
 * firmware and serial. Only for models that report them does it read sizes, voltages and power
 * status. Negative results from those reads become -1, meaning unreadable, and a selection failure
 * from any of them sets bus_lost, which print_identity reports last.
 */
#include "selftest/emulator_identity.h"

#include <cstdio>

#include "pbus32.h"
#include "portable/emulator_names.h"

namespace dptest32 {

namespace {

// The library's code for a lost bus; other negative results are only kept as unreadable.
constexpr int kSelectionFailure = -10;

std::string feature_list(const pb_info& info) {
  std::string list;
  // Joins the present features with ", " so there is no leading or trailing separator; with none
  // present the list reads "none".
  const auto add = [&](bool has, const char* name) {
    if (!has) return;
    if (!list.empty()) list += ", ";
    list += name;
  };
  add(info.has_snapshot, "address snapshot");
  add(info.has_trig, "trigger");
  add(info.has_arb, "arbitration");
  add(info.has_cntl, "control lines");
  add(info.has_volt, "voltages");
  add(info.has_addr_mask, "device size");
  add(info.has_timing, "timing");
  return list.empty() ? "none" : list;
}

// A power of 1024 in KiB reads better as MiB.
std::string size_text(int kib) {
  char text[40];
  // 2048 gives "2048 KBytes (2 MBytes)", while 1536 or 512 show KBytes alone.
  if (kib >= 1024 && kib % 1024 == 0)
    std::snprintf(text, sizeof text, "%d KBytes (%d MBytes)", kib, kib / 1024);
  else
    std::snprintf(text, sizeof text, "%d KBytes", kib);
  return text;
}

void read_firmware_channels(int emul, const pb_info& info, EmulatorIdentity& id) {
  const auto e = static_cast<unsigned char>(emul);
  if (info.has_addr_mask) {
    id.capacity_kib = dp_get_maxsize(e);
    id.current_kib = dp_get_currentsize(e);
    // Checked before the clamps below, which would fold -10 into the other negative codes.
    if (id.capacity_kib == kSelectionFailure || id.current_kib == kSelectionFailure)
      id.bus_lost = true;
    if (id.capacity_kib < 0) id.capacity_kib = -1;
    if (id.current_kib < 0) id.current_kib = -1;
  }
  if (info.has_volt) {
    unsigned char target = 0, supply = 0;
    const int read = dp_get_voltages(e, &target, &supply);
    // Voltages stay empty unless the read succeeded, so print_identity can tell "unreadable" from
    // a model without readings.
    if (read == 0) id.voltages = Voltages{target, supply};
    id.power_status = dp_get_pwrstat(e);
    if (read == kSelectionFailure || id.power_status == kSelectionFailure) id.bus_lost = true;
    if (id.power_status < 0) id.power_status = -1;
  }
}

}  // namespace

EmulatorIdentity identify(int emul) {
  const auto e = static_cast<unsigned char>(emul);
  const pb_info& info = *pb_get_info(e);
  EmulatorIdentity id;
  id.emul = emul;
  // The hardware id is narrowed to a byte before it becomes the type code used for the model name.
  id.type_code = static_cast<unsigned char>(info.hw_id);
  id.hw_version = info.hw_ver;
  id.memory = info.is_memopod;
  id.pic_tool = info.is_pic_tool;
  id.word_data = info.word_data;
  id.addr_lines = info.addr_lines;
  id.has_firmware = info.has_xt3_fw;
  id.sized = info.has_addr_mask;
  id.has_volt = info.has_volt;
  id.features = feature_list(info);
  // These three answer from the identity table the port's opening filled.
  id.module_option = dp_read_modid(e) & 0xF;
  id.firmware = dp_get_fwversion(e);
  id.serial = dp_get_serialnum(e);
  read_firmware_channels(emul, info, id);
  return id;
}

void print_identity(const EmulatorIdentity& id) {
  std::printf("\nEmulator #%d: %s\n", id.emul,
              vantix::model_and_module(id.type_code, id.module_option).c_str());
  // A device that is not a memory emulator gets only the type line; the rest of the block is about
  // memory emulators.
  if (!id.memory) {
    std::printf("  Type code %d, %s\n", id.type_code,
                id.pic_tool ? "a PIC tool, not a memory emulator" : "not a memory emulator");
    return;
  }
  std::printf("  Hardware version %d", id.hw_version);
  if (id.has_firmware) {
    if (id.firmware < 0)
      std::printf(", firmware identifier unreadable");
    else
      std::printf(", firmware %d", id.firmware);
    // The serial is printed masked to 32 bits, so only its low 32 bits appear even where long is
    // wider.
    if (id.serial != 0)
      std::printf(", serial number %lu", static_cast<unsigned long>(id.serial & 0xFFFFFFFFul));
    else
      std::printf(", no serial number");
  }
  std::printf("\n  Data path %d bit, %d address lines\n", id.word_data ? 16 : 8, id.addr_lines);
  if (id.sized) {
    std::printf("  Capacity %s",
                id.capacity_kib < 0 ? "unreadable" : size_text(id.capacity_kib).c_str());
    std::printf(", current size %s\n",
                id.current_kib < 0 ? "unreadable" : size_text(id.current_kib).c_str());
  } else {
    std::printf("  Capacity not reported by this model\n");
  }
  // Tenths are split into volts and one digit, e.g. 33 prints "3.3 V".
  if (id.voltages)
    std::printf("  Target %d.%d V, supply %d.%d V\n", id.voltages->target_tenths / 10,
                id.voltages->target_tenths % 10, id.voltages->supply_tenths / 10,
                id.voltages->supply_tenths % 10);
  else if (id.has_volt)
    std::printf("  Voltages unreadable\n");
  if (id.power_status >= 0)
    std::printf("  Power %s, target voltage %s\n", id.power_status & 1 ? "enough" : "NOT ENOUGH",
                id.power_status & 2 ? "adequate" : "NOT ADEQUATE");
  std::printf("  Features: %s\n", id.features.c_str());
  if (id.bus_lost) std::printf("  Bus ERROR: the emulator stopped answering\n");
}

}  // namespace dptest32
