// The program folder: where the settings file and the default project live. It is the
// executable's folder when the program may write there (a copy unpacked in the user's own
// folder); otherwise the user's configuration folder: $XDG_CONFIG_HOME/vantix on Linux,
// %APPDATA%\Vantix on Windows. On Linux an installed copy uses $XDG_CONFIG_HOME/vantix even
// when it could write beside itself (root and /usr/bin), so nothing is left among the
// installed files.
#pragma once

#include <QString>

namespace vantix::platform {

struct ProgramFolder {
  QString path;     // absolute, without a trailing separator
  QString problem;  // set when not even the fallback folder could be made writable
};

// `executable_folder` when it is a writable folder of a copy that is not `installed`, else
// `config_home`/vantix (Windows: `config_home`/Vantix), created when missing. With
// `problem` set, `path` is still the fallback folder.
ProgramFolder choose_program_folder(const QString& executable_folder, const QString& config_home,
                                    bool installed = false);

// Whether the program in `executable_folder` is an installed copy: the installed
// documentation folder lies beside it (../share/doc/vantix).
bool is_installed_copy(const QString& executable_folder);

// The choice for this program: its executable's folder and the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config; Windows: %APPDATA%). Needs the application object.
// (program_folder_posix.cpp, program_folder_windows.cpp)
ProgramFolder program_folder();

}  // namespace vantix::platform
