/*
 * Opens the session's port through transfer::open_port, answering a changed-port-address question
 * with the main window's Yes/No box.
 */
#include "gui/app/port_opening.h"

#include "gui/transfer/emulator_access.h"

namespace vantix::app {

std::int16_t open_port(service::TVX2em& vx, model::records::TVXPdata& pd,
                       const workbench::ServiceBoxes& boxes) {
  return transfer::open_port(vx, pd, [&boxes](const service::ServiceReport& question) {
    return boxes.AnswerPortChange(question);
  });
}

}  // namespace vantix::app
