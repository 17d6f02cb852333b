// THexed, the image hex editor: a grid of 16-byte rows over the editor image file, with the
// address column, the hexadecimal and the ASCII areas, the jump field and the status
// panels. Every finished cell edit goes straight into the image file and, with auto update,
// to the emulators. The window exists from start-up on; editing mode shows it.
#pragma once

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "gui/app/app_state.h"

namespace vantix::app {

class TSetupOP;

// Kinds of ConfirmSaveEdits: before the image is replaced, before the editor is left.
inline constexpr int kConfirmBeforeOverwriting = 1;
inline constexpr int kConfirmBeforeClosing = 8;
// Answers of ConfirmSaveEdits.
inline constexpr int kSaveAnswerYes = 6;
inline constexpr int kSaveAnswerNo = 7;
inline constexpr int kSaveAnswerCancel = 2;

// The state panel Pmodified shows.
enum class ImageState { kUnchanged, kEditing, kModified };

class THexed : public QWidget {
  Q_OBJECT

 public:
  explicit THexed(AppState& state);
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
  int ConfirmSaveEdits(int kind);

  // Idle step: redraws the row edited last.
  void RefreshEditedRow();
  // Height for the header and up to 16 data rows.
  void BswitchClick();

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
  QLabel& Panel_status() { return status_panel_; }
  // The hourglass over the grid while a transfer runs.
  void set_grid_busy(bool busy);

 private:
  TSetupOP& main_window();
  void show_length_in_title();

  AppState& state_;
  bool ready_ = false;
  bool modified_ = false;
  QComboBox jump_field_;
  QLabel modified_panel_;
  QLabel status_panel_;
  QWidget button_panel_;
  QHBoxLayout button_layout_;
};

}  // namespace vantix::app
