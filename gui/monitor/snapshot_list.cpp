/*
 * Builds the snapshot list window around a SnapshotHistory ring, shown through a list model and a
 * row delegate, and attaches it to the monitor on construction and detaches it on destruction.
 * Entries arrive through AddSnapshotEntry, which asks snapshot_entry for the display text and the
 * list line and hands the line to AppendHistory. AppendHistory syncs the model and leaves
 * scrolling to a zero-interval single-shot timer; batch mode skips both until it is cleared. The
 * buttons save the history, pass the monitor's capture mode back to it, ask for the filter window
 * or hide the list. The window places itself beside the monitor and snaps back to it after a mouse
 * release near it.
 */
#include "gui/monitor/snapshot_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/snapshot_entry_rules.h"
#include "gui/platform/application.h"
#include "gui/platform/atomic_file.h"
#include "gui/platform/dialogs.h"
#include "gui/workbench/application_title.h"

namespace vantix::monitor {
namespace {

// Initial client size. Only the width has a maximum, so the list can be made as tall as wanted
// above the 200-pixel minimum.
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 594;
constexpr int kMinimumWidth = 195;
constexpr int kMaximumWidth = 400;
constexpr int kMinimumHeight = 200;
constexpr int kFontPixels = 13;
// A release this close right of the monitor puts the list back against it.
constexpr int kSnapDistance = 14;

// The right edge of a window, frame included.
int right_edge(const QWidget& window) {
  // x() is the frame's left edge, so adding the frame width gives the first pixel past the
  // window's outer right edge.
  return window.x() + window.frameGeometry().width();
}

}  // namespace

TSSLform::TSSLform(workbench::AppState& state, THMonitor& monitor, workbench::Workbench& bench)
    : state_(state),
      monitor_(monitor),
      bench_(bench),
      model_(history_),
      view_(this),
      status_(this),
      button_panel_(this),
      use_filters_(QStringLiteral("Use Filters"), &button_panel_),
      edit_filters_(QStringLiteral("Edit Filters"), &button_panel_),
      close_(QStringLiteral("Cl&ose"), &button_panel_),
      capture_(QStringLiteral("&Capture"), &button_panel_),
      save_(QStringLiteral("&Save As"), &button_panel_) {
  setObjectName(QStringLiteral("SSLform"));
  setWindowTitle(QStringLiteral("SnapShot List"));
  setWindowFlag(Qt::Window);
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setMaximumWidth(kMaximumWidth);

  view_.setObjectName(QStringLiteral("PGMhistory"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kFontPixels);
  view_.setFont(font);
  view_.setModel(&model_);
  view_.setItemDelegate(&delegate_);
  // Uniform item sizes spare the view measuring each of up to 4096 rows.
  view_.setUniformItemSizes(true);
  view_.setSelectionMode(QAbstractItemView::NoSelection);
  view_.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  status_.setObjectName(QStringLiteral("SSL_status"));
  status_.setAlignment(Qt::AlignCenter);
  status_.setAutoFillBackground(true);
  QPalette tooltip = status_.palette();
  // The status line uses the palette's tooltip colours for its background and text.
  tooltip.setColor(QPalette::Window, tooltip.color(QPalette::ToolTipBase));
  tooltip.setColor(QPalette::WindowText, tooltip.color(QPalette::ToolTipText));
  status_.setPalette(tooltip);

  button_panel_.setObjectName(QStringLiteral("button_panel"));
  use_filters_.setObjectName(QStringLiteral("CK_useaddfilter"));
  edit_filters_.setObjectName(QStringLiteral("Bfilter"));
  close_.setObjectName(QStringLiteral("Bclose"));
  capture_.setObjectName(QStringLiteral("Bcap"));
  save_.setObjectName(QStringLiteral("Bsave"));
  capture_.setEnabled(false);  // until a burst in a triggered mode has finished

  auto* buttons = new QGridLayout(&button_panel_);
  buttons->setContentsMargins(4, 2, 4, 4);
  buttons->addWidget(&use_filters_, 0, 0);
  buttons->addWidget(&edit_filters_, 0, 1);
  buttons->addWidget(&capture_, 1, 0);
  buttons->addWidget(&save_, 1, 1);
  // Close spans both columns of the third row.
  buttons->addWidget(&close_, 2, 0, 1, 2);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(&view_, 1);
  column->addWidget(&status_);
  column->addWidget(&button_panel_);

  // Being single-shot, the timer fires once per start; AppendHistory starts it again only when it
  // is not already pending.
  refresh_timer_.setSingleShot(true);
  refresh_timer_.setInterval(0);
  connect(&refresh_timer_, &QTimer::timeout, this, platform::guarded([this] { refresh_list(); }));
  connect(&use_filters_, &QCheckBox::clicked, this, platform::guarded([this](bool checked) {
    state_.session.use_filters = checked ? 1 : 0;
  }));
  connect(&edit_filters_, &QPushButton::clicked, this,
          platform::guarded([this] { BfilterClick(); }));
  connect(&close_, &QPushButton::clicked, this, platform::guarded([this] { BcloseClick(); }));
  connect(&capture_, &QPushButton::clicked, this, platform::guarded([this] { BcapClick(); }));
  connect(&save_, &QPushButton::clicked, this, platform::guarded([this] { BsaveClick(); }));

  ShowUseFilters();
  place_beside_monitor();
  // Attaching comes last, so the monitor is handed a fully built list; the destructor detaches it
  // again.
  monitor_.attach_list(*this);
}

TSSLform::~TSSLform() {
  monitor_.detach_list(*this);
}

// Against the monitor's right edge, or at the screen's right edge when the monitor reaches it.
void TSSLform::place_beside_monitor() {
  // Falls back to the primary screen while the monitor has no screen, and to width 0 when there is
  // no screen at all.
  const QScreen* screen = monitor_.screen() ? monitor_.screen() : QGuiApplication::primaryScreen();
  const int screen_width = screen ? screen->geometry().width() : 0;
  int left = right_edge(monitor_);
  // For example, a monitor whose edge is at 1920 on a 1920-wide screen puts the list at 1920 minus
  // its frame width, flush with the screen's right edge.
  if (left >= screen_width) left = screen_width - frameGeometry().width();
  // The list's top is aligned with the monitor's top.
  move(left, monitor_.y());
}

void TSSLform::snap_to_monitor() {
  // For example, x 1010 against a monitor edge at 1000 gives a gap of 10, which is within 14, so
  // the list moves to 1000. A list overlapping the monitor (negative gap) stays where it is.
  const int gap = x() - right_edge(monitor_);
  if (gap >= 0 && gap <= kSnapDistance) move(right_edge(monitor_), monitor_.y());
}

void TSSLform::AddSnapshotEntry(const QString& text, std::int64_t address) {
  const monitor::EntryOutcome outcome = monitor::snapshot_entry(
      text, address, state_.session.rom_address, monitor::filter_settings(state_.session));
  // The display changes only when the address was translated or overflowed; marker lines leave it
  // alone.
  if (outcome.snaptext) monitor_.snaptext().setText(*outcome.snaptext);
  if (outcome.line)
    AppendHistory(outcome.line->text, outcome.line->foreground, outcome.line->background);
}

void TSSLform::AppendHistory(const QString& text, std::uint32_t foreground,
                             std::uint32_t background) {
  history_.AppendHistory(text, foreground, background);
  // In batch mode the model is not synced either; SetListBatchMode(false) catches up through
  // refresh_list.
  if (batch_) return;
  // The list's rows follow each entry; scrolling and repainting wait for the event loop,
  // once for all entries added meanwhile.
  model_.sync();
  // A timer that is already pending covers this entry too.
  if (!refresh_timer_.isActive()) refresh_timer_.start();
}

void TSSLform::SetListBatchMode(bool on) {
  batch_ = on;
  if (!on) {
    // The timer is stopped so that no second scroll follows the immediate refresh.
    refresh_timer_.stop();
    refresh_list();
  }
}

void TSSLform::refresh_list() {
  // Syncing first makes the model hold every row of the history, so scrollToBottom reaches the
  // newest one.
  model_.sync();
  view_.scrollToBottom();
}

int TSSLform::row_count() const {
  return history_.row_count();
}

QString TSSLform::row_text(int row) const {
  // Rows outside 0..row_count()-1 give the empty entry's text.
  return history_.row(row).text;
}

void TSSLform::ShowUseFilters() {
  use_filters_.setChecked(state_.session.use_filters != 0);
}

QStringList TSSLform::HistoryLines() {
  const QLocale locale = QLocale::system();
  // The header is the title, then the date and time in the system locale inside braces, then a
  // line holding one space.
  QStringList lines{
      QString::fromLatin1(kSnapshotHistoryTitle),
      QStringLiteral("{ ") + locale.toString(QDate::currentDate(), QLocale::ShortFormat) +
          QStringLiteral("   ") + locale.toString(QTime::currentTime(), QLocale::LongFormat) +
          QStringLiteral(" }"),
      QStringLiteral(" ")};
  // Entries arriving meanwhile move the later rows; the lines taken so far stay as they are.
  for (int row = 0; row < history_.row_count(); ++row) {
    lines.append(history_.row(row).text);
    // processEvents keeps the window responsive while a long history is collected, but it can also
    // run this form's slots, which is why BsaveClick guards with saving_.
    QCoreApplication::processEvents();
  }
  return lines;
}

void TSSLform::BsaveClick() {
  if (saving_) return;  // a click while the lines are collected
  saving_ = true;
  save_.setEnabled(false);
  // The lines are gathered before the dialog opens, so the file holds the history as it stood at
  // the click.
  const QStringList lines = HistoryLines();
  save_.setEnabled(true);
  saving_ = false;

  platform::FileDialogRequest request;
  request.owner = this;
  request.title = QStringLiteral("Save SnapShot History");
  request.filter = QStringLiteral(
      "SnapShot List [*.ssl] (*.ssl);;Text files  [*.txt] (*.txt);;All  Files [*.*] (*)");
  request.default_suffix = QStringLiteral("ssl");
  request.initial_path = QStringLiteral("*.ssl");
  request.confirm_overwrite = true;
  const std::optional<QString> chosen = platform::dialogs().save_file(request);
  if (!chosen) return;

  // Each line, the last one included, is encoded as UTF-8 and ends in CR LF.
  QByteArray contents;
  for (const QString& line : lines) {
    contents += line.toUtf8();
    contents += "\r\n";
  }
  // On failure, the error message names the chosen path and the reason returned.
  const platform::FileOutcome outcome = platform::write_file_atomically(*chosen, contents);
  if (!outcome.ok())
    platform::show_error(QStringLiteral("The snapshot history could not be saved to %1: %2")
                             .arg(*chosen, outcome.error));
}

void TSSLform::BcapClick() {
  monitor_.SelectCaptureMode(monitor_.capture_mode());
}

void TSSLform::BfilterClick() {
  emit filtersRequested();
}

void TSSLform::BcloseClick() {
  // Calls ForgetListWish, as closeEvent also does, and then only hides the form, so its history
  // stays.
  monitor_.ForgetListWish();
  hide();
}

void TSSLform::showEvent(QShowEvent* event) {
  platform::run_guarded([this] {
    // Each showing resets the application title to the idle title and reads "Use Filters" from the
    // session again.
    workbench::set_application_title(QString::fromLatin1(workbench::kIdleApplicationTitle));
    ShowUseFilters();
  });
  QWidget::showEvent(event);
}

void TSSLform::changeEvent(QEvent* event) {
  // Only gaining activation counts; losing it changes nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    platform::run_guarded([this] {
      // The application icon follows this window's icon whenever the window has one.
      if (!windowIcon().isNull()) QApplication::setWindowIcon(windowIcon());
      workbench::set_application_title(QString::fromLatin1(workbench::kIdleApplicationTitle));
      ShowUseFilters();  // a project may have been loaded meanwhile
    });
  }
  QWidget::changeEvent(event);
}

void TSSLform::closeEvent(QCloseEvent* event) {
  platform::run_guarded([this] { monitor_.ForgetListWish(); });
  QWidget::closeEvent(event);
}

// F8 goes on to the editor, else the main window, else the monitor.
void TSSLform::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F8) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  platform::run_guarded([this] {
    bench_.RaiseFirstShown(
        {workbench::Window::kEditor, workbench::Window::kMain, workbench::Window::kMonitor});
  });
}

void TSSLform::mousePressEvent(QMouseEvent* event) {
  // pressed_ is set only by presses this widget receives, so a release without a press on the form
  // does not snap.
  pressed_ = true;
  QWidget::mousePressEvent(event);
}

void TSSLform::mouseReleaseEvent(QMouseEvent* event) {
  // Snapping runs only after a press on the form, and the flag is cleared either way.
  if (pressed_) platform::run_guarded([this] { snap_to_monitor(); });
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vantix::monitor
