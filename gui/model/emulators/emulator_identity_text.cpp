/*
 * Turns an emulator record into the strings of the identity labels. Model and module names come
 * from the portable name table and numbers come from the record. "Not Available" stands for a
 * missing emulator or an unreported value.
 */
#include "gui/model/emulators/emulator_identity_text.h"

#include "portable/emulator_names.h"

namespace vantix::model {
namespace {

// The table's names are string_views, so the length is passed explicitly rather than relying on a
// terminator.
QString from_table(std::string_view name) {
  return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString not_available() {
  return QString::fromLatin1(kNotAvailable);
}

}  // namespace

QString model_text(std::int32_t type_code) {
  return from_table(model_name(type_code));
}

QString module_text(std::int32_t type_code, std::uint8_t module_option) {
  return from_table(module_name(type_code, module_option));
}

QString monitor_type_text(const records::TVXemcfg& emulator) {
  return QString::fromStdString(model_and_module(emulator.type_code, emulator.module_option));
}

IdentityTexts identity_texts(const records::TVXemcfg* emulator) {
  // A null emulator fills all six labels with "Not Available".
  if (!emulator)
    return {not_available(), not_available(), not_available(),
            not_available(), not_available(), not_available()};
  const records::TVXemcfg& e = *emulator;
  IdentityTexts texts;
  texts.model = model_text(e.type_code);
  texts.module = module_text(e.type_code, e.module_option);
  // Each number has its own absent mark: capacity and serial number need at least 1, silicon id
  // and firmware at least 0. So a silicon id of 0 shows "0", while a serial of 0 does not.
  // Capacity is bytes shown in whole KBytes: 1536 shows "1 KBytes".
  texts.capacity = e.capacity < 1 ? not_available()
                                  : QString::number(e.capacity / 1024) + QStringLiteral(" KBytes");
  texts.silicon_id = e.silicon_id < 0 ? not_available() : QString::number(e.silicon_id);
  texts.serial_number = e.serial_number < 1 ? not_available() : QString::number(e.serial_number);
  texts.firmware = e.firmware_version < 0 ? not_available() : QString::number(e.firmware_version);
  return texts;
}

}  // namespace vantix::model
