// "&Save Binary Image" in the running program against a simulated rack: the proposed file
// name, the range read into the chosen file at its offset, Cancel, the reset released after
// a save as after a failed one, the reset access from the arbitration setting, the busy
// refusal and the closed link.
#include "gui/app/transfer/access_bracket.h"
#include "gui/app/workflows/save_workflow.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

struct SaveFixture : ProjectFixture {
  SaveFixture() : ProjectFixture("0/capacity=0x10000") {
    poke(1, 0, image);
    load({{file("source.bin", pattern(64)),
           "ALWAYSFULLSIZE=0\nSSTART=4096\nSEND=8191\nLOADOFFSET=16\n"}});
    main().ProjTree().setCurrentItem(app::project_root(main().ProjTree())->child(0));
  }
  void save() { main().saves().SaveEmulatorImage(); }

  const Bytes image = pattern(0x10000, 5);
};

}  // namespace

class WorkflowSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void proposed_name_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("project node") << "PROJECT"
                                  << "PROJECT.bin";
    QTest::newRow("HEX file") << "/data/rom/image.hex"
                              << "/data/rom/image.bin";
    QTest::newRow("no extension") << "/data/rom.d/image"
                                  << "/data/rom.d/image.bin";
    QTest::newRow("two dots") << "/data/image.v2.s19"
                              << "/data/image.v2.bin";
  }
  void proposed_name() {
    QFETCH(QString, current);
    QFETCH(QString, proposed);
    QCOMPARE(workbench::proposed_image_name(current), proposed);
  }

  // The project node current: the command is offered in normal mode, its dialog proposes
  // "PROJECT.bin"; Cancel writes nothing.
  void cancel_from_the_project_node() {
    SaveFixture b;
    b.main().ProjTree().setCurrentItem(app::project_root(b.main().ProjTree()));
    b.fixture.dialogs.answer_save_file(std::nullopt);
    QVERIFY(b.fixture.action(model::Command::Act_savebin).isEnabled());
    b.fixture.action(model::Command::Act_savebin).trigger();
    QCOMPARE(b.fixture.dialogs.file_dialogs().size(), std::size_t{1});
    const auto& dialog = b.fixture.dialogs.file_dialogs().front();
    QCOMPARE(dialog.request.title, QString("Save Emulator Image As"));
    QCOMPARE(dialog.request.initial_path, QString("PROJECT.bin"));
    QCOMPARE(dialog.request.default_suffix, QString("bin"));
    QVERIFY(dialog.request.confirm_overwrite);
    QCOMPARE(b.status(), QString(workbench::kSaveAborted));
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QVERIFY(b.fixture.action(model::Command::Act_Download).isEnabled());  // the lock is gone
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  // SSTART..SEND of the emulator lands at LOADOFFSET of the chosen file; the reset is
  // released afterwards as after a failed save.
  void saves_the_range_and_releases_the_reset_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("auto_release");
    QTest::newRow("saved") << false << 1;
    QTest::newRow("failed") << true << 1;
    QTest::newRow("saved, reset kept") << false << 0;
    QTest::newRow("failed, reset kept") << true << 0;
  }
  void saves_the_range_and_releases_the_reset() {
    QFETCH(bool, fails);
    QFETCH(int, auto_release);
    SaveFixture b;
    b.session().auto_release_reset = std::uint8_t(auto_release);
    const QString target = fails ? b.fixture.program_folder.filePath("missing/dir/out.bin")
                                 : b.fixture.program_folder.filePath("out.bin");
    b.fixture.dialogs.answer_save_file(target);
    if (fails) b.fixture.dialogs.expect("File Access Error", Answer::kCancel);
    b.save();
    QCOMPARE(b.fixture.dialogs.file_dialogs().front().request.initial_path,
             b.fixture.program_folder.filePath("source.bin"));
    QCOMPARE(b.session().reset_access, std::uint8_t{1});
    QCOMPARE(b.main().access().target_held_in_reset(), auto_release == 0);
    QCOMPARE(b.session().busy, std::uint8_t{0});
    if (fails) {
      QVERIFY(!b.status().contains("Success"));
      QVERIFY(!QFile::exists(target));
      return;
    }
    QVERIFY(b.status().startsWith(" Success: "));
    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const Bytes saved = out.readAll();
    QCOMPARE(saved.size(), 16 + 4096);
    QCOMPARE(saved.mid(16), b.image.mid(4096, 4096));
  }

  // With arbitration in the project the save does not hold the target in reset.
  void arbitration_gives_arbitrated_access() {
    SaveFixture b;
    b.session().use_arbitration = 1;
    b.session().arbitration_index = 1;
    b.fixture.dialogs.answer_save_file(b.fixture.program_folder.filePath("out.bin"));
    b.save();
    QCOMPARE(b.session().reset_access, std::uint8_t{0});
    QVERIFY(b.status().startsWith(" Success: "));
  }

  void busy_and_closed_link() {
    SaveFixture b;
    b.session().busy = 1;
    b.fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                  Answer::kOk);
    b.save();
    QCOMPARE(b.session().busy, std::uint8_t{1});
    b.session().busy = 0;
    b.session().link_closed = 1;
    b.session().link_request = 0;
    b.save();
    QCOMPARE(b.session().link_request, std::uint8_t{1});
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QVERIFY(b.fixture.dialogs.file_dialogs().empty());
  }
};

VANTIX_APP_TEST_MAIN(WorkflowSaveTest)
#include "workflow_save_test.moc"
