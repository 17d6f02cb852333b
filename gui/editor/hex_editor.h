// THexed, the image hex editor: a grid of 16-byte rows over the editor image file, with the
// address column, the hexadecimal and the ASCII areas, the jump field and the status
// panels. Every finished cell edit goes straight into the image file and, with auto update,
// to the emulators. The window exists from start-up on; editing mode shows it.
#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>

#include "gui/editor/editor_grid.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/elided_label.h"
#include "gui/platform/text_fields.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::service {
class TVX2em;
}

namespace vantix::editor {

// Kinds of ConfirmSaveEdits: before the image is replaced, before the editor is left.
inline constexpr int kConfirmBeforeOverwriting = 1;
inline constexpr int kConfirmBeforeClosing = 8;

// The state panel Pmodified shows.
enum class ImageState { kUnchanged, kEditing, kModified };

inline constexpr char kEditorCaptionPrefix[] = " Orvane Vantix 3 ";
inline constexpr char kEditorCaptionSuffix[] = " [temp]";
inline constexpr int kJumpFieldDigits = 7;

class THexed : public QWidget {
  Q_OBJECT

 public:
  THexed(workbench::AppState& state, service::TVX2em& vx, workbench::Workbench& bench);
  ~THexed() override;

  // Start-up: the page size, a clean view and the image file created empty.
  void InitEditor();
  // Opens the grid and the jump commands for the image; SetCommandState(20).
  void EnableEditor();
  // Closes them again, no data rows; SetCommandState(22).
  void ClearEditor();
  // No image shown: ready flag off, caption and panels reset, nothing modified.
  void ResetEditorView();
  // Reads the image length and the first page again; enables the editor.
  bool ReloadEditorImage();

  // The image transfers around the transfer engine (editor_transfers.cpp).
  // The current file into the image file; false on failure (the editor is then cleared).
  bool LoadIntoEditor();
  // The emulators into the image file (the editor's own read command).
  void ReadIntoEditor();
  // The image into a file the user chooses; false when cancelled or aborted.
  bool SaveEditorImage();
  // Asks whether to save the edits; returns 6 (Yes), 7 (No) or 2 (Cancel).
  platform::Answer ConfirmSaveEdits(int kind);

  // Idle step: redraws the row edited last.
  void RefreshEditedRow();
  // Height for the header and up to 16 whole data rows.
  void BswitchClick();
  // "Cl&ose": remembers the width and hides the window.
  void BcloseClick();

  // One finished cell edit: the byte into the image file at `offset` and, with auto
  // update, to the emulators of the current file at the same address.
  void WriteEditedByte(qint64 offset, std::uint8_t byte);

  // Adds a hexadecimal address to the jump field's items when not there yet.
  void AddJumpAddress(const QString& hex_text);
  QComboBox& ja_cb() { return jump_field_; }
  // The panel that holds the main tool bar in editing mode.
  QWidget& Ped_buttons() { return button_panel_; }
  QHBoxLayout& button_layout() { return button_layout_; }

  bool ready() const { return ready_; }
  bool modified() const { return modified_; }
  // Sets Pmodified and the modified flag together.
  void set_image_state(ImageState image_state);
  QLabel& Pmodified() { return modified_panel_; }
  // 1 while the row of the last written byte still has to be redrawn.
  int Pmodified_tag() const { return modified_tag_; }
  QLabel& Panel_status() { return status_panel_; }
  QLabel& Panel_address() { return address_panel_; }
  QLabel& Panel_position() { return position_panel_; }
  QLabel& Panel_bytes() { return bytes_panel_; }
  QToolButton& M_menu() { return menu_button_; }
  QPushButton& Bclose() { return close_button_; }
  EditorGrid& Editor1() { return grid_; }
  QMenu& hexpop() { return hexpop_; }
  // The item that leaves the editor; editing mode gives it the caption "&Leave Editor".
  QAction& LeaveEditor1() { return *leave_item_; }
  // The byte offset of the active cell.
  qint64 selected_offset() const { return selected_offset_; }
  // The hourglass over the grid while a transfer runs.
  void set_grid_busy(bool busy);
  // "  &Menu" shown in the system highlight colours (the Alt key).
  bool menu_highlighted() const { return menu_highlighted_; }

  // The jump field's handlers: a changed text, a released key, leaving the field.
  void ja_cbChange(const QString& text);
  void ja_cbKeyUp(int key);
  void ja_cbExit();
  // "&Jump To" > "&Top" / "&Bottom".
  void Top1Click();
  void Bottom1Click();
  // "&Configuration": the option pages in the range dialog.
  void Configuration1Click();
  // F8: the main window when shown, else the monitor when shown.
  void ToggleWindows();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void build_window();
  void build_hexpop();
  void show_length_in_title();
  void show_caption();
  void refresh_position_panels();
  void show_status_text();
  void ActiveCellChanged(Cell cell);
  void M_menuClick();
  void set_menu_highlight(bool on);
  void editor_closed();
  // Sizes the window for the header and `rows` whole data rows (fewer where the screen
  // ends), with nothing of a further row showing.
  void show_whole_rows(int rows);
  // Enables the image transfer items of the pop-up menu as the editor and arbitration allow.
  void show_transfer_items();
  // A FormKeyDown / FormKeyUp step; true when the key is swallowed.
  bool form_key_down(const QKeyEvent& event);
  bool form_key_up(const QKeyEvent& event);
  void stop_program(const QString& text);

  workbench::AppState& state_;
  service::TVX2em& vx_;
  workbench::Workbench& bench_;
  int tag_ = 0;
  bool ready_ = false;
  bool modified_ = false;
  int modified_tag_ = 0;
  bool menu_highlighted_ = false;
  QPointer<QWidget> focus_before_menu_;  // where the focus was when Alt took it
  bool jump_text_changed_ = false;
  qint64 selected_offset_ = 0;
  int remembered_width_ = 0;

  QVBoxLayout window_layout_;
  QWidget top_panel_;
  QHBoxLayout top_layout_;
  QToolButton menu_button_;
  platform::ListField jump_field_;
  QLabel modified_panel_;
  QLabel address_panel_;
  platform::ElidedLabel status_panel_;
  QLabel position_panel_;
  QLabel bytes_panel_;
  QWidget button_panel_;
  QHBoxLayout button_layout_;
  QPushButton close_button_;
  EditorGrid grid_;
  QMenu hexpop_;
  QMenu* jump_menu_ = nullptr;
  // Download and verify go with the editor; their arbitrated forms also need arbitration,
  // which their main window actions follow.
  struct TransferItem {
    QAction* item;
    QAction* action;
    bool arbitrated;
  };
  std::vector<TransferItem> transfer_items_;
  QAction* leave_item_ = nullptr;
  QAction* auto_release_item_ = nullptr;
  QAction* auto_update_item_ = nullptr;
};

}  // namespace vantix::editor
