// The keystroke validation of the option fields without widgets: the parsers, the texts the
// fields show, what each released key does to text, selection and value, and the rules the
// field handlers apply before it (empty fields, sizes of 0).
#include <QTest>
#include <cstdint>
#include <limits>
#include <optional>

#include "gui/model/field_validation.h"
#include "gui/platform/checked_arithmetic.h"

using namespace vantix::model;
using vantix::platform::ArithmeticError;

namespace {

// Test data columns hold the field kind as a plain int; keys() turns it back with FieldKind(kind).
constexpr int kHex = int(FieldKind::kHex);
constexpr int kKBytes = int(FieldKind::kKBytes);

}  // namespace

// Declaring the metatype lets std::optional<std::int32_t> be a test data column, with an empty
// optional for keys that set no value.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

class FieldValidationTest : public QObject {
  Q_OBJECT

 private slots:
  // parse_hex treats every character as one hex digit, and a non-digit counts as 0, so "5 5" is
  // 0x505. Eight digits fill 32 bits and wrap to two's complement, so "80000000" is the lowest int
  // and "FFFFFFFF" is -1.
  void hexadecimal_parser() {
    struct Case {
      const char* text;
      std::int32_t value;
    };
    const Case cases[] = {
        {"", 0},
        {"1", 0x1},
        {"10", 0x10},
        {"ff", 0xFF},  // pasted lower case counts as shown
        {"0001234", 0x1234},
        {"7FFFFFFF", 0x7FFFFFFF},
        {"80000000", std::numeric_limits<std::int32_t>::min()},  // eight digits: negative
        {"FFFFFFFF", -1},
        {"1G2", 0x102},       // not a digit: 0
        {"5 5", 0x505},       // a space too
        {"000000000F", 0xF},  // leading zeros beyond eight digits are no overflow
    };
    // Leading zeros do not count toward the eight digits; only a ninth significant digit throws.
    for (const Case& c : cases) QCOMPARE(parse_hex(QString::fromLatin1(c.text)), c.value);
    // A ninth significant digit does not fit 32 bits.
    for (const char* text : {"100000000", "123456789", "F00000000"})
      QVERIFY_THROWS_EXCEPTION(ArithmeticError, parse_hex(QString::fromLatin1(text)));
  }

  // parse_kbytes returns bytes, the KByte count times 1024, and ignores leading zeros.
  void kbytes_parser_and_texts() {
    QCOMPARE(parse_kbytes(u""), 0);
    QCOMPARE(parse_kbytes(u"128"), 131072);
    QCOMPARE(parse_kbytes(u"0128"), 131072);
    QCOMPARE(parse_kbytes(u"-5"), 5120);  // never negative: a sign is not a digit
    // 2097151 * 1024 = 2147482624 is the largest value that fits an int. 2097152 * 1024 is 2^31
    // and throws, as do longer numbers.
    QCOMPARE(parse_kbytes(u"2097151"), 2147482624);
    for (const char16_t* text : {u"2097152", u"99999999", u"99999999999999"})
      QVERIFY_THROWS_EXCEPTION(ArithmeticError, parse_kbytes(text));

    // hex_text pads with zeros to at least the given width but never cuts. 0x1FF in a two-digit
    // width stays "1FF", and -1 always takes all eight digits.
    QCOMPARE(hex_text(0, 8), QString("00000000"));
    QCOMPARE(hex_text(0x1, 2), QString("01"));
    QCOMPARE(hex_text(0x10, 7), QString("0000010"));
    QCOMPARE(hex_text(-1, 2), QString("FFFFFFFF"));
    QCOMPARE(hex_text(0x1FF, 2), QString("1FF"));
    QCOMPARE(kbytes_text(131072), QString("128"));
    // kbytes_text divides bytes by 1024 and drops the remainder, so 1023 bytes shows as "0".
    QCOMPARE(kbytes_text(1023), QString("0"));
  }

  // Each row gives the field text and caret before the released key, the key, the field kind and
  // the digit width. It then gives the text, selection, value and rejection message the key
  // leaves. An empty target means the value is not changed; committed marks the Enter case.
  void keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("new_text");
    QTest::addColumn<int>("selection_start");
    QTest::addColumn<int>("selection_length");
    QTest::addColumn<std::optional<std::int32_t>>("target");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QString>("rejection");
    using T = std::optional<std::int32_t>;
    const QString hex_rejection = kHexRejection;
    const QString decimal_rejection = kDecimalRejection;

    // Hexadecimal fields.
    QTest::newRow("digit") << "1" << 1 << int('1') << kHex << 7 << "1" << 1 << 0 << T(0x1) << false
                           << "";
    // The rejected character before the caret is replaced with 0 and selected (start 1, length 1),
    // so the next key types over it. The value stays as it was, and the rejection message is
    // given.
    QTest::newRow("g after 1: replaced, value kept")
        << "1g" << 2 << int('G') << kHex << 7 << "10" << 1 << 1 << T() << false << hex_rejection;
    // Enter parses the text, rewrites it zero-padded to the field width (7 here) and selects all
    // of it.
    QTest::newRow("Enter rewrites with the digits")
        << "10" << 2 << kKeyEnter << kHex << 7 << "0000010" << 0 << 7 << T(0x10) << true << "";
    QTest::newRow("Enter on empty text")
        << "" << 0 << kKeyEnter << kHex << 8 << "00000000" << 0 << 8 << T(0) << true << "";
    QTest::newRow("a-f upper-cased, caret kept")
        << "ab1" << 2 << int('B') << kHex << 8 << "AB1" << 2 << 0 << T(0xAB1) << false << "";
    // A digit that brings the text to the field width with the caret at the end selects the whole
    // text; the "a" is also upper-cased.
    QTest::newRow("eighth digit at the end selects the text")
        << "1234567a" << 8 << int('A') << kHex << 8 << "1234567A" << 0 << 8 << T(0x1234567A)
        << false << "";
    // The same length with the caret at 3 keeps the caret where it is, so only a digit typed at
    // the end selects.
    QTest::newRow("eighth digit in the middle keeps the caret")
        << "12345678" << 3 << int('3') << kHex << 8 << "12345678" << 3 << 0 << T(0x12345678)
        << false << "";
    // The width is a lower bound for selecting: eight digits in a seven-digit field select all
    // eight rather than being cut.
    QTest::newRow("eight digits in a seven-digit field stay")
        << "12345678" << 8 << int('8') << kHex << 7 << "12345678" << 0 << 8 << T(0x12345678)
        << false << "";
    QTest::newRow("full two-digit field")
        << "f" << 1 << int('F') << kHex << 2 << "F" << 1 << 0 << T(0xF) << false << "";
    // Keys reported as kKeyOther pass unchanged and set no value; the digits they put in the text
    // are read only when Enter comes.
    QTest::newRow("keypad digit left alone")
        << "15" << 2 << kKeyOther << kHex << 8 << "15" << 2 << 0 << T() << false << "";
    QTest::newRow("Enter parses keypad digits")
        << "15" << 2 << kKeyEnter << kHex << 8 << "00000015" << 0 << 8 << T(0x15) << true << "";
    // With the caret at 0 there is no character to replace, so the text is kept, but the rejection
    // is still given.
    QTest::newRow("letter without a character before the caret")
        << "12" << 0 << int('Z') << kHex << 8 << "12" << 0 << 0 << T() << false << hex_rejection;

    // Decimal KBytes fields.
    QTest::newRow("KBytes digit") << "12" << 2 << int('2') << kKBytes << 5 << "12" << 2 << 0
                                  << T(12288) << false << "";
    // 12345 KBytes reach the width of 5 at the end, so all five digits are selected and the value
    // is 12345 * 1024 bytes.
    QTest::newRow("KBytes last permitted digit selects")
        << "12345" << 5 << int('5') << kKBytes << 5 << "12345" << 0 << 5 << T(12345 * 1024) << false
        << "";
    QTest::newRow("KBytes letter replaced") << "1x" << 2 << int('X') << kKBytes << 4 << "10" << 1
                                            << 1 << T() << false << decimal_rejection;
    // In a KBytes field the letters a to f are not digits either, so they meet the decimal
    // rejection.
    QTest::newRow("KBytes hex letter replaced too") << "1a" << 2 << int('A') << kKBytes << 4 << "10"
                                                    << 1 << 1 << T() << false << decimal_rejection;
    // On Enter a KBytes field shows the number it took with no padding and no leading zeros: "007"
    // becomes "7", and 7 * 1024 = 7168 bytes.
    QTest::newRow("KBytes Enter shows the number taken")
        << "007" << 3 << kKeyEnter << kKBytes << 5 << "7" << 0 << 1 << T(7168) << true << "";
    // The sign is dropped, so "-5" commits 5 KBytes and the field shows "5".
    QTest::newRow("KBytes Enter with a sign")
        << "-5" << 2 << kKeyEnter << kKBytes << 5 << "5" << 0 << 1 << T(5120) << true << "";
    QTest::newRow("Tab does nothing here")
        << "12" << 2 << kKeyTab << kKBytes << 5 << "12" << 2 << 0 << T() << false << "";
  }
  void keys() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, kind);
    QFETCH(int, digits);
    const KeyOutcome outcome = validate_key({text, caret}, key, FieldKind(kind), digits);
    QTEST(outcome.text, "new_text");
    QTEST(outcome.selection_start, "selection_start");
    QTEST(outcome.selection_length, "selection_length");
    QTEST(outcome.target, "target");
    QTEST(outcome.committed, "committed");
    // An absent rejection is compared as an empty string, matching the rows that expect no
    // message.
    QTEST(outcome.rejection.value_or(QString()), "rejection");
  }

  // Both Enter and a digit key parse the whole text. Nine hex digits, or 9999999 KBytes (beyond
  // the int range once multiplied by 1024), therefore throw from either path.
  void values_that_do_not_fit_32_bits() {
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             validate_key({"123456789", 9}, kKeyEnter, FieldKind::kHex, 8));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             validate_key({"123456789", 9}, '9', FieldKind::kHex, 8));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             validate_key({"9999999", 7}, '9', FieldKind::kKBytes, 5));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError,
                             validate_key({"9999999", 7}, kKeyEnter, FieldKind::kKBytes, 5));
  }

  // prepare_key runs before validate_key and may change the key, the text and the pending flag.
  void rules_before_the_validation() {
    // Hexadecimal: clearing the field commits 0 at once.
    PreparedKey p = prepare_key("", 8 /* backspace */, FieldKind::kHex, 0);
    QCOMPARE(p.key, kKeyEnter);
    QVERIFY(p.set_pending);
    p = prepare_key("12", '2', FieldKind::kHex, 0);
    QCOMPARE(p.key, int('2'));
    QVERIFY(!p.set_pending);

    // KBytes: a value of 0 is refused and the stored size comes back.
    struct Case {
      const char* text;
      bool rejected;
      const char* result;
    };
    // Texts that read as 0 KBytes (empty, zeros or "-0") are rejected and replaced by the stored
    // size, while "0a" and "12" pass as typed. The key itself is not changed for KBytes fields.
    const Case cases[] = {
        {"", true, "128"},   {"0", true, "128"},  {"000", true, "128"},
        {"0a", false, "0a"}, {"12", false, "12"}, {"-0", true, "128"},
    };
    for (const Case& c : cases) {
      // The stored size is 131072 bytes, which comes back as the text "128".
      p = prepare_key(QString::fromLatin1(c.text), '0', FieldKind::kKBytes, 131072);
      QVERIFY2(p.size_rejected == c.rejected, c.text);
      QCOMPARE(p.text, QString::fromLatin1(c.result));
      QCOMPARE(p.set_pending, c.rejected);
      QCOMPARE(p.key, int('0'));
    }
  }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(FieldValidationTest)
#include "field_validation_test.moc"
