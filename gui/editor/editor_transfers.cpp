// The editor's image transfers: a file or the emulators into the image, the image into a
// file, and the question before edits are dropped.
#include "gui/editor/hex_editor.h"

namespace vantix::app {

bool THexed::LoadIntoEditor() {
  return false;
}
void THexed::ReadIntoEditor() {}
bool THexed::SaveEditorImage() {
  return false;
}
int THexed::ConfirmSaveEdits(int) {
  return 6;
}

}  // namespace vantix::app
