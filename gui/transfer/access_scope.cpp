/*
 * Brackets emulator access with a scope: the constructor calls the gate's BeginAccess, and the
 * destructor calls EndAccess only when that begin was granted.
 */
#include "gui/transfer/access_scope.h"

namespace vantix::transfer {

ResetAccess reset_access_of(const model::records::TVXPdata& session) {
  return session.reset_access ? ResetAccess::kHoldInReset : ResetAccess::kArbitrated;
}

AccessScope::AccessScope(AccessGate& gate, ResetAccess access,
                         const model::records::TVXPdata& session)
    : gate_(gate), access_(access), session_(session), granted_(gate.BeginAccess(access)) {}

AccessScope::~AccessScope() {
  // Auto release is read from the session at close, so the value in force then decides whether the
  // reset is released.
  if (granted_)
    gate_.EndAccess(access_ == ResetAccess::kHoldInReset && session_.auto_release_reset);
}

}  // namespace vantix::transfer
