// The bracket around every emulator access, without a window: the port opened and the
// emulators counted, the project's emulators checked against the chain and brought to their
// configured sizes, then the target held in reset or the arbitration mode applied; at the
// end the reset released.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "gui/model/timing_settings.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/notice.h"
#include "gui/transfer/transfer_records.h"

namespace vantix::transfer {

// How a command reaches the emulators: with the target held in reset (plain commands), or
// arbitrated with the target running.
enum class ResetAccess { kArbitrated, kHoldInReset };

// Where an access begins and ends: the emulators themselves, or the main window around them.
class AccessGate {
 public:
  // True when the access may proceed.
  virtual bool BeginAccess(ResetAccess access) = 0;
  // Ends an access: false when the emulators went away meanwhile.
  virtual bool EndAccess(bool release_reset) = 0;

 protected:
  ~AccessGate() = default;
};

// What an access needs from the program around it.
class AccessUser : public Notices {
 public:
  // Emulators answered on the open port (or none did, or the bus was lost).
  virtual void EmulatorsFound(bool found) = 0;
  // The port-change question (the session names another port than the open one): open the
  // new one, or keep the open one.
  virtual service::PortChange AnswerPortChange(const service::ServiceReport& question) = 0;
  // The service kept the port that was open instead of the one the session names.
  virtual void PortReverted() = 0;
  // Holds or releases the target's reset line.
  virtual void SetTargetReset(bool hold) = 0;
  // Whether the emulators' configured size still waits to be applied.
  virtual void ConfiguredSizePending(bool pending) = 0;

 protected:
  ~AccessUser() = default;
};

// The answer to the port-change question, asked only when the session names another port
// than the open one.
using PortQuestion = std::function<service::PortChange(const service::ServiceReport& question)>;

// Opens the session's port through the service, asking `question` first when the port
// changed: emulators found, or 0, -1, -2, -10 (TVX2em::OpenPort).
std::int16_t open_port(service::TVX2em& vx, model::records::TVXPdata& session,
                       const PortQuestion& question);

class EmulatorAccess final : public AccessGate {
 public:
  EmulatorAccess(TransferRecords records, const model::TVXtiming& timing_in_force,
                 service::TVX2em& vx, AccessUser& user);

  // Opens and checks, then holds the target in reset or applies the arbitration mode.
  bool BeginAccess(ResetAccess access) override;
  // Opens the port, counts the emulators and checks the file's emulators against them.
  bool CheckAccess(ResetAccess access);
  bool EndAccess(bool release_reset) override;

  // Brings the file's emulators to their configured sizes (at once with `auto_update`,
  // else after asking) and checks that each holds its share of the transfer.
  bool CheckEmulatorConfig(bool auto_update);
  // One emulator (1-based) brought to its configured size.
  bool BringToConfiguredSize(int unit, bool auto_update);
  // Sends emulator `unit` its configured size, with the target held in reset meanwhile,
  // and the timing in force after it.
  bool ReconfigureEmulator(int unit);
  // Why the last configuration check failed where no box said it; empty otherwise.
  const QString& ConfigCheckFailure() const { return config_check_failure_; }

 private:
  TransferRecords records_;
  const model::TVXtiming& timing_;
  service::TVX2em& vx_;
  AccessUser& user_;
  QString config_check_failure_;
};

}  // namespace vantix::transfer
