// The program's text fields as a person types into them: real key events into the widget
// that has the focus, in windows that are shown and active, with the stand-in boxes taking
// the focus as real ones do. The suite runs offscreen and on an X display, whose key
// bindings are the desktop's. What counts is what was typed: no list field completes inline,
// a rejected letter commits nothing behind its box, the selection keys select, the standard
// editing keys edit, and the program's shortcuts work from every field.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "gui/app/pages/emulator_pages.h"
#include "gui/app/pages/file_pages.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/command_state.h"
#include "gui/model/emulators/hardware_port.h"
#include "gui/monitor/address_field.h"
#include "gui/monitor/hardware_monitor.h"
#include "typing.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

constexpr char kChain[] = "0/capacity=0x10000";

QString field_text(QWidget& field) {
  if (auto* list = qobject_cast<QComboBox*>(&field)) return list->currentText();
  return qobject_cast<QLineEdit*>(&field)->text();
}

QLineEdit& line_edit(QWidget& field) {
  if (auto* list = qobject_cast<QComboBox*>(&field)) return *list->lineEdit();
  return *qobject_cast<QLineEdit*>(&field);
}

// The running program with a project of one 0x1300-byte file, its node selected: the file's
// option pages are shown and the editor's jump list will hold the file's end address 12FF.
struct FieldFixture : ProjectFixture {
  FieldFixture() : ProjectFixture(kChain) {
    load({{file("image.bin", pattern(0x1300)), {}}});
    main().ProjTree().setCurrentItem(app::project_root(main().ProjTree())->child(0));
  }
  QWidget& main_field(const char* name) {
    auto* field = main().findChild<QWidget*>(QString::fromLatin1(name));
    if (!field) qFatal("no field %s", name);
    return *field;
  }
  // "Custom Address" chosen with the mouse, which enables the custom port field.
  QComboBox& custom_port_field() {
    app::HardwarePage& hardware = main().emulator_pages().hardware();
    main().setupTabs().setCurrentIndex(0);  // "Hardware Settings"
    activate(main());
    QTest::mouseClick(hardware.RGport->button(model::kCustomPortItem), Qt::LeftButton);
    return *hardware.Cportadd;
  }
  editor::THexed& editor() { return fixture.program->Hexed(); }
  monitor::THMonitor& monitor() { return fixture.program->HMonitor(); }
  monitor::Tfilterform& filters() { return fixture.program->filterform(); }
  // Editing mode with the file's image: the editor shows it, its jump list holds 12FF.
  editor::THexed& editing() {
    fixture.action(model::Command::Act_Mode).trigger();
    editor::THexed& hexed = editor();
    if (!hexed.ready()) qFatal("no editing mode");
    activate(hexed);
    return hexed;
  }
  // The monitor shown for a 64 KiB ROM at 8000.
  monitor::THMonitor& monitor_at_8000() {
    session().emulators[0].configured_size = 0x10000;
    fixture.action(model::Command::Act_Monitor).trigger();
    monitor::THMonitor& shown = monitor();
    tab_into(shown.CB_romadd());
    QTest::keyClicks(&focused(), "8000");
    QTest::keyClick(&focused(), Qt::Key_Return);
    return shown;
  }
  std::string rack_trigger() {
    service::TVX2em& vx = fixture.program->VX2em();
    vx.ClosePort(session());
    const std::string value = fixture.rack.open().get(1, "address");
    vx.OpenPort(session(), service::PortChange::kOpenNew);
    return value;
  }
};

}  // namespace

class TypedFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every editable list of every window: with "12FF" among its items, typing "1" gives "1",
  // nothing completed behind the caret.
  void no_list_field_completes_inline() {
    FieldFixture b;
    QList<QComboBox*> lists;
    b.monitor_at_8000();
    lists << b.monitor().findChildren<QComboBox*>();
    lists << b.filters().findChildren<QComboBox*>();
    b.editing();
    lists << b.editor().findChildren<QComboBox*>();
    b.fixture.action(model::Command::Act_Mode).trigger();  // back to the main window
    b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    activate(b.main());
    // "FILL Destination up to:" opens both fill fields.
    QTest::mouseClick(b.main().findChild<QAbstractButton*>("limit_check"), Qt::LeftButton);
    b.custom_port_field();
    lists << b.main().findChildren<QComboBox*>();
    QStringList typed_into;
    for (QComboBox* list : lists) {
      if (!list->isEditable() || !list->isEnabled()) continue;
      list->addItem(QStringLiteral("12FF"));
      tab_into(*list);
      QTest::keyClick(&focused(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(&focused(), "1");
      QCOMPARE(list->currentText(), QString("1"));
      QVERIFY2(!line_edit(*list).hasSelectedText(), qPrintable(list->objectName()));
      typed_into << list->objectName();
    }
    for (const char* name : {"Cportadd", "CB_Edb_start", "cb_Edb_end", "cb_edfill", "CB_romadd",
                             "CB_trigadd", "CB_R1start", "CB_R4end", "ja_cb"})
      QVERIFY2(typed_into.contains(QString::fromLatin1(name)), name);
  }

  // The jump field goes where the user typed, and the next byte typed lands there, in the
  // image file and (auto update) in the emulator.
  void jump_field_goes_where_typed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("address");
    QTest::newRow("the start of an item") << "12" << 0x12;
    QTest::newRow("three digits") << "123" << 0x123;
    QTest::newRow("an item itself") << "12FF" << 0x12FF;
  }
  void jump_field_goes_where_typed() {
    QFETCH(QString, typed);
    QFETCH(int, address);
    FieldFixture b;
    b.session().auto_update = 1;
    b.session().auto_release_reset = 1;
    editor::THexed& editor = b.editing();
    QVERIFY(b.editor().ja_cb().findText("12FF") >= 0);
    QCOMPARE(QApplication::focusWidget(), &editor.Editor1());
    QTest::keyClick(&focused(), Qt::Key_Tab);  // the grid's Tab goes to the jump field
    QCOMPARE(QApplication::focusWidget(), &editor.ja_cb());
    QTest::keyClicks(&focused(), typed);
    QTest::keyClick(&focused(), Qt::Key_Return);
    QCOMPARE(editor.selected_offset(), qint64{address});
    QCOMPARE(editor.ja_cb().currentText(), typed.rightJustified(7, '0'));
    editor.Editor1().setFocus(Qt::MouseFocusReason);
    type_cell(focused(), "A5");
    const Bytes image = b.work_file(b.state().work_files.editor_file);
    Bytes expected = pattern(0x1300);
    expected[address] = char(0xA5);
    QCOMPARE(image, expected);
    QCOMPARE(char(b.memory(1).at(address)), char(0xA5));
  }

  // The custom port field keeps what was typed: "3B" is port 3B, not 3B78.
  void port_field_takes_what_is_typed() {
    FieldFixture b;
    QComboBox& port = b.custom_port_field();
    QVERIFY(port.findText("378") >= 0);
    tab_into(port);
    QTest::keyClicks(&focused(), "3B");
    QTest::keyClick(&focused(), Qt::Key_Return);
    QCOMPARE(port.currentText(), QString("0000003B"));
    QCOMPARE(b.session().port_address, 0x3B);
  }

  // A letter beyond F: the box, the letter turned into a selected "0", and nothing
  // committed behind the box; typing on replaces the "0", Enter commits.
  void rejected_letter_commits_nothing() {
    FieldFixture b;
    monitor::THMonitor& monitor = b.monitor_at_8000();
    monitor::AddressField& trigger = monitor.CB_trigadd();
    const std::string sent_before = b.rack_trigger();
    tab_into(trigger);
    b.fixture.dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.",
                                  Answer::kOk);
    QTest::keyClicks(&focused(), "81G");
    QCOMPARE(QApplication::focusWidget(), &trigger);  // back from the box
    QCOMPARE(trigger.text(), QString("810"));
    QCOMPARE(trigger.lineEdit()->selectedText(), QString("0"));
    QCOMPARE(b.rack_trigger(), sent_before);
    QTest::keyClicks(&focused(), "8");
    QTest::keyClick(&focused(), Qt::Key_Return);
    QCOMPARE(trigger.text(), QString("8818"));  // below the ROM: an offset into it
    QCOMPARE(b.rack_trigger(), std::string("0x818"));
  }

  // The same in the other fields that check their keys.
  void rejected_letter_elsewhere_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("option field") << "main"
                                  << "Loadoffset";
    QTest::newRow("option list") << "main"
                                 << "CB_Edb_start";
    QTest::newRow("custom port") << "main"
                                 << "Cportadd";
    QTest::newRow("jump field") << "editor"
                                << "ja_cb";
    QTest::newRow("filter bound") << "filters"
                                  << "CB_R2start";
    QTest::newRow("ROM address") << "monitor"
                                 << "CB_romadd";
  }
  void rejected_letter_elsewhere() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    FieldFixture b;
    if (field == "Cportadd") b.custom_port_field();
    if (field == "Loadoffset" || field == "CB_Edb_start")
      b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    if (window == "monitor" || window == "filters") b.monitor_at_8000();
    if (window == "editor") b.editing();
    QWidget* top = window == "main"      ? static_cast<QWidget*>(&b.main())
                   : window == "editor"  ? &b.editor()
                   : window == "monitor" ? static_cast<QWidget*>(&b.monitor())
                                         : &b.filters();
    QWidget& target = *top->findChild<QWidget*>(field);
    tab_into(target);
    b.fixture.dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.",
                                  Answer::kOk);
    QTest::keyClicks(&focused(), "1G");
    QCOMPARE(QApplication::focusWidget(), &target);
    QCOMPARE(field_text(target), QString("10"));
    QCOMPARE(line_edit(target).selectedText(), QString("0"));
    // Still an edit in progress, not a committed value.
    if (auto* address = qobject_cast<monitor::AddressField*>(&target))
      QCOMPARE(address->tag(), 1);
    else if (field != "ja_cb" && field != "Cportadd")
      QVERIFY(app::FilePages::edit_pending(line_edit(target)));
  }

  // The selection and editing keys work in the checked fields as in any text field; the
  // rule changes the text only for the keys it names.
  void editing_keys_edit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // Keys: letters and digits are typed; "<" Shift+Left, "H" Shift+Home, "E" End,
    // "a" Ctrl+A, "c" Ctrl+C, "v" Ctrl+V, "z" Ctrl+Z, "A" Ctrl+A with Ctrl let go first,
    // "V" Ctrl+V with Ctrl let go first.
    QTest::newRow("Shift+Home") << "Loadoffset"
                                << "123EH7"
                                << "7";
    QTest::newRow("Shift+Left") << "Loadoffset"
                                << "123<<9"
                                << "19";
    QTest::newRow("Ctrl+A") << "CB_Edb_start"
                            << "123a4"
                            << "4";
    QTest::newRow("copy and paste") << "Loadoffset"
                                    << "12acEv"
                                    << "1212";
    QTest::newRow("undo") << "Loadoffset"
                          << "12a3z"
                          << "12";
    QTest::newRow("Ctrl let go first, hex") << "Loadoffset"
                                            << "12AcEV"
                                            << "1212";
    QTest::newRow("Ctrl let go first, KBytes") << "ImageSize"
                                               << "64A8"
                                               << "8";
    QTest::newRow("custom port") << "Cportadd"
                                 << "37EH2"
                                 << "2";
    QTest::newRow("jump field") << "ja_cb"
                                << "123EH7"
                                << "7";
  }
  void editing_keys_edit() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    FieldFixture b;
    b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    activate(b.main());
    // The transfer total is open with its box checked.

    if (field == "ImageSize") {
      // On the box itself: a style may take clicks only on the box and its text, which need
      // not reach the middle of a wide check box (Windows).
      auto* check = b.main().findChild<QAbstractButton*>("image_check");
      QVERIFY(check != nullptr);
      QTest::mouseClick(check, Qt::LeftButton, {},
                        QPoint(check->height() / 2, check->height() / 2));
    }
    if (field == "Cportadd") b.custom_port_field();
    if (field == "ja_cb") b.editing();
    QWidget& target = field == "ja_cb" ? static_cast<QWidget&>(b.editor().ja_cb())
                                       : b.main_field(qPrintable(field));
    QVERIFY(target.isEnabled());
    tab_into(target);
    for (QChar key : keys) {
      QWidget& at = focused();
      switch (key.unicode()) {
        case '<':
          QTest::keyClick(&at, Qt::Key_Left, Qt::ShiftModifier);
          break;
        case 'H':
          QTest::keyClick(&at, Qt::Key_Home, Qt::ShiftModifier);
          break;
        case 'E':
          QTest::keyClick(&at, Qt::Key_End);
          break;
        case 'a':
          QTest::keyClick(&at, Qt::Key_A, Qt::ControlModifier);
          break;
        case 'c':
          QTest::keyClick(&at, Qt::Key_C, Qt::ControlModifier);
          break;
        case 'v':
          QTest::keyClick(&at, Qt::Key_V, Qt::ControlModifier);
          break;
        case 'z':
          QTest::keyClick(&at, Qt::Key_Z, Qt::ControlModifier);
          break;
        case 'A':
        case 'V': {
          const Qt::Key letter = key == 'A' ? Qt::Key_A : Qt::Key_V;
          QTest::keyPress(&at, Qt::Key_Control, Qt::ControlModifier);
          QTest::keyPress(&at, letter, Qt::ControlModifier);
          QTest::keyRelease(&at, Qt::Key_Control);
          QTest::keyRelease(&at, letter);
          break;
        }
        default:
          QTest::keyClicks(&at, QString(key));
      }
    }
    QCOMPARE(field_text(target), text);
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  // The program's shortcuts work while a field has the focus.
  void shortcuts_work_from_fields_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("option field") << "Loadoffset";
    QTest::newRow("option list") << "cb_Edb_end";
    QTest::newRow("custom port") << "Cportadd";
  }
  void shortcuts_work_from_fields() {
    QFETCH(QString, field);
    FieldFixture b;
    b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    if (field == "Cportadd") b.custom_port_field();
    tab_into(b.main_field(qPrintable(field)));
    QTest::keyClick(&focused(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(b.session().editor_mode, 1);
    // And back from the editor's jump field.
    activate(b.editor());
    tab_into(b.editor().ja_cb());
    QTest::keyClick(&focused(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(b.session().editor_mode, 0);
    QVERIFY(b.main().isVisible());
  }

  // A shortcut takes the press of its letter; the field gets only the release, maybe after
  // Ctrl was let go: that is no typed letter.
  void shortcut_letter_released_after_its_modifier() {
    FieldFixture b;
    b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    QWidget& field = b.main_field("Loadoffset");
    tab_into(field);
    QTest::keyClicks(&focused(), "100");
    const QString typed = field_text(field);
    QSignalSpy pulses(&b.fixture.action(model::Command::ACT_reset), &QAction::triggered);
    QTest::keyPress(&focused(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(&focused(), Qt::Key_R, Qt::ControlModifier);  // "&Pulse Reset"
    QTest::keyRelease(&focused(), Qt::Key_Control);
    QTest::keyRelease(&focused(), Qt::Key_R);
    QCOMPARE(field_text(field), typed);
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QCOMPARE(pulses.count(), 1);
  }

  // F8 from a field gives the focus to the monitor.
  void toggle_windows_from_a_field() {
    FieldFixture b;
    b.monitor_at_8000();
    b.main().setupTabs().setCurrentIndex(model::kTransferPage);
    tab_into(b.main_field("Loadoffset"));
    QTest::keyClick(&focused(), Qt::Key_F8);
    display_answers([&] { return QApplication::activeWindow() == &b.monitor(); });
    QCOMPARE(QApplication::activeWindow(), &b.monitor());
  }

 private:
  // Two hexadecimal digits typed into the grid's active cell, and Enter.
  static void type_cell(QWidget& grid, const QString& digits) {
    for (QChar digit : digits) QTest::keyClicks(&focused(), QString(digit));
    if (QApplication::focusWidget() != &grid) QTest::keyClick(&focused(), Qt::Key_Return);
  }
};

VANTIX_APP_TEST_MAIN(TypedFieldsTest)
#include "typed_fields_test.moc"
