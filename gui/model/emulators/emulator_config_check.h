// The rules of the configuration check the transfer engine runs before every transfer:
// which emulators a file's data goes into, the share each must hold, which models are asked
// for the size they present, and the messages of the check.
#pragma once

#include <QString>
#include <cstdint>

namespace vantix::model {

// Emulators first .. last (1-based) and the bytes each must hold.
struct ConfigCheckPlan {
  int first = 1;
  int last = 1;
  std::int32_t share = 0;
};
// The file's first emulator and emulator count with the transfer total: the share is the
// total divided by the count (integer division). An emulator number outside 1..256 throws
// the checked arithmetic's range check error.
ConfigCheckPlan config_check_plan(std::int32_t first_emulator, std::int32_t emulator_count,
                                  std::int32_t total);

// Tessel II units (types 0 and 1) have no size setting and are never asked for one.
bool presents_a_size(std::int32_t type_code);

// The size an emulator presents, in bytes, from its answer in KBytes (an error answer gives
// 0 or less).
std::int32_t presented_bytes(std::int32_t kbytes);

// "Current Emulator Configuration is not up to date. ..." for emulator `unit` presenting
// `presented_kbytes`.
QString out_of_date_text(int unit, std::int32_t presented_kbytes);
// "Emulator #u Updated to: n KBytes."
QString updated_text(int unit, std::int32_t configured_size);
// "Emulator Configuration is smaller than Transfer Size. ..." naming the share.
QString too_small_text(int unit, std::int32_t share);
// "Emulator #u did not report the device size it presents", with the reason when known.
QString size_unread_text(int unit, const QString& reason);

}  // namespace vantix::model
