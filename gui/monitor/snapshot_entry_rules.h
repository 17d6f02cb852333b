// What one snapshot entry becomes: a captured address (an offset into the emulated ROM) is
// translated by the ROM address into the target's address space, shown in the monitor's
// snapshot display and, unless the range filters hold it back, listed with its leading text
// in the colours of the first enabled range holding it.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "gui/model/records/session_record.h"
#include "gui/monitor/snapshot_history.h"

namespace vantix::monitor {

inline constexpr char kOverflowText[] = "-OverFlow";

struct RangeFilter {
  std::int64_t start = 0;  // inclusive, in the target's address space
  std::int64_t end = 0;    // inclusive; an end below the start matches nothing
  bool enabled = false;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
};

struct FilterSettings {
  bool use_filters = false;
  std::array<RangeFilter, model::records::kSnapshotFilters> ranges{};
};

// The filter fields of the session record.
FilterSettings filter_settings(const model::records::TVXPdata& session);

// The first enabled range (0-based, tried in order) holding `address`.
std::optional<int> matching_range(const FilterSettings& filters, std::int64_t address);

struct EntryOutcome {
  std::optional<QString> snaptext;   // what the monitor's display shows now, if it changes
  std::optional<HistoryEntry> line;  // what the list gets, if anything
};

// `address` below zero lists `text` alone.
EntryOutcome snapshot_entry(const QString& text, std::int64_t address, std::int64_t rom_address,
                            const FilterSettings& filters);

}  // namespace vantix::monitor
