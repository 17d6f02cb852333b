// Starting a console program for the user to watch, detached from this program: on Linux in
// the desktop's terminal (x-terminal-emulator -e with an argument list, never through a
// shell), on Windows in a console window of its own (CreateProcessW with
// CREATE_NEW_CONSOLE). One implementation per system: console_window_posix.cpp,
// console_window_windows.cpp.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::platform {

// Debian's alternative for the desktop's terminal (Linux).
inline constexpr char kTerminalProgram[] = "x-terminal-emulator";

struct ConsoleStart {
  enum class Outcome {
    kStarted,     // the program runs in its window
    kNoTerminal,  // no terminal program on PATH (Linux)
    kFailed       // the terminal, or the program in its console, did not start
  };
  Outcome outcome = Outcome::kStarted;
  QString terminal;  // the terminal used (Linux), for the messages
  QString reason;    // the system's reason for a failure, when it gives one
};

// Starts the executable `program` (a full name) with `arguments` in a console window,
// with `working_folder` as its working folder.
ConsoleStart start_in_console_window(const QString& program, const QStringList& arguments,
                                     const QString& working_folder);

}  // namespace vantix::platform
