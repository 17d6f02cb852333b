// Where the tray's pop-up menu opens: to the right of the cursor on the left half of the
// screen, to the left of it on the right half, so it stays beside the tray.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vantix::app {

enum class MenuAlignment { kLeft, kRight };

// kRight when `x` lies in the right half of `screen` (its middle included).
MenuAlignment tray_menu_alignment(int x, const QRect& screen);

// The top-left corner of a menu of size `menu` opened at `cursor`: the cursor is its
// top-left corner when left-aligned, its top-right corner when right-aligned.
QPoint menu_origin(QPoint cursor, QSize menu, MenuAlignment alignment);

}  // namespace vantix::app
