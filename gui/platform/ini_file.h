// INI files with private-profile semantics, as the program's project and settings files use
// them. A file is read whole into an IniFile, changed in memory and saved whole, atomically
// (atomic_file.h): an interrupted save leaves the previous file.
//
// Reading:
// - Section and key names compare without regard to case; spaces around them are ignored.
// - CR LF, LF and a lone CR all end a line; a UTF-8 byte order mark that starts the file is
//   skipped (a U+FEFF that starts a later line is part of that line). A line that
//   is not valid UTF-8 is read as Latin-1 (files written by Windows programs in their ANSI
//   code page); a line holding control characters (a binary file) is dropped.
// - "key=value": the first '=' splits; spaces and tabs around the value are removed, nothing
//   else (no quotes or inline comments are stripped). Lines starting with ';' or '#',
//   blank lines, lines without '=' or with an empty key name, and lines before the first
//   section are not keys; they are kept as they are when the file is saved.
// - A section or key that appears twice: the first one is read and written; the later one
//   stays in the file untouched. erase_section() removes every copy of the section.
// - A file that does not exist or cannot be read is empty.
//
// Numbers (read_int), as Windows' private-profile integer reader: an optional sign and the
// leading decimal digits; what follows them is ignored ("12abc" is 12, " 7" is 7, "+3" is 3,
// "-0" is 0, "0x10" is 0). No digit at all, or a value outside the signed 32-bit range
// ("2147483648"), gives the default. Booleans are integers: any non-zero value is true.
//
// Writing keeps the order of sections and keys; a new key goes after the last key of its
// section, a new section at the end of the file. Values are written as "key=value"; a byte
// order mark is written only when the first line itself starts with U+FEFF. Lines end
// as the file's first line ended when it was read (CR LF or LF); a new file uses LF.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "gui/platform/file_outcome.h"

namespace vantix::platform {

class IniFile {
 public:
  enum class LineEnd { kLf, kCrLf };

  IniFile() = default;
  // The contents of `path` (empty when missing or unreadable); save() writes back there.
  static IniFile load(const QString& path);
  // A document read from `text`, not tied to any file.
  static IniFile parse(QByteArrayView text);

  const QString& path() const { return path_; }
  LineEnd line_end() const { return line_end_; }
  void set_line_end(LineEnd line_end) { line_end_ = line_end; }

  bool has_section(QStringView section) const;
  bool has_key(QStringView section, QStringView key) const;
  // Section names in file order, each once.
  QStringList sections() const;
  // Key names of the section in file order, each once (as first spelled).
  QStringList keys(QStringView section) const;

  QString read_string(QStringView section, QStringView key, const QString& fallback = {}) const;
  qint32 read_int(QStringView section, QStringView key, qint32 fallback) const;
  bool read_bool(QStringView section, QStringView key, bool fallback) const;

  // Sets a value, adding the key (and section) when missing. Refused (false, nothing
  // changed) for what a file cannot hold so that it reads back: a line break or other
  // control character anywhere (a tab is allowed in the value), an empty key, a key
  // containing '=' or starting with '[', ';' or '#', a section name containing ']', names
  // with spaces around them. Spaces and tabs around a value are dropped (as on Windows, they
  // would not be read back).
  bool write_string(QStringView section, QStringView key, QStringView value);
  bool write_int(QStringView section, QStringView key, qint32 value);
  bool write_bool(QStringView section, QStringView key, bool value);

  void erase_section(QStringView section);
  void erase_key(QStringView section, QStringView key);

  QByteArray to_bytes() const;
  // Writes the document atomically to path() / to `path` (which becomes path()).
  FileOutcome save() const;
  FileOutcome save_as(const QString& path);

 private:
  struct Line {
    QString key;     // null for a line that is not a key
    QString folded;  // key, case-folded for comparison
    QString value;
    QString text;  // the line as read, for lines that are not keys
    bool is_key() const { return !key.isNull(); }
  };
  struct Section {
    QString name;
    QString folded;
    bool has_header = true;  // false only for the lines before the first section
    std::vector<Line> lines;
    // Folded key -> the first line holding it, so lookups stay fast in sections of many
    // thousands of keys (a damaged or hostile project file).
    QHash<QString, std::size_t> first_key;

    void add_line(Line line);
    void reindex();
  };

  const Section* find_section(QStringView section) const;
  Section* find_section(QStringView section);
  static const Line* find_key(const Section& section, QStringView key);
  static Line* find_key(Section& section, QStringView key);

  QString path_;
  LineEnd line_end_ = LineEnd::kLf;
  // The first entry holds the lines before any section header.
  std::vector<Section> sections_{Section{{}, {}, false, {}, {}}};
  // Folded section name -> the first section of that name.
  QHash<QString, std::size_t> first_section_;

  void add_section(Section section);
  void reindex_sections();
};

}  // namespace vantix::platform
