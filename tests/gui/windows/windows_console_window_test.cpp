// The self test's start on Windows: the command line that CreateProcessW gets splits back
// into the same arguments, and dptest32 (a stand-in that records what it got) is found
// beside the program as dptest32.exe and started in a console window of its own, in its own
// folder, whose name holds blanks and letters outside ASCII.
#include <windows.h>
// After <windows.h>:
#include <shellapi.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/model/emulators/self_test_launch.h"
#include "gui/platform/console_window.h"
#include "gui/platform/windows_command_line.h"

using namespace vantix;

namespace {

// Deleter for the word array that CommandLineToArgvW returns as one block: the unique_ptr hands it
// back through ::LocalFree on every return path. The call is written with the global qualifier
// because this struct has the same name as the Windows function.
struct LocalFree {
  void operator()(wchar_t** words) const { ::LocalFree(words); }
};

// The arguments after the program's name, as the started program reads them.
QStringList split_command_line(const QString& line) {
  int count = 0;
  const std::wstring wide = line.toStdWString();
  // CommandLineToArgvW splits the line the way a started program's runtime does; on failure it
  // returns null and leaves nothing to free.
  const std::unique_ptr<wchar_t*, LocalFree> words(::CommandLineToArgvW(wide.c_str(), &count));
  // A list that can never equal an expected argument list, so a failed split shows up as a failed
  // comparison, not as an empty match.
  if (!words) return {QStringLiteral("<not split>")};
  QStringList arguments;
  // Every word is kept, the program's own word first, so the round trip also checks that the
  // quoted program path comes back whole.
  for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(words.get()[i]);
  return arguments;
}

QStringList record_of(const QString& folder) {
  QFile file(QDir(folder).filePath("record.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class WindowsConsoleWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row hits a different case of the splitting rules: backslashes are literal unless a quote
  // follows them, an empty argument must still appear as a word, and tabs and blanks both separate
  // words unless quoted.
  void arguments_come_back_as_they_were_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "/p00000278";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "a b  c";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("quote") << "say \"hi\"";
    QTest::newRow("backslashes") << "C:\\a b\\c\\";
    QTest::newRow("backslashes before a quote") << "a\\\\\"b";
    QTest::newRow("trailing backslashes, no blank") << "C:\\dir\\\\";
    QTest::newRow("letters outside ASCII") << "Grüße 東京";
  }
  void arguments_come_back_as_they_were() {
    QFETCH(QString, argument);
    // Blanks and letters outside ASCII in the program path, so the first word must itself be
    // quoted and survive the conversion to UTF-16.
    const QString program = "C:\\Program Files\\Vantix äö\\dptest32.exe";
    const QStringList split =
        split_command_line(platform::windows_command_line(program, {"/w", argument, "last"}));
    QCOMPARE(split, (QStringList{program, "/w", argument, "last"}));
  }

  void plain_argument_is_not_quoted() {
    // An argument without blanks or quotes passes unchanged, while an empty one becomes two quotes
    // so it is not lost when the line is split.
    QCOMPARE(platform::quote_command_line_argument("/p000002BC"), QString("/p000002BC"));
    QCOMPARE(platform::quote_command_line_argument(""), QString("\"\""));
  }

  void self_test_starts_in_its_own_folder_with_the_port() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("Vantix Ünïcode 東京"));
    const QString folder = root.filePath("Vantix Ünïcode 東京");
    QVERIFY(QFile::copy(CONSOLE_STAND_IN_PATH, QDir(folder).filePath("dptest32.exe")));

    const model::ExternalStart start = model::start_in_terminal(
        model::kSelfTestProgram, model::self_test_arguments(0x278), {folder});
    QCOMPARE(static_cast<int>(start.outcome),
             static_cast<int>(model::ExternalStart::Outcome::kStarted));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(folder).filePath("record.txt")), 60000);
    const QStringList record = record_of(folder);
    QCOMPARE(record.size(), 3);
    // The record holds the folder with native separators; both sides are made canonical before
    // they are compared.
    QCOMPARE(QFileInfo(QDir::fromNativeSeparators(record[0])).canonicalFilePath(),
             QFileInfo(folder).canonicalFilePath());
    // The port 0x278 reaches the program as eight hexadecimal digits after /p, following /w.
    QCOMPARE(record.mid(1), (QStringList{"/w", "/p00000278"}));
  }

  void missing_program_is_error_2() {
    QTemporaryDir empty;
    const model::ExternalStart start =
        model::start_in_terminal("vantix-no-such-program", {}, {empty.path()});
    QCOMPARE(static_cast<int>(start.outcome),
             static_cast<int>(model::ExternalStart::Outcome::kProgramError));
    // A name that is found nowhere gives a program error whose code is kProgramNotFound, not a
    // failed start.
    QCOMPARE(start.code, model::kProgramNotFound);
  }

  void a_file_that_is_no_program_fails_with_the_reason() {
    QTemporaryDir root;
    const QString fake = root.filePath("not a program.exe");
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is text");
    file.close();
    // The file exists and has a .exe name but holds text, so Windows refuses to start it and the
    // outcome carries its reason.
    const platform::ConsoleStart start = platform::start_in_console_window(fake, {}, root.path());
    QCOMPARE(static_cast<int>(start.outcome),
             static_cast<int>(platform::ConsoleStart::Outcome::kFailed));
    QVERIFY(!start.reason.isEmpty());
  }
};

QTEST_GUILESS_MAIN(WindowsConsoleWindowTest)
#include "windows_console_window_test.moc"
