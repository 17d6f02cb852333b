/*
 * Maps between the size list's entries and byte sizes. The entries come straight from
 * kConfiguredSizesKBytes, so index i stands for array element i in every direction.
 */
#include "gui/model/emulators/emulator_size_list.h"

#include <algorithm>

#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {

QStringList size_list_entries() {
  QStringList entries;
  for (std::int32_t kbytes : kConfiguredSizesKBytes) entries << QString::number(kbytes);
  return entries;
}

SizeListChoice size_list_choice(std::int32_t configured_size) {
  const SizeListChoice first{0, kConfiguredSizesKBytes.front() * kBytesPerKByte};
  // Sizes that are not positive or not whole KBytes fall back to entry 0 at 4096 bytes. 65536
  // finds 64 at index 4 and is kept as it is.
  if (configured_size <= 0 || configured_size % kBytesPerKByte != 0) return first;
  const auto found = std::ranges::find(kConfiguredSizesKBytes, configured_size / kBytesPerKByte);
  if (found == kConfiguredSizesKBytes.end()) return first;
  return {int(found - kConfiguredSizesKBytes.begin()), configured_size};
}

std::int32_t size_list_bytes(int index) {
  // An index outside 0..13 goes to the range check instead of reading past the array.
  const int entry = platform::checked_range(
      index, platform::ValueRange<int>{0, int(kConfiguredSizesKBytes.size()) - 1});
  return kConfiguredSizesKBytes[std::size_t(entry)] * kBytesPerKByte;
}

}  // namespace vantix::model
