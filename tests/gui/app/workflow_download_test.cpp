// The download and verify commands in the running program against simulated racks: a
// project of a HEX file over an interleaved group and a binary file at an offset, started
// from the tray icon; the checked files in tree order with "{Empty}" entries and unchecked
// files skipped; verify only, verify after download, the verify of a HEX file against its
// last conversion; the busy refusal of a second start; the closed link; bad project
// entries, which fail alone while the other files still go; and the end of a run over the
// checked files, which counts them and names those that failed.
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include "gui/app/transfer/access_bracket.h"
#include "gui/app/workflows/download_workflow.h"
#include "gui/model/command_state.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::Icon;
using platform::testing::ScriptedDialogs;

namespace {

// Three mixed emulators (8 bit, 16 bit, 8 bit) form the HEX file's group; a fourth takes
// the binary file.
constexpr char kMixedRack[] =
    "0/capacity=0x10000,1/capacity=0x10000,0/capacity=0x10000,0/capacity=0x10000";
const std::vector<bool> kMixedGroup{false, true, false};

// Scripts the box that ends a run over the checked files in which `summary` tells a failure.
// The summary's first line; what the first failed file said follows on the next one.
void expect_failure_summary(ScriptedDialogs& dialogs, const QString& summary) {
  dialogs.expect("Project Error",
                 QRegularExpression("^" + QRegularExpression::escape(summary) + "\r[\\s\\S]+$"),
                 Answer::kOk);
}

QString first_line(const QString& text) {
  return text.section('\r', 0, 0);
}

// The last box shown: the end of the run, with its exclamation icon and beep.
void check_summary_box(const ScriptedDialogs& dialogs, const QString& summary) {
  QVERIFY(!dialogs.boxes().empty());
  const platform::testing::RecordedBox& box = dialogs.boxes().back();
  QCOMPARE(box.caption, QString("Project Error"));
  QCOMPARE(first_line(box.text), summary);
  QCOMPARE(box.icon, Icon::kExclamation);
  QCOMPARE(box.beep, std::optional(platform::Beep::kExclamation));
}

}  // namespace

class WorkflowDownloadTest : public QObject {
  Q_OBJECT

 private slots:
  // One tray click downloads both files; a verify then succeeds; a byte changed in the rack
  // makes the next verify name its address.
  void one_click_project_download_and_verify() {
    ProjectFixture b(kMixedRack);
    const Bytes hex_image = pattern(6000, 3);
    const Bytes binary = pattern(3000, 11);
    b.load({{b.file("image.hex", intel_hex(0x0100, hex_image)),
             "FILETYPE=1\nFIRSTUNIT=1\nEMULATORS=3\nCSIZE=8192\nHEXFILL=255\n"},
            {b.file("tail.bin", binary), "FIRSTUNIT=4\nEMULATORS=1\nLOADOFFSET=256\n"}});

    b.tray_click();
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QCOMPARE(b.status(), QString(" Success: 2 of 2 files downloaded."));

    std::vector<Bytes> group = b.memories(1, 3);
    std::vector<Bytes> expected_group(3);
    for (int e = 0; e < 3; ++e) expected_group[e] = Bytes(group[e].size(), kPreset);
    GroupImage layout{kMixedGroup, expected_group};
    Bytes converted(8192, '\xFF');
    converted.replace(0x100, hex_image.size(), hex_image);
    layout.place(0, converted);
    for (int e = 0; e < 3; ++e)
      QVERIFY2(group[e] == expected_group[e], qPrintable(QString::number(e + 1)));
    Bytes fourth(b.memory(4).size(), kPreset);
    fourth.replace(256, binary.size(), binary);
    QCOMPARE(b.memory(4), fourth);
    QVERIFY(!b.main().access().target_held_in_reset());
    QCOMPARE(b.fixture.program->state().current_name, QString("PROJECT"));
    QCOMPARE(b.main().ProjTree().currentItem(), app::project_root(b.main().ProjTree()));
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QCOMPARE(b.session().project_transfer_running, std::uint8_t{0});

    b.fixture.action(model::Command::Act_verify).trigger();
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QCOMPARE(b.status(), QString(" Success: 2 of 2 files verified."));

    b.poke(4, 256 + 0x123, Bytes(1, '\x5A'));
    b.fixture.dialogs.expect_text("Data Error", "Verify ERROR at: 223 HEX.", Answer::kOk);
    expect_failure_summary(b.fixture.dialogs, "1 of 2 files verified; FAILED: tail.bin");
    b.fixture.action(model::Command::Act_verify).trigger();
    QCOMPARE(first_line(b.status()), QString("1 of 2 files verified; FAILED: tail.bin"));
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  // The second entry "{Empty}" and an unchecked file are passed over; where the first and
  // the last file overlap, the last one's bytes remain.
  void empty_and_unchecked_entries_are_skipped() {
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    const Bytes first = pattern(4096, 1);
    const Bytes last = pattern(2048, 9);
    b.load({{b.file("first.bin", first), "FIRSTUNIT=1\n"},
            {"{Empty}", {}},
            {b.file("unchecked.bin", pattern(512, 5)), "FIRSTUNIT=2\nACTIVE=0\n"},
            {b.file("last.bin", last), "FIRSTUNIT=1\nLOADOFFSET=3072\n"}});
    QCOMPARE(app::project_root(b.main().ProjTree())->childCount(), 3);

    b.fixture.action(model::Command::Act_Download).trigger();
    QVERIFY(b.fixture.dialogs.boxes().empty());
    Bytes expected(b.memory(1).size(), kPreset);
    expected.replace(0, first.size(), first);
    expected.replace(3072, last.size(), last);
    QCOMPARE(b.memory(1), expected);
    QCOMPARE(b.memory(2), Bytes(b.memory(2).size(), kPreset));
  }

  // No checked file: one box, no emulator touched, by either command.
  void no_checked_file_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("download") << "Act_Download";
    QTest::newRow("verify") << "Act_verify";
    QTest::newRow("arbitrated download") << "ACT_Adownload";
  }
  void no_checked_file() {
    QFETCH(QString, command);
    ProjectFixture b("0/capacity=0x10000");
    b.load({{b.file("a.bin", pattern(256)), "ACTIVE=0\n"},
            {b.file("b.bin", pattern(256)), "ACTIVE=0\n"}});
    b.session().arbitration_index = 1;
    b.session().use_arbitration = 1;
    b.main().SetCommandState(24);
    b.fixture.dialogs.expect_text("Project Error", app::kNoFileChecked, Answer::kOk);
    QVERIFY(b.fixture.action_named(command)->isEnabled());
    b.fixture.action_named(command)->trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(b.fixture.dialogs.boxes().front().icon, Icon::kExclamation);
    QCOMPARE(b.status(), QString(app::kNoFileChecked));
    QCOMPARE(b.memory(1), Bytes(b.memory(1).size(), kPreset));
  }

  // Verify only: the download command writes nothing and compares each checked file.
  void verify_only_writes_nothing() {
    ProjectFixture b("0/capacity=0x10000");
    b.load({{b.file("a.bin", Bytes(512, kPreset)), {}},
            {b.file("b.bin", pattern(512)), "LOADOFFSET=1024\n"}});
    b.session().verify_only = 1;
    b.fixture.dialogs.expect_text("Data Error", "Verify ERROR at: 400 HEX.", Answer::kOk);
    expect_failure_summary(b.fixture.dialogs, "1 of 2 files verified; FAILED: b.bin");
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.memory(1), Bytes(b.memory(1).size(), kPreset));
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});
  }

  // Verify after download: each file right after its own download, and not after a failed
  // one. The missing file is reported when it becomes current and when its download opens
  // it; a verify of it would report it a third time.
  void verify_follows_each_successful_download() {
    ProjectFixture b("0/capacity=0x10000");
    const QString gone = b.file("gone.bin", pattern(256, 4));
    b.load({{gone, {}}, {b.file("b.bin", pattern(512)), "LOADOFFSET=1024\n"}});
    QVERIFY(QFile::remove(gone));
    b.session().verify_after_download = 1;
    const QString missing = "File Not Found : " + gone + ":\r";
    const QString summary = "1 of 2 files downloaded and verified; FAILED: gone.bin";
    b.fixture.dialogs.expect_text("File Open Error", missing, Answer::kCancel)
        .expect_text("File Open Error", missing, Answer::kCancel);
    expect_failure_summary(b.fixture.dialogs, summary);
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{3});
    QCOMPARE(first_line(b.status()), summary);
    QCOMPARE(b.memory(1).mid(1024, 512), pattern(512));
    QCOMPARE(b.memory(1).first(1024), Bytes(1024, kPreset));
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  // A HEX file is verified against its last conversion, not converted again.
  void hex_verify_uses_the_last_conversion() {
    ProjectFixture b("0/capacity=0x10000");
    const QString hex = b.file("image.hex", intel_hex(0, pattern(1024)));
    b.load({{hex, "FILETYPE=1\nCSIZE=4096\n"}});
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.status(), QString(" Success: 1 of 1 file downloaded."));
    QVERIFY(write_file(hex, intel_hex(0, pattern(1024, 77))));
    b.fixture.action(model::Command::Act_verify).trigger();
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QCOMPARE(b.status(), QString(" Success: 1 of 1 file verified."));
  }

  // A selected file node does not narrow the command: the project node becomes current and
  // every checked file goes. The window then shows the project node's pages and commands.
  void selected_file_node_downloads_the_project() {
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    b.load({{b.file("a.bin", pattern(256)), "FIRSTUNIT=1\n"},
            {b.file("b.bin", pattern(256, 3)), "FIRSTUNIT=2\n"}});
    QTabWidget& tabs = b.main().setupTabs();
    tabs.setCurrentIndex(2);  // the project page remembered
    b.main().ProjTree().setCurrentItem(app::project_root(b.main().ProjTree())->child(1));
    QVERIFY(tabs.isTabVisible(model::kTransferPage));
    QVERIFY(b.fixture.action(model::Command::Act_remove).isEnabled());
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.memory(1).first(256), pattern(256));
    QCOMPARE(b.memory(2).first(256), pattern(256, 3));
    QCOMPARE(b.fixture.program->state().current_name, QString("PROJECT"));
    QVERIFY(!tabs.isTabVisible(model::kConversionPage));
    QVERIFY(!tabs.isTabVisible(model::kTransferPage));
    QCOMPARE(tabs.currentIndex(), 2);
    QVERIFY(!b.fixture.action(model::Command::Act_remove).isEnabled());
    QVERIFY(b.fixture.action(model::Command::Act_Download).isEnabled());
  }

  // A tray click while a download runs is refused as busy; the download goes on.
  void tray_click_while_busy() {
    ProjectFixture b("0/capacity=0x40000");
    const Bytes data = pattern(0x30000);
    b.load({{b.file("big.bin", data), {}}});
    bool clicked = false;
    QTimer::singleShot(0, [&] {
      clicked = true;
      b.tray_click();
    });
    b.fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                  Answer::kOk);
    b.tray_click();
    QVERIFY(clicked);
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(b.memory(1).first(data.size()), data);
    QCOMPARE(b.status(), QString(" Success: 1 of 1 file downloaded."));
  }

  // Three checked files, the second of which fails: the run ends with the count and the
  // failed file's name, not with the third file's own success, and a box says the same to a
  // user who started it from the tray. Whatever made the file fail: its HEX conversion went
  // but the access bracket refused it, the configuration check refused it, it was missing,
  // its verify found a difference.
  void the_failed_file_is_named_at_the_end_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");  // the second file's
    QTest::addColumn<Bytes>("contents");
    QTest::addColumn<Bytes>("options");
    QTest::addColumn<bool>("removed");       // gone before the command
    QTest::addColumn<QStringList>("boxes");  // the second file's: caption, text ("%1": path)
    QTest::addColumn<QString>("summary");
    QTest::newRow("HEX file beyond the chain")
        << "Act_Download"
        << "b.hex" << intel_hex(0, pattern(256, 5))
        << Bytes("FILETYPE=1\nFIRSTUNIT=3\nCSIZE=4096\n") << false
        << QStringList{"Size Error",
                       "Project configured for 3 emulators.\r Only 2 Emulators Available."}
        << "2 of 3 files downloaded; FAILED: b.hex";
    QTest::newRow("too large for its emulator")
        << "Act_Download"
        << "big.bin" << pattern(80 * 1024, 5) << Bytes("FIRSTUNIT=2\n") << false
        << QStringList{"Transfer Size Error",
                       "Emulator Configuration is smaller than Transfer Size.\rEmulator #2 May "
                       "need to be: 80 KBytes or Higher."}
        << "2 of 3 files downloaded; FAILED: big.bin";
    QTest::newRow("missing file") << "Act_Download"
                                  << "gone.bin" << pattern(512, 5) << Bytes("FIRSTUNIT=2\n") << true
                                  << QStringList{"File Open Error", "File Not Found : %1:\r",
                                                 "File Open Error", "File Not Found : %1:\r"}
                                  << "2 of 3 files downloaded; FAILED: gone.bin";
    QTest::newRow("verify finds a difference")
        << "Act_verify"
        << "b.bin" << pattern(512, 5) << Bytes("FIRSTUNIT=2\nLOADOFFSET=1024\n") << false
        << QStringList{"Data Error", "Verify ERROR at: 400 HEX."}
        << "2 of 3 files verified; FAILED: b.bin";
  }
  void the_failed_file_is_named_at_the_end() {
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(Bytes, contents);
    QFETCH(Bytes, options);
    QFETCH(bool, removed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, summary);
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    // The first and the third file hold what the emulators hold, so that a verify of them
    // passes; a download of them shows.
    const bool verify = command == "Act_verify";
    const Bytes first = verify ? Bytes(512, kPreset) : pattern(512, 1);
    const Bytes third = verify ? Bytes(512, kPreset) : pattern(512, 3);
    const QString second = b.file(qPrintable(name), contents);
    b.load({{b.file("a.bin", first), "FIRSTUNIT=1\n"},
            {second, options},
            {b.file("c.bin", third), "FIRSTUNIT=2\n"}});
    if (removed) QVERIFY(QFile::remove(second));
    for (qsizetype i = 0; i + 1 < boxes.size(); i += 2)
      b.fixture.dialogs.expect_text(boxes[i], QString(boxes[i + 1]).replace("%1", second),
                                    removed ? Answer::kCancel : Answer::kOk);
    expect_failure_summary(b.fixture.dialogs, summary);

    b.fixture.action_named(command)->trigger();
    QCOMPARE(first_line(b.status()), summary);
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t(boxes.size() / 2 + 1));
    check_summary_box(b.fixture.dialogs, summary);
    // The other two files went.
    QCOMPARE(b.memory(1).first(512), first);
    QCOMPARE(b.memory(2).first(512), third);
    QVERIFY(!b.main().access().target_held_in_reset());
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  // Bad entries fail alone: the other file still goes, nothing says success for them, and
  // the bracket is closed.
  void bad_entries_fail_alone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxes");  // a folder is reported when selected and when opened
    QTest::addColumn<Answer>("answer");
    QTest::newRow("folder") << "folder"
                            << "File Open Error"
                            << "File Not Found : %1:\r" << 2 << Answer::kCancel;
    QTest::newRow("more emulators than present")
        << "emulators"
        << "Size Error"
        << "Project configured for 3 emulators.\r Only 2 Emulators Available." << 1 << Answer::kOk;
  }
  void bad_entries_fail_alone() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, boxes);
    QFETCH(Answer, answer);
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    Entry bad{b.fixture.program_folder.path(), "FIRSTUNIT=2\n"};
    if (kind == "emulators")
      bad = {b.file("wide.bin", pattern(256, 2)), "FIRSTUNIT=2\nEMULATORS=2\n"};
    for (int i = 0; i < boxes; ++i)
      b.fixture.dialogs.expect_text(caption, QString(text).replace("%1", bad.path), answer);
    const QString summary = "1 of 2 files downloaded; FAILED: " + QFileInfo(bad.path).fileName();
    expect_failure_summary(b.fixture.dialogs, summary);
    b.load({{b.file("good.bin", pattern(512)), "FIRSTUNIT=1\n"}, bad});
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t(boxes + 1));
    QCOMPARE(b.memory(1).first(512), pattern(512));
    QCOMPARE(b.memory(2), Bytes(b.memory(2).size(), kPreset));
    QCOMPARE(first_line(b.status()), summary);
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  // The bus is lost in the middle of the second file.
  void bus_lost_in_the_second_file() {
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    const Bytes second = pattern(16 * 4096, 6);
    b.load({{b.file("first.bin", pattern(4096)), "FIRSTUNIT=1\n"},
            {b.file("second.bin", second), "FIRSTUNIT=2\n"}});
    // The port is let go so that the knob takes effect; the next access opens it afresh.
    b.fixture.program->VX2em().ClosePort(b.session());
    b.session().link_closed = 0;
    b.fixture.rack.set(2, "unplug", "12");
    // The transfer itself shows no box (the idle step offers detection later); the run's end
    // does, as for any failed file.
    expect_failure_summary(b.fixture.dialogs, "1 of 2 files downloaded; FAILED: second.bin");
    b.fixture.action(model::Command::Act_Download).trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(b.memory(1).first(4096), pattern(4096));
    QVERIFY(b.memory(2).first(second.size()) != second);
    QCOMPARE(first_line(b.status()), QString("1 of 2 files downloaded; FAILED: second.bin"));
    QCOMPARE(int(b.session().link_closed), 1);
    QCOMPARE(int(b.session().link_request), 1);
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QCOMPARE(b.session().project_transfer_running, std::uint8_t{0});
  }

  // The file changes while its blocks move: a file that shrinks stops the download with the
  // shortfall reported and no success; one that grows is downloaded to the length measured
  // when the transfer began.
  void file_changes_during_the_download_data() {
    QTest::addColumn<int>("new_size");
    QTest::newRow("shrinks") << 4096;
    QTest::newRow("grows") << 5 * 4096;
  }
  void file_changes_during_the_download() {
    QFETCH(int, new_size);
    ProjectFixture b("0/capacity=0x10000");
    const Bytes original = pattern(4 * 4096, 8);
    const QString path = b.file("moving.bin", original);
    b.load({{path, "FIRSTUNIT=1\nALWAYSFULLSIZE=1\n"}});
    const bool shrinks = new_size < original.size();
    if (shrinks) {
      const int done = new_size;
      b.fixture.dialogs.expect_text(
          "File Access Error",
          QString("Requested [%1] more bytes than Available [%2] in file.\r Iqnoring remaining "
                  "requests:\r%3")
              .arg(original.size() - done)
              .arg(done)
              .arg(path),
          Answer::kOk);
      expect_failure_summary(b.fixture.dialogs, "0 of 1 file downloaded; FAILED: moving.bin");
    }
    // Changes the file at the first progress update after the first block moved.
    QTimer change;
    QObject::connect(&change, &QTimer::timeout, [&] {
      if (b.fixture.program->Dloadform().position() == 0) return;
      change.stop();
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.resize(new_size));
    });
    change.start(0);
    b.fixture.action(model::Command::Act_Download).trigger();
    QVERIFY(!change.isActive());
    if (shrinks) {
      QCOMPARE(first_line(b.status()), QString("0 of 1 file downloaded; FAILED: moving.bin"));
      QCOMPARE(b.memory(1).first(new_size), original.first(new_size));
    } else {
      QCOMPARE(b.status(), QString(" Success: 1 of 1 file downloaded."));
      // The length measured when the transfer began, not more.
      QCOMPARE(b.memory(1).first(original.size()), original);
      QCOMPARE(b.memory(1).at(original.size()), kPreset);
    }
    QVERIFY(!b.main().access().target_held_in_reset());
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  // Abort in the progress dialog during the first file: the abort stays in force while the
  // dialog is shown, so the second file stops at its first progress update and its emulator
  // keeps its contents; the bracket is closed after each file.
  void abort_stops_the_following_files() {
    ProjectFixture b("0/capacity=0x40000,0/capacity=0x10000");
    const Bytes first = pattern(64 * 4096, 2);
    b.load({{b.file("first.bin", first), "FIRSTUNIT=1\n"},
            {b.file("second.bin", pattern(4096, 5)), "FIRSTUNIT=2\n"}});
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (b.fixture.program->Dloadform().ProgressBar1().value() <= 0) return;
      if (++ticks == 4) b.fixture.program->Dloadform().Bdataabort().click();
    });
    ticker.start(0);
    // Aborted files count as failed.
    expect_failure_summary(b.fixture.dialogs,
                           "0 of 2 files downloaded; FAILED: first.bin, second.bin");
    b.fixture.action(model::Command::Act_Download).trigger();
    ticker.stop();
    QVERIFY(ticks >= 4);
    QCOMPARE(first_line(b.status()),
             QString("0 of 2 files downloaded; FAILED: first.bin, second.bin"));
    QVERIFY(b.memory(1).first(first.size()) != first);
    QCOMPARE(b.memory(2), Bytes(b.memory(2).size(), kPreset));
    QVERIFY(!b.main().access().target_held_in_reset());
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QCOMPARE(b.session().project_transfer_running, std::uint8_t{0});
    QVERIFY(b.fixture.action(model::Command::Act_Download).isEnabled());
  }

  // A closed link only asks for detection.
  void closed_link_requests_detection() {
    ProjectFixture b("0/capacity=0x10000");
    b.load({{b.file("a.bin", pattern(256)), {}}});
    b.session().link_closed = 1;
    b.session().link_request = 0;
    app::DownloadWorkflow& downloads = b.main().downloads();
    downloads.DownloadProject();
    QCOMPARE(b.session().link_request, std::uint8_t{1});
    QCOMPARE(b.memory(1), Bytes(b.memory(1).size(), kPreset));
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }
};

VANTIX_APP_TEST_MAIN(WorkflowDownloadTest)
#include "workflow_download_test.moc"
