/*
 * Parses INI bytes into an ordered list of sections, each keeping its lines in file order, and
 * turns them back into bytes with to_bytes. Lookups go through two hashes that map a case-folded
 * name to the position of its first occurrence: first_section_ over sections_, and first_key
 * inside each section. Every change to sections_ or to a section's lines must keep these in step:
 * add_section and add_line index appended items, and reindex_sections and reindex rebuild after
 * erasing. Lines that are not keys keep their raw text, so saving reproduces them.
 */
#include "gui/platform/ini_file.h"

#include <QSet>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "gui/platform/atomic_file.h"

namespace vantix::platform {
namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// Case folding, not lowercasing, is the one form both indexes and the erase functions compare, so
// a name matches its stored spelling whatever its case.
QString folded(QStringView name) {
  return name.toString().toCaseFolded();
}

// Tab (0x09) counts as a control here, so callers that allow tabs must exempt them themselves.
bool is_control(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool has_control(QStringView text, bool tab_allowed) {
  for (QChar c : text)
    if (is_control(c) && !(tab_allowed && c == u'\t')) return true;
  return false;
}

// isSpace also covers tabs and other Unicode spaces; parse trims them all, so such a name would
// not read back as written.
bool has_surrounding_space(QStringView name) {
  return !name.isEmpty() && (name.front().isSpace() || name.back().isSpace());
}

// A ']' inside the name would end the header early, because parse cuts the name at the first ']'.
bool storable_section(QStringView section) {
  return !section.isEmpty() && !has_control(section, false) && !section.contains(u']') &&
         !has_surrounding_space(section);
}

// On reading, an '=' would split the key, a leading '[' would make a header, and a leading ';' or
// '#' a comment.
bool storable_key(QStringView key) {
  return !key.isEmpty() && !has_control(key, false) && !key.contains(u'=') &&
         !key.startsWith(u'[') && !key.startsWith(u';') && !key.startsWith(u'#') &&
         !has_surrounding_space(key);
}

bool is_comment(QStringView trimmed) {
  return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// An optional sign and the leading decimal digits; nullopt when there is no digit or the
// number does not fit in 32 bits.
std::optional<qint32> leading_integer(QStringView text) {
  qsizetype at = 0;
  bool negative = false;
  // "+" or "-" alone consumes the sign but leaves no digit, so the check after the loop returns
  // nullopt.
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  const qsizetype first_digit = at;
  // One more than the qint32 maximum, so the magnitude of -2147483648 is accepted here and its
  // sign checked afterwards.
  constexpr qint64 kLimit = qint64{std::numeric_limits<qint32>::max()} + 1;
  qint64 magnitude = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    magnitude = magnitude * 10 + (text[at].unicode() - u'0');
    // Returning as soon as the limit is passed keeps the qint64 from overflowing on long runs of
    // digits.
    if (magnitude > kLimit) return std::nullopt;
  }
  if (at == first_digit) return std::nullopt;
  const qint64 value = negative ? -magnitude : magnitude;
  // Example: "2147483648" reaches magnitude 2147483648, equal to kLimit, so the loop keeps it; as
  // a positive value it exceeds the maximum and gives nullopt, while "-2147483648" fits.
  if (value > std::numeric_limits<qint32>::max()) return std::nullopt;
  return static_cast<qint32>(value);
}

// Splits at CR LF, LF or a lone CR. Reports whether the first line ended in CR LF.
std::vector<QByteArrayView> split_lines(QByteArrayView text, bool& first_end_crlf) {
  std::vector<QByteArrayView> lines;
  bool first_end_seen = false;
  first_end_crlf = false;
  qsizetype start = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(text.sliced(start, at - start));
    // Only a CR directly followed by an LF is one two-byte end; a CR at the very end of the text
    // is a lone CR.
    const bool crlf = c == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    if (!first_end_seen) {
      first_end_seen = true;
      first_end_crlf = crlf;
    }
    // Steps over the LF of a CR LF so that it does not end a second, empty line.
    if (crlf) ++at;
    start = at + 1;
  }
  // A last line without an end is kept, but text ending in a break adds no empty line: "a\r\nb"
  // gives "a" and "b" with first_end_crlf true.
  if (start < text.size()) lines.push_back(text.sliced(start));
  return lines;
}

}  // namespace

IniFile IniFile::load(const QString& path) {
  IniFile ini;
  // Only regular files: a device or a fifo named as a project must not hang the program.
  QFile file(path);
  if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) ini = parse(file.readAll());
  // path_ is set even when nothing was read, so saving a missing file creates it.
  ini.path_ = path;
  return ini;
}

IniFile IniFile::parse(QByteArrayView text) {
  IniFile ini;
  if (text.startsWith(kUtf8Bom)) text = text.sliced(kUtf8Bom.size());
  bool crlf = false;
  const std::vector<QByteArrayView> raw_lines = split_lines(text, crlf);
  // Text with no line break at all leaves crlf false, so the document uses LF.
  ini.line_end_ = crlf ? LineEnd::kCrLf : LineEnd::kLf;

  // Each line is decoded on its own, so the decoder must not take a U+FEFF that starts a
  // line for a byte order mark and drop it: the line would read differently once written.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                  QStringConverter::Flag::ConvertInitialBom);
  for (QByteArrayView raw : raw_lines) {
    QString line = utf8.decode(raw);
    // The Latin-1 fallback takes each byte as one character; resetState clears the error so the
    // next line is judged on its own.
    if (utf8.hasError()) {
      line = QString::fromLatin1(raw);
      utf8.resetState();
    }
    // Such a line is dropped entirely, so it is not written back on save.
    if (has_control(line, true)) continue;
    const QStringView trimmed = QStringView(line).trimmed();

    if (trimmed.startsWith(u'[')) {
      const qsizetype close = trimmed.indexOf(u']');
      // The '[' sits at index 0, so any ']' found gives close > 0; a '[' line without ']' falls
      // through as a plain line, and text after the ']' is ignored.
      if (close > 0) {
        const QStringView name = trimmed.sliced(1, close - 1).trimmed();
        ini.add_section(Section{name.toString(), folded(name), true, {}, {}});
        continue;
      }
    }
    // sections_ always holds at least the headerless first entry, which erase_section never
    // removes, so back() exists.
    Section& section = ini.sections_.back();
    const qsizetype equals = trimmed.indexOf(u'=');
    const QStringView key = equals > 0 ? trimmed.first(equals).trimmed() : QStringView();
    // equals <= 0 means no '=' or an '=' at the very start; lines before the first header stay
    // plain text even when they look like keys.
    if (equals <= 0 || key.isEmpty() || is_comment(trimmed) || trimmed.startsWith(u'[') ||
        !section.has_header) {
      section.add_line(Line{{}, {}, {}, line});
      continue;
    }
    // Key and value are trimmed, so a key line is written back as key=value without its original
    // spacing.
    section.add_line(
        Line{key.toString(), folded(key), trimmed.sliced(equals + 1).trimmed().toString(), {}});
  }
  return ini;
}

void IniFile::Section::add_line(Line line) {
  // Only the first occurrence of a folded key is indexed; later duplicates are stored but never
  // found.
  if (line.is_key() && !first_key.contains(line.folded))
    first_key.insert(line.folded, lines.size());
  lines.push_back(std::move(line));
}

// Erasing shifts the positions of later lines, so the whole index is rebuilt.
void IniFile::Section::reindex() {
  first_key.clear();
  for (std::size_t at = 0; at < lines.size(); ++at)
    if (lines[at].is_key() && !first_key.contains(lines[at].folded))
      first_key.insert(lines[at].folded, at);
}

void IniFile::add_section(Section section) {
  if (section.has_header && !first_section_.contains(section.folded))
    first_section_.insert(section.folded, sections_.size());
  sections_.push_back(std::move(section));
}

void IniFile::reindex_sections() {
  first_section_.clear();
  for (std::size_t at = 0; at < sections_.size(); ++at)
    if (sections_[at].has_header && !first_section_.contains(sections_[at].folded))
      first_section_.insert(sections_[at].folded, at);
}

const IniFile::Section* IniFile::find_section(QStringView section) const {
  const auto found = first_section_.constFind(folded(section));
  return found == first_section_.cend() ? nullptr : &sections_[*found];
}

IniFile::Section* IniFile::find_section(QStringView section) {
  // The const_cast only removes the const that as_const added, since *this is not const here.
  return const_cast<Section*>(std::as_const(*this).find_section(section));
}

const IniFile::Line* IniFile::find_key(const Section& section, QStringView key) {
  const auto found = section.first_key.constFind(folded(key));
  return found == section.first_key.cend() ? nullptr : &section.lines[*found];
}

IniFile::Line* IniFile::find_key(Section& section, QStringView key) {
  return const_cast<Line*>(find_key(std::as_const(section), key));
}

bool IniFile::has_section(QStringView section) const {
  return find_section(section) != nullptr;
}

bool IniFile::has_key(QStringView section, QStringView key) const {
  const Section* found = find_section(section);
  return found != nullptr && find_key(*found, key) != nullptr;
}

// A later copy of a section is skipped; the name listed is the spelling of the first copy.
QStringList IniFile::sections() const {
  QStringList names;
  QSet<QString> seen;
  for (const Section& section : sections_) {
    if (!section.has_header || seen.contains(section.folded)) continue;
    seen.insert(section.folded);
    names.push_back(section.name);
  }
  return names;
}

QStringList IniFile::keys(QStringView section) const {
  QStringList names;
  const Section* found = find_section(section);
  if (found == nullptr) return names;
  QSet<QString> seen;
  for (const Line& line : found->lines) {
    if (!line.is_key() || seen.contains(line.folded)) continue;
    seen.insert(line.folded);
    names.push_back(line.key);
  }
  return names;
}

QString IniFile::read_string(QStringView section, QStringView key, const QString& fallback) const {
  const Section* found = find_section(section);
  const Line* line = found != nullptr ? find_key(*found, key) : nullptr;
  return line != nullptr ? line->value : fallback;
}

qint32 IniFile::read_int(QStringView section, QStringView key, qint32 fallback) const {
  const Section* found = find_section(section);
  const Line* line = found != nullptr ? find_key(*found, key) : nullptr;
  if (line == nullptr) return fallback;
  // The value was trimmed when stored, so " 7" reads as 7; "abc" or "2147483648" give the
  // fallback.
  return leading_integer(line->value).value_or(fallback);
}

bool IniFile::read_bool(QStringView section, QStringView key, bool fallback) const {
  // The fallback goes in as 1 or 0, so a missing key returns it unchanged; any non-zero value,
  // such as "-5", is true.
  return read_int(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::write_string(QStringView section, QStringView key, QStringView value) {
  // Tabs are allowed only in the value; the names refuse every control character.
  if (!storable_section(section) || !storable_key(key) || has_control(value, true)) return false;
  Section* target = find_section(section);
  if (target == nullptr) {
    // A blank line before a new section, for the people who read these files.
    Section& before = sections_.back();
    const bool ends_blank = !before.lines.empty() && !before.lines.back().is_key() &&
                            before.lines.back().text.trimmed().isEmpty();
    // An empty headerless entry gets no blank line, so a new file starts with its first header.
    if ((before.has_header || !before.lines.empty()) && !ends_blank)
      before.lines.push_back(Line{{}, {}, {}, QStringLiteral("")});
    add_section(Section{section.toString(), folded(section), true, {}, {}});
    target = &sections_.back();
  }
  // Spaces around a value would not be read back, so they are not kept either.
  const QString stored = value.trimmed().toString();
  // The first occurrence is changed in place and keeps its original spelling.
  if (Line* line = find_key(*target, key)) {
    line->value = stored;
    return true;
  }
  // After the section's last key, so blank lines and comments that close it stay last.
  auto after_last_key = target->lines.end();
  // Steps back over trailing comments and blank lines: for a=1, b=2, a blank line and ";c" the
  // insertion point is index 2; a section without keys inserts at its start.
  while (after_last_key != target->lines.begin() && !std::prev(after_last_key)->is_key())
    --after_last_key;
  // Only comments and blank lines follow the insertion point, so no key moves.
  const auto at = static_cast<std::size_t>(after_last_key - target->lines.begin());
  target->lines.insert(after_last_key, Line{key.toString(), folded(key), stored, {}});
  // The new key cannot already be indexed, because find_key did not find it.
  target->first_key.insert(target->lines[at].folded, at);
  return true;
}

bool IniFile::write_int(QStringView section, QStringView key, qint32 value) {
  return write_string(section, key, QString::number(value));
}

bool IniFile::write_bool(QStringView section, QStringView key, bool value) {
  // Written as "1" or "0" and read back through read_int.
  return write_string(section, key, value ? u"1" : u"0");
}

void IniFile::erase_section(QStringView section) {
  const QString wanted = folded(section);
  // The headerless first entry never matches, so sections_ keeps it and the parse invariant holds.
  std::erase_if(sections_, [&](const Section& candidate) {
    return candidate.has_header && candidate.folded == wanted;
  });
  reindex_sections();
}

void IniFile::erase_key(QStringView section, QStringView key) {
  Section* found = find_section(section);
  if (found == nullptr) return;
  const QString wanted = folded(key);
  std::erase_if(found->lines,
                [&](const Line& line) { return line.is_key() && line.folded == wanted; });
  found->reindex();
}

QByteArray IniFile::to_bytes() const {
  const QByteArray end = line_end_ == LineEnd::kCrLf ? QByteArrayLiteral("\r\n") : "\n";
  QByteArray out;
  for (const Section& section : sections_) {
    // The stored name was trimmed when parsed, so a header read as "[ A ]" is written as "[A]".
    if (section.has_header) out += '[' + section.name.toUtf8() + ']' + end;
    for (const Line& line : section.lines) {
      // Key lines are rebuilt from key and value; other lines are written from their stored text.
      out += line.is_key() ? line.key.toUtf8() + '=' + line.value.toUtf8() : line.text.toUtf8();
      out += end;
    }
  }
  // A first line that starts with U+FEFF would read back as a byte order mark and lose it;
  // a real mark before it keeps it.
  if (out.startsWith(kUtf8Bom)) out.prepend(kUtf8Bom.data(), kUtf8Bom.size());
  return out;
}

FileOutcome IniFile::save() const {
  // A document from parse() has no path, so save() reports an error instead of writing.
  if (path_.isEmpty()) return {path_, QStringLiteral("no file name")};
  return write_file_atomically(path_, to_bytes());
}

FileOutcome IniFile::save_as(const QString& path) {
  // path_ changes before the attempt and stays changed even when writing fails.
  path_ = path;
  return save();
}

}  // namespace vantix::platform
