// The file helpers: the existence test and its text, the range fill in 256-byte blocks and
// single bytes (what it writes, where, and with which writes), the Retry/Cancel box of a
// failed fill, and the values it refuses.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "acting_dialogs.h"
#include "gui/app/file_helpers.h"
#include "gui/platform/checked_arithmetic.h"
#include "program_fixture.h"

using namespace vantix;
using app::FillWrites;
using app::TDataModule1;
using platform::Answer;
using test::ActingDialogs;

namespace {

// Tests TDataModule1's file helpers: CheckFileExists and the last-error text it leaves,
// app::plan_fill's split of a byte count into 256-byte blocks and single bytes, and FillFile's
// writes, its Retry/Cancel box when a fill fails, and the arguments it refuses. The helpers here
// read and write whole files, so each case starts from known bytes and checks every byte
// afterwards; contents gives an empty array when the file cannot be opened. Each slot builds its
// own TDataModule1 and ScriptedDialogs, and checks the boxes shown through boxes().
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE in a void helper return only from the helper on failure; the calling test
// goes on but is still marked failed.
void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class FileHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  void check_file_exists() {
    TDataModule1 helpers;
    // A fresh helper starts with no error text.
    QCOMPARE(helpers.LastFileError(), QString());
    QTemporaryDir dir;
    const QString present = dir.filePath("present.hex");
    write_file(present, "");  // an empty file exists too

    QVERIFY(helpers.CheckFileExists(present));
    QCOMPARE(helpers.LastFileError(), QString());
    struct Case {
      QString path;
    };
    // An empty path, a missing name and a directory each count as missing, and each sets the error
    // to the prefix followed by that same path.
    const Case missing[] = {{""}, {dir.filePath("missing.hex")}, {dir.path()}};
    for (const Case& c : missing) {
      QVERIFY(!helpers.CheckFileExists(c.path));
      QCOMPARE(helpers.LastFileError(), "File Not Found : " + c.path);
    }
    // Success leaves the last error as it was.
    QVERIFY(helpers.CheckFileExists(present));
    // The last missing case was dir.path(), so its text stays after this success.
    QCOMPARE(helpers.LastFileError(), "File Not Found : " + dir.path());
  }

  void fill_writes_blocks_then_single_bytes() {
    struct Case {
      std::int64_t count;
      FillWrites writes;
    };
    // Worked numbers: 600 = 2*256 + 88 gives {2, 88} and 257 gives {1, 1}; an exact multiple keeps
    // a full block in the second field, so 256 is {0, 256}, 512 is {1, 256} and 4096 is {15, 256}.
    const Case cases[] = {{0, {0, 0}},   {1, {0, 1}},     {10, {0, 10}},  {256, {0, 256}},
                          {257, {1, 1}}, {512, {1, 256}}, {600, {2, 88}}, {4096, {15, 256}}};
    for (const Case& c : cases) QCOMPARE(app::plan_fill(c.count), c.writes);
  }

  // Exactly `count` bytes from `start`; the rest of the file untouched; the file left open
  // for update at offset 0.
  void fill_file() {
    TDataModule1 helpers;
    platform::testing::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    struct Case {
      std::int64_t start;
      std::int64_t count;
      int value;
      FillWrites writes;
    };
    const Case cases[] = {
        {0, 10, 0xFF, {0, 10}}, {5, 600, 0x00, {2, 88}}, {1000, 600, 0xA5, {2, 88}}};
    for (const Case& c : cases) {
      const QString path = dir.filePath("fill.bin");
      // 800 bytes of 0x11 show both the untouched bytes and a fill past the end: for start 1000,
      // expected is padded with zeros from 800 to 1000, then bytes 1000 to 1599 become 0xA5.
      QByteArray before(800, '\x11');
      write_file(path, before);
      QFile file(path);
      QVERIFY(helpers.FillFile(file, c.value, c.start, c.count));
      QCOMPARE(helpers.last_fill_writes(), c.writes);
      QVERIFY(file.isOpen());
      QCOMPARE(file.openMode() & QIODevice::ReadWrite, QIODevice::ReadWrite);
      QCOMPARE(file.pos(), qint64{0});
      QByteArray expected = before;
      if (expected.size() < c.start + c.count) expected.resize(c.start + c.count, '\0');
      expected.replace(c.start, c.count, QByteArray(c.count, char(c.value)));
      QCOMPARE(file.readAll(), expected);
    }
    // No case shows any box.
    QVERIFY(dialogs.boxes().empty());
  }

  void fill_of_a_missing_file_offers_retry() {
    TDataModule1 helpers;
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.bin");
    const QString text = "Error Filling File:\r" + path;
    {
      platform::testing::ScriptedDialogs dialogs;
      dialogs.expect_text("File WRITE Error", text, Answer::kRetry)
          .expect_text("File WRITE Error", text, Answer::kCancel);
      QFile file(path);
      // The first Retry tries again and fails again; Cancel then ends the fill with false.
      QVERIFY(!helpers.FillFile(file, 0xFF, 0, 10));
      QCOMPARE(dialogs.boxes().size(), std::size_t{2});
      QCOMPARE(dialogs.boxes()[0].icon, platform::Icon::kQuestion);
      QCOMPARE(dialogs.boxes()[0].buttons, platform::Buttons::kRetryCancel);
      QCOMPARE(dialogs.boxes()[0].beep, std::optional(platform::Beep::kQuestion));
      QCOMPARE(helpers.LastFileError(), text);
      QVERIFY(!file.isOpen());
      QVERIFY(!QFile::exists(path));  // a fill never creates its file
    }
    {
      // Retry once the file is there fills it.
      platform::testing::ScriptedDialogs dialogs;
      dialogs.expect_text("File WRITE Error", text, Answer::kRetry);
      ActingDialogs acting(dialogs, [&] { write_file(path, "abc"); });
      QFile file(path);
      QVERIFY(helpers.FillFile(file, 0x30, 1, 3));
      // Start 1 and count 3 over "abc" keep 'a' and write three 0x30 bytes, growing the file to
      // four bytes.
      QCOMPARE(file.readAll(), QByteArray("a000"));
    }
  }

  // A full disk shows when the buffered bytes go out, inside the fill.
  void fill_on_a_full_disk() {
    if (!QFile::exists("/dev/full")) QSKIP("no /dev/full");
    TDataModule1 helpers;
    platform::testing::ScriptedDialogs dialogs;
    dialogs.expect_text("File WRITE Error", "Error Filling File:\r/dev/full", Answer::kCancel);
    QFile file("/dev/full");
    QVERIFY(!helpers.FillFile(file, 0xFF, 0, 131072));
    QVERIFY(!file.isOpen());
  }

  void refused_values() {
    TDataModule1 helpers;
    platform::testing::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("fill.bin");
    write_file(path, "keep");
    QFile file(path);
    // A value outside 0 to 255, or a negative start or count, throws before any write or box, so
    // "keep" is left as it was.
    QVERIFY_THROWS_EXCEPTION(platform::ArithmeticError, helpers.FillFile(file, 256, 0, 1));
    QVERIFY_THROWS_EXCEPTION(platform::ArithmeticError, helpers.FillFile(file, -1, 0, 1));
    QVERIFY_THROWS_EXCEPTION(platform::ArithmeticError, helpers.FillFile(file, 0, -1, 1));
    QVERIFY_THROWS_EXCEPTION(platform::ArithmeticError, helpers.FillFile(file, 0, 0, -1));
    QCOMPARE(contents(path), QByteArray("keep"));
    QVERIFY(dialogs.boxes().empty());
  }
};

VANTIX_APP_TEST_MAIN(FileHelpersTest)
#include "file_helpers_test.moc"
