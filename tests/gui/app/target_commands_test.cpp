// The Target menu's reset commands through the access bracket, against a simulated rack
// whose target reset line is read back; the tray image of a held target; the emulator count
// check of the bracket; and "&Help File".
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "app_bench.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/transfer/access_bracket.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

// The rack's target reset line. The program lets go of the port so that the rack can be
// read, and takes it again afterwards.
std::string reset_line(AppBench& bench) {
  service::TVX2em& vx = bench.program->VX2em();
  vx.ClosePort(bench.session());
  const std::string line = bench.rack.open().get(0, "reset");
  vx.OpenPort(bench.session());
  return line;
}

// A project whose one file has `options`, loaded with the file selected. Selecting it
// computes its range, which reads the file.
void load_file_project(AppBench& bench, const QByteArray& options) {
  QFile source(bench.program_folder.filePath("a.bin"));
  QVERIFY(source.open(QIODevice::WriteOnly));
  source.write(QByteArray(4096, '\0'));
  source.close();
  const QString path = bench.program_folder.filePath("target.vxp");
  QFile project(path);
  QVERIFY(project.open(QIODevice::WriteOnly));
  project.write("[FILES]\nFILE0=" + bench.program_folder.filePath("a.bin").toUtf8() +
                "\n[FILE0]\n" + options);
  project.close();
  app::TSetupOP& main = bench.main_window();
  main.project().LoadProject(path);
  main.ProjTree().setCurrentItem(app::project_root(main.ProjTree())->child(0));
  bench.configure_as_presented();
}

bool held(AppBench& bench) {
  return bench.main_window().access().target_held_in_reset();
}

qint64 tray_image(AppBench& bench) {
  return bench.main_window().tray()->icon().cacheKey();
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
    AppBench bench("3,3,3", true);
    app::Program& program = bench.start();
    QCOMPARE(reset_line(bench), std::string("released"));
    const qint64 normal = program.Dummy().tray_Image().cacheKey();
    QCOMPARE(tray_image(bench), normal);

    bench.action(app::Command::ACT_hreset).trigger();
    QVERIFY(held(bench));
    QCOMPARE(tray_image(bench), program.Dummy().tray_reset().cacheKey());
    QCOMPARE(reset_line(bench), std::string("held"));

    bench.action(app::Command::ACT_rreset).trigger();
    QVERIFY(!held(bench));
    QCOMPARE(tray_image(bench), normal);
    QCOMPARE(reset_line(bench), std::string("released"));
    QVERIFY(bench.dialogs.boxes().empty());
  }

  // "&Release Reset" goes by the lamp: a target the program did not hold is left alone.
  void release_only_what_was_held() {
    AppBench bench("3,3,3");
    bench.rack.set(0, "reset", "held");
    bench.start();
    bench.action(app::Command::ACT_rreset).trigger();
    QCOMPARE(reset_line(bench), std::string("held"));

    // The pulse holds it (it is held already) and releases it.
    bench.action(app::Command::ACT_reset).trigger();
    QVERIFY(!held(bench));
    QCOMPARE(reset_line(bench), std::string("released"));
    QCOMPARE(int(bench.session().busy), 0);
  }

  // The pulse opens the bracket only when the lamp is off: with a project needing more
  // emulators than there are, its check shows then and only then.
  void pulse_begins_only_when_not_held() {
    AppBench bench("3,3");
    bench.start();
    load_file_project(bench, "FIRSTUNIT=2\nEMULATORS=2\n");
    const QString text = "Project configured for 3 emulators.\r Only 2 Emulators Available.";
    bench.dialogs.expect_text("Size Error", text, Answer::kOk);
    bench.action(app::Command::ACT_reset).trigger();
    QCOMPARE(bench.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(bench.dialogs.boxes().back().icon, platform::Icon::kInformation);
    QCOMPARE(bench.dialogs.boxes().back().beep, std::optional(platform::Beep::kExclamation));
    QCOMPARE(bench.session().status_text, text);
    QVERIFY(!held(bench));
    QCOMPARE(int(bench.session().busy), 0);

    // Held by the program (a group that fits), the pulse only releases.
    bench.program->state().files.current.first_emulator = 1;
    bench.action(app::Command::ACT_hreset).trigger();
    QVERIFY(held(bench));
    bench.program->state().files.current.first_emulator = 2;
    bench.action(app::Command::ACT_reset).trigger();
    QCOMPARE(bench.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(!held(bench));
    QCOMPARE(reset_line(bench), std::string("released"));
  }

  void the_group_must_fit_the_emulators_found() {
    AppBench bench("3,3,3");
    bench.start();
    load_file_project(bench, "FIRSTUNIT=2\nEMULATORS=2\n");
    bench.action(app::Command::ACT_hreset).trigger();
    QVERIFY(held(bench));
    QVERIFY(bench.dialogs.boxes().empty());
    QCOMPARE(bench.session().command_state, 18);
    QCOMPARE(reset_line(bench), std::string("held"));
  }

  void closed_link_only_asks_for_detection() {
    AppBench bench("3,3,3");
    bench.start();
    bench.program->VX2em().ClosePort(bench.session());
    QVERIFY(bench.session().link_closed);
    using enum app::Command;
    for (app::Command command : {ACT_hreset, ACT_reset, ACT_rreset}) {
      bench.session().link_request = 0;
      bench.action(command).trigger();
      QCOMPARE(int(bench.session().link_request), 1);
      QVERIFY(!held(bench));
    }
    QCOMPARE(bench.rack.open().get(0, "reset"), std::string("released"));
    QCOMPARE(int(bench.session().busy), 0);
  }

  // The pulse clears the busy mark at its end; inside another command it is refused.
  void pulse_while_busy() {
    AppBench bench("3,3,3");
    bench.start();
    bench.session().busy = 1;
    bench.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                              Answer::kOk);
    bench.action(app::Command::ACT_reset).trigger();
    QCOMPARE(int(bench.session().busy), 1);
    bench.session().busy = 0;
    QCOMPARE(reset_line(bench), std::string("released"));
  }

  void help_file() {
    AppBench bench("3,3,3");
    app::Program& program = bench.start();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QAction& help = *program.SetupOP().menu_items().HelpFile1;
    QVERIFY(help.isEnabled());
    QCOMPARE(help.text(), QString("&Help File"));

    // Missing: nothing opens, nothing is reported.
    help.trigger();
    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(bench.dialogs.boxes().empty());

    const QString guide = bench.program_folder.filePath("vx4help.html");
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
