// The emulator lists of the Transfer Options page, `startEm` ("First Emulator #") and
// `endEm` ("Number of Emulators :"): entries "1" .. m, each carrying its number.
#pragma once

#include <cstdint>

class QComboBox;

namespace vantix::app {

inline constexpr int kInitialEmulatorEntries = 32;
// Emulator numbers are bus positions 1..256: the lists never hold more entries.
inline constexpr int kMaxEmulatorEntries = 256;

// m: the largest of the lists' current length, the emulators found and the file's emulator
// count, at most kMaxEmulatorEntries.
int emulator_list_length(int current_length, int emulator_count, std::int32_t file_count);

// Rebuilds `list` with entries 1 .. length when its length differs.
void fill_emulator_list(QComboBox& list, int length);
// `list` shows `number`. A number without an entry (0, negative, above the list) gets an
// entry of its own after the last one, so that the list shows what the file says.
void show_emulator_number(QComboBox& list, std::int32_t number);
// The number of the entry shown.
std::int32_t emulator_number(const QComboBox& list);
// Entries 1 .. m, without an entry of its own.
int emulator_entries(const QComboBox& list);

}  // namespace vantix::app
