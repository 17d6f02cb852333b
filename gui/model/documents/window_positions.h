// The remembered positions of the main window, the hardware monitor, the hex editor and
// the snapshot list in the settings file's Windows section.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

#include "gui/platform/ini_file.h"

namespace vantix::model {

enum class SavedWindow { kMainWindow, kMonitor, kEditor, kSnapshotList };

// What a start applies to one window: a left or top value only when it lies on the screen
// (below its width - 4, height - 40), the snapshot list's size always.
struct WindowPlacement {
  std::optional<int> left;
  std::optional<int> top;
  std::optional<QSize> size;
};

WindowPlacement restored_placement(const platform::IniFile& ini, SavedWindow window, QSize screen);

// Writes the window's keys: left and top, the monitor's height, the snapshot list's width
// and height.
void write_placement(platform::IniFile& ini, SavedWindow window, const QRect& geometry);

}  // namespace vantix::model
