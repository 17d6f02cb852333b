#include "gui/app/environment.h"

#include <QCoreApplication>
#include <QDir>

#include "gui/platform/program_folder.h"
#include "gui/platform/tray.h"

namespace vantix::app {

Environment desktop_environment() {
  Environment environment;
  environment.tray_capable = platform::tray_available();
  environment.program_folder = platform::program_folder().path;
  environment.program_file = QCoreApplication::applicationFilePath();
  environment.temp_folder = QDir::tempPath();
  return environment;
}

}  // namespace vantix::app
