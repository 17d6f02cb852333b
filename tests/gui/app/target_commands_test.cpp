// The Target menu's reset commands through the access bracket, against a simulated rack
// whose target reset line is read back; the tray image of a held target; the emulator count
// check of the bracket; and "&Help File".
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "gui/app/project/project_tree.h"
#include "gui/app/transfer/access_bracket.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

// The rack's target reset line. The program lets go of the port so that the rack can be
// read, and takes it again afterwards.
std::string reset_line(ProgramFixture& fixture) {
  service::TVX2em& vx = fixture.program->VX2em();
  vx.ClosePort(fixture.session());
  const std::string line = fixture.rack.open().get(0, "reset");
  vx.OpenPort(fixture.session(), service::PortChange::kOpenNew);
  return line;
}

// A project whose one file has `options`, loaded with the file selected. Selecting it
// computes its range, which reads the file.
void load_file_project(ProgramFixture& fixture, const QByteArray& options) {
  QFile source(fixture.program_folder.filePath("a.bin"));
  QVERIFY(source.open(QIODevice::WriteOnly));
  source.write(QByteArray(4096, '\0'));
  source.close();
  const QString path = fixture.program_folder.filePath("target.vxp");
  QFile project(path);
  QVERIFY(project.open(QIODevice::WriteOnly));
  project.write("[FILES]\nFILE0=" + fixture.program_folder.filePath("a.bin").toUtf8() +
                "\n[FILE0]\n" + options);
  project.close();
  app::TSetupOP& main = fixture.main_window();
  main.project().LoadProject(path);
  main.ProjTree().setCurrentItem(app::project_root(main.ProjTree())->child(0));
  fixture.configure_as_presented();
}

bool held(ProgramFixture& fixture) {
  return fixture.main_window().access().target_held_in_reset();
}

qint64 tray_image(ProgramFixture& fixture) {
  return fixture.main_window().tray()->icon().cacheKey();
}

// Records what "&Help File" hands to the desktop.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TargetCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void hold_and_release() {
    ProgramFixture fixture("3,3,3", true);
    app::Program& program = fixture.start();
    QCOMPARE(reset_line(fixture), std::string("released"));
    const qint64 normal = program.Dummy().tray_Image().cacheKey();
    QCOMPARE(tray_image(fixture), normal);

    fixture.action(model::Command::ACT_hreset).trigger();
    QVERIFY(held(fixture));
    QCOMPARE(tray_image(fixture), program.Dummy().tray_reset().cacheKey());
    QCOMPARE(reset_line(fixture), std::string("held"));

    fixture.action(model::Command::ACT_rreset).trigger();
    QVERIFY(!held(fixture));
    QCOMPARE(tray_image(fixture), normal);
    QCOMPARE(reset_line(fixture), std::string("released"));
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  // "&Release Reset" goes by the lamp: a target the program did not hold is left alone.
  void release_only_what_was_held() {
    ProgramFixture fixture("3,3,3");
    fixture.rack.set(0, "reset", "held");
    fixture.start();
    fixture.action(model::Command::ACT_rreset).trigger();
    QCOMPARE(reset_line(fixture), std::string("held"));

    // The pulse holds it (it is held already) and releases it.
    fixture.action(model::Command::ACT_reset).trigger();
    QVERIFY(!held(fixture));
    QCOMPARE(reset_line(fixture), std::string("released"));
    QCOMPARE(int(fixture.session().busy), 0);
  }

  // The pulse opens the bracket only when the lamp is off: with a project needing more
  // emulators than there are, its check shows then and only then.
  void pulse_begins_only_when_not_held() {
    ProgramFixture fixture("3,3");
    fixture.start();
    load_file_project(fixture, "FIRSTUNIT=2\nEMULATORS=2\n");
    const QString text = "Project configured for 3 emulators.\r Only 2 Emulators Available.";
    fixture.dialogs.expect_text("Size Error", text, Answer::kOk);
    fixture.action(model::Command::ACT_reset).trigger();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs.boxes().back().icon, platform::Icon::kInformation);
    QCOMPARE(fixture.dialogs.boxes().back().beep, std::optional(platform::Beep::kExclamation));
    QCOMPARE(fixture.session().status_text, text);
    QVERIFY(!held(fixture));
    QCOMPARE(int(fixture.session().busy), 0);

    // Held by the program (a group that fits), the pulse only releases.
    fixture.program->state().files.current.first_emulator = 1;
    fixture.action(model::Command::ACT_hreset).trigger();
    QVERIFY(held(fixture));
    fixture.program->state().files.current.first_emulator = 2;
    fixture.action(model::Command::ACT_reset).trigger();
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(!held(fixture));
    QCOMPARE(reset_line(fixture), std::string("released"));
  }

  void the_group_must_fit_the_emulators_found() {
    ProgramFixture fixture("3,3,3");
    fixture.start();
    load_file_project(fixture, "FIRSTUNIT=2\nEMULATORS=2\n");
    fixture.action(model::Command::ACT_hreset).trigger();
    QVERIFY(held(fixture));
    QVERIFY(fixture.dialogs.boxes().empty());
    QCOMPARE(fixture.session().command_state, 18);
    QCOMPARE(reset_line(fixture), std::string("held"));
  }

  void closed_link_only_asks_for_detection() {
    ProgramFixture fixture("3,3,3");
    fixture.start();
    fixture.program->VX2em().ClosePort(fixture.session());
    QVERIFY(fixture.session().link_closed);
    using enum model::Command;
    for (model::Command command : {ACT_hreset, ACT_reset, ACT_rreset}) {
      fixture.session().link_request = 0;
      fixture.action(command).trigger();
      QCOMPARE(int(fixture.session().link_request), 1);
      QVERIFY(!held(fixture));
    }
    QCOMPARE(fixture.rack.open().get(0, "reset"), std::string("released"));
    QCOMPARE(int(fixture.session().busy), 0);
  }

  // The pulse clears the busy mark at its end; inside another command it is refused.
  void pulse_while_busy() {
    ProgramFixture fixture("3,3,3");
    fixture.start();
    fixture.session().busy = 1;
    fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                Answer::kOk);
    fixture.action(model::Command::ACT_reset).trigger();
    QCOMPARE(int(fixture.session().busy), 1);
    fixture.session().busy = 0;
    QCOMPARE(reset_line(fixture), std::string("released"));
  }

  void help_file() {
    ProgramFixture fixture("3,3,3");
    app::Program& program = fixture.start();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QAction& help = *program.SetupOP().menu_items().HelpFile1;
    QVERIFY(help.isEnabled());
    QCOMPARE(help.text(), QString("&Help File"));

    // Missing: nothing opens, nothing is reported.
    help.trigger();
    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(fixture.dialogs.boxes().empty());

    const QString guide = fixture.program_folder.filePath("vx4help.html");
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Vantix</body></html>");
    file.close();
    help.trigger();
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
    QDesktopServices::unsetUrlHandler("file");
  }
};

VANTIX_APP_TEST_MAIN(TargetCommandsTest)
#include "target_commands_test.moc"
