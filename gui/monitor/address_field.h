// AddressField, a drop-down field for a hexadecimal target address: editable, at most 16
// characters, "00" at first with the item "00". Its owner installs the key handler that
// commits the address; the field routes its four events to it:
//   KeyUp   every key release (an empty text counts as Enter),
//   Change  the user edited the text: the field is marked changed (tag 1),
//   Click   an item was picked from the drop-down: commit (Enter),
//   Exit    the focus went to another control: commit when marked changed.
// HexFieldKeyUp is the key rule every address field shares; RebaseAddressList moves a
// field's remembered addresses with the ROM address.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "gui/model/field_validation.h"
#include "gui/platform/text_fields.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::monitor {

inline constexpr int kAddressFieldLength = 16;
inline constexpr int kMaxAddressItems = 255;

class AddressField : public platform::ListField {
  Q_OBJECT

 public:
  // `sorted`: the drop-down items are kept in text order.
  explicit AddressField(QWidget* parent = nullptr, bool sorted = false);

  void set_key_handler(std::function<void(int key)> handler);
  // Runs the installed handler (nothing without one).
  void run_key_handler(int key);

  // 1 while the text holds an edit not yet committed.
  int tag() const { return tag_; }
  void set_tag(int tag) { tag_ = tag; }
  bool sorted() const { return sorted_; }

  QString text() const { return currentText(); }
  // Sets the text without marking the field changed.
  void set_text(const QString& text);
  void select_all();
  void clear_selection();

  // Adds a committed address text to the drop-down unless an equal item exists; with
  // kMaxAddressItems items the one at index 254 goes first. The text stays as it is.
  void add_committed_item(const QString& text);
  // Replaces every item by `items` (the text stays).
  void replace_items(const QStringList& items);
  QStringList items() const;

 private:
  // The key handler with Enter, then the selection cleared.
  void commit();

  std::function<void(int)> handler_;
  int tag_ = 0;
  bool sorted_ = false;
};

// The key rule of the hexadecimal address fields, run on each key release with the value
// the field holds. Nothing happens once the program is terminating. Otherwise the field is
// marked changed and:
//   Enter    value := the text; the text becomes its normalised form, all selected; the
//            mark is cleared and the transfer range is computed again;
//   A..F     the text is upper-cased and read; 0..9 the text is read; either filling the
//            field to its length normalises it (all selected when the caret is at the end);
//   G..Z     the letter left of the caret becomes "0", with a beep and the box
//            "This Field Requires a HexDecimal Number."; the replaced character is selected.
// A committed address recomputes the transfer range through `bench` when there is one.
void HexFieldKeyUp(AddressField& field, std::int64_t& value, int key, workbench::AppState& state,
                   workbench::Workbench* bench);

// The ROM address moved from `old_rom` to `new_rom`: every item of `field` moves with it
// (RebasedAddress), the item that was the text becomes the text (empty when the text was
// none of them), and the field's own key handler commits it with Enter.
void RebaseAddressList(AddressField& field, std::int64_t old_rom, std::int64_t new_rom);

}  // namespace vantix::monitor
