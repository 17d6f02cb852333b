// The option pages of the running program against a simulated rack: keystrokes in the real
// fields with their messages, the range check boxes and their locks, the emulator lists,
// the pages and commands that node selection shows, the conversion type a newly added file
// starts with, and bad input (empty fields, sizes of 0, values beyond 32 bits, a project
// naming 999 emulators).
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/app/pages/file_pages.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/transfer/access_bracket.h"
#include "gui/platform/ini_file.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::Beep;
using platform::Icon;

namespace {

// A project with one binary file of 4 KBytes; `options` adds keys to its section.
struct PagesFixture {
  explicit PagesFixture(const QByteArray& options = {}, std::string_view chain = "3,3,3")
      : fixture(chain) {
    fixture.start();
    const QString source = fixture.program_folder.filePath("image.bin");
    QFile image(source);
    if (image.open(QIODevice::WriteOnly)) image.write(QByteArray(4096, '\x5A'));
    image.close();
    project_path = fixture.program_folder.filePath("pages.vxp");
    QFile project(project_path);
    if (project.open(QIODevice::WriteOnly))
      // The first of two equal keys counts: `options` overrides the keys after it.
      project.write("[FILES]\nFILE0=" + source.toUtf8() + "\n[FILE0]\n" + options +
                    "SSIZE=65536\nCSIZE=131072\nFORCEDSIZE=32768\nLOADOFFSET=0\n"
                    "HEXOFFSET=256\nSSTART=16\nSEND=4095\nALWAYSFULLSIZE=0\n");
    project.close();
    main().project().LoadProject(project_path);
    select_file();
  }

  app::TSetupOP& main() { return fixture.main_window(); }
  model::records::TVXfileopt& current() { return fixture.program->state().files.current; }
  model::records::TVXfileopt& slot() { return fixture.program->state().files.file_slots[1]; }
  QTreeWidgetItem* root() { return app::project_root(main().ProjTree()); }
  void select_file() { main().ProjTree().setCurrentItem(root()->child(0)); }
  void select_project() { main().ProjTree().setCurrentItem(root()); }

  template <typename T>
  T& find(const char* name) {
    T* widget = main().findChild<T*>(QString::fromLatin1(name));
    if (!widget) qFatal("no %s", name);
    return *widget;
  }
  // The field the user types into: the line edit of a list.
  QLineEdit& edit(const char* name) {
    QWidget& widget = find<QWidget>(name);
    if (auto* list = qobject_cast<QComboBox*>(&widget)) return *list->lineEdit();
    return *qobject_cast<QLineEdit*>(&widget);
  }
  // Keys go where the user's keys go: to the list for a list, else to the field.
  QWidget& keys_target(const char* name) { return find<QWidget>(name); }
  void type(const char* name, const QString& keys) {
    QWidget& target = keys_target(name);
    for (QChar c : keys) QTest::keyClick(&target, c.toLatin1());
  }
  // Keys typed one by one with the caret moved to the end before each, past any selection.
  void type_at_end(const char* name, const QString& keys) {
    for (QChar c : keys) {
      edit(name).end(false);
      QTest::keyClick(&keys_target(name), c.toLatin1());
    }
  }
  void press(const char* name, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&keys_target(name), key, mods);
  }
  // Selects the whole text, as a user does before typing over it.
  void select_all(const char* name) { edit(name).selectAll(); }
  bool pending(const char* name) { return app::FilePages::edit_pending(edit(name)); }

  ProgramFixture fixture;
  QString project_path;
};

// The text of an option field, a line edit or the line edit of a list.
QString field_text(QWidget& main, const char* name) {
  QWidget* widget = main.findChild<QWidget*>(QString::fromLatin1(name));
  if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentText();
  return qobject_cast<QLineEdit*>(widget)->text();
}

// What the window shows of the current file's conversion type: the checked type, the HEX
// fields' state, the node's image and the range the type makes.
QStringList conversion_look(app::TSetupOP& main) {
  QStringList look{main.findChild<QRadioButton*>("Datatype1")->isChecked() ? "HEX"
                                                                           : "No Conversion"};
  for (const char* name : {"Hexoffset", "convertedsize", "Fillvalue"})
    look << QString::fromLatin1(name) +
                (main.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled() ? " on" : " off");
  look << "image " +
              QString::number(main.ProjTree().currentItem()->data(0, app::kImageRole).toInt());
  for (const char* name : {"CB_Edb_start", "cb_Edb_end"})
    look << QString::fromLatin1(name) + " " + field_text(main, name);
  return look;
}

// The user clicks `node` in the project tree.
void click_node(QTreeWidget& tree, QTreeWidgetItem* node) {
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
  QCOMPARE(tree.currentItem(), node);
}

// The user clicks the conversion type "No Conversion" (0) or "HEX Conversion" (1).
void click_conversion_type(app::TSetupOP& main, int type) {
  auto* item = main.findChild<QRadioButton*>(QString("Datatype%1").arg(type));
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
  QVERIFY(item->isChecked());
}

QString app_caption() {
  return QGuiApplication::applicationDisplayName();
}

}  // namespace

class OptionPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void the_pages_show_the_file() {
    PagesFixture b;
    QTabWidget& tabs = b.main().setupTabs();
    QVERIFY(tabs.isTabVisible(4));
    QVERIFY(tabs.isTabVisible(5));
    QCOMPARE(tabs.currentIndex(), 5);  // the start-up file page
    QCOMPARE(b.edit("Hexoffset").text(), QString("100"));
    QCOMPARE(b.edit("convertedsize").text(), QString("128"));
    QCOMPARE(b.edit("Fillvalue").text(), QString("FF"));
    QCOMPARE(b.edit("CB_Edb_start").text(), QString("10"));
    QCOMPARE(b.edit("cb_Edb_end").text(), QString("FFF"));
    QCOMPARE(b.edit("ImageSize").text(), QString("64"));
    QCOMPARE(b.edit("Loadoffset").text(), QString("00"));
    QCOMPARE(b.edit("cb_edfill").text(), QString("00"));
    QCOMPARE(b.edit("cb_edlimit").text(), QString("32"));
    QVERIFY(b.find<QRadioButton>("Datatype0").isChecked());
    // Binary: the HEX fields are off, with the disabled look.
    QLineEdit& hex = b.edit("Hexoffset");
    QVERIFY(!hex.isEnabled());
    QCOMPARE(hex.palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    QCOMPARE(hex.palette().color(QPalette::Base), hex.palette().color(QPalette::Button));
    QVERIFY(b.edit("Loadoffset").isEnabled());
    QCOMPARE(b.find<QComboBox>("startEm").count(), 32);
    QCOMPARE(b.find<QComboBox>("endEm").currentText(), QString("1"));
    QCOMPARE(b.main().CurName().text(), b.root()->child(0)->text(0));
    QVERIFY(!b.fixture.program->state().files.modified);  // showing is not editing
  }

  // "1" then "g" in Loadoffset: the g becomes 0, the message, the value 0x1 until Enter.
  void letter_in_a_hexadecimal_field() {
    PagesFixture b;
    b.select_all("Loadoffset");
    b.type("Loadoffset", "1");
    QCOMPARE(b.current().destination_offset, 0x1);
    QVERIFY(b.pending("Loadoffset"));
    b.fixture.dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.",
                                  Answer::kOk);
    b.type("Loadoffset", "g");
    QLineEdit& field = b.edit("Loadoffset");
    QCOMPARE(field.text(), QString("10"));
    QCOMPARE(field.selectedText(), QString("0"));
    QCOMPARE(b.current().destination_offset, 0x1);
    const auto& box = b.fixture.dialogs.boxes().back();
    QCOMPARE(box.icon, Icon::kInformation);
    QCOMPARE(box.beep, std::optional(Beep::kExclamation));

    b.press("Loadoffset", Qt::Key_Return);
    QCOMPARE(field.text(), QString("0000010"));
    QCOMPARE(field.selectedText(), QString("0000010"));
    QCOMPARE(b.current().destination_offset, 0x10);
    QVERIFY(!b.pending("Loadoffset"));
    QVERIFY(b.fixture.program->state().files.modified);
    QCOMPARE(b.slot().destination_offset, 0);  // nothing reaches the slot before the commit
    b.main().project().CommitCurrentFile();
    QCOMPARE(b.slot().destination_offset, 0x10);
  }

  // Eight digits in CB_Edb_start select the text, so that the next digit replaces it.
  void eight_digits_select_the_text() {
    PagesFixture b("ALWAYSFULLSIZE=1\n");
    QVERIFY(b.find<QCheckBox>("always_check").isChecked());
    b.select_all("CB_Edb_start");
    b.type("CB_Edb_start", "1234567a");
    QLineEdit& field = b.edit("CB_Edb_start");
    QCOMPARE(field.text(), QString("1234567A"));
    QCOMPARE(field.selectedText(), QString("1234567A"));
    QCOMPARE(b.current().source_start, 0x1234567A);
    // A key in the range fields ends the full-file range.
    QVERIFY(!b.current().full_range);
    QVERIFY(!b.find<QCheckBox>("always_check").isChecked());
    b.type("CB_Edb_start", "9");
    QCOMPARE(field.text(), QString("9"));
    QCOMPARE(b.current().source_start, 0x9);
  }

  void clearing_a_hexadecimal_field_commits_zero() {
    PagesFixture b("FILETYPE=1\n");
    QLineEdit& field = b.edit("Hexoffset");
    QVERIFY(field.isEnabled());
    QCOMPARE(field.text(), QString("100"));
    b.select_all("Hexoffset");
    b.press("Hexoffset", Qt::Key_Backspace);
    QCOMPARE(field.text(), QString("00000000"));
    QCOMPARE(b.current().hex_offset, 0);
    QVERIFY(!b.pending("Hexoffset"));
  }

  void a_size_of_zero_puts_the_stored_size_back_data() {
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ImageSize") << QByteArray() << "ImageSize"
                               << "image_check"
                               << "Transfer Total - Size Error"
                               << "64";
    QTest::newRow("convertedsize") << QByteArray("FILETYPE=1\n") << "convertedsize"
                                   << ""
                                   << "Converted Size Error"
                                   << "128";
    QTest::newRow("cb_edlimit") << QByteArray() << "cb_edlimit"
                                << "limit_check"
                                << "Fill Destination - Size Error"
                                << "32";
  }
  void a_size_of_zero_puts_the_stored_size_back() {
    QFETCH(QByteArray, options);
    QFETCH(QString, field);
    QFETCH(QString, check);
    QFETCH(QString, caption);
    QFETCH(QString, stored);
    PagesFixture b(options);
    const QByteArray name = field.toLatin1();
    if (!check.isEmpty()) b.find<QCheckBox>(check.toLatin1().constData()).click();
    QVERIFY(b.find<QWidget>(name.constData()).isEnabled());
    // A value typed first is not what comes back: the slot's value is.
    b.select_all(name.constData());
    b.type(name.constData(), "12");
    QCOMPARE(b.edit(name.constData()).text(), QString("12"));
    b.fixture.dialogs.expect_text(caption, "A Value Greater than '0' MUST be specified.",
                                  Answer::kOk);
    b.select_all(name.constData());
    b.type(name.constData(), "0");
    QCOMPARE(b.fixture.dialogs.boxes().back().icon, Icon::kExclamation);
    QCOMPARE(b.edit(name.constData()).text(), stored);
    QVERIFY(b.pending(name.constData()));
    const model::records::TVXfileopt& current = b.current();
    const std::int32_t value = field == "ImageSize"       ? current.transfer_total
                               : field == "convertedsize" ? current.converted_size
                                                          : current.forced_size;
    QCOMPARE(value, stored.toInt() * 1024);

    // An emptied field is a 0 too.
    b.fixture.dialogs.expect_text(caption, "A Value Greater than '0' MUST be specified.",
                                  Answer::kOk);
    b.select_all(name.constData());
    b.press(name.constData(), Qt::Key_Delete);
    QCOMPARE(b.edit(name.constData()).text(), stored);
  }

  void letters_in_a_kbytes_field() {
    PagesFixture b;
    b.find<QCheckBox>("image_check").click();
    b.select_all("ImageSize");
    b.fixture.dialogs.expect_text("Input Error", "This Field Requires a Decimal Number.",
                                  Answer::kOk);
    b.type("ImageSize", "2x");
    QCOMPARE(b.edit("ImageSize").text(), QString("20"));
    QCOMPARE(b.current().transfer_total, 2 * 1024);  // the value of the text before the x
    b.press("ImageSize", Qt::Key_Return);
    QCOMPARE(b.current().transfer_total, 20 * 1024);
  }

  void keypad_digits_are_left_alone() {
    PagesFixture b;
    b.select_all("Loadoffset");
    b.press("Loadoffset", Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(b.edit("Loadoffset").text(), QString("5"));
    QCOMPARE(b.current().destination_offset, 0);  // neither validated...
    QVERIFY(b.fixture.dialogs.boxes().empty());   // ...nor rejected
    QVERIFY(b.pending("Loadoffset"));
    b.press("Loadoffset", Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(b.edit("Loadoffset").text(), QString("0000005"));
    QCOMPARE(b.current().destination_offset, 5);
  }

  // Copy and paste type no character: they are no letters to reject.
  void control_keys_are_no_letters() {
    PagesFixture b;
    b.press("Loadoffset", Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(b.edit("Loadoffset").text(), QString("00"));
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  void leaving_a_field_commits_it() {
    PagesFixture b;
    app::TSetupOP& main = b.main();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QLineEdit& field = b.edit("Loadoffset");
    field.setFocus();
    field.selectAll();
    b.type("Loadoffset", "2");
    b.find<QWidget>("CB_Edb_start").setFocus(Qt::TabFocusReason);
    QCOMPARE(field.text(), QString("0000002"));
    QVERIFY(!field.hasSelectedText());
    QCOMPARE(b.current().destination_offset, 2);
    QVERIFY(!b.pending("Loadoffset"));

    // The same for a list's field.
    b.select_all("CB_Edb_start");
    b.type("CB_Edb_start", "3");
    QVERIFY(b.pending("CB_Edb_start"));
    field.setFocus(Qt::MouseFocusReason);
    QCOMPARE(b.edit("CB_Edb_start").text(), QString("00000003"));
    QCOMPARE(b.current().source_start, 3);
    QVERIFY(!b.pending("CB_Edb_start"));
    // Another window coming to the front is not leaving the field.
    b.type("Loadoffset", "4");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(b.pending("Loadoffset"));
  }

  void fill_and_limit_locking() {
    PagesFixture b;
    auto& fill = b.find<QCheckBox>("fill_check");
    auto& limit = b.find<QCheckBox>("limit_check");
    QWidget& fill_value = b.find<QWidget>("cb_edfill");
    QWidget& limit_value = b.find<QWidget>("cb_edlimit");
    QVERIFY(!fill.isChecked() && fill.isEnabled() && !fill_value.isEnabled());
    QVERIFY(!limit_value.isEnabled());

    limit.click();  // checks and locks "Fill Destination Prior"
    QVERIFY(fill.isChecked());
    QVERIFY(!fill.isEnabled());
    QVERIFY(fill_value.isEnabled());
    QVERIFY(limit_value.isEnabled());
    QCOMPARE(limit_value.palette().color(QPalette::Text),
             QApplication::palette(&limit_value).color(QPalette::Text));
    QVERIFY(b.current().use_forced_size);
    QVERIFY(b.current().use_fill);

    limit.click();  // unlocks it and leaves it checked
    QVERIFY(fill.isChecked());
    QVERIFY(fill.isEnabled());
    QVERIFY(fill_value.isEnabled());
    QVERIFY(!limit_value.isEnabled());
    QCOMPARE(limit_value.palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    QVERIFY(!b.current().use_forced_size);

    fill.click();
    QVERIFY(!fill_value.isEnabled());
    QVERIFY(!b.current().use_fill);
  }

  void transfer_total_and_full_range() {
    PagesFixture b("ALWAYSFULLSIZE=1\n");
    auto& total = b.find<QCheckBox>("image_check");
    auto& always = b.find<QCheckBox>("always_check");
    QVERIFY(!b.find<QWidget>("ImageSize").isEnabled());
    total.click();
    QVERIFY(b.find<QWidget>("ImageSize").isEnabled());
    QVERIFY(!b.find<QWidget>("cb_Edb_end").isEnabled());
    QVERIFY(!always.isChecked());
    QVERIFY(!b.current().full_range);
    QVERIFY(b.current().use_transfer_total);
    QCOMPARE(int(b.fixture.program->state().transfer.TotalSizeChecked), 1);
    total.click();
    QVERIFY(!b.find<QWidget>("ImageSize").isEnabled());
    QVERIFY(b.find<QWidget>("cb_Edb_end").isEnabled());
    always.click();
    QVERIFY(b.current().full_range);
  }

  void conversion_type_and_the_node_image() {
    PagesFixture b;
    QTreeWidgetItem* node = b.root()->child(0);
    QCOMPARE(node->data(0, app::kImageRole).toInt(), 1);
    b.find<QRadioButton>("Datatype1").click();
    QCOMPARE(int(b.current().file_type), 1);
    QVERIFY(b.edit("Hexoffset").isEnabled());
    QVERIFY(b.find<QWidget>("Fillvalue").isEnabled());
    QCOMPARE(node->data(0, app::kImageRole).toInt(), 2);
    b.find<QRadioButton>("Datatype0").click();
    QVERIFY(!b.edit("convertedsize").isEnabled());
    QCOMPARE(node->data(0, app::kImageRole).toInt(), 1);
    QVERIFY(b.fixture.program->state().files.modified);
  }

  // A file added with "&Add File to project" starts with the conversion type its contents
  // call for, shown as a click on that type shows it: the HEX fields, the node's image, the
  // full range over the converted size. The user's later choice is what the project keeps:
  // the contents are not looked at again when it is opened.
  void an_added_file_starts_with_the_type_of_its_contents() {
    ProgramFixture fixture("3");
    fixture.start();
    app::TSetupOP& main = fixture.main_window();
    QTreeWidget& tree = main.ProjTree();
    const QString project = fixture.program_folder.filePath("added.vxp");
    const auto open_project = [&] {
      fixture.dialogs.answer_open_file(project);
      fixture.dialogs.expect_text("Communication", "Port #278 Tested Successfully.", Answer::kOk);
      fixture.action(model::Command::Act_Project).trigger();
      QCOMPARE(fixture.program->state().project_path, project);
    };
    const auto add_file = [&](const char* name, const QByteArray& contents) {
      const QString path = fixture.program_folder.filePath(name);
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(contents);
      file.close();
      fixture.dialogs.answer_open_file(path);
      QVERIFY(fixture.action(model::Command::Act_add).isEnabled());
      fixture.action(model::Command::Act_add).trigger();
      QCOMPARE(tree.currentItem()->text(0), path);
      QCOMPARE(main.setupTabs().currentIndex(), model::kConversionPage);
    };
    open_project();

    add_file("image.hex", ":10010000000102030405060708090A0B0C0D0E0F68\r\n:00000001FF\r\n");
    const QStringList hex_look = conversion_look(main);
    QCOMPARE(hex_look.mid(0, 5),
             (QStringList{"HEX", "Hexoffset on", "convertedsize on", "Fillvalue on", "image 2"}));
    QCOMPARE(int(fixture.program->state().files.current.file_type), 1);

    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i) binary[i] = char(i * 13);
    add_file("image.bin", binary);
    QCOMPARE(conversion_look(main),
             (QStringList{"No Conversion", "Hexoffset off", "convertedsize off", "Fillvalue off",
                          "image 1", "CB_Edb_start 00", "cb_Edb_end BB7"}));
    // The same options made HEX by the user's click look as the preselected HEX file does.
    click_conversion_type(main, 1);
    QCOMPARE(conversion_look(main), hex_look);

    // The user knows better: the HEX text is loaded as it is.
    QTreeWidgetItem* root = app::project_root(tree);
    click_node(tree, root->child(0));
    click_conversion_type(main, 0);
    QCOMPARE(conversion_look(main).mid(0, 5),
             (QStringList{"No Conversion", "Hexoffset off", "convertedsize off", "Fillvalue off",
                          "image 1"}));
    fixture.action(model::Command::Act_Save).trigger();
    const platform::IniFile saved = platform::IniFile::load(project);
    QCOMPARE(saved.read_int(u"FILE0", u"FILETYPE", -1), 0);
    QCOMPARE(saved.read_int(u"FILE1", u"FILETYPE", -1), 1);

    open_project();
    root = app::project_root(tree);
    QCOMPARE(root->childCount(), 2);
    click_node(tree, root->child(0));
    QCOMPARE(conversion_look(main).first(), QString("No Conversion"));
    click_node(tree, root->child(1));
    QCOMPARE(conversion_look(main), hex_look);
  }

  void emulator_lists() {
    PagesFixture b("FIRSTUNIT=2\nEMULATORS=40\n");
    auto& first = b.find<QComboBox>("startEm");
    auto& count = b.find<QComboBox>("endEm");
    QCOMPARE(count.count(), 40);  // longer for the file's count
    QCOMPARE(first.count(), 40);
    QCOMPARE(first.currentText(), QString("2"));
    QCOMPARE(count.currentText(), QString("40"));
    b.fixture.session().port_open = 1;
    count.setCurrentIndex(2);
    QCOMPARE(b.current().emulator_count, 3);
    QCOMPARE(b.fixture.session().port_open, 0);  // the next bus use starts afresh
    first.setCurrentIndex(0);
    QCOMPARE(b.current().first_emulator, 1);
    QVERIFY(b.fixture.program->state().files.modified);
  }

  // The remembered pages and the pages and commands of node selection.
  void node_selection_pages_and_commands() {
    PagesFixture b;
    QTabWidget& tabs = b.main().setupTabs();
    model::records::TVXPdata& pd = b.fixture.session();
    QCOMPARE(pd.command_state, 8);
    QVERIFY(b.fixture.action(model::Command::Act_remove).isEnabled());
    QVERIFY(b.fixture.action(model::Command::Act_Download).isEnabled());
    tabs.setCurrentIndex(4);
    QCOMPARE(int(pd.file_page), 4);
    tabs.setCurrentIndex(2);
    QCOMPARE(int(pd.project_page), 2);

    b.select_project();
    QCOMPARE(pd.command_state, 4);
    QVERIFY(!tabs.isTabVisible(4));
    QVERIFY(!tabs.isTabVisible(5));
    QCOMPARE(tabs.currentIndex(), 2);
    QVERIFY(!b.fixture.action(model::Command::Act_remove).isEnabled());
    QCOMPARE(b.main().CurName().text(), QString("PROJECT"));

    b.select_file();
    QCOMPARE(tabs.currentIndex(), 4);

    // While a project-wide transfer runs, selecting nodes changes neither pages nor
    // commands, and the command state stays.
    pd.project_transfer_running = 1;
    b.main().SetCommandState(32);
    const int locked_state = pd.command_state;
    b.select_project();
    QCOMPARE(tabs.currentIndex(), 4);
    QVERIFY(tabs.isTabVisible(4));
    QVERIFY(!b.fixture.action(model::Command::Act_remove).isEnabled());
    QVERIFY(!b.fixture.action(model::Command::Act_Mode).isEnabled());
    QCOMPARE(pd.command_state, locked_state);
    b.select_file();
    QVERIFY(!b.fixture.action(model::Command::Act_remove).isEnabled());
    pd.project_transfer_running = 0;
    b.main().SetCommandState(34);
    QVERIFY(b.fixture.action(model::Command::Act_remove).isEnabled());
    QVERIFY(b.fixture.action(model::Command::Act_Download).isEnabled());
  }

  void view_menu_pages() {
    PagesFixture b;
    b.select_project();
    const app::MainMenuItems& items = b.main().menu_items();
    QAction* pages[] = {items.HardwareSettings1, items.TimingParameters1, items.AdvancedFeatures1,
                        items.EnvironmentSettings1};
    for (int page = 3; page >= 0; --page) {
      QVERIFY(pages[page]->isEnabled());
      pages[page]->trigger();
      QCOMPARE(b.main().setupTabs().currentIndex(), page);
    }
    // The page items commit the file's options first.
    b.select_file();
    b.select_all("Loadoffset");
    b.type("Loadoffset", "7");
    items.TimingParameters1->trigger();
    QCOMPARE(b.slot().destination_offset, 7);
    QVERIFY(!b.fixture.program->state().files.modified);
  }

  // After a fatal start-up nothing validates and nothing is refilled.
  void nothing_after_a_fatal_start() {
    PagesFixture b;
    workbench::AppState& state = b.fixture.program->state();
    QLineEdit jump;  // a field of another window using the same validation
    jump.setText("12");
    std::int32_t target = 7;
    state.fatal_stop = true;
    QVERIFY(!b.main().ValidateField(jump, target, model::kKeyEnter, 0, 8));
    QCOMPARE(target, 7);
    QVERIFY(!app::FilePages::edit_pending(jump));
    b.current().destination_offset = 0x55;
    b.main().RefreshOptionControls();
    QCOMPARE(b.edit("Loadoffset").text(), QString("00"));
    state.fatal_stop = false;  // the program ends normally

    QVERIFY(b.main().ValidateField(jump, target, model::kKeyEnter, 0, 8));
    QCOMPARE(target, 0x12);
    QCOMPARE(jump.text(), QString("00000012"));
    QVERIFY(state.files.modified);
  }

  // Values that do not fit end in the error box; the field shows what the record keeps.
  void values_beyond_their_fields() {
    PagesFixture b;
    b.select_all("Loadoffset");
    b.type("Loadoffset", "1234567");  // seven digits: the text is selected
    b.type_at_end("Loadoffset", "8");
    QCOMPARE(b.current().destination_offset, 0x12345678);
    b.fixture.dialogs.expect_text(app_caption(), "Integer overflow", Answer::kOk);
    b.type_at_end("Loadoffset", "9");
    QCOMPARE(b.fixture.dialogs.boxes().back().icon, Icon::kError);
    QCOMPARE(b.edit("Loadoffset").text(), QString("12345678"));
    QCOMPARE(b.current().destination_offset, 0x12345678);

    b.find<QCheckBox>("image_check").click();
    b.select_all("ImageSize");
    b.fixture.dialogs.expect_text(app_caption(), "Integer overflow", Answer::kOk);
    b.type("ImageSize", "99999");
    b.type_at_end("ImageSize", "9");
    QCOMPARE(b.current().transfer_total, 999999 * 1024);
    b.type_at_end("ImageSize", "9");
    QCOMPARE(b.edit("ImageSize").text(), QString("999999"));  // the last value that fitted
    QCOMPARE(b.current().transfer_total, 999999 * 1024);

    // A fill value is a byte.
    b.find<QCheckBox>("fill_check").click();
    b.select_all("cb_edfill");
    b.type("cb_edfill", "AB");
    QCOMPARE(b.current().fill_value, 0xAB);
    b.fixture.dialogs.expect_text(app_caption(), "Range check error", Answer::kOk);
    b.type_at_end("cb_edfill", "C");
    QCOMPARE(b.edit("cb_edfill").text(), QString("AB"));
    QCOMPARE(b.current().fill_value, 0xAB);
  }

  // A project naming 999 emulators: the lists stop at 256 numbers and show the file's
  // number as an entry of its own; the access bracket refuses it with its message.
  void a_project_naming_999_emulators() {
    PagesFixture b("EMULATORS=999\n");
    auto& count = b.find<QComboBox>("endEm");
    QCOMPARE(count.currentText(), QString("999"));
    QCOMPARE(count.count(), 257);
    QCOMPARE(b.current().emulator_count, 999);
    b.fixture.dialogs.expect_text("Size Error",
                                  "Project configured for 999 emulators.\r Only 3 Emulators "
                                  "Available.",
                                  Answer::kOk);
    b.fixture.action(model::Command::ACT_hreset).trigger();
    QCOMPARE(b.fixture.session().status_text,
             QString("Project configured for 999 emulators.\r Only 3 Emulators Available."));
    QVERIFY(!b.main().access().target_held_in_reset());
    // Choosing an entry drops the number of its own.
    count.setCurrentIndex(1);
    QCOMPARE(b.current().emulator_count, 2);
    QCOMPARE(count.count(), 257);  // it stays until the file is shown again
    b.select_project();
    b.select_file();
    QCOMPARE(count.count(), 256);
  }

  void emulator_numbers_beyond_32_bits() {
    PagesFixture b("FIRSTUNIT=2\nEMULATORS=2147483647\n");
    QCOMPARE(b.find<QComboBox>("endEm").currentText(), QString("2147483647"));
    b.fixture.dialogs.expect_text(app_caption(), "Integer overflow", Answer::kOk);
    QTimer::singleShot(0, &b.fixture.action(model::Command::ACT_hreset), &QAction::trigger);
    QTRY_COMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(!b.main().access().target_held_in_reset());
    QCOMPARE(int(b.fixture.session().busy), 0);
  }
};

VANTIX_APP_TEST_MAIN(OptionPagesTest)
#include "option_pages_test.moc"
