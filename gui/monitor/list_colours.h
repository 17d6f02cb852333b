// Colours of the snapshot list as the project file and the history hold them: Windows colour
// values, 0x00BBGGRR for a plain colour or 0x80000000 plus an index for a system colour
// (the desktop's own window and text colours). The widgets turn them into QColors.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace vantix::monitor {

inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr std::uint32_t kWindowColour = kSystemColourFlag | 5;      // windows
inline constexpr std::uint32_t kWindowTextColour = kSystemColourFlag | 8;  // window text

// A plain colour value 0x00BBGGRR as a QColor, and back (alpha dropped).
QColor plain_colour(std::uint32_t value);
std::uint32_t colour_value(const QColor& colour);

// Any colour value, system colours taken from `palette`.
QColor resolve_colour(std::uint32_t value, const QPalette& palette);

// Entries drawn in bold: a foreground other than the window text colour on a background
// that is not black. Entries coloured by a range are therefore bold.
bool drawn_bold(std::uint32_t foreground, std::uint32_t background);

}  // namespace vantix::monitor
