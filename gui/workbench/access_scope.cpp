/*
 * Brackets emulator access with the lifetime of a scope: the constructor asks the workbench to
 * begin access, and the destructor ends it only if access was granted.
 */
#include "gui/workbench/access_scope.h"

namespace vantix::workbench {

ResetAccess reset_access_of(const model::records::TVXPdata& session) {
  return session.reset_access ? ResetAccess::kHoldInReset : ResetAccess::kArbitrated;
}

AccessScope::AccessScope(Workbench& bench, ResetAccess access,
                         const model::records::TVXPdata& session)
    : bench_(bench), access_(access), session_(session), granted_(bench.BeginAccess(access)) {}

AccessScope::~AccessScope() {
  // The reset is released only when the target was held in reset and the session asks for
  // automatic release.
  if (granted_)
    bench_.EndAccess(access_ == ResetAccess::kHoldInReset && session_.auto_release_reset);
}

}  // namespace vantix::workbench
