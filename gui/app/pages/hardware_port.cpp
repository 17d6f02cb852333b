/*
 * Converts between the port controls and port addresses: it lists the radio items and the custom
 * entries, parses and formats hexadecimal text, and maps a choice to an address (port_choice) and
 * an address back to a choice (port_display).
 */
#include "gui/app/pages/hardware_port.h"

#include <algorithm>

#include "gui/platform/checked_arithmetic.h"

namespace vantix::app {
namespace {

constexpr int kDigitsIn32Bits = 8;

// Any character that is not a hex digit counts as 0, so "3g8" parses as 0x308.
int hex_digit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return 0;
}

}  // namespace

QStringList port_items() {
  return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
          QStringLiteral("Custom Address")};
}

QStringList custom_port_entries() {
  return {QStringLiteral("278"), QStringLiteral("378"), QStringLiteral("3bc")};
}

// Reads from the last character toward the first, so the digit at position p is shifted left by
// 4p. For example, "3bc" gives 12 + 11·16 + 3·256 = 956. Past eight digits only zeros are allowed;
// any other digit throws. Empty text gives 0.
std::int32_t parse_hex_text(QStringView text) {
  std::uint32_t value = 0;
  int position = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it, ++position) {
    const int digit = hex_digit(*it);
    if (position >= kDigitsIn32Bits) {
      if (digit != 0) platform::throw_integer_overflow();
      continue;
    }
    value |= std::uint32_t(digit) << (4 * position);
  }
  return static_cast<std::int32_t>(value);
}

QString hex_text(std::int32_t value, int digits) {
  return QStringLiteral("%1")
      .arg(static_cast<std::uint32_t>(value), digits, 16, QLatin1Char('0'))
      .toUpper();
}

PortChoice port_choice(int item, const QString& custom_text) {
  platform::checked_range(item, platform::ValueRange<int>{0, kCustomPortItem});
  // A fixed port keeps the custom text unchanged. The custom item's text is parsed and then
  // rewritten in upper case, padded to kCustomPortDigits.
  if (item != kCustomPortItem) return {kPortAddresses[std::size_t(item)], custom_text};
  const std::int32_t address = parse_hex_text(custom_text);
  return {address, hex_text(address, kCustomPortDigits)};
}

PortDisplay port_display(std::int32_t address) {
  const auto found = std::ranges::find(kPortAddresses, address);
  if (found != kPortAddresses.end()) return {int(found - kPortAddresses.begin()), QString()};
  // An address that is not in kPortAddresses becomes the custom item with 3-digit upper-case hex
  // text; a listed address gets its index and empty text.
  return {kCustomPortItem, hex_text(address, 3)};
}

}  // namespace vantix::app
