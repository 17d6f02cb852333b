/*
 * Translates between the port radio group and port addresses. The three LPT items index
 * kPortAddresses, and item 3 reads the custom field as hexadecimal.
 */
#include "gui/model/emulators/hardware_port.h"

#include <algorithm>

#include "gui/model/field_validation.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {
QStringList port_items() {
  return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
          QStringLiteral("Custom Address")};
}

QStringList custom_port_entries() {
  return {QStringLiteral("278"), QStringLiteral("378"), QStringLiteral("3bc")};
}

PortChoice port_choice(int item, const QString& custom_text) {
  // The result is unused; the call only enforces 0..3 before kPortAddresses is indexed.
  platform::checked_range(item, platform::ValueRange<int>{0, kCustomPortItem});
  if (item != kCustomPortItem) return {kPortAddresses[std::size_t(item)], custom_text};
  // Custom text "378" gives 0x378 and comes back as "00000378".
  const std::int32_t address = parse_hex(custom_text);
  return {address, hex_text(address, kCustomPortDigits)};
}

PortDisplay port_display(std::int32_t address) {
  const auto found = std::ranges::find(kPortAddresses, address);
  if (found != kPortAddresses.end()) return {int(found - kPortAddresses.begin()), QString()};
  // A reverted address of 0x2F8 shows the custom item with "2F8". rightJustified pads but never
  // cuts, so longer addresses keep all their digits.
  return {kCustomPortItem, hex_text(address, 3)};
}

}  // namespace vantix::model
