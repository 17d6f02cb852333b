// The option pages of the selected file ("File &Conversion", "Tr&ansfer Options"), the
// keystroke validation of the option fields, the command states of the main window and the
// small commands of the window (Target menu resets, View menu pages, "&Help File").
#pragma once

#include <QLineEdit>
#include <QObject>
#include <cstdint>

#include "gui/app/app_state.h"

namespace vantix::app {

class TSetupOP;

class FilePages : public QObject {
  Q_OBJECT

 public:
  FilePages(AppState& state, TSetupOP& window);

  void SetCommandState(int state);
  void RefreshOptionControls();
  bool ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind, int digits);
  // The Target menu's "&Release Reset".
  void ReleaseReset2Click();

 private:
  AppState& state_;
  TSetupOP& window_;
};

}  // namespace vantix::app
