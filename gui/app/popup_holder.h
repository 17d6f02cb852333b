// Tpopform, the holder of the tray icon's pop-up menu `iconpop`. The holder itself is a
// borderless stay-on-top window that is never shown.
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TDummy;
class TSetupOP;

class Tpopform : public QWidget {
  Q_OBJECT

 public:
  Tpopform(workbench::AppState& state, TSetupOP& main_window, TDummy& hidden_form);
  ~Tpopform() override;

  // 1 while the holder is present, 0 once it is closed.
  int tag() const { return tag_; }
  QMenu& iconpop() { return iconpop_; }
  // The menu's two mode items show whether the editing mode is on.
  void ShowEditingMode(bool editing);
  // Opens the menu at (x, y): to the left of the point on the right half of the screen.
  void ShowTrayMenu(int x, int y);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* link_item(const char* name, QAction& action);
  void Normal1Click(bool checked_now);
  void Editor1Click(QAction& item, bool checked_now);

  workbench::AppState& state_;
  TSetupOP& main_window_;
  TDummy& hidden_form_;
  int tag_ = 0;
  QMenu iconpop_;
  QAction* editor_item_ = nullptr;  // owned by the menu
  QAction* normal_item_ = nullptr;  // owned by the menu
};

}  // namespace vantix::app
