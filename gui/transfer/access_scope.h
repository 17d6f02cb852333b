// The bracket around emulator access as a scope: begun on construction, ended when the
// scope closes if it was granted, the reset released then when the target was held in
// reset and auto release is on.
#pragma once

#include "gui/model/records/session_record.h"
#include "gui/transfer/emulator_access.h"

namespace vantix::transfer {

// The reset access the session asks for: plain commands hold the target in reset,
// arbitrated ones leave it running.
ResetAccess reset_access_of(const model::records::TVXPdata& session);

class AccessScope {
 public:
  AccessScope(AccessGate& gate, ResetAccess access, const model::records::TVXPdata& session);
  ~AccessScope();
  AccessScope(const AccessScope&) = delete;
  AccessScope& operator=(const AccessScope&) = delete;

  // Access may proceed.
  bool granted() const { return granted_; }

 private:
  AccessGate& gate_;
  ResetAccess access_;
  const model::records::TVXPdata& session_;  // auto release is read when the scope closes
  bool granted_;
};

}  // namespace vantix::transfer
