// The editor's pop-up menu hexpop: its own jump and window commands, and items that run the
// main window's actions and follow their captions and enabled states.
#include <QMenu>

#include "gui/editor/hex_editor.h"
#include "gui/platform/application.h"

namespace vantix::editor {
namespace {

// An item that runs `action` and follows its enabled state.
QAction* add_linked(QMenu& menu, const char* object_name, QAction& action) {
  // The caption, icon and enabled state are copied once. After that only the enabled state follows
  // the action, through its changed signal. The item is the context object, so this link ends when
  // the item is destroyed.
  QAction* item = menu.addAction(action.icon(), action.text());
  item->setObjectName(QString::fromLatin1(object_name));
  item->setEnabled(action.isEnabled());
  QObject::connect(&action, &QAction::changed, item,
                   [item, &action] { item->setEnabled(action.isEnabled()); });
  // The menu item runs the main window's action, so the action's own handlers decide what happens.
  QObject::connect(item, &QAction::triggered, &action, [&action] { action.trigger(); });
  return item;
}

// A check item that toggles one of the main window's boxes; the box's own handler runs.
QAction* add_box_toggle(QMenu& menu, const char* object_name, const QString& caption,
                        QAbstractButton& box) {
  QAction* item = menu.addAction(caption);
  item->setObjectName(QString::fromLatin1(object_name));
  item->setCheckable(true);
  item->setChecked(box.isChecked());
  // The check mark follows the box whatever changes it, including a change made by the item
  // itself.
  QObject::connect(&box, &QAbstractButton::toggled, item, &QAction::setChecked);
  // The item flips the box rather than calling a handler. The box's toggled signal then runs the
  // box's own handler and resets the item's check mark to match.
  QObject::connect(item, &QAction::triggered, &box,
                   platform::guarded([&box] { box.setChecked(!box.isChecked()); }));
  return item;
}

}  // namespace

// Builds the whole pop-up once: its submenus, its items and their links to the main window's
// actions and option boxes. The pointers kept in members let other code reach the jump menu, the
// transfer items, the two option toggles and the leave item later.
void THexed::build_hexpop() {
  hexpop_.setObjectName(QStringLiteral("hexpop"));

  jump_menu_ = hexpop_.addMenu(QStringLiteral("&Jump To"));
  jump_menu_->setObjectName(QStringLiteral("JumpTo1"));
  // The menu and its menu action get the same object name, so a lookup by that name finds either
  // one.
  jump_menu_->menuAction()->setObjectName(QStringLiteral("JumpTo1"));
  // The jump submenu starts disabled; nothing in this method enables it.
  jump_menu_->setEnabled(false);
  connect(jump_menu_->addAction(QStringLiteral("&Top")), &QAction::triggered, this,
          platform::guarded([this] { Top1Click(); }));
  connect(jump_menu_->addAction(QStringLiteral("&Bottom")), &QAction::triggered, this,
          platform::guarded([this] { Bottom1Click(); }));

  QMenu& transfer = *hexpop_.addMenu(QStringLiteral("&Transfer"));
  add_linked(transfer, "ReadEmulator2", bench_.action(model::Command::ACT_read));
  add_linked(transfer, "ArbitratedRead2", bench_.action(model::Command::ACT_Aread));
  // The image goes to the emulators only while the editor shows one.
  const struct {
    const char* item_name;
    model::Command command;
    bool arbitrated;
  } image_items[] = {{"Download2", model::Command::Act_Download, false},
                     {"ArbitratedDownload2", model::Command::ACT_Adownload, true},
                     {"Verify2", model::Command::Act_verify, false},
                     {"ArbitratedVerify2", model::Command::ACT_Averify, true}};
  // These four items are not built with add_linked. They start disabled, and they never copy the
  // action's enabled state.
  for (const auto& [item_name, command, arbitrated] : image_items) {
    QAction& action = bench_.action(command);
    QAction* item = transfer.addAction(action.icon(), action.text());
    item->setObjectName(QString::fromLatin1(item_name));
    item->setEnabled(false);
    connect(item, &QAction::triggered, &action, [&action] { action.trigger(); });
    // Only the arbitrated actions report their changes here, through show_transfer_items.
    if (arbitrated) connect(&action, &QAction::changed, this, [this] { show_transfer_items(); });
    // The item, its action and its arbitrated flag are kept together for show_transfer_items.
    transfer_items_.push_back({item, &action, arbitrated});
  }

  QMenu& target = *hexpop_.addMenu(QStringLiteral("Ta&rget"));
  add_linked(target, "HoldReset2", bench_.action(model::Command::ACT_hreset));
  add_linked(target, "ReleaseReset2", bench_.action(model::Command::ACT_rreset));
  add_linked(target, "PulseReset2", bench_.action(model::Command::ACT_reset));
  target.addSeparator();
  auto_release_item_ =
      add_box_toggle(target, "AutoReleaseReset2", QStringLiteral("&Auto Release Reset"),
                     bench_.option_box(workbench::OptionBox::kAutoReleaseReset));
  auto_update_item_ =
      add_box_toggle(target, "AutoUpdate2", QStringLiteral("Auto &Update Emulator When Editing"),
                     bench_.option_box(workbench::OptionBox::kAutoUpdate));

  QMenu& view = *hexpop_.addMenu(QStringLiteral("&View"));
  // The same link as add_linked, but with its own caption, no icon and the object name set before
  // the link.
  QAction* monitor = view.addAction(QStringLiteral("&Monitor Window"));
  monitor->setObjectName(QStringLiteral("MonitorWindow1"));
  QAction& monitor_action = bench_.action(model::Command::Act_Monitor);
  monitor->setEnabled(monitor_action.isEnabled());
  connect(&monitor_action, &QAction::changed, monitor,
          [monitor, &monitor_action] { monitor->setEnabled(monitor_action.isEnabled()); });
  connect(monitor, &QAction::triggered, &monitor_action,
          [&monitor_action] { monitor_action.trigger(); });
  QAction* toggle = view.addAction(QStringLiteral("Toggle Open Windows"));
  toggle->setObjectName(QStringLiteral("ToggleOpenWindows2"));
  // The shortcut only shows F8 next to the caption; it acts only while the menu widget has focus.
  toggle->setShortcut(QKeySequence(Qt::Key_F8));
  toggle->setShortcutContext(Qt::WidgetShortcut);  // F8 itself goes through the key preview
  connect(toggle, &QAction::triggered, this, platform::guarded([this] { ToggleWindows(); }));

  QAction* configuration = hexpop_.addAction(QStringLiteral("&Configuration"));
  configuration->setObjectName(QStringLiteral("Configuration1"));
  connect(configuration, &QAction::triggered, this,
          platform::guarded([this] { Configuration1Click(); }));
  hexpop_.addSeparator();
  add_linked(hexpop_, "DetectEmulators2", bench_.action(model::Command::Act_detect));
  add_linked(hexpop_, "SaveBinary2", bench_.action(model::Command::Act_savebin));
  leave_item_ = add_linked(hexpop_, "LeaveEditor1", bench_.action(model::Command::Act_Mode));
  // add_linked never updates the text after it copies it, so this caption stays in place when the
  // action's text changes.
  leave_item_->setText(QStringLiteral("&Leave Editor"));
  add_linked(hexpop_, "ExitProgram2", bench_.action(model::Command::ACT_exit));
  hexpop_.addSeparator();

  QMenu& help = *hexpop_.addMenu(QStringLiteral("&Help"));
  QAction* help_file = help.addAction(QStringLiteral("&Help File"));
  help_file->setObjectName(QStringLiteral("HelpFile2"));
  connect(help_file, &QAction::triggered, this,
          platform::guarded([this] { bench_.HelpFile1Click(); }));
  QAction* about = help.addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("About2"));
  connect(about, &QAction::triggered, this, platform::guarded([this] { bench_.About1Click(); }));
}

void THexed::Configuration1Click() {
  // Opens the option pages of every group under the title Configuration Options, with an empty
  // second caption.
  bench_.ShowTransferOptions(workbench::OptionGroup::kAllPages, workbench::kRangeOkOnly, false,
                             QStringLiteral("Configuration Options"), QString());
}

}  // namespace vantix::editor
