/*
 * Adds a text to the jump-address list, which stays case-insensitively sorted and capped in
 * length.
 */
#include "gui/editor/jump_list.h"

#include <algorithm>

namespace vantix::editor {

QStringList with_jump_item(QStringList items, const QString& text) {
  if (items.contains(text)) return items;
  // Dropping index 254 first keeps a full list at 255 items after the insert.
  if (items.size() >= kJumpItemLimit) items.removeAt(kJumpItemLimit - 1);
  const auto before = [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  };
  items.insert(std::upper_bound(items.begin(), items.end(), text, before), text);
  return items;
}

}  // namespace vantix::editor
