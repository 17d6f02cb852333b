/*
 * Turns an emulator record's type code, module option and numeric fields into the texts of the
 * hardware page and the monitor. Unknown codes, absent records and out-of-range numbers get the
 * not-available text.
 */
#include "gui/app/pages/emulator_identity_text.h"

namespace vantix::app {
namespace {

// The only type code whose module option has a meaning.
constexpr std::int32_t kTesselIII = 3;

QString not_available() {
  return QString::fromLatin1(kNotAvailable);
}

}  // namespace

QString model_text(std::int32_t type_code) {
  switch (type_code) {
    case 0:
      return QStringLiteral("Tessel II - 8bit");
    case 1:
      return QStringLiteral("Tessel II - 16bit");
    case 2:
      return QStringLiteral("BR3 (Brisa III)");
    case kTesselIII:
      return QStringLiteral("Tessel III");
    default:
      return QStringLiteral("Unknown Emulator");
  }
}

QString module_text(std::int32_t type_code, std::uint8_t module_option) {
  // Every other type code gets the not-available text, whatever `module_option` holds, as does a
  // module option above 3.
  if (type_code != kTesselIII) return not_available();
  switch (module_option) {
    case 0:
      return QStringLiteral("PXM-8 (single 8 bit)");
    case 1:
      return QStringLiteral("PXM-16 (16 bit)");
    case 2:
      return QStringLiteral("PXM-2x8 (Dual 8 bit)");
    case 3:
      return QStringLiteral("PXM-C (Custom)");
    default:
      return not_available();
  }
}

// Only type 3 gets a module part. For example, type 3 with module option 1 gives "Tessel III -
// PXM-16 (16 bit)"; type 1 gives "Tessel II - 16bit" alone.
QString monitor_type_text(const records::TVXemcfg& emulator) {
  QString text = model_text(emulator.type_code);
  if (emulator.type_code == kTesselIII)
    text += QStringLiteral(" - ") + module_text(emulator.type_code, emulator.module_option);
  return text;
}

IdentityTexts identity_texts(const records::TVXemcfg* emulator) {
  // With no record, all six fields carry the not-available text.
  if (!emulator)
    return {not_available(), not_available(), not_available(),
            not_available(), not_available(), not_available()};
  const records::TVXemcfg& e = *emulator;
  IdentityTexts texts;
  texts.model = model_text(e.type_code);
  texts.module = module_text(e.type_code, e.module_option);
  // Integer division: 131072 gives "128 KBytes" and 1500 gives "1 KBytes". A capacity below 1 is
  // not available. Silicon id and firmware show 0 and are missing only when negative, but a serial
  // number must be at least 1.
  texts.capacity = e.capacity < 1 ? not_available()
                                  : QString::number(e.capacity / 1024) + QStringLiteral(" KBytes");
  texts.silicon_id = e.silicon_id < 0 ? not_available() : QString::number(e.silicon_id);
  texts.serial_number = e.serial_number < 1 ? not_available() : QString::number(e.serial_number);
  texts.firmware = e.firmware_version < 0 ? not_available() : QString::number(e.firmware_version);
  return texts;
}

}  // namespace vantix::app
