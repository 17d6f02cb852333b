// The HEX conversion job. Its passes run with the real record converter (through the
// emulator service), the real progress dialog and file helpers: the pre-filled image, the
// HEX offset, the out-of-range reports and their Abort, Retry and Ignore, the line-length
// rule, empty lines, progress every 100 lines, Abort, file errors, bad input, and agreement
// with srec_cat's image of the same file. Then the job as the main window runs it.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "acting_dialogs.h"
#include "gui/app/progress_dialog.h"
#include "gui/app/transfer/dialog_transfer_user.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/transfer/hex_conversion.h"
#include "program_fixture.h"

using namespace vantix;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using test::ActingDialogs;

namespace {

// Intel HEX records.
QByteArray intel(quint16 address, quint8 type, const QByteArray& data) {
  QByteArray record;
  record.append(char(data.size()));
  record.append(char(address >> 8));
  record.append(char(address & 0xFF));
  record.append(char(type));
  record += data;
  quint8 sum = 0;
  for (char c : record) sum = quint8(sum + quint8(c));
  record.append(char(quint8(0x100 - sum)));
  return ":" + record.toHex().toUpper() + "\r\n";
}
QByteArray data_record(quint16 address, const QByteArray& data) {
  return intel(address, 0, data);
}
QByteArray upper_address(quint16 upper) {
  QByteArray data;
  data.append(char(upper >> 8)).append(char(upper & 0xFF));
  return intel(0, 4, data);
}
const QByteArray kEndRecord = ":00000001FF\r\n";

// `n` bytes counting up from `first`.
QByteArray bytes_from(int first, int n) {
  QByteArray data;
  for (int i = 0; i < n; ++i) data.append(char(first + i));
  return data;
}

// Answers every box with its most lenient button (Ignore, OK, Cancel) and keeps the
// captions: for input whose outcome per line is not known beforehand.
class LenientDialogs final : public platform::DialogProvider {
 public:
  LenientDialogs() : in_force_(*this) {}
  QStringList captions;
  void beep(platform::Beep) override {}
  Answer message(const platform::MessageRequest& request) override {
    captions << request.caption;
    switch (request.buttons) {
      case Buttons::kAbortRetryIgnore:
        return Answer::kIgnore;
      case Buttons::kOk:
        return Answer::kOk;
      default:
        return Answer::kCancel;
    }
  }
  std::optional<QString> open_file(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QString> save_file(const platform::FileDialogRequest&) override { return {}; }
  std::optional<QColor> pick_colour(QWidget*, const QColor&) override { return {}; }

 private:
  platform::ScopedDialogProvider in_force_;
};

// One conversion's world: a HEX source and the work file in a temporary folder, the current
// file's options, the emulator service, the progress dialog and the file helpers.
struct PassFixture {
  PassFixture() {
    state.files.current = model::records::stored_defaults();
    state.files.current.file_type = 1;
    state.work_files.hex_work_file = dir.filePath("ORvx3hex.tmp");
    state.current_name = dir.filePath("source.hex");
  }

  model::records::TVXfileopt& options() { return state.files.current; }
  void source(const QByteArray& text) {
    QFile file(state.current_name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), text.size());
  }
  bool run(int divisor = 1) {
    transfer::HexConversion conversion(
        {state.session, state.files.current, state.transfer, state.work_files, state.current_name},
        vx, user, helpers);
    const bool ok = conversion.Run(divisor);
    counters = conversion.counters();
    return ok;
  }
  QByteArray image() const {
    QFile file(state.work_files.hex_work_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The image expected: `size` fill bytes with `data` at `offset`.
  QByteArray filled(int size, std::initializer_list<std::pair<int, QByteArray>> data = {}) const {
    QByteArray expected(size, char(state.files.current.hex_fill));
    for (const auto& [offset, bytes] : data) expected.replace(offset, bytes.size(), bytes);
    return expected;
  }
  QString status() const { return state.session.status_text; }

  QTemporaryDir dir;
  workbench::AppState state;
  service::TVX2em vx;
  app::TDloadform progress{state};
  // The boxes and the progress dialog as the program shows them.
  app::DialogTransferUser user{nullptr, [this] { return &progress; }};
  transfer::FileHelpers helpers{user};
  transfer::HexCounters counters;
};

// Runs srec_cat with `args`; its standard output, or a failure.
QByteArray srec_cat(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    qWarning() << "srec_cat" << args << process.readAllStandardError();
  return process.readAllStandardOutput();
}

QString hex_number(quint64 value) {
  return "0x" + QString::number(value, 16);
}

const QString kOneLine =
    "Source File contained out-of-range data\r    and was ignored or truncated..";

}  // namespace

class HexConversionJobTest : public QObject {
  Q_OBJECT

 private slots:
  // 128 KBytes of HEXFILL with one record at 0x100.
  void one_record_in_a_filled_image() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    fixture.options().hex_fill = 0x5A;
    const QByteArray data = bytes_from(1, 16);
    fixture.source(data_record(0x100, data) + kEndRecord);
    QVERIFY(fixture.run());
    QCOMPARE(fixture.image().size(), 131072);
    QCOMPARE(fixture.image(), fixture.filled(131072, {{0x100, data}}));
    QCOMPARE(fixture.counters.lines, 2);
    QCOMPARE(fixture.counters.bytes, 16);
    QCOMPARE(fixture.counters.error_lines, 0);
    QCOMPARE(fixture.status(), QString("Converting HEX file to Binary Image"));
    QVERIFY(dialogs.boxes().empty());
  }

  // HEXOFFSET 0x8000: 0x8010 lands at 0x10; a record wholly below the window is dropped and
  // reported as the one line out of range; Ignore keeps the image.
  void hex_offset_and_one_line_out_of_range() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    fixture.options().hex_offset = 0x8000;
    fixture.options().converted_size = 0x8000;
    const QByteArray data = bytes_from(0x40, 4);
    fixture.source(data_record(0x8010, data) + data_record(0x7000, bytes_from(9, 4)) + kEndRecord);
    dialogs.expect_text("File Conversion Size Error", kOneLine + ":\r" + fixture.state.current_name,
                        Answer::kIgnore);
    QVERIFY(fixture.run());
    QCOMPARE(dialogs.boxes().back().icon, Icon::kInformation);
    QCOMPARE(dialogs.boxes().back().buttons, Buttons::kAbortRetryIgnore);
    QCOMPARE(fixture.image(), fixture.filled(0x8000, {{0x10, data}}));
    QCOMPARE(fixture.status(), kOneLine);
    QCOMPARE(fixture.counters.error_lines, 1);
    QCOMPARE(fixture.counters.last_error_line, 2);
  }

  // Three lines out of range: the count and the last of them; Abort ends the job, Ignore
  // keeps the image, a cancel answer counts as Abort.
  void three_lines_out_of_range() {
    const QByteArray data = bytes_from(0x70, 8);
    const QByteArray text = data_record(0x1000, bytes_from(0, 4))    // line 1, beyond 4 KBytes
                            + data_record(0x0000, data)              // line 2
                            + data_record(0x0FFC, bytes_from(0, 8))  // line 3, cut at the end
                            + kEndRecord                             // line 4
                            + data_record(0x2000, bytes_from(0, 4))  // line 5
                            + "\r\n";                                // line 6
    const QString message =
        "3 lines contained out-of-range data\r   and were ignored or truncated.\r"
        "The last line containing errors was #5";
    for (Answer answer : {Answer::kAbort, Answer::kIgnore}) {
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.options().converted_size = 0x1000;
      fixture.source(text);
      dialogs.expect_text("File Conversion Size Error",
                          message + ":\r" + fixture.state.current_name, answer);
      QCOMPARE(fixture.run(), answer == Answer::kIgnore);
      QCOMPARE(fixture.status(), message);
      QCOMPARE(fixture.counters.lines, 6);
      QCOMPARE(fixture.counters.error_lines, 3);
      // The cut record keeps its first four bytes.
      QCOMPARE(fixture.image(), fixture.filled(0x1000, {{0, data}, {0x0FFC, bytes_from(0, 4)}}));
    }
  }

  // Retry converts again, from an image filled anew.
  void retry_converts_again_from_a_fresh_image() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    fixture.options().converted_size = 0x400;
    fixture.source(data_record(0x10, bytes_from(1, 4)) + data_record(0x800, bytes_from(1, 4)));
    dialogs.expect_text("File Conversion Size Error", kOneLine + ":\r" + fixture.state.current_name,
                        Answer::kRetry);
    // While the box is up the source is corrected and the image spoiled.
    ActingDialogs acting(dialogs, [&] {
      fixture.source(data_record(0x20, bytes_from(7, 4)));
      QFile work(fixture.state.work_files.hex_work_file);
      QVERIFY(work.open(QIODevice::WriteOnly | QIODevice::Truncate));
      work.write(QByteArray(0x500, '\0'));
    });
    QVERIFY(fixture.run());
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.image(), fixture.filled(0x400, {{0x20, bytes_from(7, 4)}}));
    QCOMPARE(fixture.counters.lines, 1);
  }

  // A line of 601 characters is read; one of 602 or more is no HEX line. Records before it
  // are in the image, the rest of the file is not read.
  void line_length_limit() {
    struct Case {
      int length;
      bool converts;
    };
    const Case cases[] = {{601, true}, {602, false}, {603, false}, {10000, false}};
    for (const Case& c : cases) {
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.options().converted_size = 0x100;
      fixture.source(data_record(0, bytes_from(1, 4)) + QByteArray(c.length, 'x') + "\n" +
                     data_record(0x40, bytes_from(5, 4)));
      if (!c.converts)
        dialogs.expect_text("File Convert Error",
                            "HEX Selected In Error, or End Of Line is not recognized.:\r" +
                                fixture.state.current_name,
                            Answer::kOk);
      QCOMPARE(fixture.run(), c.converts);
      if (c.converts) {
        QCOMPARE(fixture.image(),
                 fixture.filled(0x100, {{0, bytes_from(1, 4)}, {0x40, bytes_from(5, 4)}}));
        QCOMPARE(fixture.counters.lines, 3);
      } else {
        QCOMPARE(dialogs.boxes().back().icon, Icon::kExclamation);
        QCOMPARE(fixture.status(),
                 QString("HEX Selected In Error, or End Of Line is not recognized."));
        QCOMPARE(fixture.image(), fixture.filled(0x100, {{0, bytes_from(1, 4)}}));
        QCOMPARE(fixture.counters.lines, 1);
      }
    }
  }

  // Empty lines change nothing in the image, whatever ends them; they are lines all the same.
  void empty_lines() {
    const QByteArray first = data_record(0x00, bytes_from(1, 8));
    const QByteArray second = data_record(0x10, bytes_from(9, 8));
    QByteArray reference;
    {
      PassFixture fixture;
      fixture.options().converted_size = 0x40;
      fixture.source(first + second);
      QVERIFY(fixture.run());
      reference = fixture.image();
      QCOMPARE(reference, fixture.filled(0x40, {{0, bytes_from(1, 8)}, {0x10, bytes_from(9, 8)}}));
    }
    struct Case {
      QByteArray between;
      int lines;
    };
    const Case cases[] = {{"\r\n", 3}, {"\r\n\r\n", 4}, {"\n\n", 4}, {"\r\r", 4}, {"   \r\n", 3}};
    for (const Case& c : cases) {
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.options().converted_size = 0x40;
      fixture.source(first + c.between + second);
      QVERIFY(fixture.run());
      QCOMPARE(fixture.image(), reference);
      QCOMPARE(fixture.counters.lines, c.lines);
    }
  }

  // 250 lines: the dialog is reset, then updated after lines 100 and 200, with the bar at
  // the bytes converted over the divisor.
  void progress_every_100_lines() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    QByteArray text;
    for (int line = 0; line < 250; ++line)
      text += data_record(quint16(line * 16), bytes_from(line, 16));
    fixture.source(text);
    fixture.progress.SetMaximum(65535);
    QSignalSpy shown(&fixture.progress, &app::TDloadform::progressShown);
    QVERIFY(fixture.run(4));
    QCOMPARE(shown.size(), 3);
    const QList<QVariant> reset{0, 0}, at_100{1600, 100}, at_200{3200, 200};
    QCOMPARE(shown[0], reset);
    QCOMPARE(shown[1], at_100);
    QCOMPARE(shown[2], at_200);
    QCOMPARE(fixture.progress.position(), 3200 / 4);
    QCOMPARE(fixture.progress.Label1().text(), QString("Line Count:  "));
    QCOMPARE(fixture.progress.Label2().text(), QString("Bytes Converted:  "));
    QCOMPARE(fixture.progress.activetotal().text(), QString("200"));
    QCOMPARE(fixture.progress.activetransfered().text(), QString("3200"));
    QCOMPARE(fixture.progress.activefile().text(), fixture.state.current_name);
    QCOMPARE(fixture.progress.activestatus().text(),
             QString("Converting HEX file to Binary Image"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("VX: 3200 /Bytes"));
    QCOMPARE(fixture.counters.bytes, 4000);
  }

  // Abort pressed while the job runs: it is seen at the next 100-line update, where events
  // are served; the image holds what was converted until then.
  void abort_during_conversion() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    QByteArray text;
    for (int line = 0; line < 1000; ++line)
      text += data_record(quint16(line * 16), QByteArray(16, char(line & 0x7F)));
    fixture.source(text);
    fixture.progress.show();
    // The user presses Abort once the dialog shows 200 lines.
    QTimer user;
    int served = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
      ++served;
      if (fixture.progress.activetotal().text() == "200" && !fixture.progress.abort_flag())
        fixture.progress.Bdataabort().click();
    });
    user.start(0);
    QVERIFY(!fixture.run());
    user.stop();
    QVERIFY(served >= 3);  // at the reset and after lines 100 and 200
    QCOMPARE(fixture.status(), QString(" Process Aborted by User. "));
    QCOMPARE(fixture.counters.lines, 200);
    const QByteArray image = fixture.image();
    QCOMPARE(image.size(), 131072);
    QCOMPARE(image.mid(199 * 16, 16), QByteArray(16, char(199 & 0x7F)));
    QCOMPARE(image.mid(200 * 16), fixture.filled(131072 - 200 * 16));
    QVERIFY(dialogs.boxes().empty());

    // The latch holds until the dialog is shown again: the next job stops at its start.
    QVERIFY(!fixture.run());
    QCOMPARE(fixture.counters.lines, 0);
    fixture.progress.hide();
    fixture.progress.show();
    QVERIFY(fixture.run());
  }

  void source_missing() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    QVERIFY(!fixture.run());
    QCOMPARE(fixture.status(), "File Not Found : " + fixture.state.current_name);
    QVERIFY(dialogs.boxes().empty());
  }

  // Input/output failures ask Retry/Cancel, naming both files; Retry runs a new pass.
  void file_access_errors() {
    {
      // Reading the source fails (the first page of a process's memory is never mapped).
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.state.current_name = "/proc/self/mem";
      const QString text =
          "Error Accessing Files:\r" + fixture.state.work_files.hex_work_file + "\r/proc/self/mem";
      dialogs.expect_text("File Access Error", text, Answer::kRetry)
          .expect_text("File Access Error", text, Answer::kCancel);
      QVERIFY(!fixture.run());
      QCOMPARE(dialogs.boxes().front().icon, Icon::kQuestion);
      QCOMPARE(dialogs.boxes().front().buttons, Buttons::kRetryCancel);
      QCOMPARE(fixture.status(), QString("Error Accessing Files"));
    }
    {
      // The work file cannot be created.
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.source(kEndRecord);
      fixture.state.work_files.hex_work_file = fixture.dir.filePath("gone/ORvx3hex.tmp");
      dialogs.expect("File Access Error", Answer::kCancel);
      QVERIFY(!fixture.run());
    }
    if (QFile::exists("/dev/full")) {
      // The work file cannot be filled: the file helper's own box, then its text.
      PassFixture fixture;
      platform::testing::ScriptedDialogs dialogs;
      fixture.source(kEndRecord);
      fixture.state.work_files.hex_work_file = "/dev/full";
      dialogs.expect_text("File WRITE Error", "Error Filling File:\r/dev/full", Answer::kCancel);
      QVERIFY(!fixture.run());
      QCOMPARE(fixture.status(), QString("Error Filling File:\r/dev/full"));
    }
  }

  // A record that fails its checks stops the job at once, naming the line; a file without
  // data records stops it at its end. The box says how to load such a file anyway, and with
  // that option the converter places what it reads.
  void damaged_files_are_refused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QByteArray changed = data_record(0x10, bytes_from(1, 8));
    changed[9] = changed[9] == '0' ? '1' : '0';  // one data digit changed in transit
    const QByteArray good = data_record(0x00, bytes_from(0x40, 8));
    QTest::newRow("checksum") << good + changed + kEndRecord
                              << "HEX Record Error in line 2: the record's checksum is wrong";
    QTest::newRow("cut off") << good + good.left(20)
                             << "HEX Record Error in line 2: the record is shorter than its "
                                "length field (the file may be cut off)";
    QTest::newRow("no data records")
        << upper_address(0) + kEndRecord << "HEX Record Error: the file holds no data records";
  }
  void damaged_files_are_refused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    fixture.options().converted_size = 0x100;
    fixture.source(text);
    dialogs.expect_text("File Record Error",
                        error + ":\r" + fixture.state.current_name +
                            "\rTo load such a file anyway, check \"Load HEX Files with Record "
                            "Errors\" on the Environment page.",
                        Answer::kOk);
    QVERIFY(!fixture.run());
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(dialogs.boxes().front().icon, Icon::kExclamation);
    QCOMPARE(fixture.status(), error);

    PassFixture lenient;
    platform::testing::ScriptedDialogs no_boxes;
    lenient.state.session.load_damaged_hex = 1;
    lenient.options().converted_size = 0x100;
    lenient.source(text);
    QVERIFY(lenient.run());
    QVERIFY(no_boxes.boxes().empty());
    QCOMPARE(lenient.image().size(), 0x100);
  }

  // Binary content ends in the line-length message or converts as records would, and
  // never writes outside the window (records that fail their checks are let through here,
  // to reach the converter).
  void binary_content() {
    QRandomGenerator random(12);
    for (int round = 0; round < 8; ++round) {
      PassFixture fixture;
      fixture.state.session.load_damaged_hex = 1;
      LenientDialogs dialogs;
      fixture.options().converted_size = 0x1000;
      QByteArray text(20000, '\0');
      random.fillRange(reinterpret_cast<quint32*>(text.data()), text.size() / 4);
      if (round % 2 == 0) {
        // Short lines that start like records.
        const char marks[] = {':', 'S', '%', '/'};
        for (int at = 0; at < text.size(); at += 61) {
          text[at] = marks[(at / 61) % 4];
          if (at + 60 < text.size()) text[at + 60] = '\n';
        }
      } else {
        text.replace('\n', 'z').replace('\r', 'z');  // one line of 20000 characters
      }
      fixture.source(text);
      const bool converted = fixture.run();
      QCOMPARE(fixture.image().size(), 0x1000);
      if (round % 2 == 1) {
        QVERIFY(!converted);
        QCOMPARE(dialogs.captions, QStringList{"File Convert Error"});
      } else {
        QVERIFY(converted);
        for (const QString& caption : dialogs.captions)
          QCOMPARE(caption, QString("File Conversion Size Error"));
      }
    }
  }

  // Records at the top of the 32-bit address space: cut at the window's end and reported,
  // never wrapped to the window's start, the image never longer than the window.
  void records_at_4_gib() {
    struct Case {
      const char* name;
      quint32 window_start;
      QByteArray text;
      int offset;  // where the first byte lands
      int bytes;   // how many land
      bool out_of_range;
    };
    const QByteArray data = bytes_from(0x30, 16);
    const Case cases[] = {
        {"Intel, crossing 4 GiB", 0xFFFF0000, upper_address(0xFFFF) + data_record(0xFFF8, data),
         0xFFF8, 8, true},
        {"S3, crossing 4 GiB", 0xFFFF0000, "S315FFFFFFFC" + data.toHex().toUpper() + "00\r\n",
         0xFFFC, 4, true},
        {"Tektronix, 16 address digits", 0xFFFF0000,
         "%266000"
         "12345678FFFFFFF0" +
             data.left(8).toHex().toUpper() + "\r\n",
         0xFFF0, 8, false},
        {"window beyond 4 GiB", 0xFFFF8000, upper_address(0xFFFF) + data_record(0xFFF8, data),
         0x7FF8, 16, false},
        {"window start far below", 0x00000000, upper_address(0xFFFF) + data_record(0xFFF8, data), 0,
         0, true},
    };
    for (const Case& c : cases) {
      PassFixture fixture;
      fixture.state.session.load_damaged_hex = 1;  // the S3 and '%' records carry no checksums
      platform::testing::ScriptedDialogs dialogs;
      fixture.options().hex_offset = qint32(c.window_start);
      fixture.options().converted_size = 0x10000;
      fixture.source(c.text);
      if (c.out_of_range)
        dialogs.expect_text("File Conversion Size Error",
                            kOneLine + ":\r" + fixture.state.current_name, Answer::kIgnore);
      QVERIFY2(fixture.run(), c.name);
      const QByteArray expected = c.bytes
                                      ? fixture.filled(0x10000, {{c.offset, data.left(c.bytes)}})
                                      : fixture.filled(0x10000);
      QVERIFY2(fixture.image() == expected, c.name);
      QCOMPARE(fixture.counters.bytes, c.bytes);
    }
  }

  // A window that cannot be: the checked-arithmetic error, before any file is touched. Out
  // of an event handler it ends in the application's error box.
  void negative_converted_size() {
    PassFixture fixture;
    platform::testing::ScriptedDialogs dialogs;
    fixture.source(data_record(0, bytes_from(1, 4)));
    fixture.options().converted_size = -1;
    QVERIFY_THROWS_EXCEPTION(platform::ArithmeticError, fixture.run());
    QVERIFY(!QFile::exists(fixture.state.work_files.hex_work_file));

    QGuiApplication::setApplicationDisplayName("Vantix");
    dialogs.expect_text("Vantix", "Range check error", Answer::kOk);
    bool returned = false;
    QTimer::singleShot(0, [&] {
      fixture.run();
      returned = true;
    });
    QTRY_COMPARE(dialogs.boxes().size(), std::size_t{1});
    QVERIFY(!returned);
    QVERIFY(!QFile::exists(fixture.state.work_files.hex_work_file));
  }

  // The image agrees byte for byte with srec_cat's image of the same file over the same
  // window, for Intel HEX, S3 and Tektronix extended files of a seeded random image with gaps.
  void agrees_with_srec_cat() {
    const QString program = QStandardPaths::findExecutable("srec_cat");
    if (program.isEmpty()) QSKIP("srec_cat not found (Debian package srecord)");
    QTemporaryDir dir;
    QByteArray image(0x20000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
    const QString binary = dir.filePath("image.bin");
    {
      QFile file(binary);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(image);
    }
    struct Format {
      const char* read;
      QStringList write;
    };
    const Format formats[] = {{"-intel", {"-intel"}},
                              {"-motorola", {"-motorola", "-address-length=4"}},
                              {"-tektronix-extended", {"-tektronix-extended"}}};
    struct Window {
      quint32 start;
      qint32 size;
      bool out_of_range;
    };
    // The data lies at 0x30000 .. 0x50000 less two gaps.
    const Window windows[] = {
        {0x30000, 0x20000, false}, {0x38000, 0x8000, true}, {0x28000, 0x30000, false}};
    for (const Format& format : formats) {
      const QString hex = dir.filePath("image.hex");
      srec_cat(program, QStringList{binary, "-binary", "-exclude", "0x1000", "0x1800", "-exclude",
                                    "0x9003", "0xA011", "-offset", "0x30000", "-o", hex}
                            << format.write);
      for (const Window& w : windows) {
        PassFixture fixture;
        platform::testing::ScriptedDialogs dialogs;
        fixture.state.current_name = hex;
        fixture.options().hex_offset = qint32(w.start);
        fixture.options().converted_size = w.size;
        fixture.options().hex_fill = 0xA5;
        if (w.out_of_range) dialogs.expect("File Conversion Size Error", Answer::kIgnore);
        QVERIFY(fixture.run());
        const quint64 end = quint64(w.start) + quint64(w.size);
        const QString reference = dir.filePath("reference.bin");
        srec_cat(program, {hex, format.read, "-crop", hex_number(w.start), hex_number(end), "-fill",
                           "0xA5", hex_number(w.start), hex_number(end), "-offset",
                           "-" + hex_number(w.start), "-o", reference, "-binary"});
        QFile expected(reference);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QByteArray ours = fixture.image();
        QCOMPARE(ours.size(), w.size);
        QVERIFY2(ours == expected.readAll(), format.read);
      }
    }
  }

  // The job as the main window runs it: nothing after a fatal start-up or without a range.
  void job_needs_a_range() {
    test::ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    workbench::AppState& state = program.state();
    state.current_name = fixture.program_folder.filePath("a.hex");
    QFile::remove(state.work_files.hex_work_file);
    state.fatal_stop = true;
    QVERIFY(!main.ConvertHexSource());
    state.fatal_stop = false;
    state.current_name = workbench::kProjectSourceName;  // no file selected: no range
    state.session.status_text = "before";
    QVERIFY(!main.ConvertHexSource());
    QCOMPARE(state.session.status_text, QString("before"));
    QVERIFY(!QFile::exists(state.work_files.hex_work_file));
    QCOMPARE(state.transfer.ConvertedSize, state.files.current.converted_size);
  }

  // A whole conversion through the main window's steps.
  void job_converts_through_the_main_window() {
    test::ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    app::TSetupOP& main = program.SetupOP();
    workbench::AppState& state = program.state();
    const QString source = fixture.program_folder.filePath("a.hex");
    {
      QFile file(source);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(data_record(0x100, bytes_from(1, 16)) + kEndRecord);
    }
    state.current_name = source;
    state.files.current.file_type = 1;
    state.files.current.hex_fill = 0xFF;
    state.session.operation_code = model::OpDownload;
    if (!main.ComputeTransferRange())
      QSKIP("the transfer engine's range computation is not in this build");
    QVERIFY(main.ConvertHexSource());
    QCOMPARE(state.session.status_text, "Success " + state.transfer.OperationText);
    QFile image(state.work_files.hex_work_file);
    QVERIFY(image.open(QIODevice::ReadOnly));
    QByteArray expected(131072, char(0xFF));
    expected.replace(0x100, 16, bytes_from(1, 16));
    QCOMPARE(image.readAll(), expected);
  }
};

VANTIX_APP_TEST_MAIN(HexConversionJobTest)
#include "hex_conversion_job_test.moc"
