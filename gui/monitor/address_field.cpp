/*
 * Implements the hexadecimal address drop-down and the key rule its users share. The field's
 * signals all end in one installed key handler. A user edit sets tag 1, and a picked item or
 * leaving a changed field sends Enter. Each key release sends its virtual-key code. HexFieldKeyUp
 * reads, normalises and commits the text into the caller's value, and RebaseAddressList rewrites
 * every remembered item when the ROM address moves.
 */
#include "gui/monitor/address_field.h"

#include <QLineEdit>
#include <algorithm>

#include "gui/monitor/hex_address_rules.h"
#include "gui/platform/application.h"
#include "gui/platform/dialogs.h"

namespace vantix::monitor {

AddressField::AddressField(QWidget* parent, bool sorted) : ListField(parent), sorted_(sorted) {
  lineEdit()->setMaxLength(kAddressFieldLength);
  // Wide enough for every digit an address may have.
  setMinimumContentsLength(kAddressFieldLength);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  addItem(QStringLiteral("00"));
  set_text(QStringLiteral("00"));
  // Only textEdited, which comes from typing, marks the field; this is why set_text leaves the
  // mark alone.
  connect(lineEdit(), &QLineEdit::textEdited, this, platform::guarded([this] { tag_ = 1; }));
  connect(this, &QComboBox::activated, this, platform::guarded([this](int index) {
            set_text(itemText(index));
            commit();
          }));
  // The handlers get virtual-key codes, as the option fields do; a keypad digit counts as
  // a digit here.
  connect(this, &ListField::key_released, this,
          platform::guarded([this](int key, Qt::KeyboardModifiers modifiers) {
            // An empty text is sent as Enter instead of the key that was released.
            run_key_handler(currentText().isEmpty()
                                ? model::kKeyEnter
                                : model::virtual_key(key, modifiers & ~Qt::KeypadModifier));
          }));
  connect(this, &ListField::left, this, platform::guarded([this] {
            // Leaving commits only an edit not yet committed. Enter clears the mark through
            // HexFieldKeyUp, so leaving a second time does nothing.
            if (tag_ == 1) commit();
          }));
}

void AddressField::set_key_handler(std::function<void(int)> handler) {
  handler_ = std::move(handler);
}

void AddressField::run_key_handler(int key) {
  if (handler_) handler_(key);
}

void AddressField::commit() {
  run_key_handler(model::kKeyEnter);
  clear_selection();
}

void AddressField::set_text(const QString& text) {
  setEditText(text);
}

void AddressField::select_all() {
  lineEdit()->selectAll();
}

void AddressField::clear_selection() {
  lineEdit()->deselect();
}

QStringList AddressField::items() const {
  QStringList list;
  for (int i = 0; i < count(); ++i) list << itemText(i);
  return list;
}

void AddressField::add_committed_item(const QString& text) {
  // Duplicates are detected by an exact, case-sensitive match.
  if (findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  change_items([&] {
    while (count() >= kMaxAddressItems) removeItem(kMaxAddressItems - 1);
    int at = count();
    if (sorted_) {
      const QStringList list = items();
      // lower_bound assumes the items are already in text order; RebaseAddressList keeps that
      // order by passing a sorted list.
      at = int(std::lower_bound(list.begin(), list.end(), text) - list.begin());
    }
    insertItem(at, text);
  });
}

void AddressField::replace_items(const QStringList& list) {
  change_items([&] {
    clear();
    addItems(list);
  });
}

void HexFieldKeyUp(AddressField& field, std::int64_t& value, int key, workbench::AppState& state,
                   workbench::Workbench* bench) {
  if (state.termination_requested) return;
  // The field is marked before any key is examined, Tab included. Moving on with Tab therefore
  // still commits through the field's left signal.
  field.set_tag(1);
  QLineEdit& edit = *field.lineEdit();
  if (key == model::kKeyTab) return;
  if (key == model::kKeyEnter) {
    value = ReadHexAddress(field.text());
    field.set_text(HexAddressText(value));
    field.select_all();
    // The mark is cleared after set_text, which does not set it, so the commit is not repeated
    // when the focus leaves.
    field.set_tag(0);
    if (bench) bench->ComputeTransferRange();
    return;
  }
  const bool hex_letter = key >= 'A' && key <= 'F';
  const bool digit = key >= '0' && key <= '9';
  if (hex_letter || digit) {
    if (hex_letter) {
      // Upper-casing replaces the whole text and moves the caret, so the caret position is saved
      // and put back.
      const int caret = edit.cursorPosition();
      field.set_text(field.text().toUpper());
      edit.setCursorPosition(caret);
    }
    value = ReadHexAddress(field.text());
    // Normalising happens only once the text reaches the 16-character limit; shorter input is read
    // but left as typed.
    if (field.text().size() >= edit.maxLength()) {
      const bool at_end = edit.cursorPosition() >= field.text().size();
      field.set_text(HexAddressText(value));
      if (at_end) field.select_all();
    }
    return;
  }
  if (key >= 'G' && key <= 'Z') {
    const int caret = edit.cursorPosition();
    if (caret > 0) {
      QString text = field.text();
      // The invalid letter just typed, left of the caret, becomes "0". At caret 0 no character is
      // replaced, but the message box is still shown.
      text[caret - 1] = QLatin1Char('0');
      field.set_text(text);
    }
    value = ReadHexAddress(field.text());
    platform::show_message(field.window(),
                           QStringLiteral("This Field Requires a HexDecimal Number."),
                           QStringLiteral("Input Error"), platform::Icon::kInformation,
                           platform::Buttons::kOk, platform::Beep::kExclamation);
    if (caret > 0) edit.setSelection(caret - 1, 1);
  }
}

void RebaseAddressList(AddressField& field, std::int64_t old_rom, std::int64_t new_rom) {
  const QStringList old_items = field.items();
  // indexOf gives -1 when the text is none of the items, and `text` then stays empty.
  const int current = old_items.indexOf(field.text());
  QStringList scratch;
  QString text;
  for (int i = 0; i < old_items.size(); ++i) {
    const QString moved =
        HexAddressText(RebasedAddress(ReadHexAddress(old_items[i]), old_rom, new_rom));
    if (i == current) text = moved;
    // Items that move to the same address are kept once.
    if (!scratch.contains(moved)) scratch << moved;
  }
  scratch.sort();
  field.replace_items(scratch);
  field.set_text(text);
  // The new text is committed through the field's own handler, so the owner's Enter rule
  // (clamping, correction, sending) applies to it.
  field.run_key_handler(model::kKeyEnter);
  field.clear_selection();
}

}  // namespace vantix::monitor
