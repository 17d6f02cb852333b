// The hexadecimal address field on its own: reading and normalising addresses, the key
// rule with typed keys, the drop-down history and the shift of remembered addresses.
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include "gui/monitor/address_field.h"
#include "gui/monitor/hex_address_rules.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/workbench/app_state.h"

using namespace vantix::model;
using namespace vantix::monitor;
using namespace vantix::workbench;
using vantix::platform::Answer;
using vantix::platform::Beep;
using vantix::platform::Icon;
using vantix::platform::testing::ScriptedDialogs;

namespace {

// A field whose handler applies the shared key rule to `value`, as the windows do.
struct RuleField {
  // Passed to the key rule; tab_and_terminating sets its termination_requested flag.
  AppState state;
  // The second argument true gives a field whose items are kept in text order, as history_of_items
  // shows.
  AddressField field{nullptr, true};
  // The address the key rule writes when a key commits the field.
  std::int64_t value = 0;
  QList<int> keys;
  RuleField() {
    field.set_key_handler([this](int key) {
      // Each key is recorded before the rule runs, so keys lists every key handed to the handler
      // in order.
      keys << key;
      HexFieldKeyUp(field, value, key, state, nullptr);
    });
  }
};

}  // namespace

class AddressFieldTest : public QObject {
  Q_OBJECT

 private slots:
  // Any character that is not a hex digit reads as digit 0 ("1-2" gives 0x102); only the low 64
  // bits are kept, so 17 digits wrap and a 16-digit text led by 8 or more is negative; the text
  // form is upper case without leading zeros but at least two digits.
  void reading_and_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("empty") << "" << qint64(0) << "00";
    QTest::newRow("one digit") << "7" << qint64(7) << "07";
    QTest::newRow("lower case") << "abc" << qint64(0xABC) << "ABC";
    QTest::newRow("leading zeros") << "0000000000001234" << qint64(0x1234) << "1234";
    QTest::newRow("largest") << "7FFFFFFFFFFFFFFF" << qint64(kMaxTargetAddress)
                             << "7FFFFFFFFFFFFFFF";
    QTest::newRow("sixteen led by 8 is negative")
        << "8000000000000000" << std::numeric_limits<qint64>::min() << "8000000000000000";
    QTest::newRow("all F is -1") << "FFFFFFFFFFFFFFFF" << qint64(-1) << "FFFFFFFFFFFFFFFF";
    QTest::newRow("beyond 16 digits wraps")
        << "1FFFFFFFFFFFFFFFF" << qint64(-1) << "FFFFFFFFFFFFFFFF";
    QTest::newRow("no digit counts as 0") << "1-2" << qint64(0x102) << "102";
  }
  void reading_and_text() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(QString, normalised);
    QCOMPARE(ReadHexAddress(text), value);
    QCOMPARE(HexAddressText(ReadHexAddress(text)), normalised);
  }

  void clamps_and_rebase() {
    const std::int64_t size = 0x10000;
    // Negative addresses and addresses whose size would pass kMaxTargetAddress are moved to
    // kMaxTargetAddress - size, here with a size of 0x10000.
    QCOMPARE(ClampedRomAddress(-1, size), kMaxTargetAddress - size);
    QCOMPARE(ClampedRomAddress(kMaxTargetAddress - size + 1, size), kMaxTargetAddress - size);
    QCOMPARE(ClampedRomAddress(kMaxTargetAddress - size, size), kMaxTargetAddress - size);
    QCOMPARE(ClampedRomAddress(0x8000, size), std::int64_t(0x8000));

    // The address moves by the new base minus the old: 0x20 - 0 + 0x10000 = 0x10020; results below
    // the new base are raised to it, above kMaxTargetAddress lowered to it, and below 0 raised to
    // 0.
    QCOMPARE(RebasedAddress(0x20, 0, 0x10000), std::int64_t(0x10020));
    QCOMPARE(RebasedAddress(0x10020, 0x10000, 0), std::int64_t(0x20));
    QCOMPARE(RebasedAddress(0x100, 0x10000, 0x8000), std::int64_t(0x8000));  // not below new
    QCOMPARE(RebasedAddress(kMaxTargetAddress - 1, 0, 0x10), kMaxTargetAddress);
    QCOMPARE(RebasedAddress(-5, 0x100, 0), std::int64_t(0));

    // Each case gives the three arguments of CorrectTriggerAddress, whether a correction is
    // expected and, if so, the address expected.
    struct Case {
      std::int64_t t, r, s;
      bool needed;
      std::int64_t to;
    };
    // Addresses from the second argument up to the sum of the second and third, both ends
    // included, need nothing; one above is pulled down to that sum (0x20000 to 0x18000); one below
    // is moved up by the second argument (0x10 to 0x8010); results past kMaxTargetAddress end at
    // kMaxTargetAddress.
    for (const Case& c :
         {Case{0x10, 0x8000, 0x10000, true, 0x8010}, Case{0x20000, 0x8000, 0x10000, true, 0x18000},
          Case{0x18000, 0x8000, 0x10000, false, 0}, Case{0x8000, 0x8000, 0x10000, false, 0},
          Case{-1, 0, 0x10000, true, kMaxTargetAddress},
          Case{kMaxTargetAddress, 0, 0x10000, true, 0x10000},
          Case{kMaxTargetAddress, kMaxTargetAddress, 0, false, 0},
          Case{5, kMaxTargetAddress, 0, true, kMaxTargetAddress}}) {
      const TriggerCorrection got = CorrectTriggerAddress(c.t, c.r, c.s);
      QCOMPARE(got.needed, c.needed);
      if (c.needed) QCOMPARE(got.address, c.to);
    }
  }

  // A new field shows "00" as its text and only item, is editable, takes at most 16 characters and
  // is marked unchanged (tag 0).
  void starts_with_00() {
    AddressField field;
    QCOMPARE(field.text(), QStringLiteral("00"));
    QCOMPARE(field.items(), QStringList{"00"});
    QCOMPARE(field.lineEdit()->maxLength(), 16);
    QVERIFY(field.isEditable());
    QCOMPARE(field.tag(), 0);
  }

  // Each typed key runs the rule, so the value follows the text as it grows, and tag 1 marks the
  // field changed until Enter commits it.
  void typing_and_enter() {
    RuleField f;
    f.field.set_text(QString());
    QTest::keyClicks(&f.field, "1a");
    QCOMPARE(f.field.text(), QStringLiteral("1A"));  // upper-cased while typing
    QCOMPARE(f.value, std::int64_t(0x1A));
    QCOMPARE(f.field.tag(), 1);
    QTest::keyClick(&f.field, Qt::Key_Enter);
    QCOMPARE(f.keys.last(), kKeyEnter);
    QCOMPARE(f.field.text(), QStringLiteral("1A"));
    QCOMPARE(f.field.lineEdit()->selectedText(), QStringLiteral("1A"));
    QCOMPARE(f.field.tag(), 0);
    // Enter is not acted on by the combo box itself: no item appears on its own.
    QCOMPARE(f.field.items(), QStringList{"00"});
  }

  // Deleting the last character commits the empty field: the handler sees only the Enter the field
  // sends, not the Backspace, and the text becomes "00".
  void empty_text_on_release_commits_00() {
    RuleField f;
    f.field.set_text(QStringLiteral("5"));
    f.field.lineEdit()->setCursorPosition(1);
    QTest::keyClick(&f.field, Qt::Key_Backspace);
    QCOMPARE(f.keys, QList<int>{kKeyEnter});
    QCOMPARE(f.field.text(), QStringLiteral("00"));
    QCOMPARE(f.value, std::int64_t(0));
  }

  // The G is replaced by 0 and left selected; exactly one information box with an exclamation beep
  // appears, answered with Ok.
  void letter_beyond_f_becomes_0() {
    RuleField f;
    ScriptedDialogs dialogs;
    dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.", Answer::kOk);
    f.field.set_text(QString());
    QTest::keyClicks(&f.field, "12");
    QTest::keyClick(&f.field, Qt::Key_G);
    QCOMPARE(f.field.text(), QStringLiteral("120"));
    QCOMPARE(f.value, std::int64_t(0x120));
    QCOMPARE(f.field.lineEdit()->selectedText(), QStringLiteral("0"));
    QCOMPARE(dialogs.boxes().size(), std::size_t(1));
    QCOMPARE(dialogs.boxes()[0].icon, Icon::kInformation);
    QCOMPARE(dialogs.boxes()[0].beep, std::optional<Beep>(Beep::kExclamation));
  }

  // The 16th character commits the field: "000000000000001B" is normalised to "1B" and selected.
  void full_length_is_normalised() {
    RuleField f;
    f.field.set_text(QString());
    QTest::keyClicks(&f.field, "000000000000001");
    QCOMPARE(f.field.text().size(), 15);
    QTest::keyClick(&f.field, Qt::Key_B);
    QCOMPARE(f.field.text(), QStringLiteral("1B"));
    QCOMPARE(f.value, std::int64_t(0x1B));
    QCOMPARE(f.field.lineEdit()->selectedText(), QStringLiteral("1B"));
    // A 17th character does not get in.
    f.field.set_text(QString());
    QTest::keyClicks(&f.field, "FFFFFFFFFFFFFFFF");
    QCOMPARE(f.value, std::int64_t(-1));  // the whole text, also when a letter fills it
    QTest::keyClick(&f.field, Qt::Key_End);
    QTest::keyClick(&f.field, Qt::Key_1);
    QCOMPARE(f.field.text(), QStringLiteral("FFFFFFFFFFFFFFFF"));
  }

  // run_key_handler hands a key code to the handler without any key event.
  void tab_and_terminating() {
    RuleField f;
    f.field.set_text(QStringLiteral("12"));
    f.value = 0;
    // Tab marks the field changed without writing the value.
    f.field.run_key_handler(kKeyTab);
    QCOMPARE(f.field.tag(), 1);
    QCOMPARE(f.value, std::int64_t(0));
    f.field.set_tag(0);
    f.state.termination_requested = true;
    // While termination is requested, Enter writes no value and leaves the text as it is.
    f.field.run_key_handler(kKeyEnter);
    QCOMPARE(f.field.tag(), 0);
    QCOMPARE(f.value, std::int64_t(0));
    QCOMPARE(f.field.text(), QStringLiteral("12"));
  }

  // The handler here only records keys, so this test looks at what the field itself sends.
  void change_click_and_exit() {
    QWidget window;
    auto* field = new AddressField(&window, true);
    auto* other = new QLineEdit(&window);
    QList<int> keys;
    field->set_key_handler([&](int key) { keys << key; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    // Leaving an unchanged field commits nothing.
    other->setFocus();
    QVERIFY(keys.isEmpty());
    field->setFocus();
    QTest::keyClick(field->lineEdit(), Qt::Key_3);
    QCOMPARE(field->tag(), 1);
    keys.clear();
    other->setFocus();
    QCOMPARE(keys, QList<int>{kKeyEnter});
    // Picking an item commits it.
    field->add_committed_item("40");
    keys.clear();
    // Index 1 is "40", sorted after "00" in this sorted field.
    emit field->activated(1);
    QCOMPARE(field->text(), QStringLiteral("40"));
    QCOMPARE(keys, QList<int>{kKeyEnter});
  }

  // Leaving a changed field and picking an item both commit and leave nothing selected.
  void exit_and_pick_commit_without_selection() {
    QWidget window;
    AppState state;
    std::int64_t value = 0;
    auto* field = new AddressField(&window);
    field->set_key_handler([&](int key) { HexFieldKeyUp(*field, value, key, state, nullptr); });
    auto* other = new QLineEdit(&window);
    new QHBoxLayout(&window);
    window.layout()->addWidget(field);
    window.layout()->addWidget(other);
    window.show();
    // Waits until the window is active so the focus moves below take effect.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // "00" with a 7 typed at the end is "007", which the commit on leaving normalises to "07".
    QTest::keyClick(field->lineEdit(), Qt::Key_End);
    QTest::keyClick(field->lineEdit(), Qt::Key_7);
    QCOMPARE(field->tag(), 1);
    other->setFocus();
    QCOMPARE(field->text(), QStringLiteral("07"));
    QCOMPARE(value, std::int64_t(7));
    QCOMPARE(field->tag(), 0);
    QVERIFY(!field->lineEdit()->hasSelectedText());

    // The item is stored as typed in lower case; picking it upper-cases the text and commits 0x4B.
    field->add_committed_item(QStringLiteral("4b"));
    field->setFocus();
    emit field->activated(1);
    QCOMPARE(field->text(), QStringLiteral("4B"));
    QCOMPARE(value, std::int64_t(0x4B));
    QVERIFY(!field->lineEdit()->hasSelectedText());
  }

  // Ctrl or Alt with a letter is a shortcut: the key rule does not take its letter for a
  // typed one, also when the modifier is let go first.
  void shortcut_letters_are_not_typed_letters() {
    RuleField f;
    ScriptedDialogs dialogs;  // no box is expected
    QApplication::clipboard()->setText(QStringLiteral("3"));
    f.field.set_text(QStringLiteral("12"));
    f.field.lineEdit()->setCursorPosition(2);
    // Ctrl+V pastes the clipboard "3" at the end; the Ctrl+Y, X and K that follow change nothing
    // and raise no box.
    QTest::keyClick(&f.field, Qt::Key_V, Qt::ControlModifier);  // paste
    QCOMPARE(f.field.text(), QStringLiteral("123"));
    for (const Qt::Key key : {Qt::Key_Y, Qt::Key_X, Qt::Key_K}) {
      QTest::keyClick(&f.field, key, Qt::ControlModifier);
      QCOMPARE(f.field.text(), QStringLiteral("123"));
    }
    // The modifier is released before the letter, and the release must still not count as a typed
    // V.
    QTest::keyPress(&f.field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyRelease(&f.field, Qt::Key_V, Qt::NoModifier);
    QCOMPARE(f.field.text(), QStringLiteral("1233"));
    QVERIFY(dialogs.boxes().empty());
    // The pasted text is marked changed, and Return commits 0x1233.
    QCOMPARE(f.field.tag(), 1);  // still marked changed
    QTest::keyClick(&f.field, Qt::Key_Return);
    QCOMPARE(f.value, std::int64_t(0x1233));

    // A plain letter beyond F afterwards is refused as before.
    dialogs.expect_text("Input Error", "This Field Requires a HexDecimal Number.", Answer::kOk);
    QTest::keyClick(&f.field, Qt::Key_End);
    // Z is not a hex digit, so it becomes 0, giving "12330", with one box.
    QTest::keyClick(&f.field, Qt::Key_Z);
    QCOMPARE(f.field.text(), QStringLiteral("12330"));
    QCOMPARE(dialogs.boxes().size(), std::size_t(1));
  }

  // Items are compared as text: "100" sorts before "20", and the second "20" adds nothing.
  void history_of_items() {
    AddressField sorted(nullptr, true);
    sorted.add_committed_item("20");
    sorted.add_committed_item("100");
    sorted.add_committed_item("20");
    QCOMPARE(sorted.items(), (QStringList{"00", "100", "20"}));
    QCOMPARE(sorted.text(), QStringLiteral("00"));  // the text is left alone

    AddressField plain;
    // Items 1 to 254 plus "00" fill the list to kMaxAddressItems.
    for (int i = 1; i < kMaxAddressItems; ++i) plain.add_committed_item(HexAddressText(i));
    QCOMPARE(plain.count(), kMaxAddressItems);
    const QString last = plain.itemText(254);
    // When the list is full, the item at index 254 is dropped and the new text takes its place,
    // while the items before it keep their places.
    plain.add_committed_item("ABCD");  // the 256th distinct text
    QCOMPARE(plain.count(), kMaxAddressItems);
    QVERIFY(!plain.items().contains(last));
    QCOMPARE(plain.itemText(254), QStringLiteral("ABCD"));
    QCOMPARE(plain.itemText(253), HexAddressText(253));

    // A full sorted list also drops its item at 254, then keeps the remaining items in order.
    AddressField full(nullptr, true);
    for (int i = 1; i < kMaxAddressItems; ++i) full.add_committed_item(HexAddressText(i));
    const QString at254 = full.itemText(254);
    full.add_committed_item("FFFF");
    QCOMPARE(full.count(), kMaxAddressItems);
    QVERIFY(!full.items().contains(at254));
    const QStringList kept = full.items();
    QVERIFY(std::is_sorted(kept.begin(), kept.end()));
  }

  void rebase_moves_items_and_commits() {
    RuleField f;
    // With "00" the items are "00", "10", "8000" and "FFF0"; moving the base from 0 to 0x10000
    // adds 0x10000 to each.
    for (const char* t : {"10", "8000", "FFF0"}) f.field.add_committed_item(t);
    f.field.set_text("8000");
    // The field's text moves with the items and is committed as an Enter, leaving nothing
    // selected.
    RebaseAddressList(f.field, 0, 0x10000);
    QCOMPARE(f.field.items(), (QStringList{"10000", "10010", "18000", "1FFF0"}));
    QCOMPARE(f.field.text(), QStringLiteral("18000"));
    QCOMPARE(f.keys, QList<int>{kKeyEnter});
    QCOMPARE(f.value, std::int64_t(0x18000));
    QVERIFY(!f.field.lineEdit()->hasSelectedText());
    // Back down: none below the new ROM address, duplicates merge.
    f.field.set_text("10010");
    // Going down by 0x8000: 0x10000 becomes 0x8000, 0x1FFF0 becomes 0x17FF0, and the text 0x10010
    // becomes 0x8010.
    RebaseAddressList(f.field, 0x10000, 0x8000);
    QCOMPARE(f.field.items(), (QStringList{"10000", "17FF0", "8000", "8010"}));
    QCOMPARE(f.field.text(), QStringLiteral("8010"));
    // A text that was none of the items: empty, so the commit gives "00".
    f.field.set_text("1234");
    RebaseAddressList(f.field, 0x8000, 0x9000);
    QCOMPARE(f.field.text(), QStringLiteral("00"));
    QCOMPARE(f.value, std::int64_t(0));
  }
};

QTEST_MAIN(AddressFieldTest)
#include "address_field_test.moc"
