// How the program opens the session's port: through the emulator service, asking the user
// first (the service's question, a Yes/No box owned by the main window) when the port
// address changed since the port was opened. Every command that opens the port comes here.
#pragma once

#include <cstdint>

#include "gui/model/records/session_record.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/service_boxes.h"

namespace vantix::app {

// OpenPort's result: emulators found, or 0, -1, -2, -10.
std::int16_t open_port(service::TVX2em& vx, model::records::TVXPdata& pd,
                       const workbench::ServiceBoxes& boxes);

}  // namespace vantix::app
