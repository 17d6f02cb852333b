/*
 * Converts between 0x00BBGGRR colour values and QColor, and resolves system colour indexes through
 * a Qt palette. drawn_bold works on the raw values, never on resolved colours.
 */
#include "gui/monitor/list_colours.h"

namespace vantix::monitor {
namespace {

// The system colour indexes with a counterpart in a Qt palette.
QPalette::ColorRole system_role(std::uint32_t index) {
  // Any index not listed, including 8 (window text), falls back to the palette's Text role.
  switch (index) {
    case 1:   // desktop
    case 4:   // menu
    case 15:  // button face
      return QPalette::Button;
    case 5:
      return QPalette::Base;
    case 13:
      return QPalette::Highlight;
    case 14:
      return QPalette::HighlightedText;
    case 18:
      return QPalette::ButtonText;
    case 23:
      return QPalette::ToolTipText;
    case 24:
      return QPalette::ToolTipBase;
    default:
      return QPalette::Text;
  }
}

}  // namespace

QColor plain_colour(std::uint32_t value) {
  // Red sits in the low byte: 0x0000FF gives (255, 0, 0).
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t colour_value(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 |
         std::uint32_t(rgb.blue()) << 16;
}

QColor resolve_colour(std::uint32_t value, const QPalette& palette) {
  // Only the low byte picks the system index; bits 8..30 are ignored.
  if (value & kSystemColourFlag) return palette.color(system_role(value & 0xFF));
  return plain_colour(value);
}

bool drawn_bold(std::uint32_t foreground, std::uint32_t background) {
  // Because raw values are compared, a system-colour background such as kWindowColour is never 0,
  // so it counts as not black.
  return foreground != kWindowTextColour && background != 0;
}

}  // namespace vantix::monitor
