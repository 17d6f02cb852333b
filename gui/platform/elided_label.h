// A panel text that may be wider than its panel: the start of the text shows, the end gives
// way to an ellipsis, and the tool tip holds the whole text.
#pragma once

#include <QLabel>

namespace vantix::platform {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The text and, as its tool tip, the whole of it.
  void set_text_with_tip(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantix::platform
