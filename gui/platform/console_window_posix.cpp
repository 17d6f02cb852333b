// A console program in the desktop's terminal, on Linux and other POSIX systems.
#include <QProcess>
#include <QStandardPaths>

#include "gui/platform/console_window.h"

namespace vantix::platform {

ConsoleStart start_in_console_window(const QString& program, const QStringList& arguments,
                                     const QString& working_folder) {
  // Only the terminal's name is looked up on PATH; an empty result means none was found, and then
  // no terminal name is reported.
  const QString terminal = QStandardPaths::findExecutable(QString::fromLatin1(kTerminalProgram));
  if (terminal.isEmpty()) return {ConsoleStart::Outcome::kNoTerminal, {}, {}};

  QProcess process;
  process.setProgram(terminal);
  // The terminal gets -e, the program and then each argument as separate list entries, so no shell
  // parses them; being detached, the terminal keeps running after this QProcess is destroyed on
  // return.
  process.setArguments(QStringList{QStringLiteral("-e"), program} + arguments);
  process.setWorkingDirectory(working_folder);
  if (!process.startDetached()) return {ConsoleStart::Outcome::kFailed, terminal, {}};
  return {ConsoleStart::Outcome::kStarted, terminal, {}};
}

}  // namespace vantix::platform
