/*
 * Implements the address-field arithmetic as free functions with no shared state: parsing and
 * formatting hex text, clamping the ROM address, moving a remembered address with the ROM, and
 * correcting a typed trigger. Sums and differences of two 64-bit addresses are worked out in 128
 * bits so that they cannot overflow before they are capped.
 */
#include "gui/monitor/hex_address_rules.h"

#include <algorithm>

namespace vantix::monitor {

std::int64_t ReadHexAddress(QStringView text) {
  std::uint64_t sum = 0;  // unsigned: the wrap past 2^64 is the two's-complement reading
  for (const QChar c : text) {
    // Upper-casing first lets 'a'..'f' fall into the 'A'..'F' range.
    const char16_t u = c.toUpper().unicode();
    const unsigned digit = (u >= u'0' && u <= u'9')   ? unsigned(u - u'0')
                           : (u >= u'A' && u <= u'F') ? unsigned(u - u'A' + 10)
                                                      : 0u;
    // Example: "1F" gives 0*16+1 = 1, then 1*16+15 = 31; unsigned wrap-around is well defined.
    sum = sum * 16 + digit;
  }
  return static_cast<std::int64_t>(sum);
}

QString HexAddressText(std::int64_t value) {
  // Width 2 with '0' padding turns 5 into "05"; arg writes lower-case digits, hence the toUpper.
  return QStringLiteral("%1")
      .arg(static_cast<qulonglong>(static_cast<std::uint64_t>(value)), 2, 16, QLatin1Char('0'))
      .toUpper();
}

std::int64_t ClampedRomAddress(std::int64_t rom, std::int64_t size) {
  // Clamping the size first keeps the ceiling between 0 and kMaxTargetAddress, even for a negative
  // or huge size.
  const std::int64_t ceiling =
      kMaxTargetAddress - std::clamp<std::int64_t>(size, 0, kMaxTargetAddress);
  return (rom < 0 || rom > ceiling) ? ceiling : rom;
}

std::int64_t RebasedAddress(std::int64_t address, std::int64_t old_rom, std::int64_t new_rom) {
  // 128-bit: the remembered address may be anything a field once held.
  const __int128 a = address, o = old_rom, n = new_rom;
  // Example: old 0x1000, new 0x800; address 0x1200 becomes 0xA00, while 0x900 would become 0x100
  // and is raised to 0x800.
  if (n < o) return static_cast<std::int64_t>(std::max<__int128>(a - (o - n), n));
  return static_cast<std::int64_t>(std::min<__int128>(a + (n - o), kMaxTargetAddress));
}

TriggerCorrection CorrectTriggerAddress(std::int64_t trigger, std::int64_t rom, std::int64_t size) {
  if (trigger < 0) return {true, kMaxTargetAddress};
  // A trigger below the ROM is taken as an offset: rom 0x8000 with trigger 0x10 gives 0x8010,
  // which the next pass then checks against the end.
  if (rom > trigger) {
    const __int128 sum = __int128(rom) + trigger;
    return {true, static_cast<std::int64_t>(std::min<__int128>(sum, kMaxTargetAddress))};
  }
  const __int128 end = __int128(rom) + size;
  // A trigger exactly at rom + size is still accepted.
  if (trigger > end)
    return {true, static_cast<std::int64_t>(std::min<__int128>(end, kMaxTargetAddress))};
  return {};
}

}  // namespace vantix::monitor
