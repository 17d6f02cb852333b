/*
 * Builds the numbered key names of the project and settings files from a fixed prefix and the
 * number in decimal.
 */
#include "gui/model/records/storage_keys.h"

namespace vantix::model::records::keys {

namespace {

QString filter_key(int filter, const char* suffix) {
  // Filter 2 with suffix "END" gives "F2END".
  return QStringLiteral("F%1%2").arg(filter).arg(QLatin1String(suffix));
}

}  // namespace

QString file_key(int n) {
  return QStringLiteral("FILE%1").arg(n);
}

QString emulator_size_key(int n) {
  return QStringLiteral("EM%1").arg(n);
}

QString emulator_rom_address_key(int n) {
  // The ROM address key of emulator n + 1, so n = 0 gives "EM0RADD".
  return emulator_size_key(n) + QStringLiteral("RADD");
}

QString filter_start_key(int filter) {
  return filter_key(filter, "START");
}

QString filter_end_key(int filter) {
  return filter_key(filter, "END");
}

QString filter_background_key(int filter) {
  return filter_key(filter, "BGCOLOR");
}

QString filter_font_key(int filter) {
  return filter_key(filter, "FONTCOLOR");
}

QString filter_enable_key(int filter) {
  return filter_key(filter, "ENABLE");
}

QString history_key(int n) {
  // The key is the bare decimal number, so 3 gives "3".
  return QString::number(n);
}

}  // namespace vantix::model::records::keys
