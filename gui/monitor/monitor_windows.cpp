/*
 * Wires the monitor, the snapshot list and the filter window together through guarded connections.
 * The filter window is the context object of all three connections, so Qt removes them when that
 * window or the sender is destroyed.
 */
#include "gui/monitor/monitor_windows.h"

#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"

namespace vantix::monitor {

void connect_monitor_windows(THMonitor& monitor, TSSLform& list, Tfilterform& filters) {
  // After a project load, the filter fields take the session's values first, then the list's "Use
  // Filters" box follows the session.
  QObject::connect(&monitor, &THMonitor::loadedAddressesShown, &filters,
                   platform::guarded([&filters, &list] {
                     filters.ShowSessionValues();
                     list.ShowUseFilters();
                   }));
  QObject::connect(&monitor, &THMonitor::romAddressRebased, &filters,
                   platform::guarded([&filters](std::int64_t old_rom, std::int64_t new_rom) {
                     filters.RebaseRanges(old_rom, new_rom);
                   }));
  // Showing, raising, activating and focusing together bring the filter window in front, whether
  // it was hidden or only covered by other windows.
  QObject::connect(&list, &TSSLform::filtersRequested, &filters, platform::guarded([&filters] {
    filters.show();
    filters.raise();
    filters.activateWindow();
    filters.setFocus();
  }));
}

}  // namespace vantix::monitor
