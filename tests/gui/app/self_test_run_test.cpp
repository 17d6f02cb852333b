// "Run Self Test" in the running program: dptest32 started in the desktop's terminal with
// "/w" and the port in eight hexadecimal digits, in its own folder and with the port let
// go; the messages for a missing program and a missing terminal; the busy refusal and the
// closed link. The desktop's terminal is stood in for by a script that records what it
// was asked to run. Windows has no such terminal: dptest32 starts there in a console window
// of its own (windows/windows_console_window_test.cpp), and only the refusals run here.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gui/app/pages/emulator_pages.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

// Why a case that starts dptest32 does not run on Windows.
[[maybe_unused]] constexpr char kNoTerminalOnWindows[] =
    "Windows starts dptest32 in a console window of its own, not in a terminal that a script "
    "on PATH could stand in for, and finds the build's own dptest32.exe beside the suite "
    "first; windows_console_window_test starts it there";

// PATH made of `folders` for the lifetime of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const QStringList& folders) : saved_(qgetenv("PATH")) {
    qputenv("PATH", QDir::toNativeSeparators(folders.join(QDir::listSeparator())).toLocal8Bit());
  }
  ~ScopedPath() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

void write_program(const QString& path, const QByteArray& script) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(script);
  file.close();
  QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Folders for PATH: one with the stand-in terminal, one with a dptest32 (never run here:
// the stand-in only records).
struct Desktop {
  Desktop() {
    write_program(terminal_folder.filePath("x-terminal-emulator"),
                  "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                      record().toLocal8Bit() + ".part' && /bin/mv '" + record().toLocal8Bit() +
                      ".part' '" + record().toLocal8Bit() + "'\n");
    write_program(program_folder.filePath("dptest32"), "#!/bin/sh\nexit 0\n");
  }
  QString record() const { return terminal_folder.filePath("record.txt"); }
  // What the terminal was asked: its working folder, then its arguments.
  QStringList recorded() const {
    QFile file(record());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir terminal_folder;
  QTemporaryDir program_folder;
};

}  // namespace

class SelfTestRunTest : public QObject {
  Q_OBJECT

 private slots:
  void starts_dptest32_in_the_terminal() {
#ifdef Q_OS_WIN
    QSKIP(kNoTerminalOnWindows);
#endif
    Desktop desktop;
    ScopedPath path({desktop.terminal_folder.path(), desktop.program_folder.path()});
    ProgramFixture fixture("3");
    fixture.start();
    model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(fixture.program->VX2em().open_count(), 1);
    fixture.action(model::Command::ACT_test).trigger();
    QTRY_VERIFY(QFile::exists(desktop.record()));
    const QString program = QDir(desktop.program_folder.path()).filePath("dptest32");
    QCOMPARE(desktop.recorded(),
             (QStringList{desktop.program_folder.path(), "-e", program, "/w", "/p00000278"}));
    QVERIFY(fixture.dialogs.boxes().empty());
    QCOMPARE(int{pd.busy}, 0);
    QCOMPARE(pd.port_open, 0);
    // The port is free for the self test while the program goes on.
    QCOMPARE(fixture.program->VX2em().open_count(), 0);
    QCOMPARE(fixture.rack.open().emulator_count(), 1);
    QCOMPARE(int{pd.link_request}, 0);
  }

  // The port let go for the self test is no lost link: the next command runs at once and
  // opens the port afresh, and nobody is told the chain changed.
  void next_command_after_the_self_test_runs() {
#ifdef Q_OS_WIN
    QSKIP(kNoTerminalOnWindows);
#endif
    Desktop desktop;
    ScopedPath path({desktop.terminal_folder.path(), desktop.program_folder.path()});
    ProjectFixture b("0/capacity=0x10000");
    const Bytes image = pattern(512, 3);
    b.load({{b.file("image.bin", image), "FIRSTUNIT=1\n"}});
    b.fixture.action(model::Command::ACT_test).trigger();
    QTRY_VERIFY(QFile::exists(desktop.record()));

    b.fixture.action(model::Command::Act_Download).trigger();
    QVERIFY2(b.status().startsWith(" Success"), qPrintable(b.status()));
    QCOMPARE(b.memory(1).left(image.size()), image);
    QCOMPARE(int{b.session().link_request}, 0);
    b.main().AppIdle();
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  void custom_port_in_eight_digits() {
#ifdef Q_OS_WIN
    QSKIP(kNoTerminalOnWindows);
#endif
    Desktop desktop;
    ScopedPath path({desktop.terminal_folder.path(), desktop.program_folder.path()});
    ProgramFixture fixture("3");
    fixture.start();
    fixture.session().port_address = 0x2BC;  // chosen, not opened yet
    // The test opens the new port first; nothing answers there, which is said, and the
    // report still names it.
    fixture.dialogs.expect_text("Opening Port", "PORT Address Changed.\rOpen New PORT?",
                                Answer::kYes);
    fixture.dialogs.expect("Communication Error",
                           QRegularExpression("^ERROR:  Printer port NOT FOUND at: 2BC\r"
                                              "no printer port answers at 0x2BC[^\\r]*\r"
                                              "Run the self test[^\\r]*$"),
                           Answer::kOk);
    fixture.main_window().emulator_pages().ACT_testExecute();
    QTRY_VERIFY(QFile::exists(desktop.record()));
    QCOMPARE(desktop.recorded().last(), QString("/p000002BC"));
  }

  void missing_program_or_terminal_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("program");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("no dptest32") << true << false << "Error"
                                 << "Error(2) running: dptest32\r(Application NOT found)";
    QTest::newRow("no terminal")
        << false << true << "Run Self Test"
        << "No terminal program was found to show the report of dptest32.\rInstall a terminal "
           "emulator (x-terminal-emulator), or run this in a terminal:\rdptest32 /w /p00000278";
  }
  void missing_program_or_terminal() {
#ifdef Q_OS_WIN
    QSKIP(kNoTerminalOnWindows);
#endif
    QFETCH(bool, terminal);
    QFETCH(bool, program);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Desktop desktop;
    QStringList folders;
    if (terminal) folders << desktop.terminal_folder.path();
    if (program) folders << desktop.program_folder.path();
    ScopedPath path(folders);
    ProgramFixture fixture("3");
    fixture.start();
    fixture.dialogs.expect_text(caption, text, Answer::kOk);
    fixture.action(model::Command::ACT_test).trigger();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    const auto& box = fixture.dialogs.boxes().front();
    QCOMPARE(box.beep, platform::Beep::kExclamation);
    QCOMPARE(box.icon, program ? platform::Icon::kExclamation : platform::Icon::kError);
    QCOMPARE(int{fixture.session().busy}, 0);
    QVERIFY(!QFile::exists(desktop.record()));
  }

  void refused_while_busy() {
    Desktop desktop;
    ScopedPath path({desktop.terminal_folder.path(), desktop.program_folder.path()});
    ProgramFixture fixture("3");
    fixture.start();
    fixture.session().busy = 1;
    fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                Answer::kOk);
    fixture.action(model::Command::ACT_test).trigger();
    QCOMPARE(int{fixture.session().busy}, 1);
    // It stopped before letting go of the port.
    QCOMPARE(fixture.program->VX2em().open_count(), 1);
    QVERIFY(fixture.session().port_open != 0);
    fixture.session().busy = 0;
  }

  // Without an open link the command only asks for detection.
  void closed_link_asks_for_detection() {
    Desktop desktop;
    ScopedPath path({desktop.terminal_folder.path(), desktop.program_folder.path()});
    ProgramFixture fixture("");
    fixture.dialogs.expect("Communication Error", Answer::kOk);
    fixture.start();
    fixture.main_window().emulator_pages().ACT_testExecute();
    QCOMPARE(int{fixture.session().link_request}, 1);
    QCOMPARE(int{fixture.session().busy}, 0);
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});  // start-up's
    fixture.session().link_request = 0;
  }
};

VANTIX_APP_TEST_MAIN(SelfTestRunTest)
#include "self_test_run_test.moc"
