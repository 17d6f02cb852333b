/*
 * Converts addresses between the 64-bit value the program holds and the decimal text of a project
 * file key. Addresses that fit 32 bits keep the signed 32-bit text that older files use.
 */
#include "gui/model/records/stored_address.h"

#include <limits>

namespace vantix::model::records {
namespace {

constexpr std::uint64_t k32BitMask = 0xFFFFFFFFu;
constexpr std::uint64_t kLowestSigned32Magnitude = 0x80000000u;

}  // namespace

QString stored_address_text(std::int64_t address) {
  // The pattern is compared as unsigned, so a negative address is above the mask and is written as
  // the unsigned decimal of all 64 bits.
  const auto pattern = static_cast<std::uint64_t>(address);
  if (pattern <= k32BitMask)
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern)));
  return QString::number(pattern);
}

std::int64_t read_stored_address(QStringView text, std::int64_t fallback) {
  qsizetype at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  std::uint64_t magnitude = 0;
  bool any_digit = false;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    const auto digit = static_cast<std::uint64_t>(text[at].unicode() - u'0');
    // Rejects a digit that would take the value past 2^64-1 instead of letting it wrap.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return fallback;
    magnitude = magnitude * 10 + digit;
    any_digit = true;
  }
  if (!any_digit) return fallback;
  if (negative) {
    if (magnitude > kLowestSigned32Magnitude) return fallback;
    // Example: "-4096" gives magnitude 4096, and (0 - 4096) masked to 32 bits is 0xFFFFF000.
    return static_cast<std::int64_t>((0 - magnitude) & k32BitMask);
  }
  // A full-width text such as 18446744073709551615 converts back to the negative address it came
  // from (-1).
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace vantix::model::records
