/*
 * Picks the side and the top-left corner of the tray menu from the cursor's place on its screen.
 */
#include "gui/app/menu_alignment.h"

namespace vantix::app {

MenuAlignment tray_menu_alignment(int x, const QRect& screen) {
  // The offset is taken from the screen's own left edge. For a screen at left 0, width 1920: x 960
  // gives kRight and x 959 gives kLeft.
  return x - screen.left() >= screen.width() / 2 ? MenuAlignment::kRight : MenuAlignment::kLeft;
}

QPoint menu_origin(QPoint cursor, QSize menu, MenuAlignment alignment) {
  return alignment == MenuAlignment::kRight ? QPoint(cursor.x() - menu.width(), cursor.y())
                                            : cursor;
}

}  // namespace vantix::app
