/*
 * Runs the checks before every emulator access and the steps that end it. BeginAccess calls
 * CheckAccess, which opens the port through open_port and counts the emulators. It then compares
 * the file's emulator range with the chain, and CheckEmulatorConfig walks each file emulator
 * through BringToConfiguredSize, which may call ReconfigureEmulator. Plain access then holds the
 * target in reset; arbitrated access applies the arbitration mode instead. config_check_failure_
 * carries a size-read failure's reason back to CheckAccess, which has no box for it.
 */
#include "gui/transfer/emulator_access.h"

#include "gui/model/emulators/emulator_config_check.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/service/result_width.h"

namespace vantix::transfer {
namespace {

using platform::Answer;
using platform::Beep;
using platform::Buttons;
using platform::checked_add;
using platform::checked_sub;
using platform::Icon;

}  // namespace

std::int16_t open_port(service::TVX2em& vx, model::records::TVXPdata& pd,
                       const PortQuestion& question) {
  // The question is asked only when the service reports a pending port change; otherwise the new
  // port is opened without asking.
  const service::PortChange answer = vx.PortChangePending(pd)
                                         ? question(service::TVX2em::PortChangeQuestion(pd))
                                         : service::PortChange::kOpenNew;
  return vx.OpenPort(pd, answer);
}

EmulatorAccess::EmulatorAccess(TransferRecords records, const model::TVXtiming& timing_in_force,
                               service::TVX2em& vx, AccessUser& user)
    : records_(records), timing_(timing_in_force), vx_(vx), user_(user) {}

bool EmulatorAccess::BeginAccess(ResetAccess access) {
  if (!CheckAccess(access)) return false;
  if (access == ResetAccess::kHoldInReset) {
    user_.SetTargetReset(true);
    return true;
  }
  // Any negative library result from the arbitration fails the begin; zero or more lets the access
  // proceed.
  return vx_.ApplyArbitration(records_.session, records_.file) >= 0;
}

bool EmulatorAccess::EndAccess(bool release_reset) {
  // A session count of zero at the end is reported as no emulators found, and the reset is then
  // left as it is.
  if (records_.session.emulator_count == 0) {
    user_.EmulatorsFound(false);
    return false;
  }
  if (release_reset) user_.SetTargetReset(false);
  return true;
}

bool EmulatorAccess::CheckAccess(ResetAccess access) {
  model::records::TVXPdata& pd = records_.session;
  const int found = open_port(vx_, pd, [this](const service::ServiceReport& question) {
    return user_.AnswerPortChange(question);
  });
  // The service sets port_changed when it kept the open port instead of the session's one.
  if (pd.port_changed) user_.PortReverted();
  // Both must show emulators: a count of zero, or an open result of 0 or a negative code (-1, -2,
  // -10), fails the access.
  if (pd.emulator_count == 0 || found <= 0) {
    user_.EmulatorsFound(false);
    return false;
  }
  user_.EmulatorsFound(true);

  const model::records::TVXfileopt& file = records_.file;
  // The 1-based number of the file's last emulator, computed with checked arithmetic: first 2 and
  // count 3 give 4, so a chain of 3 emulators fails with "configured for 4 emulators".
  const std::int32_t last_emulator =
      checked_sub(checked_add(file.first_emulator, file.emulator_count), std::int32_t{1});
  if (last_emulator > pd.emulator_count) {
    pd.status_text = QStringLiteral("Project configured for ") + QString::number(last_emulator) +
                     QStringLiteral(" emulators.") + QStringLiteral("\r") +
                     QStringLiteral(" Only ") + QString::number(pd.emulator_count) +
                     QStringLiteral(" Emulators Available.");
    user_.Tell({QStringLiteral("Size Error"), pd.status_text, Icon::kInformation, Buttons::kOk,
                Beep::kExclamation});
    return false;
  }
  // Plain access reconfigures the emulators without asking.
  if (!CheckEmulatorConfig(access == ResetAccess::kHoldInReset)) {
    pd.status_text = QStringLiteral("Emulator Size Error");
    // Only a failed size read sets config_check_failure_; every other failure leaves it empty, so
    // the status then holds only its first line.
    if (!config_check_failure_.isEmpty())
      pd.status_text += QStringLiteral("\r") + config_check_failure_;
    return false;
  }
  return true;
}

bool EmulatorAccess::CheckEmulatorConfig(bool auto_update) {
  const model::records::TVXPdata& pd = records_.session;
  const model::records::TVXfileopt& file = records_.file;
  const model::ConfigCheckPlan plan =
      model::config_check_plan(file.first_emulator, file.emulator_count, records_.transfer.Total);
  // Cleared first, so a reason from an earlier check is never reported for this one.
  config_check_failure_.clear();
  // The plan bounds the emulators checked and sets the share each must hold. Emulators are
  // 1-based, so emulator u is stored at index u - 1.
  for (int u = plan.first; u <= plan.last; ++u) {
    if (!BringToConfiguredSize(u, auto_update)) return false;
    // The share is checked after the size is brought up to date, so it is compared with the
    // configured size that now stands.
    if (pd.emulators[u - 1].configured_size < plan.share) {
      user_.Tell({QStringLiteral("Transfer Size Error"), model::too_small_text(u, plan.share),
                  Icon::kExclamation, Buttons::kOk, Beep::kExclamation});
      return false;
    }
  }
  return true;
}

bool EmulatorAccess::BringToConfiguredSize(int u, bool auto_update) {
  model::records::TVXPdata& pd = records_.session;
  model::records::TVXemcfg& emulator = pd.emulators[u - 1];
  // Emulator types that present no size pass without a read.
  if (!model::presents_a_size(emulator.type_code)) return true;
  const std::int32_t kbytes = vx_.GetCurrentSize(pd, platform::checked_cast<std::uint8_t>(u));
  const std::int32_t presented = model::presented_bytes(kbytes);
  // A size that presents as zero or less could not be read. A bus-lost code (-10) takes the
  // service's lost-bus reason, any other negative code the library's reason, and a readable but
  // empty size gives no reason.
  if (presented <= 0) {
    config_check_failure_ =
        model::size_unread_text(u, kbytes == service::kBusLost ? vx_.LostBusReason()
                                   : kbytes < 0                ? service::TVX2em::LibraryReason()
                                                               : QString());
    user_.ConfiguredSizePending(true);
    return false;
  }
  // The size already matches, so nothing is sent and the pending flag keeps its value.
  if (presented == emulator.configured_size) return true;
  bool updated = false;
  if (auto_update) {
    updated = ReconfigureEmulator(u);
  } else {
    const Answer answer = user_.Tell({QStringLiteral("Emulator Configuration Error"),
                                      model::out_of_date_text(u, kbytes), Icon::kExclamation,
                                      Buttons::kOkCancel, Beep::kExclamation});
    // The emulator is reconfigured only after OK; Cancel counts as not updated.
    updated = answer == Answer::kOk && ReconfigureEmulator(u);
  }
  if (!updated) {
    user_.ConfiguredSizePending(true);
    return false;
  }
  pd.status_text = model::updated_text(u, emulator.configured_size);
  user_.ConfiguredSizePending(false);
  return true;
}

bool EmulatorAccess::ReconfigureEmulator(int u) {
  model::records::TVXPdata& pd = records_.session;
  const auto unit = platform::checked_cast<std::uint8_t>(u);
  // Worked out first: a bad setting must not leave the target held in reset.
  const std::uint16_t word = model::TimingWord(timing_);
  // The reset is held around the size change and released even when the change failed.
  user_.SetTargetReset(true);
  const bool sized = vx_.SetEmulatorSize(pd, unit);
  // The timing in force follows the new configuration; a failure is not reported.
  if (sized) vx_.ApplyTiming(pd, word);
  user_.SetTargetReset(false);
  // The service answers true when the emulator vanished on the way; an emulator that is
  // gone is not configured.
  return sized && !pd.link_closed;
}

}  // namespace vantix::transfer
