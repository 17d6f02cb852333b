// INI files with private-profile semantics: reading rules, writing rules, round trips,
// bad input and saving.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "gui/platform/ini_file.h"
#include "support/file_bytes.h"

using vantix::platform::IniFile;

using vantix::test::contents_of;

namespace {

// No row expects -99 as a parsed number, so getting it back shows that the default was used.
constexpr qint32 kFallback = -99;

// Every section's keys and values, in order, for comparing two documents key by key.
QStringList key_by_key(const IniFile& ini) {
  // Section and key names are upper-cased so that documents differing only in name case list the
  // same, while values are kept exactly as read.
  QStringList listing;
  for (const QString& section : ini.sections())
    for (const QString& key : ini.keys(section))
      listing << (section.toUpper() + '/' + key.toUpper() + '=' + ini.read_string(section, key));
  return listing;
}

}  // namespace

class IniFileTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows show the reading rule: leading blanks and one sign are allowed, digits are read up to
  // the first non-digit ("12abc" gives 12, "0x10" gives 0), and values with no digit or outside
  // the qint32 range give the default.
  void integers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("plain") << QByteArray("131072") << 131072;
    QTest::newRow("negative") << QByteArray("-17") << -17;
    QTest::newRow("plus sign") << QByteArray("+3") << 3;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("spaces around") << QByteArray("  7  ") << 7;
    QTest::newRow("tab before") << QByteArray("\t8") << 8;
    QTest::newRow("trailing letters") << QByteArray("12abc") << 12;
    QTest::newRow("decimal point") << QByteArray("1.5") << 1;
    QTest::newRow("hex prefix reads its 0") << QByteArray("0x10") << 0;
    QTest::newRow("leading zeros") << QByteArray("000000000000000000042") << 42;
    QTest::newRow("largest") << QByteArray("2147483647") << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<qint32>::min();
    // 2147483648 is one past the qint32 maximum, so the default comes back rather than a wrapped
    // number.
    QTest::newRow("one above largest") << QByteArray("2147483648") << kFallback;
    QTest::newRow("one below smallest") << QByteArray("-2147483649") << kFallback;
    QTest::newRow("absurd") << QByteArray("99999999999999999999999") << kFallback;
    QTest::newRow("letters") << QByteArray("abc") << kFallback;
    QTest::newRow("empty") << QByteArray("") << kFallback;
    QTest::newRow("sign alone") << QByteArray("-") << kFallback;
    QTest::newRow("space after sign") << QByteArray("- 5") << kFallback;
    QTest::newRow("two signs") << QByteArray("+-5") << kFallback;
    QTest::newRow("non-ASCII digits") << QByteArray("\xd9\xa1\xd9\xa2") << kFallback;
  }

  void integers() {
    QFETCH(QByteArray, value);
    QFETCH(qint32, expected);
    // The value is spliced into a one-key document, "[S]\nK=<value>\n".
    const IniFile ini = IniFile::parse("[S]\nK=" + value + "\n");
    QCOMPARE(ini.read_int(u"S", u"K", kFallback), expected);
  }

  // A missing key and a missing section both give the default; for read_string the default applies
  // only when the key is absent.
  void missing_values_take_the_default() {
    const IniFile ini = IniFile::parse("[S]\nK=5\n");
    QCOMPARE(ini.read_int(u"S", u"OTHER", kFallback), kFallback);
    QCOMPARE(ini.read_int(u"OTHER", u"K", kFallback), kFallback);
    QCOMPARE(ini.read_string(u"S", u"OTHER", "{Empty}"), QString("{Empty}"));
    QCOMPARE(ini.read_bool(u"S", u"OTHER", true), true);
  }

  void booleans_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("0") << QByteArray("0") << true << false;
    // Any integer other than 0 reads as true, negatives included; a value that is not a number
    // gives the fallback, as the two "yes" rows show.
    QTest::newRow("any non-zero") << QByteArray("2") << false << true;
    QTest::newRow("negative") << QByteArray("-1") << false << true;
    QTest::newRow("not a number, default true") << QByteArray("yes") << true << true;
    QTest::newRow("not a number, default false") << QByteArray("yes") << false << false;
  }

  void booleans() {
    QFETCH(QByteArray, value);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    const IniFile ini = IniFile::parse("[S]\nB=" + value + "\n");
    QCOMPARE(ini.read_bool(u"S", u"B", fallback), expected);
  }

  void names_compare_without_case_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("as written") << "Files"
                                << "file0";
    QTest::newRow("upper") << "FILES"
                           << "FILE0";
    QTest::newRow("lower") << "files"
                           << "file0";
    QTest::newRow("mixed") << "fILeS"
                           << "File0";
    // Case folding goes beyond ASCII: "ÄÖÜ" must find the section written "äöü".
    QTest::newRow("non-ASCII") << QString::fromUtf8("ÄÖÜ") << QString::fromUtf8("SCHLÜSSEL");
  }

  void names_compare_without_case() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    IniFile ini = IniFile::parse("[Files]\nfile0=a\n[äöü]\nschlüssel=b\n");
    QVERIFY(ini.has_key(section, key));
    QVERIFY(!ini.read_string(section, key).isEmpty());
    // A write through another spelling changes the existing key, not a second one.
    QVERIFY(ini.write_string(section, key, u"new"));
    // The write through another spelling adds neither a section nor a key.
    QCOMPARE(ini.sections().size(), 2);
    QCOMPARE(ini.keys(section).size(), 1);
    QCOMPARE(ini.read_string(section, key), QString("new"));
  }

  void spaces_around_names_and_values_are_ignored() {
    // Spaces around the brackets, the section name, the key and the value are trimmed; "3BC" is
    // read as a string.
    const IniFile ini = IniFile::parse("  [ HARDWARE ]  \n  Port =  888  \nCustomPort= 3BC\n");
    QCOMPARE(ini.read_int(u"HARDWARE", u"PORT", 0), 888);
    QCOMPARE(ini.read_string(u"hardware", u"customport"), QString("3BC"));
  }

  void values_are_taken_as_they_are() {
    // Quotes and semicolons belong to the value, the line splits at its first '=', and an empty
    // value reads as "" rather than the default.
    const IniFile ini =
        IniFile::parse("[S]\nquoted=\"a b\"\ncomment=x ; y\nequals=a=b=c\nempty=\n");
    QCOMPARE(ini.read_string(u"S", u"quoted"), QString("\"a b\""));
    QCOMPARE(ini.read_string(u"S", u"comment"), QString("x ; y"));
    QCOMPARE(ini.read_string(u"S", u"equals"), QString("a=b=c"));
    QCOMPARE(ini.read_string(u"S", u"empty", "default"), QString(""));
  }

  void line_ends_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<IniFile::LineEnd>("written_with");
    // In every row the expected line end matches the document's first line end, with a lone CR
    // counted as LF.
    QTest::newRow("LF") << QByteArray("[A]\nX=1\n\n[B]\nY=2\n") << IniFile::LineEnd::kLf;
    QTest::newRow("CR LF") << QByteArray("[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n")
                           << IniFile::LineEnd::kCrLf;
    QTest::newRow("lone CR") << QByteArray("[A]\rX=1\r\r[B]\rY=2\r") << IniFile::LineEnd::kLf;
    QTest::newRow("mixed, no final end")
        << QByteArray("[A]\r\nX=1\n\r[B]\nY=2") << IniFile::LineEnd::kCrLf;
    // The mark is not part of the first section's name ("A"), and to_bytes begins with "[A]", so
    // the mark is not written back.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[A]\nX=1\n[B]\nY=2\n") << IniFile::LineEnd::kLf;
  }

  void line_ends() {
    QFETCH(QByteArray, text);
    QFETCH(IniFile::LineEnd, written_with);
    const IniFile ini = IniFile::parse(text);
    QCOMPARE(ini.sections(), (QStringList{"A", "B"}));
    QCOMPARE(ini.read_int(u"A", u"X", 0), 1);
    QCOMPARE(ini.read_int(u"B", u"Y", 0), 2);
    QCOMPARE(ini.line_end(), written_with);
    const QByteArray end = written_with == IniFile::LineEnd::kCrLf ? "\r\n" : "\n";
    // The rewritten text uses the detected line end between lines.
    QVERIFY(ini.to_bytes().startsWith("[A]" + end + "X=1" + end));
  }

  void order_is_kept_and_new_keys_close_their_section() {
    IniFile ini = IniFile::parse("[FILE0]\nFIRSTUNIT=1\nEMULATORS=2\n\n[EDITOR]\nSSIZE=9\n");
    // A new key goes after the last key of its section, before the blank line. An existing key
    // keeps its spelling and place when written through another case. A new section is added at
    // the end after a blank line, named as written.
    QVERIFY(ini.write_int(u"file0", u"LOADOFFSET", 16));
    QVERIFY(ini.write_int(u"FILE0", u"firstunit", 3));
    QVERIFY(ini.write_string(u"EMULATORS", u"ECOUNT", u"0"));
    QCOMPARE(ini.to_bytes(), QByteArray("[FILE0]\nFIRSTUNIT=3\nEMULATORS=2\nLOADOFFSET=16\n\n"
                                        "[EDITOR]\nSSIZE=9\n\n[EMULATORS]\nECOUNT=0\n"));
    // The names listed keep their spelling from the file.
    QCOMPARE(ini.keys(u"FILE0"), (QStringList{"FIRSTUNIT", "EMULATORS", "LOADOFFSET"}));
  }

  void erasing() {
    IniFile ini = IniFile::parse("[FILES]\nFILE0=a\nFILE1=b\n[X]\nK=1\n[files]\nFILE0=c\n");
    // Erasing the only key leaves the section in place, now empty.
    ini.erase_key(u"X", u"k");
    QCOMPARE(ini.keys(u"X"), QStringList());
    QVERIFY(ini.has_section(u"X"));
    // Every copy goes, so no older copy shows through afterwards.
    ini.erase_section(u"Files");
    QVERIFY(!ini.has_section(u"FILES"));
    QCOMPARE(ini.read_string(u"FILES", u"FILE0", "{Empty}"), QString("{Empty}"));
    QVERIFY(ini.write_string(u"FILES", u"FILE0", u"d"));
    // Both the "[FILES]" and the "[files]" copies are gone; "[X]" keeps its blank line, and the
    // new section comes after it.
    QCOMPARE(ini.to_bytes(), QByteArray("[X]\n\n[FILES]\nFILE0=d\n"));
  }

  void repeated_sections_and_keys_first_one_wins() {
    // For repeated sections and keys the first copy wins. C=5 in the second "[s]" cannot be read,
    // and keys lists A once. The write changes only the first A, and everything else is written
    // back unchanged.
    IniFile ini = IniFile::parse("[S]\nA=1\nA=2\nB=3\n[T]\n[s]\nA=4\nC=5\n");
    QCOMPARE(ini.read_int(u"S", u"A", 0), 1);
    QCOMPARE(ini.read_int(u"S", u"C", kFallback), kFallback);
    QCOMPARE(ini.keys(u"S"), (QStringList{"A", "B"}));
    QCOMPARE(ini.sections(), (QStringList{"S", "T"}));
    QVERIFY(ini.write_int(u"S", u"A", 7));
    QCOMPARE(ini.to_bytes(), QByteArray("[S]\nA=7\nA=2\nB=3\n[T]\n[s]\nA=4\nC=5\n"));
  }

  void lines_that_are_not_keys_stay_but_do_not_count() {
    const QByteArray text =
        "orphan=before any section\n; comment=1\n[FILES]\n# note=2\nno equals sign\n=no key\n"
        "[unclosed=3\nFILE0=a\n";
    IniFile ini = IniFile::parse(text);
    QCOMPARE(ini.keys(u"FILES"), QStringList{"FILE0"});
    QVERIFY(!ini.has_key(u"FILES", u"; comment"));
    // Orphan keys, comments, lines without '=', empty keys and a section line missing its ']' are
    // kept byte for byte.
    QCOMPARE(ini.to_bytes(), text);
  }

  // Each row would change the structure on the next read: a line break or NUL in a value, a key
  // that would parse as something else or be trimmed, or a section name that breaks out of its
  // brackets.
  void refused_writes_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("line break in value") << "S"
                                         << "K"
                                         << "a\nFILE9=/etc/passwd";
    QTest::newRow("carriage return in value") << "S"
                                              << "K"
                                              << "a\rb";
    QTest::newRow("NUL in value") << "S"
                                  << "K" << QString("a") + QChar(0) + "b";
    QTest::newRow("equals in key") << "S"
                                   << "K=1"
                                   << "v";
    QTest::newRow("empty key") << "S"
                               << ""
                               << "v";
    QTest::newRow("key like a section") << "S"
                                        << "[K"
                                        << "v";
    QTest::newRow("key like a comment") << "S"
                                        << ";K"
                                        << "v";
    QTest::newRow("space around key") << "S"
                                      << " K"
                                      << "v";
    QTest::newRow("bracket in section") << "S]"
                                        << "K"
                                        << "v";
    QTest::newRow("empty section") << ""
                                   << "K"
                                   << "v";
    QTest::newRow("line break in section") << "S\n[T"
                                           << "K"
                                           << "v";
  }

  void refused_writes() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    IniFile ini = IniFile::parse("[S]\nK=old\n");
    const QByteArray before = ini.to_bytes();
    // A refused write returns false and leaves the document byte for byte as it was.
    QVERIFY(!ini.write_string(section, key, value));
    QCOMPARE(ini.to_bytes(), before);
  }

  void round_trip_through_a_file() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Project1.vxp");
    // Loading a path that does not exist yet gives an empty document that still remembers the
    // path, so save() later writes there.
    IniFile written = IniFile::load(path);
    QVERIFY(written.sections().isEmpty());
    for (int n = 0; n < 3; ++n) {
      const QString section = QString("FILE%1").arg(n);
      written.write_string(u"FILES", section, QString("/data/image %1.hex").arg(n));
      written.write_int(section, u"FIRSTUNIT", n + 1);
      written.write_int(section, u"LOADOFFSET", -n * 4096);
      written.write_bool(section, u"ACTIVE", n != 1);
    }
    written.write_string(u"EMULATORS", u"EM0RADD", u"\tF000");
    // The leading tab is trimmed at once, before any save.
    QCOMPARE(written.read_string(u"EMULATORS", u"EM0RADD"), QString("F000"));
    QVERIFY(written.save().ok());

    IniFile reread = IniFile::load(path);
    QCOMPARE(key_by_key(reread), key_by_key(written));
    // -2 × 4096 = -8192, read back through lower-case names.
    QCOMPARE(reread.read_int(u"file2", u"loadoffset", 0), -8192);
    QCOMPARE(reread.read_bool(u"FILE1", u"ACTIVE", true), false);
    QCOMPARE(reread.read_string(u"EMULATORS", u"EM0RADD"), QString("F000"));
    QVERIFY(reread.save().ok());
    // Saving the reread document produces exactly the bytes the first one would write, so a load
    // and save cycle is stable.
    QCOMPARE(contents_of(path), written.to_bytes());
  }

  void windows_file_loads_like_its_linux_twin() {
    const QByteArray linux_text =
        "[FILES]\nFILE0=C:\\roms\\boot.hex\n[FILE0]\nFIRSTUNIT=2\nFILETYPE=1\n"
        "[EMULATORS]\nECOUNT=1\nEM0=131072\n";
    QByteArray windows_text =
        "[Files]\r\nfile0 = C:\\roms\\boot.hex\r\n\r\n[file0]\r\nFirstUnit=2\r\nFileType = 1\r\n"
        "\r\n[Emulators]\r\nEcount=1\r\nem0=131072\r\n";
    const IniFile linux_twin = IniFile::parse(linux_text);
    IniFile windows = IniFile::parse(windows_text);
    // Different case, spaces around '=', CR LF and blank lines still give the same listing as the
    // plain LF twin.
    QCOMPARE(key_by_key(windows), key_by_key(linux_twin));
    // Saved again it keeps its CR LF line ends.
    QVERIFY(windows.write_int(u"EMULATORS", u"EM0", 65536));
    // The changed key keeps the file's spelling "em0" and sits between CR LF line ends.
    QVERIFY(windows.to_bytes().contains("\r\nem0=65536\r\n"));
    // Once every CR LF is removed, no bare LF remains, so the new line used CR LF too.
    QVERIFY(!windows.to_bytes().replace("\r\n", "").contains('\n'));
  }

  void latin1_lines_from_windows_programs() {
    // The expected result shows a byte that is not valid UTF-8 there being read as Latin-1.
    const IniFile ini = IniFile::parse("[FILES]\nFILE0=C:\\M\xfcller\\rom.bin\n");
    QCOMPARE(ini.read_string(u"FILES", u"FILE0"), QString::fromUtf8("C:\\Müller\\rom.bin"));
  }

  // Only the file's first three bytes can be a byte order mark; one that starts a later line
  // is part of that line and is written back.
  void byte_order_mark_inside_the_file_is_kept() {
    const QByteArray text(
        "\xEF\xBB\xBF[S]\n\xEF\xBB\xBF"
        "A=1\n\xEF\xBB\xBF;note\nB=2\n");
    const IniFile ini = IniFile::parse(text);
    // The later mark stays part of the first key's name.
    QCOMPARE(ini.keys(u"S"), (QStringList{QString(QChar(0xFEFF)) + 'A', "B"}));
    const QByteArray written = ini.to_bytes();
    // Only the file's leading mark is dropped on writing; the marks inside the file are kept.
    QCOMPARE(written, text.sliced(3));
    QCOMPARE(IniFile::parse(written).to_bytes(), written);

    // A first line that starts with U+FEFF is written after a mark of its own.
    const QByteArray twice("\xEF\xBB\xBF\xEF\xBB\xBF[S]\nA=1\n");
    const IniFile marked = IniFile::parse(twice);
    // After the first three bytes are stripped, the line starts with U+FEFF, so "[S]" is not a
    // section header; writing it back puts a mark before that line and reproduces the input.
    QCOMPARE(marked.sections(), QStringList());
    QCOMPARE(marked.to_bytes(), twice);
  }

  void non_ascii_paths_and_values() {
    QTemporaryDir folder;
    // The folder and file names contain non-ASCII characters and spaces, so the path must survive
    // encoding in both save_as and load.
    QVERIFY(QDir(folder.path()).mkdir(QString::fromUtf8("Prüfstand ünïcødé")));
    const QString path =
        folder.filePath(QString::fromUtf8("Prüfstand ünïcødé/проект с пробелом.vxp"));
    const QString value = QString::fromUtf8("/home/jürgen/образы/ROM 1.bin");
    IniFile ini;
    QVERIFY(ini.write_string(u"FILES", u"FILE0", value));
    QVERIFY(ini.save_as(path).ok());
    QCOMPARE(IniFile::load(path).read_string(u"files", u"file0"), value);
  }

  void missing_or_odd_files_read_as_empty_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("missing") << "missing.vxp";
    QTest::newRow("a folder") << ".";
    QTest::newRow("a device") << "/dev/zero";
  }

  void missing_or_odd_files_read_as_empty() {
    QFETCH(QString, which);
    QTemporaryDir folder;
    // Absolute paths such as the device are used as they are; the others are placed in the
    // temporary folder.
    const QString path = which.startsWith('/') ? which : folder.filePath(which);
    const IniFile ini = IniFile::load(path);
    QCOMPARE(ini.path(), path);
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.read_int(u"EMULATORS", u"ECOUNT", 0), 0);
  }

  void empty_file() {
    const IniFile ini = IniFile::parse("");
    QVERIFY(ini.sections().isEmpty());
    QCOMPARE(ini.to_bytes(), QByteArray());
  }

  void binary_file_reads_without_harm_and_saves_well_formed() {
    // A fixed seed makes the junk the same on every run.
    QRandomGenerator random(20261213);
    QByteArray junk(256 * 1024, '\0');
    for (char& byte : junk) byte = static_cast<char>(random.bounded(256));
    // A plausible section inside the junk is still found.
    junk.insert(1000, "\n[FILES]\nFILE0=/roms/a.bin\n");
    IniFile ini = IniFile::parse(junk);
    QCOMPARE(ini.read_string(u"FILES", u"FILE0"), QString("/roms/a.bin"));
    QVERIFY(ini.write_int(u"EMULATORS", u"ECOUNT", 2));

    const QByteArray saved = ini.to_bytes();
    for (char byte : saved)
      QVERIFY2(byte == '\n' || byte == '\t' || static_cast<unsigned char>(byte) >= 0x20,
               "control character in a saved file");
    QVERIFY(QString::fromUtf8(saved).toUtf8() == saved);
    const IniFile reread = IniFile::parse(saved);
    QCOMPARE(key_by_key(reread), key_by_key(ini));
    QCOMPARE(reread.read_int(u"EMULATORS", u"ECOUNT", 0), 2);
  }

  void several_megabytes_and_long_lines() {
    QByteArray text;
    // Each section takes about 235 bytes, so 20000 sections plus the 2 MiB value come to more than
    // 6 MiB.
    for (int n = 0; n < 20000; ++n)
      text += "[FILE" + QByteArray::number(n) + "]\nFIRSTUNIT=" + QByteArray::number(n) +
              "\nPADDING=" + QByteArray(200, 'p') + "\n";
    const QByteArray long_value(2 * 1024 * 1024, 'v');
    text += "[LONG]\nVALUE=" + long_value + "\n";
    QVERIFY(text.size() > 6 * 1024 * 1024);
    IniFile ini = IniFile::parse(text);
    QCOMPARE(ini.read_int(u"FILE19999", u"FIRSTUNIT", 0), 19999);
    QCOMPARE(ini.read_string(u"LONG", u"VALUE").size(), long_value.size());
    // Even at this size the output matches the input byte for byte.
    QCOMPARE(ini.to_bytes(), text);
  }

  void save_without_a_name_or_into_a_non_folder_fails() {
    // A default-built IniFile has no path, so save() fails.
    QVERIFY(!IniFile().save().ok());
    QTemporaryDir folder;
    const QString plain_file = folder.filePath("plain");
    QVERIFY(IniFile::parse("[A]\n").save_as(plain_file).ok());
    // The path lies under a regular file: it loads as empty, and the save fails, reports that path
    // and leaves "plain" untouched.
    IniFile ini = IniFile::load(plain_file + "/settings.cfg");
    ini.write_int(u"ENVIRONMENT", u"HCOUNT", 1);
    const auto outcome = ini.save();
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.path, plain_file + "/settings.cfg");
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(contents_of(plain_file), QByteArray("[A]\n"));
  }
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "ini_file_test.moc"
