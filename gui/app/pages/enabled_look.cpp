/*
 * Sets an option field's colours and its enabled state together, taking the base, button-face and
 * text colours from the application palette for that field and writing them into the field's own
 * palette before enabling or disabling it.
 */
#include "gui/app/pages/enabled_look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace vantix::app {

void set_field_enabled(QWidget& field, bool enabled) {
  const QPalette standard = QApplication::palette(&field);
  QPalette palette = field.palette();
  // Every colour group, so that the style's own disabled colours do not take over.
  const QColor background = enabled ? standard.color(QPalette::Active, QPalette::Base)
                                    : standard.color(QPalette::Active, QPalette::Button);
  // Disabled text takes the fixed grey from the header rather than the style's own disabled text
  // colour.
  const QColor text =
      enabled ? standard.color(QPalette::Active, QPalette::Text) : QColor(QRgb(kDisabledFieldText));
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, background);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::ButtonText, text);
  }
  field.setPalette(palette);
  field.setEnabled(enabled);
}

}  // namespace vantix::app
