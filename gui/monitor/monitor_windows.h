// The monitor's three windows work together without knowing each other's creation: the
// snapshot list and the filter window follow what the monitor shows, and the list's
// "&Edit Filters" brings the filter window forward.
#pragma once

namespace vantix::monitor {

class THMonitor;
class Tfilterform;
class TSSLform;

void connect_monitor_windows(THMonitor& monitor, TSSLform& list, Tfilterform& filters);

}  // namespace vantix::monitor
