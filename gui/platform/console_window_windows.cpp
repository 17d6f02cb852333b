// A console program in a console window of its own on Windows: CreateProcessW with
// CREATE_NEW_CONSOLE, the wide command line quoted argument by argument, detached (both
// handles are closed at once).
#include <windows.h>

#include <QDir>
#include <string>

#include "gui/platform/console_window.h"
#include "gui/platform/windows_command_line.h"
#include "portable/system_utf8.h"

namespace vantix::platform {

ConsoleStart start_in_console_window(const QString& program, const QStringList& arguments,
                                     const QString& working_folder) {
  const std::wstring application = QDir::toNativeSeparators(program).toStdWString();
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::wstring command_line = windows_command_line(program, arguments).toStdWString();
  const std::wstring folder = QDir::toNativeSeparators(working_folder).toStdWString();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE, nullptr, folder.empty() ? nullptr : folder.c_str(),
                        &startup, &process))
    return {ConsoleStart::Outcome::kFailed,
            {},
            QString::fromStdString(portable::system_error_text(::GetLastError()))};
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return {ConsoleStart::Outcome::kStarted, {}, {}};
}

}  // namespace vantix::platform
