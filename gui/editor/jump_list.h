// The items of the editor's jump-address field: sorted, without duplicates, at most 255.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::editor {

inline constexpr int kJumpItemLimit = 255;

// `items` with `text` added at its sorted place, unless an item equals it exactly. A full
// list drops its item at index 254 first.
QStringList with_jump_item(QStringList items, const QString& text);

}  // namespace vantix::editor
