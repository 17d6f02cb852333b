// TDummy, the hidden form: it carries the program's pictures and the 500 ms hardware timer,
// and follows the program being minimised and restored. It is never shown.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TDummy : public QWidget {
  Q_OBJECT

 public:
  // `tick_ms`: the hardware timer's interval (500 ms on the desktop).
  TDummy(workbench::AppState& state, int tick_ms);
  ~TDummy() override;

  const QIcon& flex_icon() const { return flex_icon_; }
  const QIcon& tray_Image() const { return tray_image_; }
  const QIcon& tray_reset() const { return tray_reset_; }
  // Paces the monitor's voltage readings; created stopped.
  QTimer& HWTimer() { return hw_timer_; }

  // The program was minimised: remember the active form.
  void ApplicationMinimize();
  // The program came back: the remembered form gets the focus again.
  void ApplicationRestore();
  // Brings every minimised window of the program back, then runs ApplicationRestore.
  void RestoreApplication();

  // The forms that never become the remembered form besides this one (the program names
  // the progress dialog, the pop-up holder, the range dialog and the about box).
  void never_remember(std::initializer_list<const QWidget*> forms);
  // Whether `form` may become the remembered form.
  bool may_be_remembered(const QWidget* form) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool any_window_shown_normally() const;

  workbench::AppState& state_;
  QIcon flex_icon_;
  QIcon tray_image_;
  QIcon tray_reset_;
  QTimer hw_timer_;
  std::vector<QPointer<const QWidget>> never_remembered_;
};

}  // namespace vantix::app
