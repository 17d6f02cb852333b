// TAboutBox1, the about box "Product Information": the product's icon and name, its
// version and an OK button.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

namespace vantix::app {

inline constexpr char kProductName[] = "Orvane Vantix";
inline constexpr char kVersionText[] = "Version  4.04";

class TAboutBox1 : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox1(const QIcon& product_icon);

  const QLabel& ProductName() const { return product_name_; }
  const QLabel& Version() const { return version_; }
  QDialogButtonBox& OKButton() { return buttons_; }

 private:
  QGridLayout layout_;
  QLabel picture_;
  QLabel product_name_;
  QLabel version_;
  QDialogButtonBox buttons_;
};

}  // namespace vantix::app
