/*
 * Builds the main window's menu bar and tool bar from one shared ActionList. A command's QAction
 * therefore sits in both places, and enabling or disabling it changes the menu item and the button
 * together. Items that are not commands are made here as QActions owned by their menus and
 * returned in MainMenuItems for the window to connect. After the tool bar is filled, two of its
 * buttons are looked up to receive object names.
 */
#include "gui/app/main_menus.h"

#include <QKeySequence>
#include <initializer_list>
#include <optional>

namespace vantix::app {
namespace {

// kSeparator in a list stands for a separator.
constexpr std::optional<model::Command> kSeparator;

// Adds the listed commands in order. An empty entry becomes a separator only on a QMenu or
// QToolBar, and is dropped for any other widget.
void add_actions(QWidget& target, const ActionList& actions,
                 std::initializer_list<std::optional<model::Command>> commands) {
  for (const std::optional<model::Command>& command : commands) {
    if (command) {
      target.addAction(&actions[*command]);
    } else if (auto* menu = qobject_cast<QMenu*>(&target)) {
      menu->addSeparator();
    } else if (auto* bar = qobject_cast<QToolBar*>(&target)) {
      bar->addSeparator();
    }
  }
}

// Caption and object name come from Latin-1 literals. Items start disabled unless `enabled` is
// passed, so the caller must turn each one on itself.
QAction* add_item(QMenu& menu, const char* name, const char* caption, bool enabled = false) {
  QAction* item = menu.addAction(QString::fromLatin1(caption));
  item->setObjectName(QString::fromLatin1(name));
  item->setEnabled(enabled);
  return item;
}

QMenu* add_menu(QMenuBar& bar, const char* name, const char* caption) {
  QMenu* menu = bar.addMenu(QString::fromLatin1(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

MainMenuItems build_main_menus(QMenuBar& bar, const ActionList& actions) {
  MainMenuItems items;

  QMenu* file = add_menu(bar, "File1", "&File");
  add_actions(*file, actions,
              {model::Command::Act_Project, model::Command::Act_Save, model::Command::ACT_SaveAs,
               model::Command::Act_add, model::Command::Act_remove});
  file->addSeparator();
  // A submenu rather than an action; it starts empty and disabled, and the window later fills it
  // with the history entries.
  items.RecentProjects1 = file->addMenu(QStringLiteral("&Recent Projects"));
  items.RecentProjects1->setObjectName(QStringLiteral("RecentProjects1"));
  items.RecentProjects1->setEnabled(false);
  file->addSeparator();
  add_actions(*file, actions, {model::Command::ACT_exit});

  QMenu* view = add_menu(bar, "View1", "&View");
  items.HardwareSettings1 = add_item(*view, "HardwareSettings1", "&Hardware Settings");
  items.TimingParameters1 = add_item(*view, "TimingParameters1", "&Timing Parameters");
  items.AdvancedFeatures1 = add_item(*view, "AdvancedFeatures1", "&Advanced Features");
  items.EnvironmentSettings1 = add_item(*view, "EnvironmentSettings1", "&Environment Settings");
  view->addSeparator();
  items.ToggleOpenWindows1 = add_item(*view, "ToggleOpenWindows1", "&Toggle Open Windows", true);
  items.ToggleOpenWindows1->setShortcut(QKeySequence(Qt::Key_F8));
  add_actions(*view, actions, {model::Command::Act_Monitor});

  QMenu* emulator = add_menu(bar, "Emulator1", "&Emulator");
  add_actions(*emulator, actions,
              {model::Command::Act_detect, model::Command::ACT_configem, model::Command::ACT_test});

  QMenu* transfer = add_menu(bar, "Transfer1", "&Transfer");
  add_actions(
      *transfer, actions,
      {model::Command::ACT_read, model::Command::ACT_Aread, model::Command::Act_Download,
       model::Command::ACT_Adownload, model::Command::Act_verify, model::Command::ACT_Averify,
       kSeparator, model::Command::Act_savebin, model::Command::Act_Mode});

  QMenu* target = add_menu(bar, "Target1", "Ta&rget");
  add_actions(*target, actions,
              {model::Command::ACT_reset, model::Command::ACT_hreset, model::Command::ACT_rreset});
  target->addSeparator();
  items.ReleaseReset1 = add_item(*target, "ReleaseReset1", "&Auto Release Reset");
  // Check items: their checked state is the option itself. Auto Update is hidden here and nothing
  // in this file shows it.
  items.ReleaseReset1->setCheckable(true);
  items.AutoUpdate1 = add_item(*target, "AutoUpdate1", "Auto &Update Emulator");
  items.AutoUpdate1->setCheckable(true);
  items.AutoUpdate1->setVisible(false);

  QMenu* help = add_menu(bar, "Help1", "&Help");
  items.HelpFile1 = add_item(*help, "HelpFile1", "&Help File");
  items.About1 = add_item(*help, "About1", "&About", true);
  return items;
}

void build_tool_bar(QToolBar& bar, const ActionList& actions) {
  // Matches the 30 x 17 pixmaps from tool_icon, so the glyphs are shown at their own size.
  bar.setIconSize(QSize(30, 17));
  add_actions(
      bar, actions,
      {model::Command::Act_Project, model::Command::Act_Save, model::Command::ACT_SaveAs,
       model::Command::Act_add, model::Command::Act_remove, kSeparator,
       model::Command::Act_Download, model::Command::ACT_Adownload, model::Command::Act_verify,
       model::Command::ACT_Averify, model::Command::ACT_read, model::Command::ACT_Aread,
       model::Command::Act_savebin, kSeparator, model::Command::Act_Mode,
       model::Command::Act_Monitor, kSeparator, model::Command::ACT_exit});
  // widgetForAction only finds an action already on the bar, so these names can be set only after
  // add_actions. Both actions are in the list above.
  bar.widgetForAction(&actions[model::Command::Act_Mode])->setObjectName(QStringLiteral("Bedit"));
  bar.widgetForAction(&actions[model::Command::ACT_exit])->setObjectName(QStringLiteral("Bexit"));
}

}  // namespace vantix::app
