// What the choice of the program folder asks of the system: whether the program may write
// in a folder, the user's own configuration folder and the name of the program's folder in
// it. One implementation per system: program_folder_posix.cpp, program_folder_windows.cpp.
#pragma once

#include <QString>

namespace vantix::platform {

// The program's folder in the user's configuration folder: $XDG_CONFIG_HOME/vantix on
// Linux, %APPDATA%\Vantix on Windows.
extern const char kUserFolderName[];

// Whether `folder` is an existing folder in which this process may create files.
bool is_writable_folder(const QString& folder);

// The user's configuration folder: $XDG_CONFIG_HOME (else ~/.config) on Linux, the roaming
// application data folder (%APPDATA%) on Windows.
QString user_config_home();

}  // namespace vantix::platform
