// Edits written through to the emulators: with auto update each finished cell edit puts that
// one byte into the emulator of the image's group at the image address, holding the target
// in reset without arbitration; without auto update the emulators are left alone. Then a
// seeded random run of edits, jumps and page reloads over a 1 MiB image, compared after every
// step with a plain byte array: the image file, the grid and the emulator.
#include <QComboBox>
#include <algorithm>
#include <random>

#include "editor_fixture.h"
#include "gui/app/main_window.h"
#include "gui/app/transfer/access_bracket.h"

using namespace vantix;
using namespace vantix::test;
using editor::Cell;

namespace {

constexpr int kImageBytes = 1 << 20;
// Two emulators of 1 MiB: the image's group is the second alone.
constexpr char kRack[] = "0/capacity=0x100000,0/capacity=0x100000";
constexpr int kGroupEmulator = 2;

QByteArray pattern(int length, int seed) {
  QByteArray bytes(length, '\0');
  for (int i = 0; i < length; ++i) bytes[i] = char((i * 31 + seed + i / 4096) & 0xFF);
  return bytes;
}

std::vector<std::uint8_t> as_vector(const QByteArray& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Fills emulator `unit`'s memory before the program opens the port.
void fill_emulator(ProgramFixture& fixture, int unit, const QByteArray& bytes) {
  sim::Rack rack = fixture.rack.open();
  std::span<std::uint8_t> memory = rack.memory(unit);
  std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), qsizetype(memory.size())),
              memory.begin());
}

// The running program with the image in the editor and the image's group on emulator 2.
editor::THexed& start_editing(ProgramFixture& fixture, const QByteArray& image, bool auto_update) {
  fill_emulator(fixture, 1, pattern(kImageBytes, 99));
  fill_emulator(fixture, kGroupEmulator, image);
  app::Program& program = fixture.start();
  fixture.configure_as_presented();
  model::records::TVXfileopt& group = program.state().files.current;
  group.first_emulator = kGroupEmulator;
  group.emulator_count = 1;
  model::records::TVXPdata& pd = fixture.session();
  pd.auto_update = auto_update ? 1 : 0;
  pd.use_arbitration = 0;
  return editor_with_image(program, image);
}

}  // namespace

class EditorWriteThroughTest : public QObject {
  Q_OBJECT

 private slots:
  void edit_goes_to_the_emulator_with_auto_update_data() {
    QTest::addColumn<bool>("auto_update");
    QTest::addColumn<bool>("auto_release");
    QTest::newRow("auto update, auto release") << true << true;
    QTest::newRow("auto update, reset kept") << true << false;
    QTest::newRow("no auto update") << false << true;
  }

  void edit_goes_to_the_emulator_with_auto_update() {
    QFETCH(bool, auto_update);
    QFETCH(bool, auto_release);
    ProgramFixture fixture(kRack);
    const QByteArray image = pattern(4096, 1);
    editor::THexed& editor = start_editing(fixture, image, auto_update);
    fixture.session().auto_release_reset = auto_release ? 1 : 0;
    const std::vector<std::uint8_t> other_before = fixture.rack.memory(1);
    std::vector<std::uint8_t> expected = fixture.rack.memory(kGroupEmulator);
    QCOMPARE(std::vector<std::uint8_t>(expected.begin(), expected.begin() + image.size()),
             as_vector(image));

    editor::EditorGrid& grid = editor.Editor1();
    grid.set_active_cell(editor::jump_cell(0x234));
    const std::uint8_t typed = 0x5A;
    QVERIFY(std::uint8_t(image[0x234]) != typed);
    type_into_cell(grid, "5A");

    QCOMPARE(std::uint8_t(read_file(fixture.program->state().work_files.editor_file)[0x234]),
             typed);
    if (auto_update) expected[0x234] = typed;
    // Exactly that byte changed, in the group's emulator only.
    QCOMPARE(fixture.rack.memory(kGroupEmulator), expected);
    QCOMPARE(fixture.rack.memory(1), other_before);
    QVERIFY(fixture.dialogs.boxes().empty());
    // Without arbitration the edit held the target in reset; it stays held unless the
    // reset is released automatically.
    const bool held = fixture.main_window().access().target_held_in_reset();
    QCOMPARE(held, auto_update && !auto_release);
    QCOMPARE(fixture.session().reset_access, std::uint8_t(auto_update ? 1 : 0));
  }

  // A written byte whose checksums did not match: the editor asks, in a box of its own in
  // front, whether to write it again, as the transfers do; No leaves the damaged byte.
  void checksum_mismatch_asks_to_write_again_data() {
    QTest::addColumn<platform::Answer>("answer");
    QTest::newRow("Yes") << platform::Answer::kYes;
    QTest::newRow("No") << platform::Answer::kNo;
  }
  void checksum_mismatch_asks_to_write_again() {
    QFETCH(platform::Answer, answer);
    ProgramFixture fixture(kRack);
    editor::THexed& editor = start_editing(fixture, pattern(4096, 1), true);
    model::records::TVXPdata& pd = fixture.session();
    pd.checksums = 1;
    // The next write stream arrives damaged; the access bracket opens the port again.
    fixture.program->VX2em().ClosePort(pd);
    fixture.rack.set(kGroupEmulator, "corrupt", "1");
    std::vector<std::uint8_t> expected = fixture.rack.memory(kGroupEmulator);
    const QString why =
        "emulator 2: its checksum answer did not match the data sent (noise on the cable, or a "
        "port too fast for the emulator)";
    fixture.dialogs.expect_text("Communication Error", "Checksum ERRORs, Retry?.\r" + why, answer);

    editor::EditorGrid& grid = editor.Editor1();
    grid.set_active_cell(editor::jump_cell(0x234));
    type_into_cell(grid, "5A");

    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    const platform::testing::RecordedBox& box = fixture.dialogs.boxes().front();
    QCOMPARE(box.owner, nullptr);
    QCOMPARE(box.buttons, platform::Buttons::kYesNo);
    QVERIFY(box.foreground);
    const std::vector<std::uint8_t> memory = fixture.rack.memory(kGroupEmulator);
    if (answer == platform::Answer::kYes) {
      expected[0x234] = 0x5A;
    } else {
      QVERIFY(memory[0x234] != 0x5A);  // not written again
      expected[0x234] = memory[0x234];
      QCOMPARE(pd.status_text, "Checksum ERRORs, Aborted Transfer.\r" + why);
    }
    QCOMPARE(memory, expected);  // nothing else changed
  }

  void random_edits_jumps_and_reloads_agree_with_a_plain_array() {
    ProgramFixture fixture(kRack);
    QByteArray reference = pattern(kImageBytes, 7);
    editor::THexed& editor = start_editing(fixture, reference, true);
    fixture.session().auto_release_reset = 1;
    editor::EditorGrid& grid = editor.Editor1();
    editor::EditorGridModel& model = grid.grid_model();
    const QString image_path = fixture.program->state().work_files.editor_file;

    std::mt19937 random(20261213);
    const auto pick = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto check_row = [&](int row) {
      for (int index = 0; index < 16; ++index) {
        const std::uint8_t byte = std::uint8_t(reference[(row - 1) * 16 + index]);
        QCOMPARE(cell_text(grid, row, 1 + index), editor::byte_text(byte));
      }
    };

    for (int step = 0; step < 300; ++step) {
      const int offset = pick(0, kImageBytes - 1);
      const Cell hex_cell = editor::jump_cell(std::uint32_t(offset));
      int checked_row = hex_cell.row;
      switch (pick(0, 4)) {
        case 0: {  // typed into the hexadecimal area
          grid.set_active_cell(hex_cell);
          const std::uint8_t byte = std::uint8_t(pick(0, 255));
          type_into_cell(grid, editor::byte_text(byte));
          reference[offset] = char(byte);
          break;
        }
        case 1: {  // a printable character into the ASCII area
          grid.set_active_cell({hex_cell.row, hex_cell.column + editor::kAsciiShift});
          const char character = char(pick(0x21, 0x7E));
          QTest::keyClick(&grid, character);  // one character finishes the cell
          reference[offset] = character;
          break;
        }
        case 2: {  // a jump through the field
          editor.ja_cb().setEditText(QString::number(offset, 16).toUpper());
          QCOMPARE(grid.active_cell().value_or(Cell{}), hex_cell);
          break;
        }
        case 3: {  // scrolled somewhere else: the rows shown come from another page
          const int row = pick(1, kImageBytes / 16);
          grid.scrollTo(model.index_of({row, 1}), QAbstractItemView::PositionAtTop);
          checked_row = row;
          break;
        }
        default: {  // the image read again from its file
          QVERIFY(editor.ReloadEditorImage());
          checked_row = 1;
          break;
        }
      }
      QVERIFY(model.page().bytes_held() <= editor::kPageReadBytes);
      check_row(checked_row);
      check_row(pick(1, kImageBytes / 16));
      QCOMPARE(read_file(image_path), reference);
      const std::vector<std::uint8_t> emulator = fixture.rack.memory(kGroupEmulator);
      QCOMPARE(emulator.size(), std::size_t(kImageBytes));
      const auto differs = std::mismatch(
          emulator.begin(), emulator.end(), reference.begin(),
          [](std::uint8_t held, char expected) { return held == std::uint8_t(expected); });
      QVERIFY2(differs.first == emulator.end(),
               qPrintable(QStringLiteral("emulator differs at %1 after step %2")
                              .arg(differs.first - emulator.begin())
                              .arg(step)));
    }
    QVERIFY(model.page().loads() > 1);
    QVERIFY(fixture.dialogs.boxes().empty());
  }
};

VANTIX_APP_TEST_MAIN(EditorWriteThroughTest)
#include "editor_write_through_test.moc"
