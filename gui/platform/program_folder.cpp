#include "gui/platform/program_folder.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantix::platform {
namespace {

bool writable_folder(const QString& folder) {
  return !folder.isEmpty() && QFileInfo(folder).isDir() &&
         ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace

ProgramFolder choose_program_folder(const QString& executable_folder, const QString& config_home) {
  if (writable_folder(executable_folder))
    return {QDir::cleanPath(QDir(executable_folder).absolutePath()), {}};
  const QString fallback = QDir::cleanPath(QDir(config_home).absoluteFilePath("vantix"));
  if (!QDir().mkpath(fallback))
    return {fallback, QStringLiteral("Cannot create the folder ") + fallback};
  if (!writable_folder(fallback))
    return {fallback, QStringLiteral("Cannot write in the folder ") + fallback};
  return {fallback, {}};
}

ProgramFolder program_folder() {
  return choose_program_folder(
      QCoreApplication::applicationDirPath(),
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace vantix::platform
