// What the Hardware Settings page shows for an emulator's identity: the model and cable
// module names, and the capacity, silicon id, serial number and firmware version, each
// "Not Available" when the model cannot report it.
#pragma once

#include <QString>
#include <cstdint>

#include "gui/model/records/emulator_record.h"

namespace vantix::model {

inline constexpr char kNotAvailable[] = "Not Available";

QString model_text(std::int32_t type_code);
// The cable module of a Tessel III; every other model has none.
QString module_text(std::int32_t type_code, std::uint8_t module_option);
// The hardware monitor's type label: the model, and for a Tessel III " - " and the module.
QString monitor_type_text(const records::TVXemcfg& emulator);

struct IdentityTexts {
  QString model;
  QString module;
  QString capacity;  // KBytes
  QString silicon_id;
  QString serial_number;
  QString firmware;
};

// The labels for `emulator`; null (no emulator, or none selected) gives "Not Available"
// everywhere.
IdentityTexts identity_texts(const records::TVXemcfg* emulator);

}  // namespace vantix::model
