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

ProgramFolder choose_program_folder(const QString& executable_folder, const QString& config_home,
                                    bool installed) {
  if (!installed && writable_folder(executable_folder))
    return {QDir::cleanPath(QDir(executable_folder).absolutePath()), {}};
  const QString fallback = QDir::cleanPath(QDir(config_home).absoluteFilePath("vantix"));
  if (!QDir().mkpath(fallback))
    return {fallback, QStringLiteral("Cannot create the folder ") + fallback};
  if (!writable_folder(fallback))
    return {fallback, QStringLiteral("Cannot write in the folder ") + fallback};
  return {fallback, {}};
}

bool is_installed_copy(const QString& executable_folder) {
  return !executable_folder.isEmpty() &&
         QFileInfo(QDir(executable_folder).filePath(QStringLiteral(VANTIX_DOCDIR_FROM_BINDIR)))
             .isDir();
}

ProgramFolder program_folder() {
  const QString executable_folder = QCoreApplication::applicationDirPath();
  return choose_program_folder(
      executable_folder, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
      is_installed_copy(executable_folder));
}

}  // namespace vantix::platform
