// What the hardware monitor makes of the emulator's answers, without widgets: the status
// word's bits, the voltage gauges' colour, bar, reading and warning, and the lines a burst
// capture lists for each sample.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

namespace vantix::monitor {

// Bits of the status word.
inline constexpr int kControlLineBits = 0x000F;
inline constexpr int kStatusLineShift = 4;
inline constexpr int kTriggerMatchBit = 0x0100;
inline constexpr int kCaptureReadyBit = 0x0200;
inline constexpr int kTargetActiveBit = 0x0800;
// Bits of the power status.
inline constexpr int kSupplySufficientBit = 0x1;
inline constexpr int kTargetPowerBit = 0x2;

// Model codes from which an emulator reports power status, voltages and target activity.
inline constexpr int kFirstVoltageType = 2;

// The gauges' picture: the scale's rectangle and the pixels per tenth of a volt.
inline constexpr int kGaugeWidth = 280;
inline constexpr int kGaugeBarHeight = 14;
inline constexpr int kGaugePixelsPerTenth = 5;

inline const QColor kGaugeGreen{0, 255, 0};
inline const QColor kGaugeRed{255, 0, 0};
inline const QColor kGaugeYellow{255, 255, 0};
inline const QColor kGaugeSilver{192, 192, 192};

// How a gauge shows one reading.
struct GaugeLook {
  QColor bar;
  int bar_end = 0;  // the bar covers x 0 .. bar_end - 1 (clipped to the gauge)
  QString reading;  // "3.3", "5", "?"
  QString warning;  // empty when none
};

// The emulator's own supply in tenths of a volt, with the supply-sufficient bit.
GaugeLook EmulatorGaugeLook(int tenths, bool supply_sufficient);
// The target's voltage in tenths of a volt, with the target-power bit.
GaugeLook TargetGaugeLook(int tenths, bool target_powered);
// Tenths of a volt as the user's locale writes the volts, shortest form ("3.3", "5", "0").
QString VoltsReading(int tenths);

// A burst sample with no address waiting.
inline constexpr std::int32_t kNoSample = 0x7FFFFFFF;
inline constexpr int kBurstSamples = 2048;
inline constexpr int kBurstBytes = 4 * kBurstSamples;

// The list entry for burst sample `n`: its text and the address to translate (negative:
// the text alone).
struct BurstLine {
  QString text;
  std::int64_t address = -1;
};
BurstLine BurstSampleLine(int n, std::int32_t sample);

}  // namespace vantix::monitor
