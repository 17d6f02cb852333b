#include "gui/platform/windows_command_line.h"

#include <QDir>
#include <QRegularExpression>

namespace vantix::platform {

QString quote_command_line_argument(const QString& argument) {
  if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[ \t\n\v\"]"))))
    return argument;
  // Backslashes are literal except before a quote: there 2n backslashes give n and a
  // quote's own backslash escapes it.
  QString quoted = QStringLiteral("\"");
  qsizetype backslashes = 0;
  for (const QChar c : argument) {
    if (c == QLatin1Char('\\')) {
      ++backslashes;
      continue;
    }
    if (c == QLatin1Char('"')) {
      quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
    } else {
      quoted += QString(backslashes, QLatin1Char('\\'));
    }
    backslashes = 0;
    quoted += c;
  }
  // Before the closing quote every backslash is doubled.
  quoted += QString(backslashes * 2, QLatin1Char('\\'));
  quoted += QLatin1Char('"');
  return quoted;
}

QString windows_command_line(const QString& program, const QStringList& arguments) {
  // The program's name is read up to the next blank or quote, without escapes: it is quoted
  // whole (a file name holds no quote).
  QString line = QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
  for (const QString& argument : arguments)
    line += QLatin1Char(' ') + quote_command_line_argument(argument);
  return line;
}

}  // namespace vantix::platform
