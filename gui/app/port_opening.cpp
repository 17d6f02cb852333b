#include "gui/app/port_opening.h"

namespace vantix::app {

std::int16_t open_port(service::TVX2em& vx, model::records::TVXPdata& pd,
                       const workbench::ServiceBoxes& boxes) {
  auto answer = service::PortChange::kOpenNew;
  if (vx.PortChangePending(pd) &&
      boxes.Ask(service::TVX2em::PortChangeQuestion(pd)) == platform::Answer::kNo)
    answer = service::PortChange::kKeepCurrent;
  return vx.OpenPort(pd, answer);
}

}  // namespace vantix::app
