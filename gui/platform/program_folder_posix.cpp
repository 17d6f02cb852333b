// The program folder's system side on Linux and other POSIX systems.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "gui/platform/program_folder.h"
#include "gui/platform/system_folders.h"

namespace vantix::platform {

const char kUserFolderName[] = "vantix";

// Write permission lets a file be created in the folder and search permission lets it be reached;
// access() checks both for the real user ID.
bool is_writable_folder(const QString& folder) {
  return !folder.isEmpty() && QFileInfo(folder).isDir() &&
         ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// On Linux this is $XDG_CONFIG_HOME, or ~/.config when that is unset.
QString user_config_home() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// An installed copy always goes to the configuration folder, whatever its own folder allows.
ProgramFolder program_folder() {
  const QString executable_folder = QCoreApplication::applicationDirPath();
  return choose_program_folder(executable_folder, user_config_home(),
                               is_installed_copy(executable_folder));
}

}  // namespace vantix::platform
