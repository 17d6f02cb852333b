/*
 * Prepares and starts the self-test program. It builds the command line and finds the executable
 * in the given folders or on PATH. It then hands the program to the platform's console start and
 * turns each result into an ExternalStart. The start codes and their explanations make up the
 * error text for a failed start.
 */
#include "gui/model/emulators/self_test_launch.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <utility>

namespace vantix::model {
namespace {

// Start error codes paired with their explanations, searched in order; codes not listed have no
// explanation.
constexpr std::array<std::pair<int, const char*>, 13> kExplanations = {{
    {0, "(Out of Memory or corrupt file)"},
    {2, "(Application NOT found)"},
    {3, "(Path NOT found)"},
    {5, "(Sharing error)"},
    {8, "(Insufficient Memory)"},
    {10, "(Incorrect Windows version)"},
    {11, "(Invalid Executable)"},
    {12, "(Wrong Operating System)"},
    {13, "(Application was designed for DOS 4.0)"},
    {19, "(Can not execute a compressed file)"},
    {20, "(A required DLL is invalid or corrupt)"},
    {21, "(Application requires 32-bit extensions)"},
    {31, "(No application associated with file)"},
}};

}  // namespace

// The unsigned cast prints a negative address as its 32-bit pattern instead of with a minus sign;
// 0x378 gives "/p00000378".
QStringList self_test_arguments(std::int32_t port_address) {
  return {QStringLiteral("/w"),
          QStringLiteral("/p") +
              QStringLiteral("%1")
                  .arg(static_cast<std::uint32_t>(port_address), 8, 16, QLatin1Char('0'))
                  .toUpper()};
}

QString find_program(const QString& name, const QStringList& folders) {
  for (const QString& folder : folders) {
    // Empty folder entries are skipped; the first folder holding the program wins, so the list
    // order is the search order.
    if (folder.isEmpty()) continue;
    const QString found = QStandardPaths::findExecutable(name, {folder});
    if (!found.isEmpty()) return found;
  }
  // With no folder matching, the system PATH is searched; an empty result means the program was
  // not found.
  return QStandardPaths::findExecutable(name);
}

QString run_external_explanation(int code) {
  for (const auto& [known, text] : kExplanations)
    if (known == code) return QString::fromLatin1(text);
  return QString();
}

QString run_external_error(int code, const QString& program) {
  return QStringLiteral("Error(") + QString::number(code) + QStringLiteral(") running: ") +
         program + QStringLiteral("\r") + run_external_explanation(code);
}

ExternalStart start_in_terminal(const QString& program, const QStringList& arguments,
                                const QStringList& folders) {
  const QString found = find_program(program, folders);
  if (found.isEmpty()) return {ExternalStart::Outcome::kProgramError, kProgramNotFound, {}, {}};
  // The program's own folder becomes the working folder; if it no longer exists, the result
  // carries the path code 3.
  const QString folder = QFileInfo(found).absolutePath();
  if (!QDir(folder).exists()) return {ExternalStart::Outcome::kProgramError, kPathNotFound, {}, {}};
  const platform::ConsoleStart start = platform::start_in_console_window(found, arguments, folder);
  switch (start.outcome) {
    case platform::ConsoleStart::Outcome::kStarted:
      return {ExternalStart::Outcome::kStarted, 0, start.terminal, {}};
    case platform::ConsoleStart::Outcome::kNoTerminal:
      return {ExternalStart::Outcome::kNoTerminal, 0, {}, {}};
    case platform::ConsoleStart::Outcome::kFailed:
      break;
  }
  // kFailed ends up here, carrying the terminal and the system's reason for the message.
  return {ExternalStart::Outcome::kTerminalFailed, 0, start.terminal, start.reason};
}

}  // namespace vantix::model
