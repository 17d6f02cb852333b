#include "gui/model/documents/source_file_type.h"

#include <QFile>
#include <algorithm>

namespace vantix::model {
namespace {

// The longest record line (an Intel record of 255 data bytes has 521 characters) with room
// to spare: a longer first line is judged by its start.
constexpr qint64 kFirstLineLimit = 1024;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The characters before the record's digits.
qsizetype mark_length(const QByteArray& line) {
  if (line.isEmpty()) return 0;
  switch (line.front()) {
    case ':':
    case '%':
    case '/':
      return 1;
    case 'S':
    case 's':  // the converter takes either case
      return line.size() > 1 && line[1] >= '0' && line[1] <= '9' ? 2 : 0;
    default:
      return 0;
  }
}

}  // namespace

bool is_hex_record(const QByteArray& line) {
  const qsizetype mark = mark_length(line);
  if (mark == 0) return false;
  const QByteArray digits = line.mid(mark);
  // At least a byte count: a lone mark is no record.
  return digits.size() >= 2 && std::ranges::all_of(digits, is_hex_digit);
}

std::uint8_t file_type_from_contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kBinaryFileType;
  char c = 0;
  bool found = false;
  while (!found && file.getChar(&c)) found = !is_blank(c);
  if (!found) return kBinaryFileType;
  const QByteArray line = (QByteArray(1, c) + file.readLine(kFirstLineLimit)).trimmed();
  return is_hex_record(line) ? kHexFileType : kBinaryFileType;
}

}  // namespace vantix::model
