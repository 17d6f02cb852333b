/*
 * Builds TRangeform's fixed frame: an optional header with source and destination rows, an empty
 * panel and a button column. For each run, the panel is filled with a group borrowed from another
 * window. ShowTransferOptions lends the group through a scoped LentWidget, sizes and centres the
 * dialog, runs it modally and maps the exec result. The LentWidget's destructor returns the group
 * when that scope ends, however exec finished.
 */
#include "gui/app/range_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace vantix::app {
namespace {

// Fixed width of the button column, also added into the dialog width ShowTransferOptions computes.
constexpr int kButtonPanelWidth = 91;
constexpr int kHeaderHeight = 65;
constexpr int kGroupMargin = 8;  // around the lent group, 16 in all

// Takes a widget out of its parent for the time of a modal dialog and puts it back where it
// was: into the same place of the parent's layout (a placeholder of its size keeps that
// place and the parent's shape meanwhile) or, without a layout, at the same position; and
// as visible or hidden as it was.
class LentWidget {
 public:
  explicit LentWidget(QWidget& widget)
      : widget_(&widget),
        parent_(widget.parentWidget()),
        position_(widget.pos()),
        was_hidden_(widget.isHidden()) {
    // When the parent has no layout, only the position recorded above is used to return the
    // widget.
    if (parent_ && parent_->layout()) {
      placeholder_ = new QWidget(parent_);
      placeholder_->setFixedSize(widget.size());
      placeholder_->setSizePolicy(widget.sizePolicy());
      // replaceWidget answers null when the widget is not in that layout. The placeholder is then
      // discarded and the widget goes back by position instead. A returned item belongs to the
      // caller, hence the delete.
      QLayoutItem* replaced = parent_->layout()->replaceWidget(&widget, placeholder_);
      if (replaced) {
        delete replaced;
      } else {
        delete placeholder_;
        placeholder_ = nullptr;
      }
    }
  }

  ~LentWidget() {
    // The QPointer is null if the lent widget was destroyed meanwhile, and then there is nothing
    // to return.
    if (!widget_) return;
    if (!parent_) {
      // The owner went while the widget was lent; it stays where it is.
      return;
    }
    if (placeholder_) {
      // setParent leaves the widget hidden, which is why its visibility is restored from
      // was_hidden_ at the end.
      widget_->setParent(parent_);
      QLayoutItem* replaced = parent_->layout()->replaceWidget(placeholder_, widget_);
      delete replaced;
      // The placeholder is held by a QPointer, so it is deleted through data().
      delete placeholder_.data();
    } else {
      widget_->setParent(parent_);
      widget_->move(position_);
    }
    widget_->setHidden(was_hidden_);
  }

  LentWidget(const LentWidget&) = delete;
  LentWidget& operator=(const LentWidget&) = delete;

 private:
  QPointer<QWidget> widget_;
  QPointer<QWidget> parent_;
  QPointer<QWidget> placeholder_;
  QPoint position_;
  bool was_hidden_;
};

// A small picture and a caption before a header value.
QHBoxLayout* header_row(QWidget& parent, QStyle::StandardPixmap picture, const char* caption,
                        QLabel& value) {
  auto* row = new QHBoxLayout;
  auto* image = new QLabel(&parent);
  const int side = parent.style()->pixelMetric(QStyle::PM_SmallIconSize);
  image->setPixmap(parent.style()->standardIcon(picture).pixmap(side, side));
  row->addWidget(image);
  row->addWidget(new QLabel(QString::fromLatin1(caption), &parent));
  // Stretch factor 1 gives the value label all the spare width of the row.
  row->addWidget(&value, 1);
  return row;
}

}  // namespace

TRangeform::TRangeform()
    : top_(this),
      label1_(&top_),
      label2_(&top_),
      panel5_(this),
      buttons_(this),
      ok_(QStringLiteral("&OK"), &buttons_),
      abort_(QStringLiteral("&Abort"), &buttons_) {
  setObjectName(QStringLiteral("Rangeform"));
  top_.setObjectName(QStringLiteral("Ptop"));
  label1_.setObjectName(QStringLiteral("label1"));
  label2_.setObjectName(QStringLiteral("label2"));
  panel5_.setObjectName(QStringLiteral("Panel5"));
  buttons_.setObjectName(QStringLiteral("Pbuttons"));
  ok_.setObjectName(QStringLiteral("Bok"));
  abort_.setObjectName(QStringLiteral("Bdataabort"));

  auto* header = new QVBoxLayout(&top_);
  header->addLayout(header_row(top_, QStyle::SP_FileIcon, "Source: ", label1_));
  header->addLayout(header_row(top_, QStyle::SP_DriveHDIcon, "Destination: ", label2_));
  // The header's height is fixed so that header_height_ can be added to the dialog height exactly.
  top_.setFixedHeight(kHeaderHeight);
  top_.hide();
  header_height_ = kHeaderHeight;

  auto* lent = new QVBoxLayout(&panel5_);
  lent->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);

  buttons_.setFixedWidth(kButtonPanelWidth);
  auto* button_column = new QVBoxLayout(&buttons_);
  ok_.setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  abort_.setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  button_column->addWidget(&ok_);
  button_column->addWidget(&abort_);
  button_column->addStretch(1);
  ok_.hide();
  abort_.hide();
  connect(&ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(&abort_, &QPushButton::clicked, this, &QDialog::reject);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(&panel5_, 1);
  body->addWidget(&buttons_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(&top_);
  layout->addLayout(body, 1);

  tag_ = 1;
}

TRangeform::~TRangeform() {
  tag_ = 0;
}

int TRangeform::ShowTransferOptions(QWidget& group, int buttons, bool header, const QString& first,
                                    const QString& second) {
  // The size the group has on its own page, at least what its contents need.
  const QSize group_size = group.size().expandedTo(group.sizeHint());
  top_.setVisible(header);
  // Example: a 300x200 group with the header gives 200 + 16 + 65 = 281 high and 91 + 300 + 16 =
  // 407 wide.
  int height = group_size.height() + 2 * kGroupMargin;
  if (header) {
    height += header_height_;
    setWindowTitle(QStringLiteral("Data Transfer Options"));
    label1_.setText(first);
    label2_.setText(second);
  } else {
    setWindowTitle(first);
  }
  const int width = kButtonPanelWidth + group_size.width() + 2 * kGroupMargin;

  int result = workbench::kRangeResultAbort;
  {
    LentWidget lent(group);
    // Adding the group to the panel's layout reparents it to the panel; show() covers a group that
    // was hidden on its page.
    panel5_.layout()->addWidget(&group);
    group.show();
    // Each button shows only for the buttons values that name it; any other value shows neither.
    ok_.setVisible(buttons == workbench::kRangeOkOnly || buttons == workbench::kRangeOkAndAbort);
    abort_.setVisible(buttons == workbench::kRangeAbortOnly ||
                      buttons == workbench::kRangeOkAndAbort);
    // OK becomes the default button only while it is shown, so Enter accepts only when OK is
    // offered.
    ok_.setDefault(ok_.isVisible());
    // Never smaller than the layout's minimum, so the lent group is not squeezed.
    resize(QSize(width, height).expandedTo(minimumSizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    // Closing the window or pressing Escape rejects the dialog, which maps to Abort like the Abort
    // button.
    result = exec() == QDialog::Accepted ? workbench::kRangeResultOk : workbench::kRangeResultAbort;
    // Taken out of the panel's layout before the LentWidget's destructor puts it back into its own
    // parent.
    panel5_.layout()->removeWidget(&group);
  }
  // Both buttons are hidden again so the next call starts from none shown.
  ok_.hide();
  abort_.hide();
  return result;
}

void TRangeform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows asked for by the program, not those from the window system, raise and activate the
  // dialog.
  if (!event->spontaneous()) {
    raise();
    activateWindow();
  }
}

}  // namespace vantix::app
