/*
 * Builds the plan and the message texts of the configuration check. config_check_plan turns a
 * file's emulator range into first and last numbers and a share per emulator. The text functions
 * format the check's dialogs, turning bytes into KBytes by integer division, with lines separated
 * by "\r" alone.
 */
#include "gui/model/emulators/emulator_config_check.h"

#include "gui/model/emulators/emulator_size_list.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {

using platform::checked_range;
using platform::kEmulatorNumberRange;

ConfigCheckPlan config_check_plan(std::int32_t first_emulator, std::int32_t emulator_count,
                                  std::int32_t total) {
  const int first = checked_range(first_emulator, kEmulatorNumberRange);
  const int count = checked_range(emulator_count, kEmulatorNumberRange);
  // The last number is itself range checked: first 250 with count 10 gives 259, which fails the
  // check.
  const int last = checked_range(platform::checked_add(first, count - 1), kEmulatorNumberRange);
  // The count has passed the range check, so the division is not by zero. A total of 10000 over 3
  // emulators gives a share of 3333, and the remainder is left out.
  return {first, last, total / count};
}

bool presents_a_size(std::int32_t type_code) {
  return type_code != 0 && type_code != 1;
}

// The product goes through checked_mul instead of wrapping: 2097152 KBytes or more does not fit in
// int32. An error answer of -1 gives -1024.
std::int32_t presented_bytes(std::int32_t kbytes) {
  return platform::checked_mul(kbytes, kBytesPerKByte);
}

QString out_of_date_text(int unit, std::int32_t presented_kbytes) {
  return QStringLiteral("Current Emulator Configuration is not up to date.\rEmulator #") +
         QString::number(unit) + QStringLiteral(" is configured for a: ") +
         QString::number(presented_kbytes) + QStringLiteral(" KByte Device.") +
         QStringLiteral("\r") +
         QStringLiteral("Select OK to reset Target and update Emulator Configuration.");
}

// configured_size is in bytes: 65536 shows as 64 KBytes.
QString updated_text(int unit, std::int32_t configured_size) {
  return QStringLiteral("Emulator #") + QString::number(unit) + QStringLiteral(" Updated to: ") +
         QString::number(configured_size / kBytesPerKByte) + QStringLiteral(" KBytes.");
}

QString too_small_text(int unit, std::int32_t share) {
  return QStringLiteral("Emulator Configuration is smaller than Transfer Size.\rEmulator #") +
         QString::number(unit) + QStringLiteral(" May need to be: ") +
         QString::number(share / kBytesPerKByte) + QStringLiteral(" KBytes or Higher.");
}

QString size_unread_text(int unit, const QString& reason) {
  const QString text = QStringLiteral("Emulator #") + QString::number(unit) +
                       QStringLiteral(" did not report the device size it presents");
  // A known reason follows a colon; without one, a full stop ends the text.
  return reason.isEmpty() ? text + QStringLiteral(".") : text + QStringLiteral(": ") + reason;
}

}  // namespace vantix::model
