/*
 * The program's main window: it lays out the source line, project tree, six option pages, menus,
 * tool bar and status line, wires the commands, and adds a tray icon when the platform offers one.
 * InitialiseApplication runs start-up: it resolves paths, creates work files, applies start-up
 * values and opens the port, stopping fatally if a work file cannot be made. AppIdle, reached
 * through the idle hook, does the periodic work, but only while the session's busy flag is clear.
 * Commands set and clear that same flag. terminate only queues the application's exit, so the
 * destructor's clean-up and any fatal message come afterwards.
 */
#include "gui/app/setop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include "gui/app/hexedit.h"
#include "gui/app/records/startup_values.h"
#include "gui/app/statf.h"
#include "gui/app/ts2none.h"
#include "gui/app/vxpop.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

using platform::Answer;
using platform::Beep;
using platform::Buttons;
using platform::Icon;
using platform::show_message;

// Resolved against the program folder in InitialiseApplication, as is the default project name
// below.
constexpr char kSettingsFileName[] = "ORvx3.cfg";
constexpr char kDefaultProjectName[] = "Project1.vxp";

// Command states of the main window: no emulators found, emulators present.
constexpr std::int32_t kStateNoEmulators = 16;
// Written to the session's command_state after a port open: a found count above zero gives 18, and
// zero or a negative count gives 16.
constexpr std::int32_t kStateEmulatorsPresent = 18;

// Each '\r' becomes a space in the status line and a newline in its tooltip, through one_line and
// with_line_breaks.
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

// Upper-case hex padded to at least three digits, so 0x378 gives "378" and 10 gives "00A"; 0x1000
// keeps all four digits.
QString hex3(int value) {
  return QStringLiteral("%1").arg(value, 3, 16, QLatin1Char('0')).toUpper();
}

// The status line is one line; its hint keeps the text's line breaks.
QString one_line(QString text) {
  // For example, "A\r\rB" becomes "A  B", keeping one space per break.
  return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString with_line_breaks(QString text) {
  return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// The window registers itself as the main window and resets the fatal state before anything is
// built. The Close button only hides the window, so it is hidden when there is no tray to bring
// the window back.
TSetupOP::TSetupOP(AppState& state, TDummy& dummy, service::TVX2em& vx)
    : state_(state),
      dummy_(dummy),
      vx_(vx),
      central_layout_(&central_),
      source_layout_(&source_panel_),
      source_caption_(QStringLiteral(" Source: ")),
      close_button_(QStringLiteral("Cl&ose")),
      idle_([this] { return AppIdle(); }) {
  setObjectName(QStringLiteral("SetupOP"));
  state_.forms.main_window = this;
  state_.fatal_stop = false;
  state_.fatal_text = QString::fromLatin1(kDefaultFatalText);
  setWindowTitle(QStringLiteral("Orvane Vantix"));
  setWindowIcon(dummy_.flex_icon());
  state_.current_name = QString::fromLatin1(kProjectSourceName);
  build_window();
  connect_commands();
  if (state_.tray_capable)
    AddTrayIcon();
  else
    close_button_.hide();
  note_created(state_, *this);
}

// RemoveTrayIcon tolerates a window that never had a tray. The fatal box has no owner because the
// window is being destroyed.
TSetupOP::~TSetupOP() {
  RemoveTrayIcon();
  // Closing without a tray or a fatal start leaves them; a second run must not find them.
  delete_work_files(state_.work_files);
  if (state_.fatal_stop)
    show_message(nullptr, state_.fatal_text, QStringLiteral("Vantix is Terminating"),
                 Icon::kExclamation);
}

void TSetupOP::build_window() {
  cur_name_.setObjectName(QStringLiteral("CurName"));
  laststatus_.setObjectName(QStringLiteral("laststatus"));
  project_tree_.setObjectName(QStringLiteral("ProjTree"));
  project_tree_.setHeaderHidden(true);
  setup_tabs_.setObjectName(QStringLiteral("setupTabs"));
  close_button_.setObjectName(QStringLiteral("Bclose"));
  // pages_[i] follows kPages, so indices 4 and 5 are the selected file's pages.
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    pages_[i].setObjectName(QString::fromLatin1(kPages[i].first));
    setup_tabs_.addTab(&pages_[i], QString::fromLatin1(kPages[i].second));
  }

  source_layout_.setContentsMargins(0, 0, 0, 0);
  source_layout_.addWidget(&source_caption_);
  source_layout_.addWidget(&cur_name_, 1);
  // Row 0 holds the source line across all three columns. Row 1 holds the tree in columns 0–1 and
  // the tabs in column 2, and row 2 holds Close. Stretching column 2 and row 1 gives spare room to
  // the tabs.
  central_layout_.addWidget(&source_panel_, 0, 0, 1, 3);
  central_layout_.addWidget(&project_tree_, 1, 0, 1, 2);
  central_layout_.addWidget(&setup_tabs_, 1, 2);
  central_layout_.addWidget(&close_button_, 2, 2, Qt::AlignRight);
  central_layout_.setColumnStretch(2, 1);
  central_layout_.setRowStretch(1, 1);
  project_tree_.setFixedWidth(200);
  setCentralWidget(&central_);

  // Fills actions_ and returns the menu items that connect_commands connects, so it must run
  // first.
  menu_items_ = build_main_menus(*menuBar(), actions_);
  tool_bar_ = addToolBar(QStringLiteral("Tools"));
  tool_bar_->setObjectName(QStringLiteral("Grp_buttons"));
  tool_bar_->setMovable(false);
  build_tool_bar(*tool_bar_, actions_);
  statusBar()->addWidget(&laststatus_, 1);
  resize(1040, 560);  // room for the six page tabs
}

void TSetupOP::connect_commands() {
  QAction& exit = actions_["ACT_exit"];
  exit.setEnabled(true);
  connect(&exit, &QAction::triggered, this, &TSetupOP::BexitClick);
  QAction& detect = actions_["Act_detect"];
  detect.setEnabled(true);
  connect(&detect, &QAction::triggered, this, &TSetupOP::detect_command);
  connect(menu_items_.ToggleOpenWindows1, &QAction::triggered, this,
          &TSetupOP::ToggleOpenWindows1Click);
  connect(menu_items_.About1, &QAction::triggered, this, &TSetupOP::About1Click);
  // Hiding does not pass through closeEvent, so Close never terminates the program.
  connect(&close_button_, &QPushButton::clicked, this, &QWidget::hide);
}

void TSetupOP::AddTrayIcon() {
  tray_ = std::make_unique<platform::TrayIcon>();
  tray_->set_icon(dummy_.tray_Image());
  tray_->set_tip(QString::fromLatin1(kTrayTip));
  connect(tray_.get(), &platform::TrayIcon::left_released, this, &TSetupOP::TrayLeftReleased);
  connect(tray_.get(), &platform::TrayIcon::right_released, this, &TSetupOP::TrayRightReleased);
  tray_->show();
}

void TSetupOP::RemoveTrayIcon() {
  if (!tray_) return;
  tray_->hide();
  tray_.reset();
}

// busy stays 1 for all of start-up, so AppIdle only shows the busy cursor until it is cleared at
// the end.
void TSetupOP::InitialiseApplication(const Environment& environment) {
  records::TVXPdata& pd = state_.session;
  pd.editor_monitor.voltage_refresh_due = 0;
  pd.busy = 1;

  state_.program_folder = environment.program_folder;
  state_.program_file = QFileInfo(environment.program_file).fileName();
  const QDir folder(state_.program_folder);
  state_.settings_path = folder.filePath(QString::fromLatin1(kSettingsFileName));
  // A work-file failure is held until the start-up values have been applied, and only then
  // reported.
  const auto work_file_failure = create_work_files(state_.work_files, environment.temp_folder);
  state_.project_path = folder.filePath(QString::fromLatin1(kDefaultProjectName));

  records::apply_startup_values(pd, state_.files, this);
  // This sets fatal_stop, which skips opening the port and showing the window below.
  if (work_file_failure) stop_on_work_file_failure(*work_file_failure);

  pd.operation_code = records::kStartupOperationCode;
  // A program that is about to end leaves the bus alone.
  if (!state_.fatal_stop) {
    open_port_at_startup();
    show();
  }
  // These are set even after a fatal stop; the exit already queued by terminate still ends the
  // program.
  state_.startup_complete = true;
  state_.close_allowed = true;
  pd.busy = 0;
}

// fatal_text such as "Can Not Create <path>" is shown here and again by the destructor. busy is
// cleared before the exit is queued.
void TSetupOP::stop_on_work_file_failure(const platform::FileOutcome& failure) {
  state_.fatal_stop = true;
  state_.fatal_text = QStringLiteral("Can Not Create ") + failure.path;
  show_message(this, QStringLiteral("ERROR: ") + state_.fatal_text,
               QStringLiteral("File Creation Error"), Icon::kInformation);
  state_.session.busy = 0;
  terminate();
}

// Where the settings file would be read, the port is opened and the emulators counted.
void TSetupOP::open_port_at_startup() {
  const int found = vx_.OpenPort(state_.session);
  state_.session.command_state = found > 0 ? kStateEmulatorsPresent : kStateNoEmulators;
}

// Returns false while busy or after polling a visible monitor, and true otherwise, including
// before application_restored is set.
bool TSetupOP::AppIdle() {
  records::TVXPdata& pd = state_.session;
  if (pd.busy) {
    show_busy_cursor(true);
    return false;
  }
  show_busy_cursor(false);

  // Both flags must be set; offer_detection clears link_request, so the prompt appears once per
  // request.
  if (pd.link_closed && pd.link_request) offer_detection();

  // Until then, no monitor polling, status refresh, editor refresh or form remembering takes
  // place.
  if (!state_.application_restored) return true;
  bool done = true;
  if (auto* monitor = qobject_cast<THMonitor*>(state_.forms.monitor.data());
      monitor && monitor->isVisible()) {
    done = false;
    monitor->PollMonitor();
  }
  if (isVisible()) refresh_status_line();
  if (auto* editor = qobject_cast<THexed*>(state_.forms.editor.data());
      editor && editor->isVisible())
    editor->RefreshEditedRow();
  // The active window is kept only when may_be_remembered accepts it; otherwise the previous one
  // stays.
  if (QWidget* active = QApplication::activeWindow(); may_be_remembered(state_.forms, active))
    state_.remembered_form = active;
  return done;
}

void TSetupOP::show_busy_cursor(bool busy) {
  // The cursor changes only on a transition, so repeated idle calls do not reset it.
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void TSetupOP::refresh_status_line() {
  if (cur_name_.text() != state_.current_name) cur_name_.setText(state_.current_name);
  const QString& status = state_.session.status_text;
  // shown_status_ is compared against, so the label and tooltip are rewritten only when the text
  // changes.
  if (status != shown_status_) {
    shown_status_ = status;
    laststatus_.setText(one_line(status));
    laststatus_.setToolTip(with_line_breaks(status));
  }
}

void TSetupOP::offer_detection() {
  records::TVXPdata& pd = state_.session;
  // The request is answered either way: after a detection that finds nothing the user is
  // not asked again until a command meets the closed link anew.
  pd.link_request = 0;
  pd.status_text = QString::fromLatin1(kDetectionPrompt);
  const Answer answer = show_message(this, pd.status_text, QStringLiteral("Pinbus Tool Detection"),
                                     Icon::kInformation, Buttons::kOkCancel);
  // Cancel leaves the link closed and the prompt in the status line.
  if (answer == Answer::kOk) Act_detectExecute();
}

// Act_detectExecute sets busy itself and clears it when done.
void TSetupOP::detect_command() {
  // Detection clears the busy mark when it ends; it must not run inside another command.
  if (state_.session.busy) {
    ReportBusy();
    return;
  }
  Act_detectExecute();
}

void TSetupOP::Act_detectExecute() {
  records::TVXPdata& pd = state_.session;
  pd.busy = 1;
  const int found = vx_.OpenPort(pd);
  // When none are found the method returns quietly with command state 16, and the status text is
  // unchanged.
  if (found <= 0) {
    pd.command_state = kStateNoEmulators;
    pd.busy = 0;
    return;
  }
  pd.command_state = kStateEmulatorsPresent;
  // For port_address 0x378 this reads "Port #378 Tested Successfully.".
  pd.status_text =
      QStringLiteral("Port #") + hex3(pd.port_address) + QStringLiteral(" Tested Successfully.");
  show_message(this, pd.status_text, QStringLiteral("Communication"), Icon::kInformation,
               Buttons::kOk, Beep::kDefault);
  // busy is cleared only after the box is answered, so idle work waits for the user.
  pd.busy = 0;
  // An index outside 1..found is reset to 1; for example, 3 with found 2 becomes 1. The array is
  // indexed from 0.
  if (pd.selected_emulator < 1 || pd.selected_emulator > found) pd.selected_emulator = 1;
  const records::TVXemcfg& selected = pd.emulators[pd.selected_emulator - 1];
  // Only a monitor-capable emulator gets its trigger address set.
  if (selected.monitor_capable) vx_.SetTriggerAddress(pd);
}

void TSetupOP::ReportBusy() {
  state_.session.status_text = QString::fromLatin1(kBusyText);
  show_message(this, state_.session.status_text, QStringLiteral("Project Error"),
               Icon::kExclamation);
}

void TSetupOP::BexitClick() {
  // The destructor deletes the work files again after exit.
  delete_work_files(state_.work_files);
  terminate();
}

void TSetupOP::ToggleOpenWindows1Click() {
  // The monitor is preferred; only the first visible window of the two is raised.
  for (QWidget* window : {state_.forms.monitor.data(), state_.forms.editor.data()}) {
    if (window && window->isVisible()) {
      window->raise();
      window->activateWindow();
      return;
    }
  }
}

void TSetupOP::About1Click() {
  // A null about_box casts to null, so nothing opens; exec shows the box modally.
  if (auto* about = qobject_cast<QDialog*>(state_.forms.about_box.data())) about->exec();
}

void TSetupOP::TrayLeftReleased() {
  QAction& download = actions_["Act_Download"];
  // Left release downloads when Act_Download is enabled; otherwise it reports that no emulator is
  // available.
  if (download.isEnabled()) {
    download.trigger();
    return;
  }
  state_.session.status_text = QString::fromLatin1(kEmulatorNotAvailable);
  show_message(this, state_.session.status_text, QStringLiteral("Communication Error"),
               Icon::kExclamation);
}

void TSetupOP::TrayRightReleased(QPoint cursor) {
  auto* holder = qobject_cast<Tpopform*>(state_.forms.popup_holder.data());
  // The menu shows only when the popup holder exists and its tag is 1.
  if (holder && holder->tag() == 1) holder->ShowTrayMenu(cursor.x(), cursor.y());
}

void TSetupOP::closeEvent(QCloseEvent* event) {
  // Without a tray, closing after start-up ends the program. With a tray, the window just hides.
  // Without a tray before start-up, the close is refused and the window stays.
  if (!state_.tray_capable && state_.close_allowed) {
    event->accept();
    terminate();
    return;
  }
  // With a tray the program lives on in it; before start-up ends nothing closes.
  event->ignore();
  if (state_.tray_capable) hide();
}

// termination_requested is set at once, but the exit is queued so the current handler and any open
// box return before the event loop ends.
void TSetupOP::terminate() {
  state_.termination_requested = true;
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace vantix::app
