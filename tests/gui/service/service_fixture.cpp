#include "service_fixture.h"

#include <sstream>

#include "gui/model/records/startup_values.h"
#include "sim/rack/rack_error.h"

namespace vantix::test {

ServiceFixture::ServiceFixture(std::string_view chain, bool trace) : rack(chain) {
  model::records::apply_startup_values(pd, files, nullptr);
  pd.port_address = kRackPort;
  if (trace) rack.set(0, "trace", "1");
}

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

model::records::TVXfileopt& ServiceFixture::file(int first, int count) {
  files.current.first_emulator = first;
  files.current.emulator_count = count;
  return files.current;
}

std::vector<std::string> trace_lines(const TempRack& rack) {
  std::vector<std::string> lines;
  std::istringstream in(rack.trace());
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
