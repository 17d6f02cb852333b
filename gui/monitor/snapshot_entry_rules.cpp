/*
 * Turns one captured address into the text for the monitor's display and the line for the snapshot
 * list. filter_settings copies the session's filter arrays into a FilterSettings. snapshot_entry
 * translates the address by the ROM address, formats it and, with filters on, uses matching_range
 * to choose the line's colours.
 */
#include "gui/monitor/snapshot_entry_rules.h"

#include "gui/monitor/hex_address_rules.h"
#include "gui/monitor/list_colours.h"

namespace vantix::monitor {

FilterSettings filter_settings(const model::records::TVXPdata& session) {
  FilterSettings filters;
  filters.use_filters = session.use_filters != 0;
  for (int k = 0; k < model::records::kSnapshotFilters; ++k) {
    RangeFilter& range = filters.ranges[k];
    // Bounds are stored in pairs, start at 2k and end at 2k+1; the colours are stored the same
    // way, background at 2k and foreground at 2k+1.
    range.start = session.filter_ranges[2 * k];
    range.end = session.filter_ranges[2 * k + 1];
    range.enabled = session.filter_enables[k] != 0;
    range.background = std::uint32_t(session.filter_colours[2 * k]);
    range.foreground = std::uint32_t(session.filter_colours[2 * k + 1]);
  }
  return filters;
}

std::optional<int> matching_range(const FilterSettings& filters, std::int64_t address) {
  for (int k = 0; k < int(filters.ranges.size()); ++k) {
    const RangeFilter& range = filters.ranges[k];
    // The first match wins, so where ranges overlap, the earlier range's colours cover the later
    // ones.
    if (range.enabled && range.start <= address && address <= range.end) return k;
  }
  return std::nullopt;
}

EntryOutcome snapshot_entry(const QString& text, std::int64_t address, std::int64_t rom_address,
                            const FilterSettings& filters) {
  EntryOutcome outcome;
  // A negative address leaves snaptext empty, so the monitor's display keeps its current text.
  if (address < 0) {
    outcome.line = HistoryEntry{text, kWindowTextColour, kWindowColour};
    return outcome;
  }
  std::int64_t translated = 0;
  // The translated address must stay within 0x7FFFFFFFFFFFFFFF.
  if (__builtin_add_overflow(address, rom_address, &translated)) {
    // On overflow, the display and the list both get the overflow text alone, without the leading
    // text.
    const QString overflow = QString::fromLatin1(kOverflowText);
    outcome.snaptext = overflow;
    outcome.line = HistoryEntry{overflow, kWindowTextColour, kWindowColour};
    return outcome;
  }
  const QString shown = monitor::HexAddressText(translated);
  outcome.snaptext = shown;
  // With filters off, every translated entry is listed in the window colours. With filters on and
  // no enabled range holding the address, line stays empty and only the display changes.
  if (!filters.use_filters) {
    outcome.line = HistoryEntry{text + shown, kWindowTextColour, kWindowColour};
  } else if (const std::optional<int> k = matching_range(filters, translated)) {
    const RangeFilter& range = filters.ranges[*k];
    outcome.line = HistoryEntry{text + shown, range.foreground, range.background};
  }
  return outcome;
}

}  // namespace vantix::monitor
