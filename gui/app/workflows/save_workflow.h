// "&Save Binary Image": the current file's range read from the emulators into a file the
// user chooses, inside the access bracket.
#pragma once

#include <QString>
#include <optional>

class QWidget;

#include "gui/app/app_state.h"

namespace vantix::app {

class TSetupOP;

inline constexpr char kSaveAborted[] = "Save Binary Image - Aborted";

// The name the save dialog proposes: `current_name` with its extension changed to ".bin"
// ("PROJECT" gives "PROJECT.bin").
QString proposed_image_name(const QString& current_name);
// The save dialog for a binary image, titled `title`, proposing that name; empty on Cancel.
std::optional<QString> ask_image_file(QWidget* owner, const QString& title,
                                      const QString& current_name);

class SaveWorkflow {
 public:
  SaveWorkflow(AppState& state, TSetupOP& window);

  // Reads SSTART..SEND (or the full length last computed) of the emulators into the chosen
  // file at LOADOFFSET.
  void SaveEmulatorImage();

 private:
  void save_through_dialog();

  AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
