/*
 * Builds and runs the main window. It lays out the project tree, option pages, menus and tool bar,
 * creates the workflow helpers that share the one AppState and service object, and routes every
 * command through platform::guarded to them. Start-up in InitialiseApplication creates work files,
 * reads settings, opens the port and loads the project while marked busy. Between events the
 * IdleDriver calls AppIdle to keep the cursor, status line, monitor and editor current. Exit
 * writes settings, deletes work files and queues the loop's end.
 */
#include "gui/app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>
#include <functional>
#include <tuple>
#include <vector>

#include "gui/app/about_box.h"
#include "gui/app/hidden_form.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/pages/file_pages.h"
#include "gui/app/popup_holder.h"
#include "gui/app/port_opening.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/settings/recent_projects_menu.h"
#include "gui/app/transfer/access_bracket.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/app/workflows/download_workflow.h"
#include "gui/app/workflows/editor_workflow.h"
#include "gui/app/workflows/save_workflow.h"
#include "gui/editor/hex_editor.h"
#include "gui/model/documents/program_settings.h"
#include "gui/model/documents/project_history.h"
#include "gui/model/documents/window_positions.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/records/storage_keys.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::show_message;

using model::records::keys::kSettingsFileName;
// The project used until the settings name another: a file of this name in the program folder.
constexpr char kDefaultProjectName[] = "Project1.vxp";

// '\r' marks the line breaks in these texts; one_line and with_line_breaks turn them into spaces
// or newlines.
constexpr char kDetectionPrompt[] =
    "The number of Pinbus Devices has changed...\r\rSelect  OK  to DETECT available "
    "Memopods.\ror CANCEL to Detect Emulators manually.";
constexpr char kBusyText[] = "Application is Busy or Project Not Complete.";
constexpr char kEmulatorNotAvailable[] = "Emulator Not Available";

// The option pages, in order: the project's four, then the selected file's two.
constexpr std::array<std::pair<const char*, const char*>, 6> kPages{{
    {"Porttab", "Hardware Settings"},
    {"TabHWfilter", "Timing Parameters"},
    {"TabAdvanced", "Advanced Features"},
    {"EnvTab", "Environment"},
    {"hextab", "File &Conversion"},
    {"transfertab", "Tr&ansfer Options"},
}};
// The pages that carry stored environment options.
constexpr std::size_t kAdvancedPage = 2;
// Both indices must match the positions of TabAdvanced and EnvTab in kPages, because build_window
// adds the tabs in that order.
constexpr std::size_t kEnvironmentPage = 3;

// The windows whose positions the settings file keeps, while they exist.
std::vector<std::pair<QWidget*, model::SavedWindow>> saved_windows(QWidget& main_window,
                                                                   const LaterForms* later) {
  // The main window is always included. The monitor, editor and snapshot list are included only
  // once the later forms have been handed over.
  std::vector<std::pair<QWidget*, model::SavedWindow>> windows{
      {&main_window, model::SavedWindow::kMainWindow}};
  if (later) {
    windows.emplace_back(&later->monitor, model::SavedWindow::kMonitor);
    windows.emplace_back(&later->editor, model::SavedWindow::kEditor);
    windows.emplace_back(&later->snapshot_list, model::SavedWindow::kSnapshotList);
  }
  return windows;
}

// The status line is one line; its hint keeps the text's line breaks.
QString one_line(QString text) {
  // A text of "A", two '\r', then "B" becomes "A  B" on the status line; with_line_breaks gives
  // "A", a blank line, then "B" in the hint.
  return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString with_line_breaks(QString text) {
  return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// The idle driver calls AppIdle after each burst of events for the window's whole life.
TSetupOP::TSetupOP(workbench::AppState& state, TDummy& dummy, service::TVX2em& vx)
    : state_(state),
      dummy_(dummy),
      vx_(vx),
      central_layout_(&central_),
      source_layout_(&source_panel_),
      source_caption_(QStringLiteral(" Source: ")),
      close_button_(QStringLiteral("Cl&ose")),
      idle_([this] { return AppIdle(); }) {
  setObjectName(QStringLiteral("SetupOP"));
  state_.fatal_stop = false;
  state_.fatal_text = QString::fromLatin1(workbench::kDefaultFatalText);
  setWindowTitle(QStringLiteral("Orvane Vantix"));
  setWindowIcon(dummy_.flex_icon());
  state_.current_name = QString::fromLatin1(workbench::kProjectSourceName);
  // This must come first. The environment page below takes the ReleaseReset1 and AutoUpdate1 items
  // and the pages it creates.
  build_window();
  // The project workflow reaches detection, busy reports, history, command state, option refresh
  // and the range calculations only through these callbacks into the window.
  project_ = std::make_unique<ProjectWorkflow>(
      state_, project_tree_, setup_tabs_, *this,
      ProjectHooks{[this] { Act_detectExecute(); }, [this] { ReportBusy(); },
                   [this](const QString& path) { UpdateProjectHistory(path); },
                   [this](int state) { SetCommandState(state); },
                   [this] { RefreshOptionControls(); }, [this] { return ComputeTransferRange(); },
                   [this] { return ApplyFullRange(); }});
  environment_page_ = std::make_unique<EnvironmentPage>(
      state_.session, pages_[kEnvironmentPage], pages_[kAdvancedPage], *menu_items_.ReleaseReset1,
      *menu_items_.AutoUpdate1);
  access_ = std::make_unique<AccessBracket>(state_, *this, vx_);
  engine_ = std::make_unique<TransferEngine>(state_, *this, vx_);
  downloads_ = std::make_unique<DownloadWorkflow>(state_, *this);
  saves_ = std::make_unique<SaveWorkflow>(state_, *this);
  editing_ = std::make_unique<EditorWorkflow>(state_, *this);
  emulator_pages_ = std::make_unique<EmulatorPages>(state_, *this, vx_);
  file_pages_ = std::make_unique<FilePages>(state_, *this);
  // The connections are made after every helper exists, because the lambdas call into the helpers
  // and emulator_pages_ is the context of two connections.
  connect_commands();
  // Without a tray, the Close button, which only hides the window, is not shown.
  if (state_.tray_capable)
    AddTrayIcon();
  else
    close_button_.hide();
}

TSetupOP::~TSetupOP() {
  RemoveTrayIcon();
  // Closing without a tray or a fatal start leaves them; a second run must not find them.
  model::delete_work_files(state_.work_files);
  // Shown with no parent, as the window is being destroyed. The text is the one
  // stop_on_work_file_failure set, or the default set in the constructor.
  if (state_.fatal_stop)
    show_message(nullptr, state_.fatal_text, QStringLiteral("Vantix is Terminating"),
                 Icon::kExclamation);
}

void TSetupOP::build_window() {
  cur_name_.setObjectName(QStringLiteral("CurName"));
  laststatus_.setObjectName(QStringLiteral("laststatus"));
  project_tree_.setObjectName(QStringLiteral("ProjTree"));
  project_tree_.setHeaderHidden(true);
  project_tree_.setTextElideMode(Qt::ElideMiddle);  // the file name is the telling part
  setup_tabs_.setObjectName(QStringLiteral("setupTabs"));
  close_button_.setObjectName(QStringLiteral("Bclose"));
  // Tab i shows pages_[i], so the page indices above follow the tab order.
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    pages_[i].setObjectName(QString::fromLatin1(kPages[i].first));
    setup_tabs_.addTab(&pages_[i], QString::fromLatin1(kPages[i].second));
  }

  source_layout_.setContentsMargins(0, 0, 0, 0);
  source_layout_.addWidget(&source_caption_);
  source_layout_.addWidget(&cur_name_, 1);
  // Row 0 holds the source line across all three columns. Row 1 holds the tree over columns 0 and
  // 1 and the tabs in column 2. Row 2 holds Close at the right under the tabs. Column 2 and row 1
  // take all extra space, while the tree keeps 200 px.
  central_layout_.addWidget(&source_panel_, 0, 0, 1, 3);
  central_layout_.addWidget(&project_tree_, 1, 0, 1, 2);
  central_layout_.addWidget(&setup_tabs_, 1, 2);
  central_layout_.addWidget(&close_button_, 2, 2, Qt::AlignRight);
  central_layout_.setColumnStretch(2, 1);
  central_layout_.setRowStretch(1, 1);
  project_tree_.setFixedWidth(200);
  setCentralWidget(&central_);

  // menu_items_ is filled here, and the constructor reads it right after this method returns.
  menu_items_ = build_main_menus(*menuBar(), actions_);
  tool_bar_ = addToolBar(QStringLiteral("Tools"));
  tool_bar_->setObjectName(QStringLiteral("Grp_buttons"));
  tool_bar_->setMovable(false);
  build_tool_bar(*tool_bar_, actions_);
  statusBar()->addWidget(&laststatus_, 1);
  resize(1040, 560);  // room for the six page tabs
}

void TSetupOP::connect_commands() {
  // Exit, Detect, Self Test and the five project commands are switched on once here; the remaining
  // actions wait for the command state.
  QAction& exit = actions_[model::Command::ACT_exit];
  exit.setEnabled(true);
  connect(&exit, &QAction::triggered, this, platform::guarded([this] { BexitClick(); }));
  QAction& detect = actions_[model::Command::Act_detect];
  detect.setEnabled(true);
  connect(&detect, &QAction::triggered, this, platform::guarded([this] { detect_command(); }));
  // "Configure Size" follows the command state; "Run Self Test" is always offered.
  connect(&actions_[model::Command::ACT_configem], &QAction::triggered, emulator_pages_.get(),
          platform::guarded([this] { emulator_pages_->ACT_configemExecute(); }));
  QAction& self_test = actions_[model::Command::ACT_test];
  self_test.setEnabled(true);
  connect(&self_test, &QAction::triggered, emulator_pages_.get(),
          platform::guarded([this] { emulator_pages_->ACT_testExecute(); }));
  const std::pair<model::Command, std::function<void()>> project_commands[] = {
      {model::Command::Act_Project, [this] { project_->Act_ProjectExecute(); }},
      {model::Command::Act_Save, [this] { project_->Act_SaveExecute(); }},
      {model::Command::ACT_SaveAs, [this] { project_->ACT_SaveAsExecute(); }},
      {model::Command::Act_add, [this] { project_->Act_addExecute(); }},
      {model::Command::Act_remove, [this] { project_->Act_removeExecute(); }},
  };
  for (const auto& [name, command] : project_commands) {
    QAction& action = actions_[name];
    action.setEnabled(true);
    // Every handler goes through platform::guarded, the same wrapper the idle driver puts around
    // its pass.
    connect(&action, &QAction::triggered, this, platform::guarded(command));
  }
  connect(menu_items_.ToggleOpenWindows1, &QAction::triggered, this,
          platform::guarded([this] { ToggleOpenWindows1Click(); }));
  connect(menu_items_.About1, &QAction::triggered, this,
          platform::guarded([this] { About1Click(); }));
  // Close only hides the window; it does not end the program.
  connect(&close_button_, &QPushButton::clicked, this, &QWidget::hide);
  connect_transfer_commands();
}

// The plain commands hold the target in reset during the access, the arbitrated ones do not;
// the session carries the choice into the access bracket. Their enabling follows the command
// state.
void TSetupOP::connect_transfer_commands() {
  using Workflow = void (DownloadWorkflow::*)();
  const std::tuple<model::Command, int, Workflow> commands[] = {
      {model::Command::Act_Download, 1, &DownloadWorkflow::DownloadProject},
      {model::Command::ACT_Adownload, 0, &DownloadWorkflow::DownloadProject},
      {model::Command::Act_verify, 1, &DownloadWorkflow::VerifyProject},
      {model::Command::ACT_Averify, 0, &DownloadWorkflow::VerifyProject},
  };
  for (const auto& [name, reset_access, workflow] : commands) {
    connect(&actions_[name], &QAction::triggered, this,
            platform::guarded([this, reset_access, workflow] {
              // Set just before the workflow runs, so the workflow sees this command's choice: 1
              // for Download and Verify, 0 for their arbitrated twins.
              state_.session.reset_access = std::uint8_t(reset_access);
              (downloads_.get()->*workflow)();
            }));
  }
  // The save takes its reset access from the project's arbitration setting. It starts
  // offered: outside editing mode no command state turns it on, only the states without
  // emulators (16, 22) take it away.
  QAction& save_image = actions_[model::Command::Act_savebin];
  save_image.setEnabled(true);
  connect(&save_image, &QAction::triggered, this,
          platform::guarded([this] { saves_->SaveEmulatorImage(); }));
  // The plain read starts from the project node outside editing mode.
  connect(&actions_[model::Command::ACT_read], &QAction::triggered, this, platform::guarded([this] {
    state_.session.reset_access = 1;
    if (!state_.session.editor_mode) {
      // When project_root finds no node, the selection stays as it was.
      if (QTreeWidgetItem* root = project_root(project_tree_)) project_tree_.setCurrentItem(root);
    }
    editing_->ReadEmulatorToEditor();
  }));
  connect(&actions_[model::Command::ACT_Aread], &QAction::triggered, this,
          platform::guarded([this] {
            state_.session.reset_access = 0;
            editing_->ReadEmulatorToEditor();
          }));
  connect(&actions_[model::Command::Act_Mode], &QAction::triggered, this,
          platform::guarded([this] { editing_->ModeClick(); }));
}

QWidget& TSetupOP::Grp_transfer() {
  return file_pages_->transfer_group();
}

void TSetupOP::AddTrayIcon() {
  // Owned through tray_, so RemoveTrayIcon, called from the destructor too, takes it down.
  tray_ = std::make_unique<platform::TrayIcon>();
  tray_->set_icon(dummy_.tray_Image());
  tray_->set_tip(QString::fromLatin1(kTrayTip));
  connect(tray_.get(), &platform::TrayIcon::left_released, this,
          platform::guarded([this] { TrayLeftReleased(); }));
  connect(tray_.get(), &platform::TrayIcon::right_released, this,
          platform::guarded([this](QPoint cursor) { TrayRightReleased(cursor); }));
  tray_->show();
}

void TSetupOP::RemoveTrayIcon() {
  if (!tray_) return;
  tray_->hide();
  tray_.reset();
}

// Order matters. busy is set first so that idle passes show the wait cursor and do nothing else
// until it is cleared at the end. The paths are set before the work files and settings that use
// them.
void TSetupOP::InitialiseApplication(const Environment& environment) {
  model::records::TVXPdata& pd = state_.session;
  pd.editor_monitor.voltage_refresh_due = 0;
  pd.busy = 1;

  state_.program_folder = environment.program_folder;
  state_.program_file = QFileInfo(environment.program_file).fileName();
  const QDir folder(state_.program_folder);
  state_.settings_path = folder.filePath(QString::fromLatin1(kSettingsFileName));
  // Any failure is acted on only after the start-up values are applied, so the session holds its
  // defaults when the program stops.
  const auto work_file_failure =
      model::create_work_files(state_.work_files, environment.temp_folder);
  // Shown in the project tree: in the system's own form (backslashes on Windows).
  state_.project_path =
      QDir::toNativeSeparators(folder.filePath(QString::fromLatin1(kDefaultProjectName)));

  model::records::apply_startup_values(pd, state_.files);
  // This sets fatal_stop, which skips LoadSettings and show() below.
  if (work_file_failure) stop_on_work_file_failure(*work_file_failure);
  state_.transfer.FullRange = 0;
  if (later_) later_->editor.InitEditor();

  pd.operation_code = model::records::kStartupOperationCode;
  // A program that is about to end leaves the bus and its files alone.
  if (!state_.fatal_stop) {
    LoadSettings();
    show();
  }
  state_.startup_complete = true;
  // From here on, a window without a tray may close and end the program.
  state_.close_allowed = true;
  pd.busy = 0;
}

void TSetupOP::stop_on_work_file_failure(const platform::FileOutcome& failure) {
  state_.fatal_stop = true;
  // The destructor shows this same text again as its terminating message.
  state_.fatal_text = QStringLiteral("Can Not Create ") + failure.path;
  show_message(this, QStringLiteral("ERROR: ") + state_.fatal_text,
               QStringLiteral("File Creation Error"), Icon::kInformation);
  state_.session.busy = 0;
  terminate();
}

void TSetupOP::LoadSettings() {
  const platform::IniFile settings = platform::IniFile::load(state_.settings_path);
  model::records::TVXPdata& pd = state_.session;
  model::read_program_settings(settings, pd);
  model::TimingSettings& timing = state_.timing;
  // The timing in force and the pending timing both start out as the stored defaults.
  timing.defaults = model::read_timing(
      settings, QString::fromLatin1(model::records::keys::kTimingDefaultsSection));
  timing.in_force = timing.defaults;
  timing.pending = timing.defaults;
  environment_page_->show_options();
  if (pd.remember_window_positions) restore_window_positions(settings);
  state_.project_path = model::startup_project(settings, pd, state_.project_path);
  project_->LoadProject(state_.project_path);
  open_port_at_startup();
  // Again, now that the emulators are known.
  project_->LoadProject(state_.project_path);
}

void TSetupOP::restore_window_positions(const platform::IniFile& settings) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, an empty size is passed on. A placement without left or top keeps
  // the window's current coordinate, and one without a size keeps its size.
  const QSize screen_size = screen ? screen->size() : QSize();
  for (const auto& [window, kind] : saved_windows(*this, later_forms())) {
    const model::WindowPlacement placement = model::restored_placement(settings, kind, screen_size);
    window->move(placement.left.value_or(window->x()), placement.top.value_or(window->y()));
    if (placement.size) window->resize(*placement.size);
  }
}

void TSetupOP::UpdateProjectHistory(const QString& path) {
  platform::IniFile settings = platform::IniFile::load(state_.settings_path);
  const QStringList entries = model::UpdateProjectHistory(settings, path);
  // A settings file that cannot be written keeps its old history; the menu shows the new.
  settings.save();
  rebuild_recent_projects(*menu_items_.RecentProjects1, entries,
                          [this](const QString& entry) { RecentProjectClick(entry); });
}

void TSetupOP::RecentProjectClick(const QString& entry) {
  // The placeholder entry of an empty history opens nothing.
  if (entry == QLatin1String(model::records::keys::kEmptyHistoryEntry)) return;
  project_->open_or_create(entry);
}

// Once the settings file has been read, the port is opened and the emulators counted.
void TSetupOP::open_port_at_startup() {
  const int found = open_port(vx_, state_.session, service_boxes());
  // A count of zero or less counts as no emulators.
  SetCommandState(found > 0 ? model::kStateEmulatorsPresent : model::kStateNoEmulators);
}

// The result is the IdleDriver's answer: true lets the program sleep until the next event, and
// false runs another pass at once. While busy it returns false, so passes keep coming and the wait
// cursor stays until busy is cleared.
bool TSetupOP::AppIdle() {
  model::records::TVXPdata& pd = state_.session;
  if (pd.busy) {
    show_busy_cursor(true);
    return false;
  }
  show_busy_cursor(false);

  // Checked before application_restored, so the detection offer can appear even while the steps
  // below are skipped.
  if (pd.link_closed && pd.link_request) offer_detection();

  // Until application_restored is set, the pass ends here and reports done.
  if (!state_.application_restored) return true;
  bool done = true;
  // The monitor polls while it is shown and the program is the active one.
  if (later_ && later_->monitor.isVisible() &&
      QGuiApplication::applicationState() == Qt::ApplicationActive) {
    done = false;
    later_->monitor.PollMonitor();
  }
  if (isVisible()) refresh_status_line();
  if (later_ && later_->editor.isVisible()) later_->editor.RefreshEditedRow();
  // The active window is kept only when dummy_ says it may be remembered.
  if (QWidget* active = QApplication::activeWindow(); dummy_.may_be_remembered(active))
    state_.remembered_form = active;
  return done;
}

void TSetupOP::show_busy_cursor(bool busy) {
  // Cached, so a pass whose busy state has not changed leaves the cursor alone.
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void TSetupOP::refresh_status_line() {
  // Both labels are written only on change, so a pass with nothing new touches no widget.
  if (cur_name_.text() != state_.current_name) cur_name_.setText(state_.current_name);
  const QString& status = state_.session.status_text;
  if (status != shown_status_) {
    shown_status_ = status;
    laststatus_.setText(one_line(status));
    laststatus_.setToolTip(with_line_breaks(status));
  }
}

void TSetupOP::offer_detection() {
  model::records::TVXPdata& pd = state_.session;
  // The request is answered either way: after a detection that finds nothing the user is
  // not asked again until a command meets the closed link anew.
  pd.link_request = 0;
  pd.status_text = QString::fromLatin1(kDetectionPrompt);
  // Why the bus was lost, when the library or the service could tell.
  if (const QString& why = vx_.LostBusReason(); !why.isEmpty())
    pd.status_text += QStringLiteral("\r\r") + why;
  // OK starts detection at once; Cancel leaves the prompt in the status text.
  const Answer answer = show_message(this, pd.status_text, QStringLiteral("Pinbus Tool Detection"),
                                     Icon::kInformation, Buttons::kOkCancel);
  if (answer == Answer::kOk) Act_detectExecute();
}

void TSetupOP::detect_command() {
  // Detection clears the busy mark when it ends; it must not run inside another command.
  if (state_.session.busy) {
    ReportBusy();
    return;
  }
  Act_detectExecute();
}

// No busy check here. The project workflow's hook and offer_detection reach detection this way,
// unlike the menu command.
void TSetupOP::Act_detectExecute() {
  emulator_pages_->Act_detectExecute();
}

// The pages exist once the window is built; the tree is empty until then.
void TSetupOP::SetCommandState(int state) {
  if (file_pages_) file_pages_->SetCommandState(state);
}

void TSetupOP::RefreshOptionControls() {
  if (file_pages_) file_pages_->RefreshOptionControls();
}

bool TSetupOP::ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind,
                             int digits) {
  // From here on, most methods hand the call to the helper that owns the job and return its answer
  // unchanged, so the helpers reach each other through the window.
  return file_pages_->ValidateField(field, target, key, kind, digits);
}

void TSetupOP::ShowEmulatorInfo() {
  emulator_pages_->ShowEmulatorInfo();
}

bool TSetupOP::CheckEmulatorConfig(bool auto_update) {
  return emulator_pages_->CheckEmulatorConfig(auto_update);
}

bool TSetupOP::BeginAccess(workbench::ResetAccess access) {
  return access_->BeginAccess(access);
}

bool TSetupOP::CheckAccess(workbench::ResetAccess access) {
  return access_->CheckAccess(access);
}

bool TSetupOP::EndAccess(bool release_reset) {
  return access_->EndAccess(release_reset);
}

void TSetupOP::ReleaseReset2Click() {
  file_pages_->ReleaseReset2Click();
}

void TSetupOP::SetTargetReset(bool hold) {
  access_->SetTargetReset(hold);
}

bool TSetupOP::ComputeTransferRange() {
  return engine_->ComputeTransferRange();
}

bool TSetupOP::ApplyFullRange() {
  return engine_->ApplyFullRange();
}

void TSetupOP::RefreshRange() {
  engine_->RefreshRange();
}

bool TSetupOP::RunTransfer() {
  return engine_->RunTransfer();
}

bool TSetupOP::CopyScratchToTarget() {
  return engine_->CopyScratchToTarget();
}

int TSetupOP::SetupProgress(model::ProgressKind kind) {
  return engine_->SetupProgress(kind);
}

void TSetupOP::BeginBusyUi(bool show_progress) {
  engine_->BeginBusyUi(show_progress);
}

void TSetupOP::EndBusyUi() {
  engine_->EndBusyUi();
}

platform::Answer TSetupOP::ShowFileError(const QString& word, const QString& detail,
                                         platform::Icon icon, platform::Buttons buttons) {
  return engine_->ShowFileError(word, detail, icon, buttons);
}

bool TSetupOP::ConvertHexSource() {
  return engine_->ConvertHexSource();
}

void TSetupOP::ReportBusy() {
  // Also left in status_text, so the status line still shows it after the box closes.
  state_.session.status_text = QString::fromLatin1(kBusyText);
  show_message(this, state_.session.status_text, QStringLiteral("Project Error"),
               Icon::kExclamation);
}

void TSetupOP::BexitClick() {
  // With auto save on, a failed save does not stop the exit; the box shows the reason the save
  // left in status_text.
  if (state_.session.auto_save && !project_->Act_SaveExecute()) {
    // The program ends all the same; the user learns that the changes are not on disk.
    show_message(this, state_.session.status_text, QStringLiteral("Project Error"),
                 Icon::kExclamation);
  }
  // Settings are written before the work files are deleted and before the loop is asked to end.
  write_settings_on_exit();
  model::delete_work_files(state_.work_files);
  terminate();
}

void TSetupOP::write_settings_on_exit() {
  platform::IniFile settings = platform::IniFile::load(state_.settings_path);
  model::write_program_settings(settings, state_.session, state_.project_path);
  if (state_.session.remember_window_positions) {
    for (const auto& [window, kind] : saved_windows(*this, later_forms()))
      model::write_placement(settings, kind, QRect(window->pos(), window->size()));
  }
  settings.save();  // nothing to tell: the program is ending
}

void TSetupOP::ToggleOpenWindows1Click() {
  RaiseFirstShown({workbench::Window::kMonitor, workbench::Window::kEditor});
}

void TSetupOP::About1Click() {
  // Without the later forms, the About item does nothing.
  if (later_) later_->about_box.exec();
}

void TSetupOP::TrayLeftReleased() {
  // The progress dialog keeps the tray live during a transfer, while the commands are
  // locked: the click is refused as busy, not as a missing emulator.
  if (state_.session.busy || state_.session.project_transfer_running) {
    ReportBusy();
    return;
  }
  QAction& download = actions_[model::Command::Act_Download];
  // An enabled Download is triggered as if clicked, so its connection runs the plain download with
  // reset_access 1.
  if (download.isEnabled()) {
    download.trigger();
    return;
  }
  state_.session.status_text = QString::fromLatin1(kEmulatorNotAvailable);
  show_message(this, state_.session.status_text, QStringLiteral("Communication Error"),
               Icon::kExclamation);
}

void TSetupOP::TrayRightReleased(QPoint cursor) {
  // The tray menu opens at the cursor only while the popup holder's tag is 1.
  if (later_ && later_->popups.tag() == 1) later_->popups.ShowTrayMenu(cursor.x(), cursor.y());
}

void TSetupOP::closeEvent(QCloseEvent* event) {
  // Three cases. With no tray and start-up over, the program ends. With no tray during start-up,
  // the close is refused and the window stays. With a tray, the close is refused and the window
  // only hides.
  if (!state_.tray_capable && state_.close_allowed) {
    event->accept();
    terminate();
    return;
  }
  // With a tray the program lives on in it; before start-up ends nothing closes.
  event->ignore();
  if (state_.tray_capable) hide();
}

void TSetupOP::terminate() {
  state_.termination_requested = true;
  // Queued, so the exit happens only once control is back in the event loop. The calling handler
  // finishes first, and a call made before the loop runs takes effect when it starts.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace vantix::app
