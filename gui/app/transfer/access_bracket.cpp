#include "gui/app/transfer/access_bracket.h"

#include "gui/app/main_window.h"

namespace vantix::app {

AccessBracket::AccessBracket(AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

bool AccessBracket::PrepareAccess(int, int) {
  return false;
}

void AccessBracket::SetTargetReset(bool hold) {
  held_in_reset_ = hold;
}

}  // namespace vantix::app
