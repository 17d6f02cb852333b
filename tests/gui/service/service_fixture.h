// A simulated rack with a session in its start-up state aimed at the rack's port, the
// emulator service and what it reports and asks: what every service test starts from.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/service/emulator_service.h"
#include "gui/service/service_report.h"
#include "support/temp_rack.h"

namespace vantix::service {

// How a failed comparison shows a report.
char* toString(const ServiceReport& report);

}  // namespace vantix::service

namespace vantix::test {

inline constexpr int kRackPort = 0x378;

struct ServiceFixture {
  // `chain` as `pinbus-sim --help` describes it; `trace` records the port sessions.
  explicit ServiceFixture(std::string_view chain, bool trace = false);

  // OpenPort with the rack's settings as they are now; a pending port change is answered
  // with `answer`.
  int open(service::PortChange answer = service::PortChange::kOpenNew) {
    return vx.OpenPort(pd, answer);
  }
  // Ends the port session, so that the rack writes its trace and state.
  void close() { vx.ClosePort(pd); }
  // True when nobody holds the rack: the library has let go of the port.
  bool rack_released() const;
  // A rack setting as the rack holds it now (the port must be closed).
  std::string rack_value(int emul, std::string_view key) const;

  // The file options of the current-file record, spread over `count` emulators from `first`.
  model::records::TVXfileopt& file(int first = 1, int count = 1);

  // The retry callback for WriteBlock and FillRange: answers from `retry_answers` in order
  // and notes every question in `retry_questions`. A question with no answer left fails the
  // test (and is answered No).
  service::RetryQuestion retry();

  TempRack rack;
  model::records::TVXPdata pd;
  model::records::FileOptionRecords files;
  // Every report the service handed over, in order. The status line shows each report and
  // each retry question by the time it arrives, or the test fails.
  QList<service::ServiceReport> reports;
  QList<bool> retry_answers;
  QList<service::ServiceReport> retry_questions;
  service::TVX2em vx;  // last: shuts the library down before the rack goes
};

// Lines of the rack's last traced port session.
std::vector<std::string> trace_lines(const TempRack& rack);
// The port writes of each burst (one per non-arbitrated write stream), in order.
std::vector<int> burst_sizes(const TempRack& rack);

}  // namespace vantix::test
