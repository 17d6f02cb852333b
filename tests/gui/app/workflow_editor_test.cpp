// Editing mode in the running program against a simulated rack: the checked files composed
// into the editor image, the emulators read into it, the switch of windows, tool bar and
// marks, leaving with and without unsaved edits, the transfers out of the editor and their
// range dialogs, and what Abort and failures leave behind.
#include <QApplication>
#include <QButtonGroup>
#include <QToolBar>

#include "gui/app/pages/advanced_options.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/popup_holder.h"
#include "gui/app/workflows/download_workflow.h"
#include "gui/app/workflows/editor_workflow.h"
#include "gui/app/workflows/save_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

constexpr char kChain[] = "0/capacity=0x10000";

struct EditorFixture : ProjectFixture {
  EditorFixture() : ProjectFixture(kChain) {}

  editor::THexed& editor() { return fixture.program->Hexed(); }
  app::TRangeform& range() { return fixture.program->Rangeform(); }
  app::EditorWorkflow& editing() { return main().editing(); }
  Bytes editor_image() { return work_file(state().work_files.editor_file); }
  QAction* popup_item(const char* name) {
    return fixture.program->popform().iconpop().findChild<QAction*>(name);
  }
  bool tool_bar_in_editor() {
    return main().Grp_buttons().parentWidget() == &editor().Ped_buttons();
  }
  // An edit as the grid makes it: the byte in the image file, the image marked modified.
  void edit_byte(qint64 at, char value) {
    QFile image(state().work_files.editor_file);
    QVERIFY(image.open(QIODevice::ReadWrite));
    QVERIFY(image.seek(at));
    QCOMPARE(image.write(&value, 1), qint64(1));
    image.close();
    editor().set_image_state(editor::ImageState::kModified);
  }
  void check_normal_mode() {
    QCOMPARE(session().editor_mode, 0);
    QVERIFY(main().isVisible());
    QVERIFY(!editor().isVisible());
    QVERIFY(!tool_bar_in_editor());
    QVERIFY(!fixture.action(model::Command::Act_Mode).isChecked());
    QVERIFY(popup_item("Normal1")->isChecked());
    QVERIFY(!popup_item("Editor1")->isChecked());
    QCOMPARE(state().current_name, QString("PROJECT"));
    QCOMPARE(main().ProjTree().currentItem(), app::project_root(main().ProjTree()));
  }
  void check_editing_mode() {
    QCOMPARE(session().editor_mode, 1);
    QVERIFY(!main().isVisible());
    QVERIFY(editor().isVisible());
    QVERIFY(tool_bar_in_editor());
    QVERIFY(fixture.action(model::Command::Act_Mode).isChecked());
    QCOMPARE(fixture.action(model::Command::Act_Mode).toolTip(), QString("Return to Normal View"));
    QVERIFY(popup_item("Editor1")->isChecked());
    QVERIFY(!popup_item("Normal1")->isChecked());
    QCOMPARE(state().current_name, state().work_files.editor_file);
    QCOMPARE(state().files.current.slot, model::records::kEditorSlot);
    QVERIFY(editor().ready());
  }
  QStringList jump_items() {
    QStringList items;
    for (int i = 0; i < editor().ja_cb().count(); ++i) items << editor().ja_cb().itemText(i);
    return items;
  }
};

}  // namespace

class WorkflowEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Two checked files around an "{Empty}" entry and an unchecked one: the image is their
  // composition at their offsets (the later file wins where they overlap), the jump list
  // holds each file's first and last address, and the program is in editing mode.
  void checked_files_compose_the_editor_image() {
    EditorFixture b;
    const Bytes first = pattern(256, 1);
    const Bytes second = pattern(64, 9);
    b.load({{b.file("first.bin", first), {}},
            {"{Empty}", {}},
            {b.file("skipped.bin", pattern(512, 5)), "ACTIVE=0\n"},
            {b.file("second.bin", second), "LOADOFFSET=128\n"}});
    b.fixture.action(model::Command::Act_Mode).trigger();

    b.check_editing_mode();
    Bytes expected = first;
    expected.replace(128, second.size(), second);
    QCOMPARE(b.editor_image(), expected);
    QCOMPARE(b.state().transfer.EditorSize, std::int32_t(expected.size()));
    QVERIFY(!b.editor().modified());
    for (const char* item : {"0", "FF", "80", "BF"}) QVERIFY(b.jump_items().contains(item));
    QCOMPARE(b.memory(1), Bytes(0x10000, kPreset));  // no emulator touched
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  void no_checked_file_stays_in_normal_mode() {
    EditorFixture b;
    b.load({{b.file("a.bin", pattern(64)), "ACTIVE=0\n"}});
    b.fixture.dialogs.expect_text("Project Error", app::kNoFileChecked, Answer::kOk);
    b.fixture.action(model::Command::Act_Mode).trigger();
    b.check_normal_mode();
    QCOMPARE(b.status(), QString(app::kNoFileChecked));
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
  }

  // A file that cannot be read: normal mode kept, the mode button up, the editor closed.
  void failed_load_keeps_normal_mode() {
    EditorFixture b;
    const QString gone = b.file("gone.bin", pattern(64));
    b.load({{gone, {}}});
    QVERIFY(QFile::remove(gone));
    // When the file becomes current (its range), by the load itself, and by the range shown
    // again after the failure.
    const QString missing = "File Not Found : " + gone + ":\r";
    for (int i = 0; i < 3; ++i)
      b.fixture.dialogs.expect_text("File Open Error", missing, Answer::kCancel);
    b.fixture.action(model::Command::Act_Mode).trigger();
    QCOMPARE(b.session().editor_mode, 0);
    QVERIFY(b.main().isVisible());
    QVERIFY(!b.fixture.action(model::Command::Act_Mode).isChecked());
    QVERIFY(b.popup_item("Normal1")->isChecked());
    QVERIFY(!b.editor().ready());
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  // Leaving: unchanged leaves at once; with edits Cancel stays (and brings back an editor
  // the user had closed), No leaves without saving, Yes saves into the chosen file first.
  void leaving_with_and_without_edits_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("closed");  // the editor's "Cl&ose" before leaving
    QTest::addColumn<int>("answer");   // Answer, when asked
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("status");
    QTest::newRow("unchanged") << false << false << -1 << false << QString();
    QTest::newRow("cancel") << true << false << int(Answer::kCancel) << true
                            << "User Aborted Save.";
    QTest::newRow("cancel, editor closed")
        << true << true << int(Answer::kCancel) << true << "User Aborted Save.";
    QTest::newRow("no") << true << false << int(Answer::kNo) << false << "Changes Ingored by user.";
    QTest::newRow("yes") << true << false << int(Answer::kYes) << false << QString();
  }
  void leaving_with_and_without_edits() {
    QFETCH(bool, edited);
    QFETCH(bool, closed);
    QFETCH(int, answer);
    QFETCH(bool, stays);
    QFETCH(QString, status);
    EditorFixture b;
    const Bytes image = pattern(100, 3);
    const QString source = b.file("a.bin", image);
    b.load({{source, "LOADOFFSET=0\n"}});
    b.fixture.action(model::Command::Act_Mode).trigger();
    b.check_editing_mode();
    if (edited) b.edit_byte(10, 'A');
    if (closed) b.editor().Bclose().click();
    const QString saved = b.fixture.program_folder.filePath("saved.bin");
    if (answer >= 0) {
      b.fixture.dialogs.expect_text("File Has Been Modified",
                                    "Save Modified Image Before Closing?\r" +
                                        b.state().work_files.editor_file + " [Editor File]",
                                    Answer(answer));
      if (Answer(answer) == Answer::kYes) b.fixture.dialogs.answer_save_file(saved);
    }
    std::optional<RangeAnswers> range;
    if (answer == int(Answer::kYes)) range.emplace(b.range(), std::vector<bool>{true});

    b.fixture.action(model::Command::Act_Mode).trigger();

    if (stays) {
      b.check_editing_mode();
    } else {
      b.check_normal_mode();
      // The editor's options wait in their slot, the project node's record is current.
      QVERIFY(b.state().files.file_slots[model::records::kEditorSlot].full_range);
      QCOMPARE(b.state().files.current.slot, 0);
    }
    if (!status.isEmpty()) QCOMPARE(b.status(), status);
    Bytes edited_image = image;
    edited_image[10] = 'A';
    if (answer == int(Answer::kYes)) {
      QCOMPARE(b.work_file(saved), edited_image);
      QVERIFY(!b.editor().modified());
    } else {
      QVERIFY(!QFile::exists(saved));
    }
    QCOMPARE(b.work_file(source), image);  // the project file itself never changes
  }

  // The emulator's range read into the editor (OK), or Abort in the range dialog before the
  // read: then the main window stays, the editor is empty and the project node current.
  void read_emulator_into_the_editor_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("abort") << false;
  }
  void read_emulator_into_the_editor() {
    QFETCH(bool, ok);
    EditorFixture b;
    const Bytes contents = pattern(0x10000, 11);
    b.poke(1, 0, contents);
    b.load({{b.file("a.bin", pattern(64)), "FIRSTUNIT=1\n"}});
    b.main().ProjTree().setCurrentItem(app::project_root(b.main().ProjTree())->child(0));
    // The editor image mirrors emulator addresses: the range lands at its own address.
    b.state().files.file_slots[model::records::kEditorSlot].source_start = 0x100;
    b.state().files.file_slots[model::records::kEditorSlot].source_end = 0x1FF;
    b.state().files.file_slots[model::records::kEditorSlot].destination_offset = 0x100;
    b.state().files.file_slots[model::records::kEditorSlot].first_emulator = 1;
    b.state().files.file_slots[model::records::kEditorSlot].emulator_count = 1;
    {
      RangeAnswers range(b.range(), {ok});
      b.fixture.action(model::Command::ACT_read).trigger();
      QCOMPARE(range.asked(), std::size_t{1});
    }
    QCOMPARE(b.session().busy, std::uint8_t{0});
    if (ok) {
      b.check_editing_mode();
      QCOMPARE(b.editor_image().size(), 0x200);
      QCOMPARE(b.editor_image().mid(0x100), contents.mid(0x100, 0x100));
      QVERIFY(b.jump_items().contains("100"));
      QVERIFY(!b.editor().modified());
    } else {
      b.check_normal_mode();
      QCOMPARE(b.status(), QString("Read Emulator Data - Aborted"));
      QVERIFY(!b.editor().ready());
      QCOMPARE(b.editor_image(), Bytes());
      QCOMPARE(b.state().files.current.slot, 0);  // the project node's record
      QVERIFY(!b.main().setupTabs().isTabVisible(model::kTransferPage));
      // The project node's commands are offered again.
      using enum model::Command;
      for (model::Command command : {Act_Download, Act_verify, ACT_read, Act_Mode})
        QVERIFY2(b.fixture.action(command).isEnabled(), model::action_name(command));
    }
    QCOMPARE(b.memory(1), contents);
  }

  // After the image is loaded or read, the keys go into the grid's first cell: two rows
  // down and "41" is the byte at 20.
  void keys_go_into_the_grid_after_a_load_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("file to editor") << "Act_Mode";
    QTest::newRow("read emulator") << "ACT_read";
  }
  void keys_go_into_the_grid_after_a_load() {
    QFETCH(QString, command);
    EditorFixture b;
    b.poke(1, 0, pattern(0x100));
    b.load({{b.file("a.bin", pattern(0x100)), "FIRSTUNIT=1\n"}});
    b.main().ProjTree().setCurrentItem(app::project_root(b.main().ProjTree())->child(0));
    model::records::TVXfileopt& editor_slot =
        b.state().files.file_slots[model::records::kEditorSlot];
    editor_slot.source_end = 0xFF;  // what a read takes from the emulator
    editor_slot.first_emulator = 1;
    editor_slot.emulator_count = 1;
    b.main().show();
    QApplication::setActiveWindow(&b.main());
    {
      RangeAnswers range(b.range(), {true});
      b.fixture.action_named(command)->trigger();
    }
    b.check_editing_mode();
    QApplication::setActiveWindow(&b.editor());  // as the window manager does for it
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&b.editor().Editor1()));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_4, Qt::Key_1, Qt::Key_Return})
      QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(b.editor().selected_offset(), qint64{0x21});  // Enter moved on
    QCOMPARE(b.editor_image().at(0x20), '\x41');
  }

  // The editor's arbitrated transfer items come and go with arbitration, as the main
  // window's do.
  void arbitrated_items_follow_arbitration() {
    EditorFixture b;
    b.load({{b.file("a.bin", pattern(64)), {}}});
    b.fixture.action(model::Command::Act_Mode).trigger();
    b.check_editing_mode();
    const char* arbitrated[] = {"ArbitratedRead2", "ArbitratedDownload2", "ArbitratedVerify2"};
    const auto item = [&](const char* name) {
      return b.editor().hexpop().findChild<QAction*>(QString::fromLatin1(name));
    };
    for (const char* name : arbitrated) QVERIFY2(!item(name)->isEnabled(), name);
    QVERIFY(item("Download2")->isEnabled());
    QButtonGroup& arbitration = *b.main().emulator_pages().advanced().RG_arb;
    arbitration.button(1)->click();
    for (const char* name : arbitrated) QVERIFY2(item(name)->isEnabled(), name);
    arbitration.button(0)->click();
    for (const char* name : arbitrated) QVERIFY2(!item(name)->isEnabled(), name);
    QVERIFY(item("Verify2")->isEnabled());
  }

  // From the editor: the image downloaded and verified through the range dialog; Abort in
  // it leaves the emulator alone with the Part's status texts.
  void download_and_verify_from_the_editor_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("abort") << false;
  }
  void download_and_verify_from_the_editor() {
    QFETCH(bool, ok);
    EditorFixture b;
    const Bytes image = pattern(300, 4);
    b.load({{b.file("a.bin", image), "FIRSTUNIT=1\nEMULATORS=1\nLOADOFFSET=32\n"}});
    b.fixture.action(model::Command::Act_Mode).trigger();
    b.check_editing_mode();
    b.state().files.current.first_emulator = 1;
    b.state().files.current.emulator_count = 1;
    Bytes editor_image = Bytes(32, '\xFF') + image;
    QCOMPARE(b.editor_image().size(), editor_image.size());
    {
      RangeAnswers range(b.range(), {ok});
      b.fixture.action(model::Command::Act_Download).trigger();
    }
    if (!ok) {
      QCOMPARE(b.status(), QString("Data Transfer - Aborted"));
      QCOMPARE(b.memory(1), Bytes(0x10000, kPreset));
      RangeAnswers range(b.range(), {false});
      b.fixture.action(model::Command::Act_verify).trigger();
      QCOMPARE(b.status(), QString("Editor Verify - Aborted"));
      return;
    }
    QCOMPARE(b.memory(1).left(editor_image.size()).mid(32), image);
    RangeAnswers range(b.range(), {true});
    b.fixture.action(model::Command::Act_verify).trigger();
    QVERIFY2(b.status().contains("Success"), qPrintable(b.status()));
    QVERIFY(b.editor().isVisible());  // still editing
  }

  // "&Save Binary Image" in editing mode saves the editor image; cancelled, nothing.
  void save_from_the_editor() {
    EditorFixture b;
    const Bytes image = pattern(80, 6);
    b.load({{b.file("a.bin", image), {}}});
    b.fixture.action(model::Command::Act_Mode).trigger();
    b.edit_byte(0, 'Z');
    b.fixture.dialogs.answer_save_file(std::nullopt);
    b.main().saves().SaveEmulatorImage();
    QCOMPARE(b.status(), QString("Save Binary Image - Aborted"));
    QVERIFY(b.editor().modified());

    const QString saved = b.fixture.program_folder.filePath("out.bin");
    b.fixture.dialogs.answer_save_file(saved);
    RangeAnswers range(b.range(), {true});
    b.main().saves().SaveEmulatorImage();
    Bytes expected = image;
    expected[0] = 'Z';
    QCOMPARE(b.work_file(saved), expected);
    QVERIFY(!b.editor().modified());
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  void open_file_cancelled() {
    EditorFixture b;
    b.load({{b.file("a.bin", pattern(64)), {}}});
    b.fixture.dialogs.answer_open_file(std::nullopt);
    b.editing().OpenFileIntoEditor();
    QCOMPARE(b.status(), QString("Opening File - Aborted"));
    QCOMPARE(b.state().current_name, QString("PROJECT"));
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  // The tray menu's mode items run the same switch; "&Editing Mode" in editing mode brings
  // the editor back; while busy either item is refused and changes nothing.
  void popup_mode_items() {
    EditorFixture b;
    b.load({{b.file("a.bin", pattern(64)), {}}});
    b.session().busy = 1;
    b.fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                  Answer::kOk);
    b.popup_item("Editor1")->trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    b.check_normal_mode();
    b.session().busy = 0;

    b.popup_item("Editor1")->trigger();
    b.check_editing_mode();
    b.editor().hide();
    b.popup_item("Editor1")->trigger();
    QVERIFY(b.editor().isVisible());
    QCOMPARE(b.session().editor_mode, 1);
    QVERIFY(b.popup_item("Editor1")->isChecked());
    QVERIFY(!b.main().isVisible());

    b.session().busy = 1;
    b.fixture.dialogs.expect_text("Project Error", "Application is Busy or Project Not Complete.",
                                  Answer::kOk);
    b.popup_item("Normal1")->trigger();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});
    QCOMPARE(b.session().editor_mode, 1);
    QVERIFY(b.editor().isVisible());
    QVERIFY(!b.popup_item("Normal1")->isChecked());
    b.session().busy = 0;

    b.popup_item("Normal1")->trigger();
    b.check_normal_mode();
  }
};

VANTIX_APP_TEST_MAIN(WorkflowEditorTest)
#include "workflow_editor_test.moc"
