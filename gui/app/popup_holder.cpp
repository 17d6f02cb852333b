/*
 * Builds and runs the tray icon's pop-up menu. Most items are mirrors made by link_item: each
 * copies its main-window action's text, icon and state, now and on every change, and triggering
 * the item triggers the action. The two checkable mode items are handled here instead. The editor
 * item's enabled state follows the mode action, and clicks on either switch or surface a mode
 * unless the session is busy. The click handlers put the check marks back as they were;
 * ShowEditingMode sets them. tag_ is 1 from construction until close or destruction.
 */
#include "gui/app/popup_holder.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/app/hidden_form.h"
#include "gui/app/main_window.h"
#include "gui/app/menu_alignment.h"
#include "gui/app/workflows/editor_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/platform/application.h"

namespace vantix::app {

Tpopform::Tpopform(workbench::AppState& state, TSetupOP& main_window, TDummy& hidden_form)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      state_(state),
      main_window_(main_window),
      hidden_form_(hidden_form) {
  setObjectName(QStringLiteral("popform"));
  // A tag of 1 marks the holder as present.
  tag_ = 1;
  iconpop_.setObjectName(QStringLiteral("iconpop"));
  ActionList& actions = main_window_.actions();

  link_item("Monitor1", actions[model::Command::Act_Monitor]);
  // The editing mode follows the "File &To Editor" command, which enables it.
  QAction* editor_item = iconpop_.addAction(QStringLiteral("&Editing Mode"));
  editor_item_ = editor_item;
  editor_item->setObjectName(QStringLiteral("Editor1"));
  editor_item->setCheckable(true);
  // The item takes the mode action's current enabled state now, and the connection below keeps it
  // in step.
  editor_item->setEnabled(actions[model::Command::Act_Mode].isEnabled());
  connect(&actions[model::Command::Act_Mode], &QAction::enabledChanged, editor_item,
          &QAction::setEnabled);
  connect(editor_item, &QAction::triggered, this,
          platform::guarded([this, editor_item](bool now) { Editor1Click(*editor_item, now); }));
  normal_item_ = iconpop_.addAction(QStringLiteral("&Normal Mode"));
  normal_item_->setObjectName(QStringLiteral("Normal1"));
  normal_item_->setCheckable(true);
  // Normal mode starts checked and the editing item starts unchecked.
  normal_item_->setChecked(true);
  connect(normal_item_, &QAction::triggered, this,
          platform::guarded([this](bool checked_now) { Normal1Click(checked_now); }));
  iconpop_.addSeparator();
  link_item("TransferData1", actions[model::Command::Act_Download]);
  link_item("ArbitratedDownload1", actions[model::Command::ACT_Adownload]);
  iconpop_.addSeparator();
  link_item("ReadEmulator1", actions[model::Command::ACT_read]);
  link_item("ArbitratedRead1", actions[model::Command::ACT_Aread]);
  iconpop_.addSeparator();
  link_item("Verify1", actions[model::Command::Act_verify]);
  link_item("ArbitratedVerify1", actions[model::Command::ACT_Averify]);
  iconpop_.addSeparator()->setEnabled(false);
  link_item("PulseReset1", actions[model::Command::ACT_reset]);
  link_item("DetectEmulators1", actions[model::Command::Act_detect]);
  link_item("RunSelfTest1", actions[model::Command::ACT_test]);
  link_item("MenuItem2", actions[model::Command::ACT_exit]);
}

Tpopform::~Tpopform() {
  tag_ = 0;
}

void Tpopform::ShowEditingMode(bool editing) {
  editor_item_->setChecked(editing);
  normal_item_->setChecked(!editing);
}

// An item that shows `action`'s caption, picture and state and runs it.
QAction* Tpopform::link_item(const char* name, QAction& action) {
  QAction* item = iconpop_.addAction(action.icon(), action.text());
  item->setObjectName(QString::fromLatin1(name));
  // follow runs once now and then on each changed or toggled signal of the action, so the item
  // never lags behind it.
  const auto follow = [item, &action] {
    item->setText(action.text());
    item->setIcon(action.icon());
    item->setEnabled(action.isEnabled());
    item->setVisible(action.isVisible());
    item->setCheckable(action.isCheckable());
    item->setChecked(action.isChecked());
  };
  follow();
  // The item is the connections' context, so they end when the menu deletes the item.
  connect(&action, &QAction::changed, item, follow);
  connect(&action, &QAction::toggled, item, follow);
  // By the time this runs, Qt has already flipped the item's check mark on the click. The mark is
  // reset to the action's state before the action runs, and follow then picks up any change the
  // action makes.
  connect(item, &QAction::triggered, &action, [&action, item] {
    item->setChecked(action.isChecked());  // the action decides its own check mark
    action.trigger();
  });
  return item;
}

// The mode items keep their check mark until a mode switch sets it; Qt's own toggle on
// the click is undone first.
void Tpopform::Normal1Click(bool checked_now) {
  // triggered passes the state after Qt's toggle, so the state before the click is its opposite:
  // clicking a checked item gives checked_now false and was_checked true.
  const bool was_checked = !checked_now;
  normal_item_->setChecked(was_checked);
  // While busy, the click is only reported; the marks stay as they were.
  if (state_.session.busy) {
    main_window_.ReportBusy();
    return;
  }
  // Normal mode is already on, so the click only restores the application and brings the main
  // window to the front.
  if (was_checked) {
    hidden_form_.RestoreApplication();
    main_window_.show();
    main_window_.raise();
    main_window_.activateWindow();
    return;
  }
  // Otherwise the click leaves the editor; the mark stays unchecked here.
  main_window_.editing().LeaveEditor();
}

// Outside editing mode the item enters it; in it, it brings the editor forward.
void Tpopform::Editor1Click(QAction& item, bool checked_now) {
  const bool was_checked = !checked_now;
  item.setChecked(was_checked);
  if (state_.session.busy) {
    main_window_.ReportBusy();
    return;
  }
  // Not yet in editing mode: enter it from the current file.
  if (!was_checked) {
    main_window_.editing().FileToEditor();
    return;
  }
  hidden_form_.RestoreApplication();
  // later_forms() may be null, in which case only the application is restored.
  if (const LaterForms* forms = main_window_.later_forms()) {
    forms->editor.show();
    forms->editor.raise();
    forms->editor.activateWindow();
  }
}

void Tpopform::ShowTrayMenu(int x, int y) {
  const QPoint cursor(x, y);
  // The screen under the point is used, or the primary screen if no screen contains it, for
  // example a point just off every screen's edge.
  const QScreen* screen = QGuiApplication::screenAt(cursor);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // The alignment comes from x and the screen's geometry. The popup origin comes from the cursor,
  // the menu's size hint and that alignment.
  const MenuAlignment alignment = tray_menu_alignment(x, screen->geometry());
  iconpop_.popup(menu_origin(cursor, iconpop_.sizeHint(), alignment));
}

void Tpopform::closeEvent(QCloseEvent* event) {
  // The tag drops to 0 on close, so tag() reports the holder closed even while the object still
  // exists.
  tag_ = 0;
  QWidget::closeEvent(event);
}

}  // namespace vantix::app
