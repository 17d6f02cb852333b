// A simulated rack with a session in its start-up state aimed at the rack's port, the
// emulator service and a dialog script: what every service test starts from.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/service/emulator_service.h"
#include "support/temp_rack.h"

namespace vantix::test {

inline constexpr int kRackPort = 0x378;

struct ServiceFixture {
  // `chain` as `pinbus-sim --help` describes it; `trace` records the port sessions.
  explicit ServiceFixture(std::string_view chain, bool trace = false);

  // OpenPort with the rack's settings as they are now.
  int open() { return vx.OpenPort(pd); }
  // Ends the port session, so that the rack writes its trace and state.
  void close() { vx.ClosePort(pd); }
  // True when nobody holds the rack: the library has let go of the port.
  bool rack_released() const;
  // A rack setting as the rack holds it now (the port must be closed).
  std::string rack_value(int emul, std::string_view key) const;

  // The file options of the current-file record, spread over `count` emulators from `first`.
  model::records::TVXfileopt& file(int first = 1, int count = 1);

  TempRack rack;
  model::records::TVXPdata pd;
  model::records::FileOptionRecords files;
  platform::testing::ScriptedDialogs dialogs;
  service::TVX2em vx;  // last: shuts the library down before the rack goes
};

// Lines of the rack's last traced port session.
std::vector<std::string> trace_lines(const TempRack& rack);
// The port writes of each burst (one per non-arbitrated write stream), in order.
std::vector<int> burst_sizes(const TempRack& rack);

}  // namespace vantix::test
