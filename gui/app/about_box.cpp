/*
 * Builds the fixed-size product information dialog. The icon, at 32 by 32, spans the two left
 * rows; the bold name, 1.4 times the default size, sits above the version; the OK button spans the
 * bottom row and closes the dialog by accepting it.
 */
#include "gui/app/about_box.h"

#include <QFont>
#include <QPushButton>

namespace vantix::app {

TAboutBox1::TAboutBox1(const QIcon& product_icon)
    : layout_(this),
      product_name_(QString::fromLatin1(kProductName)),
      version_(QString::fromLatin1(kVersionText)),
      buttons_(QDialogButtonBox::Ok) {
  setObjectName(QStringLiteral("AboutBox1"));
  setWindowTitle(QStringLiteral("Product Information"));
  setWindowIcon(product_icon);
  picture_.setPixmap(product_icon.pixmap(32, 32));
  QFont name_font = product_name_.font();
  name_font.setBold(true);
  name_font.setPointSizeF(name_font.pointSizeF() * 1.4);
  product_name_.setFont(name_font);
  product_name_.setObjectName(QStringLiteral("ProductName"));
  version_.setObjectName(QStringLiteral("Version"));
  buttons_.button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
  connect(&buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);

  layout_.setContentsMargins(16, 16, 16, 12);
  layout_.setHorizontalSpacing(16);
  layout_.addWidget(&picture_, 0, 0, 2, 1, Qt::AlignTop);
  layout_.addWidget(&product_name_, 0, 1);
  layout_.addWidget(&version_, 1, 1);
  layout_.addWidget(&buttons_, 2, 0, 1, 2);
  // The dialog is at least 300 pixels wide: a size hint of 240 by 110 becomes 300 by 110, and the
  // user cannot resize it.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

}  // namespace vantix::app
