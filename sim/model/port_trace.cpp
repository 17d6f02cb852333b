/*
 * Turns the recorded port operations into text lines and writes them to the file in one pass when
 * the session ends; nothing is written while operations are being recorded.
 */
#include "sim/model/port_trace.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace sim {

void PortTrace::save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // 48 bytes fit the longest line, "# queue " or "# burst " with a ten-digit count and the
  // newline.
  char line[48];
  for (const Entry& e : ops_) {
    switch (e.kind) {
      case kWrite:
        std::snprintf(line, sizeof line, "w %u %02x\n", unsigned{e.offset}, unsigned{e.value});
        break;
      case kRead:
        std::snprintf(line, sizeof line, "r %u %02x\n", unsigned{e.offset}, unsigned{e.value});
        break;
      case kQueue:
        std::snprintf(line, sizeof line, "# queue %u\n", unsigned{e.count});
        break;
      case kBurst:
        std::snprintf(line, sizeof line, "# burst %u\n", unsigned{e.count});
        break;
    }
    out << line;
  }
  // A stream that failed to open is also failed here, so an unwritable path surfaces as this error
  // too.
  if (!out.flush()) throw std::runtime_error("cannot write the port trace " + file.string());
}

}  // namespace sim
