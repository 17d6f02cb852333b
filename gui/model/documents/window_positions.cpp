/*
 * Restores and saves window corners in the Windows section of the settings file. keys_of maps each
 * window to its left and top keys and defaults. restored_placement reads them and keeps each one
 * only when it lies on the given screen. write_placement stores a window's geometry, adding the
 * monitor's height and the snapshot list's size.
 */
#include "gui/model/documents/window_positions.h"

#include "gui/model/records/storage_keys.h"

namespace vantix::model {

namespace keys = records::keys;

namespace {

struct WindowKeys {
  const char* left;
  const char* top;
  int default_left;
  int default_top;
};

WindowKeys keys_of(SavedWindow window) {
  switch (window) {
    case SavedWindow::kMainWindow:
      return {keys::kMainWindowLeft, keys::kMainWindowTop, 0, 0};
    case SavedWindow::kMonitor:
      return {keys::kMonitorLeft, keys::kMonitorTop, 10, 10};
    case SavedWindow::kEditor:
      return {keys::kEditorLeft, keys::kEditorTop, 20, 20};
    // The snapshot list falls through to the return after the switch, which also serves any value
    // outside the enumerators.
    case SavedWindow::kSnapshotList:
      break;
  }
  return {keys::kSnapshotListLeft, keys::kSnapshotListTop, 30, 30};
}

constexpr int kSnapshotListWidth = 195;
constexpr int kSnapshotListHeight = 200;
// The part of the screen a remembered corner must lie in: room for a frame and a task bar.
constexpr int kScreenWidthMargin = 4;
constexpr int kScreenHeightMargin = 40;

QString section() {
  return QString::fromLatin1(keys::kWindowsSection);
}

using records::keys::key;

}  // namespace

WindowPlacement restored_placement(const platform::IniFile& ini, SavedWindow window, QSize screen) {
  const WindowKeys names = keys_of(window);
  WindowPlacement placement;
  const int left = ini.read_int(section(), key(names.left), names.default_left);
  const int top = ini.read_int(section(), key(names.top), names.default_top);
  // Each coordinate is checked on its own. On a 1024 by 768 screen a left of 1019 is kept, while
  // 1020 stays unset and the window keeps its own; a top must be below 728.
  if (left < screen.width() - kScreenWidthMargin) placement.left = left;
  if (top < screen.height() - kScreenHeightMargin) placement.top = top;
  // Only the snapshot list gets a size back; the monitor's height is written but not restored
  // here.
  if (window == SavedWindow::kSnapshotList)
    placement.size =
        QSize(ini.read_int(section(), key(keys::kSnapshotListWidth), kSnapshotListWidth),
              ini.read_int(section(), key(keys::kSnapshotListHeight), kSnapshotListHeight));
  return placement;
}

void write_placement(platform::IniFile& ini, SavedWindow window, const QRect& geometry) {
  const WindowKeys names = keys_of(window);
  ini.write_int(section(), key(names.left), geometry.left());
  ini.write_int(section(), key(names.top), geometry.top());
  // Every window writes left and top; the extra keys depend on the window, so the monitor and the
  // snapshot list write one and two more.
  if (window == SavedWindow::kMonitor)
    ini.write_int(section(), key(keys::kMonitorHeight), geometry.height());
  if (window == SavedWindow::kSnapshotList) {
    ini.write_int(section(), key(keys::kSnapshotListWidth), geometry.width());
    ini.write_int(section(), key(keys::kSnapshotListHeight), geometry.height());
  }
}

}  // namespace vantix::model
