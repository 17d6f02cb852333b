/*
 * Sets up the service tests' fixture and the helpers they read results with. The constructor
 * builds the rack from `chain`, applies the start-up values to `pd` and `files`, points `pd` at
 * `kRackPort`, and connects `TVX2em::reportIssued`. Each report is checked against the status line
 * and then appended to `reports`. `retry()` hands out a callback that answers retry questions from
 * the `retry_answers` queue in order. The trace helpers split the rack's trace into lines and pick
 * out the burst sizes. `toString` lets QCOMPARE print a `ServiceReport`.
 */
#include "service_fixture.h"

#include <QTest>
#include <sstream>

#include "gui/model/records/startup_values.h"
#include "sim/rack/rack_error.h"

namespace vantix::service {

// QTest calls this overload to print a `ServiceReport` when a comparison fails. Carriage returns
// are written as `\r` so the report stays on one line. QTest::toString gives the char buffer that
// QTest expects to own.
char* toString(const ServiceReport& report) {
  const QString text = QString(report.text).replace('\r', QLatin1String("\\r"));
  return QTest::toString(
      QStringLiteral("{%1, \"%2\", %3, %4}")
          .arg(report.caption, text,
               report.owner == ReportOwner::kMainWindow ? QStringLiteral("main window")
                                                        : QStringLiteral("no window"),
               report.foreground ? QStringLiteral("foreground") : QStringLiteral("background")));
}

}  // namespace vantix::service

namespace vantix::test {

namespace {

// What the service reports or asks is on the status line by the time it arrives.
void check_status_line(const model::records::TVXPdata& pd, const service::ServiceReport& report) {
  // qFail records the failure but does not stop the caller, so the report is still appended to
  // `reports` or `retry_questions` afterwards.
  if (pd.status_text != report.text)
    QTest::qFail(
        qPrintable("the status line shows \"" + pd.status_text + "\", not \"" + report.text + "\""),
        __FILE__, __LINE__);
}

}  // namespace

ServiceFixture::ServiceFixture(std::string_view chain, bool trace) : rack(chain) {
  model::records::apply_startup_values(pd, files);
  pd.port_address = kRackPort;
  if (trace) rack.set(0, "trace", "1");
  QObject::connect(&vx, &service::TVX2em::reportIssued,
                   [this](const service::ServiceReport& report) {
                     check_status_line(pd, report);
                     reports.append(report);
                   });
}

service::RetryQuestion ServiceFixture::retry() {
  return [this](const service::ServiceReport& question) {
    check_status_line(pd, question);
    retry_questions.append(question);
    // An unexpected question fails the test and answers false, as if the user declined.
    if (retry_answers.isEmpty()) {
      QTest::qFail("a retry question nobody expected", __FILE__, __LINE__);
      return false;
    }
    // Answers are used first in, first out.
    return retry_answers.takeFirst();
  };
}

// The rack counts as released when `open()` succeeds and as held when it throws RackError. Any
// other exception passes through.
bool ServiceFixture::rack_released() const {
  try {
    rack.open();
    return true;
  } catch (const sim::RackError&) {
    return false;
  }
}

std::string ServiceFixture::rack_value(int emul, std::string_view key) const {
  return rack.open().get(emul, key);
}

// Sets the emulator range on the current file options and returns them so the test can adjust
// further fields.
model::records::TVXfileopt& ServiceFixture::file(int first, int count) {
  files.current.first_emulator = first;
  files.current.emulator_count = count;
  return files.current;
}

std::vector<std::string> trace_lines(const TempRack& rack) {
  std::vector<std::string> lines;
  std::istringstream in(rack.trace());
  // Blank lines, the final newline's included, are dropped.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<int> burst_sizes(const TempRack& rack) {
  constexpr std::string_view kBurst = "# burst ";
  std::vector<int> sizes;
  for (const std::string& line : trace_lines(rack))
    if (line.starts_with(kBurst)) sizes.push_back(std::stoi(line.substr(kBurst.size())));
  return sizes;
}

}  // namespace vantix::test
