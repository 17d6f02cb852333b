// Starting the self-test program dptest32 where its report is seen: the program is looked
// for beside vxloader, then on PATH, and started in a console window (Linux: the desktop's
// terminal, x-terminal-emulator -e with an argument list, never through a shell; Windows: a
// console window of its own; gui/platform/console_window.h), in its own folder. The error
// texts follow the codes a program start reports.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "gui/platform/console_window.h"

namespace vantix::model {

inline constexpr char kSelfTestProgram[] = "dptest32";
using platform::kTerminalProgram;
// Codes of a program start that failed.
inline constexpr int kProgramNotFound = 2;
inline constexpr int kPathNotFound = 3;

// "/w" and "/p" with the port address in eight upper-case hexadecimal digits.
QStringList self_test_arguments(std::int32_t port_address);

// The executable `name` in the first of `folders` that has it, else on PATH; empty when
// there is none.
QString find_program(const QString& name, const QStringList& folders);

// The explanation of a start error code ("(Application NOT found)" ...); empty for codes
// without one.
QString run_external_explanation(int code);
// "Error(" + code + ") running: " + program + "\r" + explanation.
QString run_external_error(int code, const QString& program);

struct ExternalStart {
  enum class Outcome {
    kStarted,        // the terminal runs the program
    kProgramError,   // the program is not there: `code` says why
    kNoTerminal,     // no terminal program on PATH (Linux)
    kTerminalFailed  // the terminal (Linux) or the program's console (Windows) did not start
  };
  Outcome outcome = Outcome::kStarted;
  int code = 0;
  QString terminal;  // the terminal found (Linux), for the messages
  QString reason;    // the system's reason for a failed start, when it gives one
};

// Starts `program` (looked for in `folders`, then on PATH) with `arguments` in a console
// window, detached, with the program's folder as working folder.
ExternalStart start_in_terminal(const QString& program, const QStringList& arguments,
                                const QStringList& folders);

}  // namespace vantix::model
