/*
 * Pure functions that turn voltage readings and burst samples into what the gauges and the list
 * show, with no widget access.
 */
#include "gui/monitor/monitor_readings.h"

#include <QLocale>

namespace vantix::monitor {

namespace {

int bar_end(int tenths) {
  // Example: 3.3 V (33 tenths) gives 166, so the bar covers x 0..165; 0 V still colours one pixel.
  return kGaugePixelsPerTenth * tenths + 1;
}

}  // namespace

QString VoltsReading(int tenths) {
  // 33 becomes "3.3" in an English locale and 50 becomes "5"; other locales may use a comma.
  return QLocale().toString(tenths / 10.0, 'g', QLocale::FloatingPointShortest);
}

GaugeLook EmulatorGaugeLook(int tenths, bool supply_sufficient) {
  GaugeLook look{kGaugeGreen, bar_end(tenths), VoltsReading(tenths), {}};
  if (supply_sufficient) {
    // Both bounds are exclusive, so 31..34 tenths stay green; the two checks cannot both hold.
    if (tenths > 34) {
      look.bar = kGaugeRed;
      look.warning = QStringLiteral("Warning! - Emulator Over-Voltage Condition");
    }
    if (tenths < 31) {
      look.bar = kGaugeYellow;
      look.warning = QStringLiteral("External Power Supply Recomended");
    }
    return look;
  }
  look.warning = QStringLiteral("Emulator Requires Additional Voltage");
  // An insufficient supply always warns; from 56 tenths the bar end passes the gauge width, and
  // the bar turns silver with "?" as the reading.
  if (tenths < 56) {
    look.bar = kGaugeRed;
  } else {
    look.bar = kGaugeSilver;
    look.reading = QStringLiteral("?");
  }
  return look;
}

GaugeLook TargetGaugeLook(int tenths, bool target_powered) {
  GaugeLook look{kGaugeGreen, bar_end(tenths), VoltsReading(tenths), {}};
  // No target power overrides the voltage; otherwise 53..54 tenths is yellow and 55 or more is
  // red.
  if (!target_powered) {
    look.bar = kGaugeRed;
    look.warning = QStringLiteral("LOW Target Voltage");
  } else if (tenths > 54) {
    look.bar = kGaugeRed;
    look.warning = QStringLiteral("WARNING! - Target Over-Voltage Condition");
  } else if (tenths > 52) {
    look.bar = kGaugeYellow;
    look.warning = QStringLiteral("Target voltage near upper Limit");
  }
  return look;
}

BurstLine BurstSampleLine(int n, std::int32_t sample) {
  // The no-address marker lists its number with a dash; any other negative sample lists a
  // separator line without a number.
  if (sample == kNoSample) return {QString::number(n) + QStringLiteral(":  - "), -1};
  if (sample < 0) return {QStringLiteral("{----------}"), -1};
  return {QString::number(n) + QStringLiteral(": "), sample};
}

}  // namespace vantix::monitor
