// What the program takes from the desktop it runs on. The program entry reads the real
// values; tests set their own (a desktop without a tray, a private program folder).
#pragma once

#include <QString>

namespace vantix::app {

struct Environment {
  bool tray_capable = false;  // the desktop shows tray icons
  QString program_folder;     // settings file and default project
  QString program_file;       // the executable's path
  QString temp_folder;        // where the work files go
  // The hardware timer's tick, which paces the monitor's voltage readings and is the time a
  // target is held in reset before the program goes on. Tests set a shorter one, so that
  // they run the same sequence without waiting.
  int hardware_tick_ms = 500;
};

// The system's temporary folder: QDir::tempPath(), which follows TMPDIR. A TMPDIR naming
// a folder that does not exist stays that name, so that work files fail there visibly
// rather than landing in the working folder.
QString temporary_folder();

// The desktop's values: tray availability, the program folder, the temporary folder.
// Needs the application object.
Environment desktop_environment();

}  // namespace vantix::app
