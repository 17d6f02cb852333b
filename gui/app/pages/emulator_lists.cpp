/*
 * Keeps a combo box as entries "1" .. m, each with its number as item data. At most one further
 * entry follows the last one, marked by kOwnEntryRole, for a number the file gives outside that
 * range.
 */
#include "gui/app/pages/emulator_lists.h"

#include <QComboBox>
#include <algorithm>

namespace vantix::app {
namespace {

// Marks the entry of a number outside 1 .. m.
constexpr int kOwnEntryRole = Qt::UserRole + 1;

}  // namespace

int emulator_list_length(int current_length, int emulator_count, std::int32_t file_count) {
  // Example: current length 32, 4 emulators found and a file count of 300 give 300, capped at 256.
  const std::int32_t longest =
      std::max({std::int32_t{current_length}, std::int32_t{emulator_count}, file_count});
  return int(std::min(longest, std::int32_t{kMaxEmulatorEntries}));
}

int emulator_entries(const QComboBox& list) {
  int entries = list.count();
  while (entries > 0 && list.itemData(entries - 1, kOwnEntryRole).toBool()) --entries;
  return entries;
}

void fill_emulator_list(QComboBox& list, int length) {
  // The early return needs both no own entry and the right length. Otherwise the list is rebuilt,
  // the own entry is dropped, and the first entry added to the empty list, "1", becomes the
  // current one.
  if (emulator_entries(list) == length && list.count() == length) return;
  list.clear();
  for (int number = 1; number <= length; ++number) list.addItem(QString::number(number), number);
}

void show_emulator_number(QComboBox& list, std::int32_t number) {
  const int entries = emulator_entries(list);
  while (list.count() > entries) list.removeItem(list.count() - 1);
  // Example with entries 1..32: number 40 adds a marked "40" at index 32 and shows it; a later
  // number 5 removes it and selects index 4.
  if (number >= 1 && number <= entries) {
    list.setCurrentIndex(number - 1);
    return;
  }
  list.addItem(QString::number(number), number);
  list.setItemData(list.count() - 1, true, kOwnEntryRole);
  list.setCurrentIndex(list.count() - 1);
}

std::int32_t emulator_number(const QComboBox& list) {
  // The item data of the current entry; an empty list has no current data and gives 0.
  return list.currentData().toInt();
}

}  // namespace vantix::app
