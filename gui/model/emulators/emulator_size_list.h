// The configured size list CBemcfgsize: device sizes in KBytes, and the entry it shows for
// an emulator's configured size (a size it does not offer shows, and becomes, the first).
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

namespace vantix::model {

inline constexpr std::int32_t kBytesPerKByte = 1024;

// The configured device sizes the size list offers, in KBytes.
inline constexpr std::array<std::int32_t, 14> kConfiguredSizesKBytes = {
    4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};

QStringList size_list_entries();

struct SizeListChoice {
  int index = 0;                     // entry shown
  std::int32_t configured_size = 0;  // bytes the emulator is configured for from now on
};
// Sizes of 0 or less, and sizes that are no entry (or no whole number of KBytes), show the
// first entry and become 4 KBytes.
SizeListChoice size_list_choice(std::int32_t configured_size);
// The configured size in bytes of entry `index`.
std::int32_t size_list_bytes(int index);

}  // namespace vantix::model
