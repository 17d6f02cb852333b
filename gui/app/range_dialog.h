// TRangeform, the dialog that lends one of the main window's option groups to a modal
// dialog, so the user can check or change the range before a transfer; the group always
// goes back. It has no fixed caption; its callers set one.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "gui/workbench/workbench.h"

namespace vantix::app {

class TRangeform : public QDialog {
  Q_OBJECT

 public:
  TRangeform();
  ~TRangeform() override;

  // Lends `group` to the dialog and runs it modally: 1 for OK, 2 for Abort or closed.
  // With `header` the dialog shows "Source: " first and "Destination: " second; without
  // it `first` is the caption. The group keeps its controls, values and handlers while
  // lent and goes back to its parent, at its place in the parent's layout, in every case.
  int ShowTransferOptions(QWidget& group, int buttons, bool header, const QString& first,
                          const QString& second);

  int tag() const { return tag_; }
  QPushButton& Bok() { return ok_; }
  QPushButton& Bdataabort() { return abort_; }
  QFrame& Panel5() { return panel5_; }
  QFrame& Ptop() { return top_; }
  QLabel& label1() { return label1_; }
  QLabel& label2() { return label2_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFrame top_;
  QLabel label1_;
  QLabel label2_;
  QFrame panel5_;
  QFrame buttons_;
  QPushButton ok_;
  QPushButton abort_;
  int header_height_ = 0;
  int tag_ = 0;
};

}  // namespace vantix::app
