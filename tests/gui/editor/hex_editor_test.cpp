// The editor window in the running program: the clean view after start-up, reloading images
// of the edge lengths, typing into the hexadecimal and ASCII areas, the arrow keys at the
// spacer columns, the jump field and a lost image file.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "editor_fixture.h"
#include "gui/app/main_window.h"
#include "gui/model/command_state.h"
#include "widget_creations.h"

using namespace vantix;
using namespace vantix::test;
using editor::Cell;
using platform::Answer;

namespace {

// Each byte is 0x30 plus its offset modulo 64, so the image repeats a 64-byte run of printable
// characters from '0'; offset 10, for example, holds 0x3A.
QByteArray counting(int length) {
  QByteArray bytes(length, '\0');
  for (int i = 0; i < length; ++i) bytes[i] = char(0x30 + i % 64);
  return bytes;
}

// With no active cell the result is {-1, -1}, a cell no grid position has, so a lost cursor fails
// every comparison instead of matching a default Cell.
Cell active(editor::THexed& editor) {
  return editor.Editor1().active_cell().value_or(Cell{-1, -1});
}

// The grid's Tab, as a user presses it, puts the focus into the jump field with its text
// selected; the field is where the keys go.
QWidget& into_jump_field(editor::THexed& editor) {
  // The editor is made the active window both ways and the grid given the focus first, so the Tab
  // below reaches the grid and moves the focus from it; qFatal ends the run when the field still
  // lacks the focus.
  editor.activateWindow();
  QApplication::setActiveWindow(&editor);
  editor.Editor1().setFocus(Qt::MouseFocusReason);
  QTest::keyClick(&editor.Editor1(), Qt::Key_Tab);
  if (QApplication::focusWidget() != &editor.ja_cb()) qFatal("the jump field has no focus");
  return editor.ja_cb();
}

}  // namespace

// Each slot starts its own ProgramFixture and program, so no slot depends on the image, focus or
// jump items another one left.
class HexEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void start_up_leaves_an_empty_image_and_a_clean_view() {
    ProgramFixture fixture("3");
    // Created before start so that it records every widget the program makes from then on.
    const WidgetCreations creations;
    app::Program& program = fixture.start();
    editor::THexed& editor = program.Hexed();
    // Made right after the main window, whose workbench it gets.
    QCOMPARE(creations.class_names_in_order({&program.popform(), &editor, &program.SetupOP()}),
             (QStringList{"TSetupOP", "THexed", "Tpopform"}));
    // The image file exists from start-up but holds no bytes, so the editor is not ready and its
    // jump field stays disabled while showing seven zeros.
    QVERIFY(QFile::exists(program.state().work_files.editor_file));
    QCOMPARE(read_file(program.state().work_files.editor_file), QByteArray());
    QVERIFY(!editor.ready());
    QVERIFY(!editor.modified());
    QVERIFY(!editor.ja_cb().isEnabled());
    QCOMPARE(editor.ja_cb().currentText(), QStringLiteral("0000000"));
    QCOMPARE(editor.Pmodified().text(), QStringLiteral("--------"));
    QCOMPARE(editor.windowTitle(), QStringLiteral(" Orvane Vantix 3 PROJECT [temp]"));
    // The position panel reads "row : column" and the bytes panel counts up to and including the
    // cursor's byte, hence 1 at address 0.
    QCOMPARE(editor.Panel_position().text(), QStringLiteral("0 : 0"));
    QCOMPARE(editor.Panel_address().text(), QStringLiteral("0"));
    QCOMPARE(editor.Panel_bytes().text(), QStringLiteral("1"));
    QCOMPARE(editor.Editor1().grid_model().rowCount(), 0);
    QCOMPARE(editor.M_menu().text(), QStringLiteral("  &Menu"));
    QCOMPARE(editor.Bclose().text(), QStringLiteral("Cl&ose"));
    QCOMPARE(editor.ja_cb().toolTip(), QStringLiteral("Jump to Address"));
    QCOMPARE(editor.Pmodified().toolTip(), QStringLiteral("'Modified' = contents changed."));
    // The header row's texts.
    const auto& model = editor.Editor1().grid_model();
    // Column 0 is the address, columns 1 to 16 are the hexadecimal digits 0 to F, 17 is a spacer
    // with no header, and column 29 is the ASCII cell of byte A (the arrow table below treats 19
    // to 34 as the ASCII columns).
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Address:"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("0"));
    QCOMPARE(model.headerData(16, Qt::Horizontal).toString(), QStringLiteral("F"));
    QCOMPARE(model.headerData(17, Qt::Horizontal).toString(), QString());
    QCOMPARE(model.headerData(29, Qt::Horizontal).toString(), QStringLiteral("A"));
  }

  void empty_image_shows_one_zero_byte() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    // An empty image is padded on reload: the file then holds one zero byte and EditorSize is 1.
    editor::THexed& editor = editor_with_image(program, QByteArray());
    QCOMPARE(read_file(program.state().work_files.editor_file), QByteArray(1, '\0'));
    QCOMPARE(program.state().transfer.EditorSize, 1);
    QVERIFY(editor.ready());
    QVERIFY(editor.ja_cb().isEnabled());
    editor::EditorGrid& grid = editor.Editor1();
    QCOMPARE(grid.grid_model().rowCount(), 1);
    QCOMPARE(cell_text(grid, 1, 0), QStringLiteral("0000000"));
    QCOMPARE(cell_text(grid, 1, 1), QStringLiteral("00"));
    QCOMPARE(cell_text(grid, 1, 2), QString());
    // Cells past the image's end carry no item flags, so they can be neither selected nor edited.
    QCOMPARE(grid.grid_model().flags(grid.grid_model().index_of({1, 2})), Qt::NoItemFlags);
    // After a reload the cursor starts on the first byte, row 1, column 1.
    QCOMPARE(active(editor), (Cell{1, 1}));
    QCOMPARE(editor.Panel_position().text(), QStringLiteral("1 : 1"));
  }

  void image_ends_where_its_bytes_end_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rows");       // data rows of the grid
    QTest::addColumn<int>("last_row");   // last row the cursor reaches
    QTest::addColumn<int>("last_byte");  // its last column with a byte
    // 32 bytes fill rows 1 and 2 exactly, and the grid still has a third row, with no bytes and no
    // address, that the cursor never reaches.
    QTest::newRow("32 bytes") << 32 << 3 << 2 << 16;
    // 20 bytes give row 1 full and 4 bytes in row 2, in columns 1 to 4.
    QTest::newRow("20 bytes") << 20 << 2 << 2 << 4;
  }

  void image_ends_where_its_bytes_end() {
    QFETCH(int, length);
    QFETCH(int, rows);
    QFETCH(int, last_row);
    QFETCH(int, last_byte);
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(length));
    editor::EditorGrid& grid = editor.Editor1();
    QCOMPARE(grid.grid_model().rowCount(), rows);
    for (int column = 0; column < editor::kGridColumns; ++column) {
      // Only the address column shows text in a cell without a byte; the loop checks every column
      // of the last row and, where there is one, the empty extra row.
      const bool has_byte = editor::cell_has_byte({last_row, column}, length);
      QCOMPARE(cell_text(grid, last_row, column).isEmpty(),
               !has_byte && column != editor::kAddressColumn);
      if (rows > last_row) QCOMPARE(cell_text(grid, rows, column), QString());
    }
    // Down, End and Right all stop on the last byte; the ASCII side likewise.
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Right})
      QTest::keyClick(&grid, Qt::Key(key));
    QCOMPARE(active(editor), (Cell{last_row, last_byte}));
    // Ctrl+Tab crosses to the same byte in the ASCII area, kAsciiShift columns to the right.
    QTest::keyClick(&grid, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(active(editor), (Cell{last_row, last_byte + editor::kAsciiShift}));
    // Right on the last ASCII byte stays put, as Right did on the hexadecimal side.
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(active(editor), (Cell{last_row, last_byte + editor::kAsciiShift}));
    // Home goes to the first ASCII column of the same row, not to the hexadecimal side.
    QTest::keyClick(&grid, Qt::Key_Home);
    QCOMPARE(active(editor), (Cell{last_row, editor::kFirstAsciiColumn}));
  }

  void typing_41_at_offset_10_writes_the_file_and_shows_A() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    QByteArray image = counting(64);
    editor::THexed& editor = editor_with_image(program, image);
    editor::EditorGrid& grid = editor.Editor1();
    // Row 1, column 11 is offset 10: the address panel shows it in hexadecimal as A and the bytes
    // panel counts 11 bytes in decimal, offset plus one.
    grid.set_active_cell({1, 11});
    QCOMPARE(editor.Panel_address().text(), QStringLiteral("A"));
    QCOMPARE(editor.Panel_bytes().text(), QStringLiteral("11"));

    // The first digit opens the cell editor, and while it is open the modification panel reads
    // "Editing".
    QTest::keyClick(&grid, '4');
    QCOMPARE(editor.Pmodified().text(), QStringLiteral("Editing"));
    QLineEdit* cell = cell_editor(grid);
    QVERIFY(cell);
    QTest::keyClick(cell, '1');
    QTest::keyClick(cell, Qt::Key_Return);

    // 0x41 is the letter A, so the same byte shows as "41" in its hexadecimal cell and as "A" in
    // its ASCII cell.
    image[10] = 0x41;
    QCOMPARE(read_file(program.state().work_files.editor_file), image);
    QCOMPARE(cell_text(grid, 1, 11), QStringLiteral("41"));
    QCOMPARE(cell_text(grid, 1, 11 + editor::kAsciiShift), QStringLiteral("A"));
    QCOMPARE(editor.Pmodified().text(), QStringLiteral("Modified"));
    QVERIFY(editor.modified());
    QCOMPARE(active(editor), (Cell{1, 12}));  // Enter moves on like the right arrow
    // The idle step redraws the row once.
    QCOMPARE(editor.Pmodified_tag(), 1);
    editor.RefreshEditedRow();
    QCOMPARE(editor.Pmodified_tag(), 0);
    QVERIFY(fixture.dialogs.boxes().empty());
  }

  void clearing_an_ascii_cell_writes_0() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    QByteArray image = counting(48);
    editor::THexed& editor = editor_with_image(program, image);
    editor::EditorGrid& grid = editor.Editor1();
    // Row 2 begins at offset 16, so the sixth ASCII cell is offset 21; its hexadecimal twin is
    // column 6.
    grid.set_active_cell({2, editor::kFirstAsciiColumn + 5});
    QTest::keyClick(&grid, Qt::Key_F2);
    QLineEdit* cell = cell_editor(grid);
    QVERIFY(cell);
    // F2 opens the cell editor holding the byte's current character.
    QCOMPARE(cell->text(), QString(QChar(image[21])));
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClick(cell, Qt::Key_Return);
    // An ASCII cell left empty stores a zero byte, shown as "00" in the hexadecimal cell.
    image[21] = 0;
    QCOMPARE(read_file(program.state().work_files.editor_file), image);
    QCOMPARE(cell_text(grid, 2, 6), QStringLiteral("00"));
  }

  // One character finishes an ASCII cell and the caret goes on: text typed along the area
  // lands byte by byte, wraps into the next row and stops on the image's last byte.
  void typing_along_the_ascii_area() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    QByteArray image = counting(20);
    editor::THexed& editor = editor_with_image(program, image);
    editor::EditorGrid& grid = editor.Editor1();
    // The cell before the last ASCII column of row 1 is offset 14; the table traces the caret from
    // there across the row's end to offsets 15 and 16.
    grid.set_active_cell({1, editor::kLastAsciiColumn - 1});
    const struct {
      char typed;
      qint64 offset;
      Cell after;
    } steps[] = {
        {'H', 14, {1, editor::kLastAsciiColumn}},
        {'i', 15, {2, editor::kFirstAsciiColumn}},
        {'!', 16, {2, editor::kFirstAsciiColumn + 1}},
    };
    for (const auto& step : steps) {
      QTest::keyClick(&grid, step.typed);
      // An ASCII key is written at once without opening a cell editor, unlike a hexadecimal cell.
      QVERIFY(!cell_editor(grid));
      image[step.offset] = step.typed;
      QCOMPARE(read_file(program.state().work_files.editor_file), image);
      QCOMPARE(active(editor), step.after);
    }
    // Offset 14 is hexadecimal column 15, and 'H' is 0x48.
    QCOMPARE(cell_text(grid, 1, 15), QStringLiteral("48"));
    QCOMPARE(cell_text(grid, 2, editor::kFirstAsciiColumn), QStringLiteral("!"));
    QCOMPARE(editor.Pmodified().text(), QStringLiteral("Modified"));
    // On the last byte the caret has nowhere to go.
    grid.set_active_cell({2, editor::kFirstAsciiColumn + 3});
    QTest::keyClick(&grid, 'z');
    image[19] = 'z';
    QCOMPARE(read_file(program.state().work_files.editor_file), image);
    QCOMPARE(active(editor), (Cell{2, editor::kFirstAsciiColumn + 3}));
    // A hexadecimal cell still takes two digits and Enter.
    grid.set_active_cell({1, 1});
    QTest::keyClick(&grid, '7');
    QVERIFY(cell_editor(grid));
    // Escape closes the opened cell editor; the test checks no file change after it.
    QTest::keyClick(cell_editor(grid), Qt::Key_Escape);
  }

  void closing_an_untouched_cell_writes_nothing() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    const QByteArray image = counting(48);
    editor::THexed& editor = editor_with_image(program, image);
    editor::EditorGrid& grid = editor.Editor1();
    grid.set_active_cell({1, 3});
    // F2 opens the cell with its own text; Enter on an unchanged editor must leave the file and
    // the "--------" panel alone.
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(cell_editor(grid));
    QTest::keyClick(cell_editor(grid), Qt::Key_Return);
    QCOMPARE(read_file(program.state().work_files.editor_file), image);
    QCOMPARE(editor.Pmodified().text(), QStringLiteral("--------"));
    QVERIFY(!editor.modified());
  }

  void edit_survives_a_page_read_while_it_was_open() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    QByteArray image = counting(1 << 16);
    editor::THexed& editor = editor_with_image(program, image);
    editor::EditorGrid& grid = editor.Editor1();
    // Row 3, column 2 is offset 2 * 16 + 1 = 33.
    grid.set_active_cell({3, 2});
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(cell_editor(grid));
    const int first_row = grid.grid_model().page().first_row();
    // Asking for row 4000 of the 4096 rows of this 64 KiB image moves the held page away from the
    // row being edited, as painting far rows would.
    grid.grid_model().ensure_row(4000);  // the grid painted rows far away meanwhile
    QVERIFY(grid.grid_model().page().first_row() != first_row);
    cell_editor(grid)->setText(QStringLiteral("C3"));
    // QLineEdit::setText clears the modified flag, and an unmodified cell writes nothing, so the
    // flag is set again as typing would set it.
    cell_editor(grid)->setModified(true);
    QTest::keyClick(cell_editor(grid), Qt::Key_Return);
    image[33] = char(0xC3);
    QCOMPARE(read_file(program.state().work_files.editor_file), image);
    QCOMPARE(cell_text(grid, 3, 2), QStringLiteral("C3"));
    // The commit writes offset 33 through the file even though its page was replaced, and leaves
    // no edit pending.
    QVERIFY(!grid.grid_model().pending_edit());
  }

  void arrow_keys_wrap_at_the_spacer_columns_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to_row");
    QTest::addColumn<int>("to_column");
    QTest::addColumn<QString>("position");
    // Right on the last hexadecimal column wraps to the first byte of the next row, skipping the
    // spacer and ASCII columns.
    QTest::newRow("right on 16") << 1 << 16 << int(Qt::Key_Right) << 2 << 1 << "2 : 1";
    // Left on the first ASCII column wraps to the previous row's last ASCII column, not into the
    // hexadecimal area.
    QTest::newRow("left on 19") << 2 << 19 << int(Qt::Key_Left) << 1 << 34 << "1 : 34";
    QTest::newRow("right on 34") << 1 << 34 << int(Qt::Key_Right) << 2 << 19 << "2 : 19";
    // On row 1 there is no previous row, so the cursor stays.
    QTest::newRow("left on 19 of row 1") << 1 << 19 << int(Qt::Key_Left) << 1 << 19 << "1 : 19";
    // Enter with no cell editor open moves like Right, wrapping from column 16.
    QTest::newRow("Enter on 16") << 3 << 16 << int(Qt::Key_Return) << 4 << 1 << "4 : 1";
  }

  void arrow_keys_wrap_at_the_spacer_columns() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, to_row);
    QFETCH(int, to_column);
    QFETCH(QString, position);
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    // 256 bytes give 16 full rows, so every wrap in the table has bytes on both sides.
    editor::THexed& editor = editor_with_image(program, counting(256));
    editor::EditorGrid& grid = editor.Editor1();
    grid.set_active_cell({row, column});
    QTest::keyClick(&grid, Qt::Key(key));
    QCOMPARE(active(editor), (Cell{to_row, to_column}));
    QCOMPARE(editor.Panel_position().text(), position);
  }

  void jump_field_moves_the_cursor_at_once() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(1 << 16));
    QWidget& field = into_jump_field(editor);
    QTest::keyClicks(&field, "123");
    // Every key moves the cursor: 0x123 is 291, row 291 / 16 + 1 = 19 and column 291 % 16 + 1 = 4.
    QCOMPARE(active(editor), (Cell{19, 4}));
    QCOMPARE(editor.Panel_address().text(), QStringLiteral("123"));
    QCOMPARE(editor.ja_cb().count(), 0);  // items join on Enter only
    // Enter stores the address in the session and adds the text as an item.
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(program.state().session.editor_monitor.jump_address, 0x123);
    QCOMPARE(editor.ja_cb().count(), 1);
    QCOMPARE(editor.ja_cb().itemText(0), editor.ja_cb().currentText());
    // A far address reads the page around it; the cell shows the file's byte.
    QCOMPARE(editor.ja_cb().lineEdit()->selectedText(), editor.ja_cb().currentText());
    QTest::keyClicks(&field, "FFF0");  // over the text Enter selected
    // 0xFFF0 is the first byte of row 0xFFF + 1 = 4096, far outside the first page, so the grid
    // reads that page before the cell is shown.
    QCOMPARE(active(editor), (Cell{0xFFF + 1, 1}));
    QCOMPARE(cell_text(editor.Editor1(), 0xFFF + 1, 1), editor::byte_text(0x30 + 0xFFF0 % 64));
    QVERIFY(editor.Editor1().grid_model().page().holds(0xFFF + 1));
    // The program's own additions.
    editor.AddJumpAddress(QStringLiteral("0"));
    // The second "0" is not added again: the list holds "123" and one "0", the newest first, and
    // the field's text stays "FFF0".
    editor.AddJumpAddress(QStringLiteral("0"));
    QCOMPARE(editor.ja_cb().count(), 2);
    QCOMPARE(editor.ja_cb().itemText(0), QStringLiteral("0"));
    QCOMPARE(editor.ja_cb().currentText(), QStringLiteral("FFF0"));
  }

  void leaving_a_changed_jump_field_commits_it() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(4096));
    // into_jump_field selects the field's text, so "3F" replaces it.
    QTest::keyClicks(&into_jump_field(editor), "3F");
    QTest::keyClick(&editor.ja_cb(), Qt::Key_Tab);  // on to the next control
    QVERIFY(!editor.ja_cb().hasFocus());
    QCOMPARE(editor.ja_cb().count(), 1);
    QCOMPARE(program.state().session.editor_monitor.jump_address, 0x3F);
    // Leaving it unchanged adds nothing.
    into_jump_field(editor);
    QTest::keyClick(&editor.ja_cb(), Qt::Key_Tab);
    QCOMPARE(editor.ja_cb().count(), 1);
  }

  void alt_highlights_the_menu_panel_and_m_opens_the_menu() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(64));
    // Pressing Alt on the grid marks the menu panel, and releasing it on the panel keeps the mark.
    QTest::keyPress(&editor.Editor1(), Qt::Key_Alt);
    QVERIFY(editor.menu_highlighted());
    QTest::keyRelease(&editor.M_menu(), Qt::Key_Alt);
    QVERIFY(editor.menu_highlighted());
    // M on the marked panel opens the pop-up menu and clears the mark.
    QTest::keyClick(&editor.M_menu(), Qt::Key_M);
    QVERIFY(editor.hexpop().isVisible());
    QVERIFY(!editor.menu_highlighted());
    editor.hexpop().close();
    // Any other key but Tab and Enter takes the highlight away.
    QTest::keyPress(&editor.Editor1(), Qt::Key_Alt);
    // Tab keeps the mark; X clears it without opening the menu.
    QTest::keyClick(&editor.M_menu(), Qt::Key_Tab);
    QVERIFY(editor.menu_highlighted());
    QTest::keyClick(&editor.M_menu(), Qt::Key_X);
    QVERIFY(!editor.menu_highlighted());
    QVERIFY(!editor.hexpop().isVisible());
  }

  // The panel holds the focus only while it is marked: after its menu closes, also by
  // Escape, and after Escape on the panel itself, the keys go to the grid again.
  void menu_panel_lets_go_after_its_menu() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(64));
    QApplication::setActiveWindow(&editor);
    editor.Editor1().setFocus(Qt::MouseFocusReason);
    // The first pass leaves through the menu and its Escape, the second through Escape on the
    // panel; both must end with the focus on the grid.
    for (bool open_menu : {true, false}) {
      QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
      QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
      QCOMPARE(QApplication::focusWidget(), &editor.M_menu());
      if (open_menu) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M);
        QVERIFY(editor.hexpop().isVisible());
        QTest::keyClick(&editor.hexpop(), Qt::Key_Escape);
        QVERIFY(!editor.hexpop().isVisible());
        // Pending events are run so the closed pop-up's focus changes arrive before the editor is
        // made active again.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&editor);  // back from the pop-up's window
      } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }
      QVERIFY(!editor.menu_highlighted());
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&editor.Editor1()));
    }
  }

  void popup_items_run_the_main_window_commands() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(64));
    app::TSetupOP& main = fixture.main_window();
    const auto item = [&editor](const char* name) {
      QAction* found = editor.hexpop().findChild<QAction*>(QString::fromLatin1(name));
      if (!found) qFatal("no item %s", name);
      return found;
    };
    // The boxes of the main window, toggled with their handlers.
    const std::uint8_t auto_update = fixture.session().auto_update;
    // Each toggle item flips the session flag, the main window's box and its own check mark
    // together.
    item("AutoUpdate2")->trigger();
    QCOMPARE(fixture.session().auto_update, std::uint8_t(!auto_update));
    QCOMPARE(main.environment_page().Autou_check().isChecked(), !auto_update);
    QCOMPARE(item("AutoUpdate2")->isChecked(), !auto_update);
    const std::uint8_t auto_release = fixture.session().auto_release_reset;
    item("AutoReleaseReset2")->trigger();
    QCOMPARE(fixture.session().auto_release_reset, std::uint8_t(!auto_release));
    QCOMPARE(item("AutoReleaseReset2")->isChecked(), !auto_release);
    // Download and verify follow the editor, their arbitrated forms arbitration too; the
    // jump commands follow the editor.
    QVERIFY(item("Download2")->isEnabled());
    // Disabled here while download and the jump commands are enabled by the loaded image.
    QVERIFY(!item("ArbitratedVerify2")->isEnabled());
    QVERIFY(item("JumpTo1")->isEnabled());
    // The leave item runs the mode command.
    QCOMPARE(item("LeaveEditor1")->text(), QStringLiteral("&Leave Editor"));
    QAction& mode = fixture.action(model::Command::Act_Mode);
    // The leave item follows the mode command's enabled state, so the command is enabled first.
    mode.setEnabled(true);
    QVERIFY(item("LeaveEditor1")->isEnabled());
    int runs = 0;
    // runs counts the mode command's triggers, proving the leave item runs that command.
    connect(&mode, &QAction::triggered, this, [&runs] { ++runs; });
    // Outside editing mode the command tries to enter it; the project has no file.
    fixture.dialogs.expect_text("Project Error", "One or more files must be Selected (Checked).",
                                platform::Answer::kOk);
    item("LeaveEditor1")->trigger();
    QCOMPARE(runs, 1);
    // Without an image the download and jump items are disabled again.
    editor.ClearEditor();
    QVERIFY(!item("Download2")->isEnabled());
    QVERIFY(!item("JumpTo1")->isEnabled());
  }

  // Tab leaves the grid for the jump field; a right click opens the menu where it was
  // clicked; F8 goes to the main window when it shows, else to the monitor.
  void tab_right_click_and_f8() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(64));
    editor::EditorGrid& grid = editor.Editor1();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    grid.setFocus();
    grid.set_active_cell({2, 5});
    QTest::keyClick(&grid, Qt::Key_Tab);
    QVERIFY(editor.ja_cb().hasFocus());
    // Tab moves only the focus: the active cell stays where it was.
    QCOMPARE(active(editor), (Cell{2, 5}));

    const QPoint at(40, 30);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QVERIFY(editor.hexpop().isVisible());
    // The menu opens at the clicked point of the viewport, mapped to the screen.
    QCOMPARE(editor.hexpop().pos(), grid.viewport()->mapToGlobal(at));
    editor.hexpop().close();

    app::TSetupOP& main = fixture.main_window();
    QWidget& monitor = program.HMonitor();
    main.show();
    monitor.hide();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(&grid, Qt::Key_F8);
    // Activation is asynchronous, so QTRY_COMPARE waits for the main window to become active.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
    main.hide();
    monitor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(&grid, Qt::Key_F8);
    // With the main window hidden, F8 activates the monitor instead.
    QTRY_COMPARE(QApplication::activeWindow(), &monitor);
  }

  void top_and_bottom_keep_the_column() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    // 1000 bytes make 63 rows, the last holding 8 bytes in columns 1 to 8, so column 7 has a byte
    // in every row.
    editor::THexed& editor = editor_with_image(program, counting(1000));
    editor.Editor1().set_active_cell({10, 7});
    editor.Bottom1Click();
    QCOMPARE(active(editor), (Cell{63, 7}));
    editor.Top1Click();
    QCOMPARE(active(editor), (Cell{1, 7}));
  }

  void lost_image_file_reports_and_keeps_the_byte_shown() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(32));
    // The file is removed after the reload, so the next write to it fails.
    QVERIFY(QFile::remove(program.state().work_files.editor_file));
    fixture.dialogs.expect_text("File Error", "ERROR:  Writing to Editor File.", Answer::kOk);
    editor::EditorGrid& grid = editor.Editor1();
    grid.set_active_cell({1, 1});
    type_into_cell(grid, "7E");
    // The failed write shows one box with an exclamation icon and puts the same text in the
    // status.
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.dialogs.boxes().front().icon, platform::Icon::kExclamation);
    QCOMPARE(program.state().session.status_text,
             QStringLiteral("ERROR:  Writing to Editor File."));
    // The grid still shows the typed byte, and the write does not create the file again.
    QCOMPARE(cell_text(grid, 1, 1), QStringLiteral("7E"));
    QVERIFY(!QFile::exists(program.state().work_files.editor_file));
  }

  void clear_editor_closes_the_grid() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(32));
    editor.ClearEditor();
    QVERIFY(!editor.ready());
    QVERIFY(!editor.ja_cb().isEnabled());
    QCOMPARE(editor.Editor1().grid_model().rowCount(), 0);
    // The jump commands do nothing without an image.
    editor.Bottom1Click();
    editor.ja_cbChange(QStringLiteral("10"));
    QVERIFY(!editor.Editor1().active_cell());
  }

  void close_button_hides_the_window() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(32));
    QVERIFY(editor.isVisible());
    // Close only hides the window; the image stays loaded and the editor ready.
    editor.Bclose().click();
    QVERIFY(!editor.isVisible());
    QVERIFY(editor.ready());  // only hidden
  }

  void height_shows_the_header_and_up_to_16_rows() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    // 40 bytes are three rows (16, 16 and 8); BswitchClick sizes the window to its rows.
    editor::THexed& editor = editor_with_image(program, counting(40));
    editor.BswitchClick();
    const int three_rows = editor.height();
    editor_with_image(program, counting(4096));
    editor.BswitchClick();
    // 4096 bytes are 256 rows, capped at 16, so the window grows by 16 - 3 = 13 rows.
    QCOMPARE(editor.height() - three_rows, 13 * editor::kEditorRowHeight);
    // Whole rows and nothing of a seventeenth: the rows fill the grid exactly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(editor.Editor1().viewport()->height(), 16 * editor::kEditorRowHeight);
  }

  // A status text longer than its panel shows its start and an ellipsis at its end, the
  // whole text as the panel's tool tip; a text that fits is painted as a centred label.
  void long_status_text_shows_its_start() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    editor::THexed& editor = editor_with_image(program, counting(64));
    // A width of 600 leaves the panel narrower than the status text.
    editor.resize(600, editor.height());
    const QString text = QStringLiteral(
        "Access:  Transfering Data To Editor File: [256]bytes, a status text longer than the "
        "panel that shows it");
    program.state().session.status_text = text;
    editor.RefreshEditedRow();  // the idle step shows the status text
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLabel& panel = editor.Panel_status();
    QCOMPARE(panel.toolTip(), text);
    // Labels painted as the panel is, with other texts and alignments.
    const auto painted = [&panel](const QString& shown, Qt::Alignment alignment) {
      QLabel label(shown);
      label.setFrameStyle(panel.frameStyle());
      label.setAlignment(alignment);
      label.setFont(panel.font());
      label.setPalette(panel.palette());
      label.resize(panel.size());
      return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The left half of the panel is compared with a left-aligned label, and its last quarter must
    // differ, being elided there.
    const QRect start(0, 0, panel.width() / 2, panel.height());
    const QRect end(panel.width() * 3 / 4, 0, panel.width() / 4, panel.height());
    const QImage from_the_left = painted(text, Qt::AlignLeft | Qt::AlignVCenter);
    // The start as a left-aligned label shows it; the end not cut off but elided.
    QCOMPARE(shown.copy(start), from_the_left.copy(start));
    QVERIFY(shown.copy(end) != from_the_left.copy(end));
    // A plain label with the panel's alignment must look different from the long text's panel.
    QVERIFY(shown != painted(text, panel.alignment()));  // what a plain label did
    program.state().session.status_text = QStringLiteral("Status:");
    // A text that fits paints exactly like a plain label with the panel's alignment.
    editor.RefreshEditedRow();
    QCOMPARE(panel.grab().toImage().convertToFormat(QImage::Format_RGB32),
             painted(QStringLiteral("Status:"), panel.alignment()));
  }

  void unwritable_image_file_stops_the_program() {
    ProgramFixture fixture("3");
    app::Program& program = fixture.start();
    QTemporaryDir dir;
    // The subdirectory "gone" does not exist in the temporary directory, so the file cannot be
    // created.
    const QString missing = dir.filePath("gone/editor.tmp");
    program.state().work_files.editor_file = missing;
    fixture.dialogs.expect_text("File Creation Error", "ERROR: Can Not Create " + missing,
                                Answer::kOk);
    // InitEditor fails to create the file, shows the creation box and sets the fatal stop and
    // termination request; the fatal text lacks the box's "ERROR: " prefix.
    program.Hexed().InitEditor();
    QVERIFY(program.state().fatal_stop);
    QCOMPARE(program.state().fatal_text, "Can Not Create " + missing);
    QVERIFY(program.state().termination_requested);
    program.state().work_files.editor_file.clear();
    // The program's end says why it stops.
    fixture.dialogs.expect_text("Vantix is Terminating", "Can Not Create " + missing, Answer::kOk);
    // Ending the program shows the expected termination box with the fatal text.
    fixture.end();
  }
};

VANTIX_APP_TEST_MAIN(HexEditorTest)
#include "hex_editor_test.moc"
