// libFuzzer target for the INI reader and writer (IniFile): the input is a file's bytes.
//
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - a file saved after loading loads again to the same sections, keys and values, and saves
//   to the same bytes (a save is stable from the first one on);
// - every listed section and key is found again, also with its ASCII letters in other case;
// - integers read as the private-profile reader does (an independent model of it here);
// - a value written is read back, survives a save and leaves every other value alone; a
//   value the file cannot hold is refused without changing anything;
// - an erased section is gone, also after a save, and nothing else is.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "gui/platform/ini_file.h"

using vantix::platform::IniFile;

namespace {

// Reads stop after this many sections and keys per section: inputs of thousands of keys
// would otherwise spend the time on lookups that repeat one another.
constexpr qsizetype kChecked = 16;
constexpr qint32 kFallbackA = -7;
constexpr qint32 kFallbackB = 12345;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "IniFile: %s\n%s\n", what, detail.toUtf8().constData());
  std::abort();
}

// Every section's keys and values in file order, as the reader sees them.
QStringList listing(const IniFile& ini) {
  QStringList lines;
  for (const QString& section : ini.sections()) {
    lines << '[' + section + ']';
    for (const QString& key : ini.keys(section)) lines << key + '=' + ini.read_string(section, key);
  }
  return lines;
}

QString ascii_swapped_case(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 0x20);
    else if (c >= u'A' && c <= u'Z')
      c = QChar(c.unicode() + 0x20);
  }
  return out;
}

// The private-profile integer: an optional sign and the leading decimal digits, nothing
// when there is no digit or the number leaves the signed 32-bit range.
std::optional<qint32> model_integer(const QString& value) {
  const std::string text = value.toStdString();
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == at) return std::nullopt;
  // from_chars with the sign in front, so that -2147483648 is in range.
  const std::string digits = (negative ? "-" : "") + text.substr(at, end - at);
  std::int64_t number = 0;
  const auto [ptr, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || number < std::numeric_limits<qint32>::min() ||
      number > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return static_cast<qint32>(number);
}

void check_lookups(const IniFile& ini) {
  const QStringList sections = ini.sections();
  for (qsizetype s = 0; s < std::min(sections.size(), kChecked); ++s) {
    const QString& section = sections[s];
    if (!ini.has_section(section) || !ini.has_section(ascii_swapped_case(section)))
      fail("a listed section is not found", section);
    const QStringList keys = ini.keys(section);
    for (qsizetype k = 0; k < std::min(keys.size(), kChecked); ++k) {
      const QString& key = keys[k];
      const QString value = ini.read_string(section, key);
      if (!ini.has_key(section, key) ||
          ini.read_string(ascii_swapped_case(section), ascii_swapped_case(key)) != value)
        fail("a listed key is not found in either case", section + '/' + key);
      if (value != value.trimmed()) fail("a value kept spaces around it", value);
      const std::optional<qint32> expected = model_integer(value);
      const qint32 a = ini.read_int(section, key, kFallbackA);
      const qint32 b = ini.read_int(section, key, kFallbackB);
      if (expected ? (a != *expected || b != *expected) : (a != kFallbackA || b != kFallbackB))
        fail("read_int differs from the private-profile reading", value);
      if (ini.read_bool(section, key, false) != (expected.value_or(0) != 0) ||
          ini.read_bool(section, key, true) != (expected ? *expected != 0 : true))
        fail("read_bool is not read_int != 0", value);
    }
  }
}

// Loads `bytes`, saves, loads the saved bytes: the same reading and the same saved bytes.
IniFile reload(const IniFile& ini, const char* after) {
  const QByteArray saved = ini.to_bytes();
  IniFile again = IniFile::parse(saved);
  if (listing(again) != listing(ini))
    fail(after, "before: " + listing(ini).join('|') + "\nafter:  " + listing(again).join('|'));
  // (An empty file has no line end to read back.)
  if (!saved.isEmpty() && again.line_end() != ini.line_end())
    fail("the saved file's line ends changed", after);
  if (again.to_bytes() != saved) fail("a second save gives other bytes", after);
  return again;
}

void check_writes(const IniFile& loaded) {
  // The last section and its first key a value can be written to: the reader takes names
  // that the writer refuses ("[]", a tab inside a name).
  const auto writable = [](const QString& name) {
    return !name.isEmpty() && !name.contains(u'\t');
  };
  const QStringList sections = loaded.sections();
  const auto named = std::find_if(sections.rbegin(), sections.rend(), writable);
  const bool exists = named != sections.rend();
  const QString section = exists ? *named : QStringLiteral("NEW");
  const QStringList keys = loaded.keys(section);
  const auto first_key = std::find_if(keys.begin(), keys.end(), writable);
  const bool key_exists = first_key != keys.end();
  const QString key = key_exists ? *first_key : QStringLiteral("Key");
  const QString value = loaded.read_string(section, key, QStringLiteral("v")) + " \t changed ";
  const QStringList before = listing(loaded);

  IniFile ini = loaded;
  if (!ini.write_string(section, key, value)) fail("a storable value was refused", value);
  if (ini.read_string(section, key) != value.trimmed()) fail("a written value reads back wrong");
  if (ini.keys(section).size() != keys.size() + (key_exists ? 0 : 1))
    fail("a write changed the number of keys");
  const IniFile saved = reload(ini, "a save after a write reads differently");
  if (saved.read_string(section, key) != value.trimmed()) fail("a written value was not saved");

  // Everything but the written value stays as it was.
  IniFile restored = saved;
  const QString old = loaded.read_string(section, key);
  if (!key_exists && exists) {
    restored.erase_key(section, key);
  } else if (!exists) {
    restored.erase_section(section);
  } else if (!restored.write_string(section, key, old)) {
    fail("a value read from the file cannot be written back", old);
  }
  if (listing(restored) != before) fail("a write changed other values", section + '/' + key);

  // What a file cannot hold is refused, and nothing changes.
  IniFile refused = loaded;
  const QByteArray bytes = loaded.to_bytes();
  if (refused.write_string(section, key, QStringLiteral("two\nlines")) ||
      refused.write_string(section, QStringLiteral("a=b"), QStringLiteral("1")) ||
      refused.write_string(QStringLiteral("a]b"), key, QStringLiteral("1")) ||
      refused.write_string(section, QStringLiteral(" spaced"), QStringLiteral("1")))
    fail("an unstorable write was accepted");
  if (refused.to_bytes() != bytes) fail("a refused write changed the file");

  // A new key goes after the section's keys, a new section at the end.
  IniFile added = loaded;
  const QString new_key = QStringLiteral("FuzzAdded");
  if (!loaded.has_key(section, new_key)) {
    added.write_int(section, new_key, -5);
    const QStringList after =
        reload(added, "a save after adding a key reads differently").keys(section);
    if (after.isEmpty() || after.back() != new_key) fail("an added key is not the last one");
  }
  const QString new_section = QStringLiteral("FuzzSection");
  if (!loaded.has_section(new_section)) {
    added.write_bool(new_section, key, true);
    const IniFile reread = reload(added, "a save after adding a section reads differently");
    if (reread.sections().back() != new_section || !reread.read_bool(new_section, key, false))
      fail("an added section is not the last one");
  }
}

void check_erase(const IniFile& loaded) {
  const QStringList sections = loaded.sections();
  if (sections.isEmpty()) return;
  const QString gone = sections.front();
  IniFile ini = loaded;
  ini.erase_section(ascii_swapped_case(gone));
  const IniFile saved = reload(ini, "a save after erasing a section reads differently");
  if (saved.has_section(gone)) fail("an erased section is still there", gone);
  QStringList expected = listing(loaded);
  // The erased section's lines are the first of the listing.
  const qsizetype removed = 1 + loaded.keys(gone).size();
  expected.remove(0, removed);
  if (listing(saved) != expected) fail("erasing a section changed the others", gone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const IniFile loaded =
      IniFile::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  check_lookups(loaded);
  const IniFile saved = reload(loaded, "a saved file reads differently from the loaded one");
  check_lookups(saved);
  check_writes(saved);
  check_erase(saved);
  return 0;
}
