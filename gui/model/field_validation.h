// Keystroke validation of the option fields, without widgets: the hexadecimal and decimal
// KBytes parsers, the texts the fields show, and what one released key does to a field's
// text, selection and value. The option pages apply the outcome to the real field.
//
// Keys are virtual-key codes: the digits "0".."9" are 48..57 and the letters 65..90 whatever
// the shift state; every other key (the numeric keypad among them) is neither validated nor
// rejected.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vantix::model {

inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyOther = 0;  // a key that is neither a digit nor a letter

enum class FieldKind { kHex = 0, kKBytes = 1 };

// The virtual-key code of a released key: digits and letters without the keypad and without
// Ctrl, Alt or Meta (those type no character), Enter, Tab; anything else is kKeyOther.
// `key` is the Qt key code, as platform::TypedKeys read the release.
int virtual_key(int key, Qt::KeyboardModifiers modifiers);

inline constexpr char kHexRejection[] = "This Field Requires a HexDecimal Number.";
inline constexpr char kDecimalRejection[] = "This Field Requires a Decimal Number.";
inline constexpr char kInputErrorCaption[] = "Input Error";
inline constexpr char kSizeZeroMessage[] = "A Value Greater than '0' MUST be specified.";

// Reads hexadecimal text from the right, one character per digit; characters that are not
// hexadecimal digits count as 0, empty text is 0. The result is the 32-bit pattern, so eight
// digits may give a negative number. A non-zero digit beyond the eighth does not fit: throws
// platform::ArithmeticError.
std::int32_t parse_hex(QStringView text);
// Decimal KBytes text in bytes (x 1024); characters that are not digits count as 0, empty
// text is 0. Throws platform::ArithmeticError when the bytes do not fit 32 bits.
std::int32_t parse_kbytes(QStringView text);
// `value`'s 32-bit pattern in upper-case hexadecimal, at least `digits` digits.
QString hex_text(std::int32_t value, int digits);
// Bytes as the KBytes fields show them: value / 1024 in decimal.
QString kbytes_text(std::int32_t bytes);

// A field's text and caret (the position before which a typed character now stands).
struct FieldState {
  QString text;
  int caret = 0;
};

// What a released key does to a field.
struct KeyOutcome {
  QString text;
  int selection_start = 0;  // the caret when selection_length is 0
  int selection_length = 0;
  std::optional<std::int32_t> target;  // the field's new value, when the key sets one
  bool committed = false;  // Enter: the edit-pending mark goes and the range is recomputed
  std::optional<QString> rejection;  // the "Input Error" message
};

// The validation proper for `key` released in a field of `kind` holding `digits` digits
// (after the edit-pending mark and the modified flag are set, which is the caller's).
// Throws platform::ArithmeticError when the text's value does not fit 32 bits.
KeyOutcome validate_key(const FieldState& field, int key, FieldKind kind, int digits);

// The field-specific rules that run before the validation of a released key.
struct PreparedKey {
  QString text;                // the text to validate (may differ from the field's)
  int key = kKeyOther;         // the key to validate with
  bool set_pending = false;    // the edit-pending mark is set now
  bool size_rejected = false;  // the size warning is shown; text holds the stored size
};
// Hexadecimal fields: an empty text commits 0 at once (Enter). KBytes fields: an empty text
// becomes "0"; a value of 0 is refused, the field shows `stored_bytes` (the slot's value)
// again; a text holding letters goes on unchanged to the validation, which replaces the
// letter.
PreparedKey prepare_key(const QString& text, int key, FieldKind kind, std::int32_t stored_bytes);

}  // namespace vantix::model
