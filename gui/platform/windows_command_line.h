// The command line of a program started on Windows: CreateProcessW takes one string, which
// the started program splits into arguments again (CommandLineToArgvW, the C runtime). Each
// argument is quoted so that it comes back as it was: blanks, quotes and backslashes
// included.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::platform {

// `argument` as one word of a command line.
QString quote_command_line_argument(const QString& argument);

// `program` (its full name) and `arguments`, each quoted where needed, separated by blanks.
QString windows_command_line(const QString& program, const QStringList& arguments);

}  // namespace vantix::platform
