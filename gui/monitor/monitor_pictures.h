// The monitor's pictures, painted in code: the LEDs ("REDON", "REDOFF", "SQGRNON",
// "SQGRNOFF"), the control-line levels ("CHIGH", "CLOW") and the voltage scale. Each has a
// dark outline and a light rim so that it reads on dark and light window backgrounds.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace vantix::monitor {

inline constexpr int kLedSize = 16;
inline constexpr int kLinePictureWidth = 20;
inline constexpr int kLinePictureHeight = 16;

// One of the six named pictures; a null pixmap for an unknown name.
QPixmap MonitorPicture(const QString& name);

// The voltage scale (280 by 14): white with black ticks every half volt, taller at each
// volt. It is ANDed over a gauge, so white leaves the bar's colour and the ticks show.
QImage VoltageScale();

}  // namespace vantix::monitor
