// The editor's own transfers in editing mode against a simulated rack: the question before
// edits are dropped, saving the image with Abort in the range dialog, reading the emulator
// into an open editor, a file opened into it, the configuration item, and the titles that
// show the image's length.
#include <QApplication>
#include <QTabWidget>

#include "gui/app/progress_dialog.h"
#include "gui/app/workflows/editor_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::Beep;

namespace {

constexpr char kChain[] = "0/capacity=0x10000";

// What the range dialog showed when it came up, and the button it got.
struct RangeSeen {
  QString title;
  bool header = false;
  QString first;
  QString second;
  bool ok_shown = false;
  bool abort_shown = false;
  QWidget* group = nullptr;  // the lent option group
  int page = -1;             // the option pages' current page
};

// Answers the next range dialog with OK (true) or Abort (false) and records what it showed.
class RangeWatch : public QObject {
 public:
  RangeWatch(app::TRangeform& dialog, QTabWidget& pages, bool ok)
      : dialog_(dialog), pages_(pages), ok_(ok) {
    connect(&poll_, &QTimer::timeout, this, [this] { answer_if_shown(); });
    poll_.start(5);
  }
  const std::optional<RangeSeen>& seen() const { return seen_; }

 private:
  void answer_if_shown() {
    if (!dialog_.isVisible() || seen_) return;
    RangeSeen seen;
    seen.title = dialog_.windowTitle();
    seen.header = dialog_.Ptop().isVisible();
    seen.first = dialog_.label1().text();
    seen.second = dialog_.label2().text();
    seen.ok_shown = dialog_.Bok().isVisible();
    seen.abort_shown = dialog_.Bdataabort().isVisible();
    seen.group = pages_.isVisible() && pages_.window() == &dialog_ ? &pages_ : nullptr;
    seen.page = pages_.currentIndex();
    seen_ = seen;
    if (ok_)
      dialog_.Bok().click();
    else
      dialog_.Bdataabort().click();
  }

  app::TRangeform& dialog_;
  QTabWidget& pages_;
  bool ok_;
  std::optional<RangeSeen> seen_;
  QTimer poll_;
};

// The program in editing mode over one project file of 100 bytes at address 0.
struct EditingFixture : ProjectFixture {
  EditingFixture() : ProjectFixture(kChain) {
    source = file("a.bin", image);
    load({{source, "FIRSTUNIT=1\nEMULATORS=1\nLOADOFFSET=0\n"}});
    fixture.action(model::Command::Act_Mode).trigger();
    if (session().editor_mode != 1 || !editor().ready()) qFatal("not in editing mode");
  }

  editor::THexed& editor() { return fixture.program->Hexed(); }
  app::TRangeform& range() { return fixture.program->Rangeform(); }
  Bytes editor_image() { return work_file(state().work_files.editor_file); }
  std::unique_ptr<RangeWatch> watch_range(bool ok) {
    return std::make_unique<RangeWatch>(range(), main().setupTabs(), ok);
  }
  // One byte typed into the hexadecimal area, as the user does it.
  void type_byte(qint64 offset, const char* hex) {
    editor::EditorGrid& grid = editor().Editor1();
    grid.set_active_cell(editor::jump_cell(std::uint32_t(offset)));
    QTest::keyClicks(&grid, QString::fromLatin1(hex).left(1));
    QLineEdit* cell = nullptr;
    for (QLineEdit* open : grid.viewport()->findChildren<QLineEdit*>())
      if (!open->isHidden()) cell = open;
    QVERIFY(cell);
    QTest::keyClicks(cell, QString::fromLatin1(hex).mid(1));
    QTest::keyClick(cell, Qt::Key_Return);
  }

  const Bytes image = pattern(100, 3);
  QString source;
};

}  // namespace

class EditorTransfersTest : public QObject {
  Q_OBJECT

 private slots:
  // The question before an edited image is replaced (kind 1) or left (kind 8): its texts,
  // the question sound, and what each answer leaves. Yes whose save is cancelled counts as
  // Cancel.
  void question_before_edits_are_dropped_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("status");
    const QString overwriting = "Save Editor Image Before OverWriting?";
    const QString closing = "Save Modified Image Before Closing?";
    QTest::newRow("overwriting, cancel")
        << 1 << int(Answer::kCancel) << int(Answer::kCancel) << overwriting << "User Aborted Save.";
    QTest::newRow("overwriting, no")
        << 1 << int(Answer::kNo) << int(Answer::kNo) << overwriting << "Changes Ingored by user.";
    QTest::newRow("closing, no") << 8 << int(Answer::kNo) << int(Answer::kNo) << closing
                                 << "Changes Ingored by user.";
    QTest::newRow("closing, yes, save cancelled") << 8 << int(Answer::kYes) << int(Answer::kCancel)
                                                  << closing << "Save Binary Image - Aborted";
  }
  void question_before_edits_are_dropped() {
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, asked);
    QFETCH(QString, status);
    EditingFixture b;
    // Nothing edited: Yes without a question.
    QCOMPARE(b.editor().ConfirmSaveEdits(kind), Answer::kYes);
    QVERIFY(b.fixture.dialogs.boxes().empty());

    b.type_byte(5, "7E");
    QVERIFY(b.editor().modified());
    b.fixture.dialogs.expect_text(
        "File Has Been Modified",
        asked + "\r" + b.state().work_files.editor_file + " [Editor File]", Answer(answer));
    if (Answer(answer) == Answer::kYes) b.fixture.dialogs.answer_save_file(std::nullopt);
    QCOMPARE(b.editor().ConfirmSaveEdits(kind), Answer(result));
    QCOMPARE(b.status(), status);
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    const auto& box = b.fixture.dialogs.boxes().front();
    QCOMPARE(box.icon, platform::Icon::kQuestion);
    QCOMPARE(box.buttons, platform::Buttons::kYesNoCancel);
    QCOMPARE(box.beep, std::optional<Beep>(Beep::kQuestion));
    // Asking changes nothing: the edit is still in the image and still marked.
    QVERIFY(b.editor().modified());
    QCOMPARE(b.editor_image().at(5), '\x7E');
  }

  // Saving the image: Abort in the range dialog keeps the edits marked and unsaved and gives
  // the commands back; OK saves it and the image counts as unchanged.
  void saving_the_image_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("abort") << false;
    QTest::newRow("ok") << true;
  }
  void saving_the_image() {
    QFETCH(bool, ok);
    EditingFixture b;
    b.type_byte(0, "5A");
    const QString saved = b.fixture.program_folder.filePath("saved.bin");
    b.fixture.dialogs.answer_save_file(saved);
    const auto range = b.watch_range(ok);
    QCOMPARE(b.editor().SaveEditorImage(), ok);

    QVERIFY(range->seen());
    QCOMPARE(range->seen()->title, QString("Data Transfer Options"));
    QVERIFY(range->seen()->header);
    QCOMPARE(range->seen()->first, QString("Editor File"));
    QCOMPARE(range->seen()->second, saved);
    QVERIFY(range->seen()->ok_shown && range->seen()->abort_shown);
    const auto& dialog = b.fixture.dialogs.file_dialogs().front();
    QVERIFY(dialog.save);
    QCOMPARE(dialog.request.title, QString("Save Editor Image As"));
    QCOMPARE(dialog.request.default_suffix, QString("bin"));
    QVERIFY(b.fixture.action(model::Command::Act_Mode).isEnabled());
    QVERIFY(b.fixture.action(model::Command::Act_savebin).isEnabled());
    QVERIFY(!b.editor().Editor1().testAttribute(Qt::WA_SetCursor));
    Bytes edited = b.image;
    edited[0] = 0x5A;
    if (ok) {
      QCOMPARE(b.work_file(saved), edited);
      QVERIFY(!b.editor().modified());
      QCOMPARE(b.editor().Pmodified().text(), QString("--------"));
      QCOMPARE(b.editor().Pmodified_tag(), 0);
    } else {
      QCOMPARE(b.status(), QString("Save Editor File - Aborted"));
      QVERIFY(!QFile::exists(saved));
      QVERIFY(b.editor().modified());
      QCOMPARE(b.editor().Pmodified().text(), QString("Modified"));
    }
    QCOMPARE(b.editor_image(), edited);
  }

  // The read command in an open editor reads the emulator into the image through the range
  // dialog; the image then counts as modified. Abort leaves the image alone.
  void reading_the_emulator_into_an_open_editor_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("abort") << false;
  }
  void reading_the_emulator_into_an_open_editor() {
    QFETCH(bool, ok);
    EditingFixture b;
    const Bytes contents = pattern(0x10000, 9);
    b.poke(1, 0, contents);
    QVERIFY(!b.editor().modified());
    const Bytes before = b.editor_image();
    const auto range = b.watch_range(ok);
    b.fixture.action(model::Command::ACT_read).trigger();

    QVERIFY(range->seen());
    QCOMPARE(range->seen()->first, QString("Emulator"));
    QCOMPARE(range->seen()->second, QString("Editor"));
    QVERIFY(range->seen()->ok_shown && range->seen()->abort_shown);
    QCOMPARE(b.session().busy, std::uint8_t{0});
    QCOMPARE(b.session().editor_mode, 1);
    if (!ok) {
      QCOMPARE(b.status(), QString("Data Transfer - Aborted"));
      QCOMPARE(b.editor_image(), before);
      QVERIFY(!b.editor().modified());
      return;
    }
    const Bytes read = b.editor_image();
    QVERIFY(!read.isEmpty());
    QCOMPARE(read, contents.left(read.size()));
    QCOMPARE(b.state().transfer.EditorSize, std::int32_t(read.size()));
    QVERIFY(b.editor().modified());
    QCOMPARE(b.editor().Pmodified().text(), QString("Modified"));
    editor::EditorGridModel& model = b.editor().Editor1().grid_model();
    QCOMPARE(model.data(model.index_of({1, 1})).toString(),
             editor::byte_text(std::uint8_t(contents[0])));
  }

  // A file opened into an edited image: the question first (Cancel keeps everything), then
  // the option pages on the conversion page in the range dialog, and the file's bytes in the
  // image, which now counts as modified.
  void opening_a_file_into_an_open_editor() {
    EditingFixture b;
    b.type_byte(1, "00");
    const Bytes edited = b.editor_image();
    const QString asked = "Save Editor Image Before OverWriting?\r" +
                          b.state().work_files.editor_file + " [Editor File]";
    b.fixture.dialogs.expect_text("File Has Been Modified", asked, Answer::kCancel);
    b.main().editing().OpenFileIntoEditor();
    QCOMPARE(b.editor_image(), edited);
    QVERIFY(b.fixture.dialogs.file_dialogs().empty());

    const Bytes other = pattern(40, 77);
    const QString path = b.file("b.bin", other);
    b.fixture.dialogs.expect_text("File Has Been Modified", asked, Answer::kNo);
    b.fixture.dialogs.answer_open_file(path);
    const auto range = b.watch_range(true);
    b.main().editing().OpenFileIntoEditor();

    QVERIFY(range->seen());
    QCOMPARE(range->seen()->title, QString("Data Transfer Options"));
    QVERIFY(range->seen()->header);
    QCOMPARE(range->seen()->first, path);
    QCOMPARE(range->seen()->second, QString(" Editor"));
    QVERIFY(range->seen()->ok_shown && !range->seen()->abort_shown);
    QCOMPARE(range->seen()->group, static_cast<QWidget*>(&b.main().setupTabs()));
    QCOMPARE(range->seen()->page, model::kConversionPage);
    QCOMPARE(b.editor_image().left(other.size()), other);
    QVERIFY(b.editor().ready());
    QVERIFY(b.editor().modified());
    QCOMPARE(b.editor().Pmodified().text(), QString("Modified"));
    QCOMPARE(b.session().busy, std::uint8_t{0});
  }

  // "&Configuration" lends the whole option pages to the range dialog: OK only, no header,
  // its own title.
  void configuration_item_shows_the_option_pages() {
    EditingFixture b;
    QAction* item = b.editor().hexpop().findChild<QAction*>("Configuration1");
    QVERIFY(item);
    QCOMPARE(item->text(), QString("&Configuration"));
    const auto range = b.watch_range(true);
    item->trigger();
    QVERIFY(range->seen());
    QCOMPARE(range->seen()->title, QString("Configuration Options"));
    QVERIFY(!range->seen()->header);
    QVERIFY(range->seen()->ok_shown && !range->seen()->abort_shown);
    QCOMPARE(range->seen()->group, static_cast<QWidget*>(&b.main().setupTabs()));
    QVERIFY(b.main().setupTabs().window() == &b.main());  // given back
  }

  // The application title shows the image length when the window becomes active and when
  // the grid takes the focus, each in its own form; an image of no length shows the name.
  void titles_show_the_image_length() {
    EditingFixture b;
    editor::THexed& editor = b.editor();
    workbench::set_application_title("other");
    QEvent activation(QEvent::ActivationChange);
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QApplication::sendEvent(&editor, &activation);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("VX: 100 /Bytes"));
    QCOMPARE(editor.windowTitle(),
             " Orvane Vantix 3 " + b.state().work_files.editor_file + " [temp]");

    workbench::set_application_title("other");
    editor.ja_cb().setFocus();
    editor.Editor1().setFocus(Qt::MouseFocusReason);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("VX - 100-Bytes"));

    b.state().transfer.EditorSize = 0;
    editor.ja_cb().setFocus();
    editor.Editor1().setFocus(Qt::MouseFocusReason);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString(workbench::kIdleApplicationTitle));
  }
};

VANTIX_APP_TEST_MAIN(EditorTransfersTest)
#include "editor_transfers_test.moc"
