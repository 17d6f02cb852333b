/*
 * Validates keys typed into hexadecimal address fields and KByte size fields, and converts between
 * their texts and values. virtual_key reduces a Qt key to the codes the validators compare.
 * prepare_key can turn an emptied hex field into Enter or put the stored size back into a size
 * field. validate_key returns the new text, selection, value, commit flag and any rejection
 * message. parse_hex, parse_kbytes, hex_text and kbytes_text are the conversions these paths
 * share.
 */
#include "gui/model/field_validation.h"

#include <algorithm>

#include "gui/platform/checked_arithmetic.h"

namespace vantix::model {
namespace {

using platform::checked_add;
using platform::checked_mul;

// Eight hexadecimal digits fill 32 bits.
constexpr int kHexDigitsIn32Bits = 8;
constexpr std::int32_t kBytesPerKByte = 1024;

bool is_digit_key(int key) {
  return key >= '0' && key <= '9';
}

bool is_letter_key(int key) {
  return key >= 'A' && key <= 'Z';
}

bool is_hex_letter_key(int key) {
  return key >= 'A' && key <= 'F';
}

// Lower-case digits count too: pasted text shows them, and a value must not differ from
// what the field shows.
std::uint32_t hex_digit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  // Any other character gives 0, which parse_hex treats like a zero digit.
  return 0;
}

void select_all(KeyOutcome& outcome) {
  outcome.selection_start = 0;
  outcome.selection_length = int(outcome.text.size());
}

// The character just typed before the caret becomes "0" and is selected.
void reject(KeyOutcome& outcome, int caret, const char* message) {
  // A caret at 0 names no typed character, so only the message is set and the text is kept.
  if (caret > 0 && caret <= outcome.text.size()) {
    outcome.text[caret - 1] = QLatin1Char('0');
    outcome.selection_start = caret - 1;
    outcome.selection_length = 1;
  }
  outcome.rejection = QString::fromLatin1(message);
}

// A hexadecimal text of `digits` characters or more is rewritten with `digits` digits;
// with the caret after its last digit the whole text is selected, so that the next digit
// replaces it.
void rewrite_when_full(KeyOutcome& outcome, int caret, std::int32_t value, int digits) {
  if (outcome.text.size() < digits) return;
  // The caret is taken before the rewrite changes the length. With "12345678" and the caret at 8
  // all is selected; with the caret at 3, selection starts at 3.
  const bool caret_at_end = caret >= outcome.text.size();
  outcome.text = hex_text(value, digits);
  if (caret_at_end)
    select_all(outcome);
  else
    outcome.selection_start = std::min(caret, int(outcome.text.size()));
}

// The field as it is: text kept, caret where it stands.
KeyOutcome unchanged(const FieldState& field) {
  KeyOutcome outcome;
  outcome.text = field.text;
  outcome.selection_start = field.caret;
  return outcome;
}

KeyOutcome validate_hex(const FieldState& field, int key, int digits) {
  KeyOutcome outcome = unchanged(field);
  if (key == kKeyEnter) {
    const std::int32_t value = parse_hex(field.text);
    outcome.text = hex_text(value, digits);
    outcome.target = value;
    outcome.committed = true;
    select_all(outcome);
  } else if (is_hex_letter_key(key) || is_digit_key(key)) {
    // A hex letter upper-cases the whole text, so lower-case digits from pasting match what
    // hex_text would write.
    if (is_hex_letter_key(key)) outcome.text = field.text.toUpper();
    const std::int32_t value = parse_hex(outcome.text);
    outcome.target = value;
    rewrite_when_full(outcome, field.caret, value, digits);
  } else if (is_letter_key(key)) {
    // Letters past F are refused; Tab and other keys leave the field unchanged.
    reject(outcome, field.caret, kHexRejection);
  }
  return outcome;
}

KeyOutcome validate_kbytes(const FieldState& field, int key, int digits) {
  KeyOutcome outcome = unchanged(field);
  if (key == kKeyEnter) {
    const std::int32_t value = parse_kbytes(field.text);
    // The committed text shows the number that was taken, whatever else the text held.
    outcome.text = kbytes_text(value);
    outcome.target = value;
    outcome.committed = true;
    select_all(outcome);
  } else if (is_digit_key(key)) {
    outcome.target = parse_kbytes(field.text);
    // Once the caret reaches the digit limit the text is selected, so the next digit replaces it
    // instead of lengthening it.
    if (field.caret >= digits) select_all(outcome);
  } else if (is_letter_key(key)) {
    reject(outcome, field.caret, kDecimalRejection);
  }
  return outcome;
}

bool holds_letters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

}  // namespace

std::int32_t parse_hex(QStringView text) {
  std::uint32_t value = 0;
  int position = 0;
  // Digits are read from the right, and position counts every character, so a non-hex character
  // acts as a zero digit: "1G2" reads as 0x102.
  for (auto it = text.rbegin(); it != text.rend(); ++it, ++position) {
    const std::uint32_t digit = hex_digit(*it);
    if (digit == 0) continue;
    // Zero digits are skipped before this check, so leading zeros do no harm: "000000001" is 1,
    // while "100000000" goes to throw_integer_overflow.
    if (position >= kHexDigitsIn32Bits) platform::throw_integer_overflow();
    value |= digit << (4 * position);
  }
  // Eight digits fill all 32 bits, so "FFFFFFFF" becomes -1 as a signed value.
  return static_cast<std::int32_t>(value);
}

std::int32_t parse_kbytes(QStringView text) {
  std::int32_t kbytes = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // A non-digit counts as 0 but still shifts by ten, so "1a2" gives 102 KBytes; every step is
    // overflow checked.
    const std::int32_t digit = (u >= '0' && u <= '9') ? std::int32_t(u - '0') : 0;
    kbytes = checked_add(checked_mul(kbytes, std::int32_t{10}), digit);
  }
  // The result is bytes: "64" gives 65536.
  return checked_mul(kbytes, kBytesPerKByte);
}

QString hex_text(std::int32_t value, int digits) {
  // rightJustified pads but never cuts: 0x12345 asked for in 3 digits stays "12345".
  return QString::number(static_cast<std::uint32_t>(value), 16)
      .toUpper()
      .rightJustified(digits, QLatin1Char('0'));
}

QString kbytes_text(std::int32_t bytes) {
  // Integer division drops a partial KByte: 1536 bytes shows "1".
  return QString::number(bytes / kBytesPerKByte);
}

KeyOutcome validate_key(const FieldState& field, int key, FieldKind kind, int digits) {
  return kind == FieldKind::kHex ? validate_hex(field, key, digits)
                                 : validate_kbytes(field, key, digits);
}

PreparedKey prepare_key(const QString& text, int key, FieldKind kind, std::int32_t stored_bytes) {
  PreparedKey prepared;
  prepared.text = text;
  prepared.key = key;
  if (kind == FieldKind::kHex) {
    // An emptied hex field is turned into Enter, committing the value of empty text, 0, and
    // set_pending is set.
    if (text.isEmpty()) {
      prepared.key = kKeyEnter;
      prepared.set_pending = true;
    }
    return prepared;
  }
  // An empty size field reads as "0", which the zero check below then replaces.
  if (prepared.text.isEmpty()) prepared.text = QStringLiteral("0");
  // Text holding letters is passed on as it is, without the zero check.
  if (holds_letters(prepared.text)) return prepared;
  // A size of 0 KBytes is refused: the text goes back to the stored size, so 8192 bytes shows "8",
  // and size_rejected is set.
  if (parse_kbytes(prepared.text) == 0) {
    prepared.text = kbytes_text(stored_bytes);
    prepared.size_rejected = true;
    prepared.set_pending = true;
  }
  return prepared;
}

// Return and Enter become kKeyEnter, and Tab and Backtab become kKeyTab, before the modifiers are
// checked, so Ctrl+Enter still commits. Keypad keys and keys held with Ctrl, Alt or Meta become
// kKeyOther.
int virtual_key(int key, Qt::KeyboardModifiers mods) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return kKeyEnter;
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return kKeyTab;
  if (mods & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return kKeyOther;
  // Qt's codes for 0..9 and A..Z equal their ASCII values, which the validators compare against.
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  return kKeyOther;
}

}  // namespace vantix::model
