/*
 * Decides where the settings file and default project live: beside the executable when that copy
 * is not installed and its folder is writable, otherwise in a named folder under the user's
 * configuration home, which is created and then checked. An installed copy is recognised by a
 * documentation folder at a fixed path relative to the executable's folder.
 */
#include "gui/platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include "gui/platform/system_folders.h"

namespace vantix::platform {

ProgramFolder choose_program_folder(const QString& executable_folder, const QString& config_home,
                                    bool installed) {
  if (!installed && is_writable_folder(executable_folder))
    return {QDir::cleanPath(QDir(executable_folder).absolutePath()), {}};
  // An empty config_home resolves against the current directory, since a QDir of an empty path is
  // the current directory.
  const QString fallback =
      QDir::cleanPath(QDir(config_home).absoluteFilePath(QLatin1String(kUserFolderName)));
  // mkpath also succeeds for a folder that already exists, so writability is checked separately
  // below.
  if (!QDir().mkpath(fallback))
    return {fallback, QStringLiteral("Cannot create the folder ") + fallback};
  if (!is_writable_folder(fallback))
    return {fallback, QStringLiteral("Cannot write in the folder ") + fallback};
  return {fallback, {}};
}

bool is_installed_copy(const QString& executable_folder) {
  return !executable_folder.isEmpty() &&
         QFileInfo(QDir(executable_folder).filePath(QStringLiteral(VANTIX_DOCDIR_FROM_BINDIR)))
             .isDir();
}

}  // namespace vantix::platform
