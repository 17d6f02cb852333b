#include "gui/app/environment.h"

#include <QCoreApplication>
#include <QDir>

#include "gui/platform/program_folder.h"
#include "gui/platform/tray.h"

namespace vantix::app {

QString temporary_folder() {
  const QString folder = QDir::tempPath();
  if (!folder.isEmpty()) return folder;
  // Qt answers an empty path when TMPDIR names a folder that does not exist.
  const QString named = qEnvironmentVariable("TMPDIR");
  return named.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(named);
}

Environment desktop_environment() {
  Environment environment;
  environment.tray_capable = platform::tray_available();
  environment.program_folder = platform::program_folder().path;
  environment.program_file = QCoreApplication::applicationFilePath();
  environment.temp_folder = temporary_folder();
  return environment;
}

}  // namespace vantix::app
