/*
 * A transfer progress dialog that callers drive with UpdateProgress during long work. Each update
 * limits repainting to roughly one per 40 ms: it disables updates and schedules a single deferred
 * repaint on the injected or owned clock. It then writes the figures and the bar, sets the
 * application title to the byte count and emits progressShown. Finally it processes pending events
 * so Abort can be clicked, and returns the abort flag to tell the caller to stop. Showing the
 * dialog from code clears the flag and centres it; hiding it clears the figures; the user cannot
 * close it.
 */
#include "gui/app/progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "gui/platform/application.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::app {
namespace {

// The status text shown once Abort is clicked.
constexpr char kAbortingText[] = " Aborting Process . . . Please Wait.";
// The least time between two immediate repaints; updates that come sooner are folded into one
// deferred paint.
constexpr int kPaintIntervalMs = 40;
// Counts as wide as the widest 32-bit number, so a changing count never changes the layout.
constexpr char kWidestCount[] = "-2147483648";

// A count label pair on a sunken panel, the value right-aligned.
QFrame* count_panel(QWidget& parent, QLabel& caption, QLabel& value) {
  auto* panel = new QFrame(&parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 2, 6, 2);
  row->addWidget(&caption);
  row->addWidget(&value, 1);
  value.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The fixed width is the advance of kWidestCount plus two average character widths of margin;
  // the height is the label's own.
  value.setFixedSize(value.fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestCount)) +
                         2 * value.fontMetrics().averageCharWidth(),
                     value.sizeHint().height());
  return panel;
}

}  // namespace

// With no clock passed, the dialog owns a SteadyClock and clock_ binds to it. own_clock_ must
// therefore be initialised before clock_.
TDloadform::TDloadform(workbench::AppState& state, platform::Clock* clock)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      own_clock_(clock ? nullptr : std::make_unique<platform::SteadyClock>()),
      clock_(clock ? *clock : *own_clock_),
      bar_(this),
      status_caption_(QStringLiteral("Status:     "), this),
      status_(this),
      file_caption_(QStringLiteral("Source:  "), this),
      file_(this),
      total_caption_(QStringLiteral("Total Bytes:  "), this),
      total_(this),
      transferred_caption_(QStringLiteral("Bytes Transfered:  "), this),
      transferred_(this),
      abort_(QStringLiteral("&Abort"), this) {
  setObjectName(QStringLiteral("Dloadform"));
  setWindowTitle(QStringLiteral("Data Transfer"));
  bar_.setObjectName(QStringLiteral("ProgressBar1"));
  status_.setObjectName(QStringLiteral("activestatus"));
  file_.setObjectName(QStringLiteral("activefile"));
  total_caption_.setObjectName(QStringLiteral("Label1"));
  total_.setObjectName(QStringLiteral("activetotal"));
  transferred_caption_.setObjectName(QStringLiteral("Label2"));
  transferred_.setObjectName(QStringLiteral("activetransfered"));
  abort_.setObjectName(QStringLiteral("Bdataabort"));

  // The bar gauge: black, with its percentage in bold.
  QFont bold = bar_.font();
  bold.setBold(true);
  bar_.setFont(bold);
  QPalette bar_colours = bar_.palette();
  bar_colours.setColor(QPalette::Highlight, Qt::black);
  bar_.setPalette(bar_colours);
  bar_.setTextVisible(true);
  // The bar runs 0..100 until SetMaximum changes it.
  bar_.setRange(0, 100);

  abort_.setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  // With autoDefault off, Enter in the dialog does not press Abort.
  abort_.setAutoDefault(false);
  connect(&abort_, &QPushButton::clicked, this,
          platform::guarded(std::bind_front(&TDloadform::BdataabortClick, this)));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(&bar_);
  auto* lines = new QGridLayout;
  lines->addWidget(&status_caption_, 0, 0);
  lines->addWidget(&status_, 0, 1);
  lines->addWidget(&file_caption_, 1, 0);
  lines->addWidget(&file_, 1, 1);
  lines->setColumnStretch(1, 1);
  layout->addLayout(lines);
  auto* counts = new QHBoxLayout;
  counts->addWidget(count_panel(*this, total_caption_, total_), 1);
  counts->addWidget(count_panel(*this, transferred_caption_, transferred_), 1);
  counts->addSpacing(12);
  counts->addWidget(&abort_);
  layout->addLayout(counts);

  // 508 x 104 as designed, more where the font needs it.
  resize(QSize(508, 104).expandedTo(sizeHint()));
  // The application-starting cursor: the program works on while it shows.
  setCursor(Qt::BusyCursor);

  tag_ = 1;
  // The fields start empty. The application title is the program entry's until the first
  // update.
  show_figures(0, model::BarMove::kSet, 0, 0, QString(), QString());
  // From here on, kStep updates advance the bar by 1 until SetStep changes the step.
  step_ = 1;
}

TDloadform::~TDloadform() {
  tag_ = 0;
}

// kSet stores `position`, kStep adds step_ with a checked add (40 + 5 gives 45), and any other
// move keeps the position. Only the shown value is clamped: a stored 150 on a 0..100 bar shows 100
// and stays 150.
void TDloadform::show_figures(int position, model::BarMove move, int transferred, int total,
                              const QString& file_name, const QString& status) {
  file_.setText(file_name);
  file_.setToolTip(file_name);
  status_.setText(status);
  total_.setText(QString::number(total));
  transferred_.setText(QString::number(transferred));
  if (move == model::BarMove::kSet)
    position_ = position;
  else if (move == model::BarMove::kStep)
    position_ = platform::checked_add(position_, step_);
  bar_.setValue(std::clamp(position_, bar_.minimum(), bar_.maximum()));
}

// Re-enabling updates lets Qt repaint the frozen widget; the time is recorded for pacing.
void TDloadform::paint_now() {
  paint_pending_ = false;
  setUpdatesEnabled(true);
  painted_at_ms_ = clock_.now_ms();
}

void TDloadform::pace_painting() {
  // A negative last-paint time paints at once; so does a gap of more than 40 ms since the last
  // paint, for example 50 ms.
  if (painted_at_ms_ < 0 || clock_.now_ms() - painted_at_ms_ > kPaintIntervalMs) {
    paint_now();
  } else if (updatesEnabled()) {
    setUpdatesEnabled(false);
    paint_pending_ = true;
    // Each deferral gets a new round number. A callback from an older round does nothing, and so
    // does one that arrives after paint_now has already run.
    const std::uint64_t round = ++paint_round_;
    clock_.call_after(kPaintIntervalMs, *this, platform::guarded([this, round] {
                        if (paint_pending_ && round == paint_round_) paint_now();
                      }));
  }
}

int TDloadform::UpdateProgress(int position, model::BarMove move, int transferred, int total,
                               const QString& file_name, const QString& status) {
  // Pacing comes first, so the new figures are either painted at once or held for the deferred
  // paint.
  pace_painting();
  show_figures(position, move, transferred, total, file_name, status);
  // The title reads, for example, "VX: 2048 /Bytes"; a count of 0 restores the idle title.
  workbench::set_application_title(transferred != 0
                                       ? QStringLiteral("VX: ") + QString::number(transferred) +
                                             QStringLiteral(" /Bytes")
                                       : QString::fromLatin1(workbench::kIdleApplicationTitle));
  emit progressShown(transferred, total);
  // The Abort button, repainting and the tray are served here during a transfer.
  QCoreApplication::processEvents();
  // The flag is non-zero once Abort has been clicked since the dialog was last shown from code.
  return abort_flag_;
}

void TDloadform::SetStep(int step) {
  step_ = step;
}

void TDloadform::SetMaximum(int maximum) {
  // A negative maximum gives a 0..0 range. The stored position is clamped again to the new range.
  bar_.setRange(0, std::max(maximum, 0));
  bar_.setValue(std::clamp(position_, bar_.minimum(), bar_.maximum()));
}

void TDloadform::SetCountCaptions(const QString& total, const QString& transferred) {
  total_caption_.setText(total);
  transferred_caption_.setText(transferred);
}

void TDloadform::BdataabortClick() {
  abort_flag_ = 1;
  // The dialog is painted at once, whatever the pacing, so the aborting text appears; events are
  // then processed to show it.
  paint_now();
  status_.setText(QString::fromLatin1(kAbortingText));
  QCoreApplication::processEvents();
}

void TDloadform::clear_figures() {
  show_figures(0, model::BarMove::kSet, 0, 0, QString(), QString());
  workbench::set_application_title(QString::fromLatin1(workbench::kIdleApplicationTitle));
}

void TDloadform::showEvent(QShowEvent* event) {
  // Only a show from code, not one from the window system, resets the abort flag, paints and
  // re-centres the dialog.
  if (!event->spontaneous()) {
    abort_flag_ = 0;
    paint_now();
    // The dialog is centred on the primary screen's available area; with no primary screen it
    // stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void TDloadform::hideEvent(QHideEvent* event) {
  // A hide from code clears the figures and the title. paint_now re-enables updates, so a pending
  // freeze does not outlast the dialog.
  if (!event->spontaneous()) {
    clear_figures();
    paint_now();
  }
  QDialog::hideEvent(event);
}

void TDloadform::closeEvent(QCloseEvent* event) {
  // The dialog has no close button; the window manager's close does nothing either.
  event->ignore();
}

void TDloadform::reject() {
  // Escape does not close it: only the caller hides it when the work is done.
}

}  // namespace vantix::app
