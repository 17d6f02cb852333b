// TSetupOP, the main window: menus, tool bar, the status line `laststatus`, the source
// label `CurName`, the option pages `setupTabs` and "Cl&ose". It runs the start-up sequence
// (InitialiseApplication), the idle step (AppIdle), the tray icon's two buttons, emulator
// detection, the settings file with the recent projects and the exit command; the project
// commands are its ProjectWorkflow.
#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <optional>

#include "gui/app/action_list.h"
#include "gui/app/environment.h"
#include "gui/app/idle_driver.h"
#include "gui/app/later_forms.h"
#include "gui/app/main_menus.h"
#include "gui/app/project/project_workflow.h"
#include "gui/app/settings/environment_page.h"
#include "gui/model/transfer_range.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/elided_label.h"
#include "gui/platform/file_outcome.h"
#include "gui/platform/ini_file.h"
#include "gui/platform/tray.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::app {

class TDummy;
class FilePages;
class EmulatorPages;
class AccessBracket;
class TransferEngine;
class DownloadWorkflow;
class SaveWorkflow;
class EditorWorkflow;

// The guide "&Help File" opens, an HTML file in the program folder or, installed, in the
// documentation folder (pages/help_file.h).
inline constexpr char kHelpFileName[] = "vx4help.html";
inline constexpr char kTrayTip[] = "1-Click Download, Right Click for Options.";

class TSetupOP : public QMainWindow, public workbench::Workbench {
  Q_OBJECT

 public:
  // Creates the window hidden; with a tray the tray icon is added, without one "Cl&ose"
  // is hidden.
  TSetupOP(workbench::AppState& state, TDummy& dummy, service::TVX2em& vx);
  // Removes the tray icon, deletes work files still left and, after a fatal start-up
  // error, says that the program terminates.
  ~TSetupOP() override;

  // The start-up sequence: work files, session defaults, port, the window shown.
  void InitialiseApplication(const Environment& environment);
  // One idle pass; true when the program may wait for the next event.
  bool AppIdle();

  // "Detect Emulators": opens the port, identifies the emulators, reports the port.
  void Act_detectExecute();

  // Steps the option pages, the emulator pages and the transfer commands share.
  void SetCommandState(int state) override;
  void RefreshOptionControls();
  // Keystroke validation of an option field: kind 0 hexadecimal with `digits` digits,
  // kind 1 decimal KBytes; `target` receives the value.
  bool ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind,
                     int digits) override;
  void ShowEmulatorInfo() override;
  // True when the emulators of the current file present their configured size and are
  // large enough for the transfer; `auto_update` reconfigures without asking.
  bool CheckEmulatorConfig(bool auto_update);
  bool BeginAccess(workbench::ResetAccess access) override;
  bool CheckAccess(workbench::ResetAccess access) override;
  bool EndAccess(bool release_reset) override;
  workbench::ServiceBoxes service_boxes() override { return workbench::ServiceBoxes(this); }
  // The Target menu's "&Release Reset".
  void ReleaseReset2Click();
  void SetTargetReset(bool hold);
  // The transfer engine (transfer/transfer_engine.h) and the HEX conversion job.
  bool ComputeTransferRange() override;
  bool ApplyFullRange();
  void RefreshRange() override;
  bool RunTransfer() override;
  bool CopyScratchToTarget();
  int SetupProgress(model::ProgressKind kind);
  void BeginBusyUi(bool show_progress) override;
  void EndBusyUi() override;
  platform::Answer ShowFileError(const QString& word, const QString& detail, platform::Icon icon,
                                 platform::Buttons buttons);
  bool ConvertHexSource() override;
  // "E&xit Program": saves the project when auto save is on, writes the settings file,
  // deletes the work files and ends the program.
  void BexitClick();
  // Start-up: the settings file, the window positions, the last project and the port.
  void LoadSettings();
  // First step of every project load: the history in the settings file and its menu.
  void UpdateProjectHistory(const QString& path);
  // A "&Recent Projects" item: opens the project dialog with that project preselected.
  void RecentProjectClick(const QString& entry);
  // The refusal of a command while another one runs.
  void ReportBusy() override;
  // F8: the focus goes to the monitor when shown, else to the editor when shown.
  void ToggleOpenWindows1Click();
  // "&About": the about box, modal.
  void About1Click() override;
  // The tray icon's buttons.
  void TrayLeftReleased();
  void TrayRightReleased(QPoint cursor);

  // What the editor and the monitor use (gui/workbench/workbench.h).
  QAction& action(model::Command command) override { return actions_[command]; }
  QAbstractButton& option_box(workbench::OptionBox box) override;
  void HelpFile1Click() override;
  void SetSaveFile(const QString& path) override;
  void CommitCurrentFile() override;
  int ShowTransferOptions(workbench::OptionGroup group, int buttons, bool header,
                          const QString& first, const QString& second) override;
  void ShowOptionPage(int index) override;
  int SelectedEmulatorRow() override;
  bool RaiseFirstShown(std::initializer_list<workbench::Window> windows) override;
  void RestoreApplication() override;
  QTimer& HardwareTimer() override;

  // What the monitor reports: the hardware page's emulator row follows the monitor's
  // selector (without running the page's own handler), the tray picture the reset line.
  void ShowEmulatorRow(int row);
  void ShowTrayImage(bool reset_held);

  // The forms created after this window, handed over by the program once they exist.
  void attach(const LaterForms& forms) { later_.emplace(forms); }
  // Null until then.
  const LaterForms* later_forms() const { return later_ ? &*later_ : nullptr; }

  ActionList& actions() { return actions_; }
  const MainMenuItems& menu_items() const { return menu_items_; }
  QToolBar& Grp_buttons() { return *tool_bar_; }
  QLabel& laststatus() { return laststatus_; }
  QLabel& CurName() { return cur_name_; }
  QPushButton& Bclose() { return close_button_; }
  QTabWidget& setupTabs() { return setup_tabs_; }
  // Page `index` of setupTabs, 0..5, whether shown or hidden.
  QWidget& page(int index) { return pages_.at(std::size_t(index)); }
  FilePages& file_pages() { return *file_pages_; }
  EmulatorPages& emulator_pages() { return *emulator_pages_; }
  AccessBracket& access() { return *access_; }
  TransferEngine& engine() { return *engine_; }
  DownloadWorkflow& downloads() { return *downloads_; }
  SaveWorkflow& saves() { return *saves_; }
  EditorWorkflow& editing() { return *editing_; }
  // The option groups the range dialog lends: the Transfer Options page's group and the
  // whole option pages.
  QWidget& Grp_transfer();
  QWidget& Grp_options() { return setup_tabs_; }
  QTreeWidget& ProjTree() { return project_tree_; }
  ProjectWorkflow& project() { return *project_; }
  EnvironmentPage& environment_page() { return *environment_page_; }
  // Null on a desktop without a tray.
  platform::TrayIcon* tray() { return tray_.get(); }
  const IdleDriver& idle() const { return idle_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_window();
  void connect_commands();
  void connect_transfer_commands();
  void AddTrayIcon();
  void RemoveTrayIcon();
  void stop_on_work_file_failure(const platform::FileOutcome& failure);
  void open_port_at_startup();
  void restore_window_positions(const platform::IniFile& settings);
  void write_settings_on_exit();
  void offer_detection();
  void detect_command();
  void show_busy_cursor(bool busy);
  void refresh_status_line();
  void terminate();

  workbench::AppState& state_;
  TDummy& dummy_;
  service::TVX2em& vx_;
  std::optional<LaterForms> later_;
  ActionList actions_;

  QWidget central_;
  QGridLayout central_layout_;  // one grid: nested layouts would be owned twice
  QWidget source_panel_;
  QHBoxLayout source_layout_;
  QLabel source_caption_;
  QLabel cur_name_;
  QTreeWidget project_tree_;
  QTabWidget setup_tabs_;
  std::array<QWidget, 6> pages_;
  QPushButton close_button_;
  platform::ElidedLabel laststatus_;  // a long text ends in an ellipsis
  QToolBar* tool_bar_ = nullptr;      // owned by the window
  MainMenuItems menu_items_;

  QString shown_status_;  // the status text laststatus shows
  bool busy_cursor_ = false;
  std::unique_ptr<platform::TrayIcon> tray_;
  std::unique_ptr<ProjectWorkflow> project_;
  std::unique_ptr<EnvironmentPage> environment_page_;  // needs the menus
  std::unique_ptr<AccessBracket> access_;
  std::unique_ptr<TransferEngine> engine_;
  std::unique_ptr<DownloadWorkflow> downloads_;
  std::unique_ptr<SaveWorkflow> saves_;
  std::unique_ptr<EditorWorkflow> editing_;
  std::unique_ptr<EmulatorPages> emulator_pages_;
  std::unique_ptr<FilePages> file_pages_;
  IdleDriver idle_;  // last: its passes use everything above
};

}  // namespace vantix::app
