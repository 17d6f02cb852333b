// A temporary folder that cannot be written: the first work file's name in the creation
// error, no bus access, the program ends and says so when its main window goes.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::Icon;

namespace {

// The variable that names the temporary folder: TMPDIR, on Windows TMP (GetTempPath).
#ifdef Q_OS_WIN
constexpr char kTempVariable[] = "TMP";
#else
constexpr char kTempVariable[] = "TMPDIR";
#endif

// Points the temporary folder at `folder` while the object lives.
class TempFolderOverride {
 public:
  explicit TempFolderOverride(const QString& folder)
      : was_set_(qEnvironmentVariableIsSet(kTempVariable)), saved_(qgetenv(kTempVariable)) {
    qputenv(kTempVariable, QFile::encodeName(folder));
  }
  ~TempFolderOverride() {
    if (was_set_)
      qputenv(kTempVariable, saved_);
    else
      qunsetenv(kTempVariable);
  }

 private:
  bool was_set_;
  QByteArray saved_;
};

}  // namespace

class AppFatalTest : public QObject {
  Q_OBJECT

 private slots:
  void unwritable_temporary_folder_ends_the_program_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("a file in the folder's place") << "file";
  }

  void unwritable_temporary_folder_ends_the_program() {
    QFETCH(QString, kind);
    ProgramFixture fixture("3");
    const QString folder = fixture.temp_folder.filePath("tmp");
    if (kind == "file") QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
    // The program asks the system for the folder, as it always does.
    TempFolderOverride override_folder(folder);
    app::Environment environment = fixture.environment();
    environment.temp_folder = app::desktop_environment().temp_folder;
    QCOMPARE(environment.temp_folder, folder);

    const QString first_file = QRegularExpression::escape(folder + "/ORvx3") + "\\w{6}";
    fixture.dialogs.expect("File Creation Error",
                           QRegularExpression("ERROR: Can Not Create " + first_file), Answer::kOk);
    fixture.program.emplace(environment);
    fixture.program->start();

    // One box; the port is never opened and the window never shown.
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    const auto& box = fixture.dialogs.boxes().front();
    QCOMPARE(box.icon, Icon::kInformation);
    QCOMPARE(box.beep, platform::Beep::kExclamation);
    const workbench::AppState& state = fixture.program->state();
    QVERIFY(state.fatal_stop);
    QCOMPARE(state.fatal_text, box.text.mid(QString("ERROR: ").size()));
    QVERIFY(state.termination_requested);
    QCOMPARE(int{state.session.busy}, 0);
    QCOMPARE(int{state.session.emulator_count}, 0);
    QCOMPARE(fixture.program->VX2em().open_count(), 0);
    QVERIFY(!fixture.program->SetupOP().isVisible());
    QVERIFY(QDir(fixture.temp_folder.path()).entryList({"ORvx3*"}, QDir::Files).isEmpty());

    // The event loop takes the request and ends; the main window's end says why.
    QVERIFY(event_loop_ends());
    fixture.dialogs.expect_text("Vantix is Terminating", state.fatal_text, Answer::kOk);
    fixture.end();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{2});
    QCOMPARE(fixture.dialogs.boxes().back().icon, Icon::kExclamation);
  }

  // A normal end shows nothing.
  void a_normal_end_is_silent() {
    ProgramFixture fixture("3");
    fixture.start();
    fixture.end();
    QVERIFY(fixture.dialogs.boxes().empty());
  }
};

VANTIX_APP_TEST_MAIN(AppFatalTest)
#include "app_fatal_test.moc"
