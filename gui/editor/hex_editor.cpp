#include "gui/editor/hex_editor.h"

#include <QFile>

#include "gui/app/main_window.h"
#include "gui/app/pages/command_state.h"
#include "gui/app/progress_dialog.h"

namespace vantix::app {

THexed::THexed(AppState& state) : state_(state), button_layout_(&button_panel_) {
  setObjectName(QStringLiteral("Hexed"));
  setWindowTitle(QStringLiteral("Untitled1.bin"));
  jump_field_.setParent(this);
  modified_panel_.setParent(this);
  status_panel_.setParent(this);
  button_panel_.setParent(this);
  state.forms.editor = this;
  note_created(state, *this);
}

THexed::~THexed() = default;

TSetupOP& THexed::main_window() {
  return *qobject_cast<TSetupOP*>(state_.forms.main_window.data());
}

void THexed::InitEditor() {
  ResetEditorView();
}

void THexed::EnableEditor() {
  ready_ = true;
  jump_field_.setEnabled(true);
  main_window().SetCommandState(kStateEditorReady);
}

void THexed::ClearEditor() {
  ready_ = false;
  jump_field_.setEnabled(false);
  main_window().SetCommandState(kStateEmulatorsLost);
}

void THexed::ResetEditorView() {
  ready_ = false;
  set_image_state(ImageState::kUnchanged);
  status_panel_.setText(state_.session.status_text);
}

bool THexed::ReloadEditorImage() {
  QFile image(state_.work_files.editor_file);
  if (!image.open(QIODevice::ReadWrite)) return false;
  if (image.size() < 1) image.write("\0", 1);
  state_.transfer.EditorSize = std::int32_t(image.size());
  EnableEditor();
  return true;
}

void THexed::RefreshEditedRow() {}
void THexed::BswitchClick() {}

void THexed::AddJumpAddress(const QString& hex_text) {
  if (jump_field_.findText(hex_text) < 0) jump_field_.addItem(hex_text);
}

void THexed::set_image_state(ImageState image_state) {
  static constexpr const char* kTexts[] = {"--------", "Editing", "Modified"};
  modified_panel_.setText(QString::fromLatin1(kTexts[int(image_state)]));
  if (image_state == ImageState::kModified) modified_ = true;
  if (image_state == ImageState::kUnchanged) modified_ = false;
}

void THexed::set_grid_busy(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void THexed::show_length_in_title() {
  const std::int32_t length = state_.transfer.EditorSize;
  set_application_title(length != 0 ? QStringLiteral("VX: ") + QString::number(length) +
                                          QStringLiteral(" /Bytes")
                                    : QString::fromLatin1(kIdleApplicationTitle));
}

}  // namespace vantix::app
