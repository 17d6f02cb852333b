// TVX2em, the emulator service: the one part of vxloader that talks to the bus library.
// Each operation wraps a library call with the session checks (is the link usable, were
// emulators found), the mapping of the project's emulator numbers to bus positions, the
// project's transfer options and the user-facing error handling: the status text and a
// report (ServiceReport) by the `reportIssued` signal, which the desktop program shows as a
// message box. The service shows nothing and asks nothing itself, so a console program can
// use it on Qt Core alone: the port-change question is the caller's to ask before OpenPort,
// and after a checksum mismatch the caller's callback decides whether a block is written
// again. A selection failure (-10) from the library marks the session's bus as lost; the
// idle step then offers detection.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "gui/model/records/emulator_record.h"
#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/service/service_report.h"

struct pb_info;

namespace vantix::service {

using model::records::TVXemcfg;
using model::records::TVXfileopt;
using model::records::TVXPdata;

// The answer to the port-change question (TVX2em::PortChangeQuestion).
enum class PortChange { kOpenNew, kKeepCurrent };

// Asked after a block write whose checksums did not match, with the question the status line
// shows: true writes the block again.
using RetryQuestion = std::function<bool(const ServiceReport& question)>;

class TVX2em : public QObject {
  Q_OBJECT

 public:
  // The library is closed until the first OpenPort.
  explicit TVX2em(QObject* parent = nullptr);
  // Shuts the library down when a port is still open.
  ~TVX2em() override;
  TVX2em(const TVX2em&) = delete;
  TVX2em& operator=(const TVX2em&) = delete;

  // 1 while the service exists (other forms test each other's presence by it).
  int tag() const { return tag_; }
  // Port address of the last pb_init, and the open references not yet released.
  int open_port() const { return open_port_; }
  int open_count() const { return open_count_; }

  // True when the session's port differs from the open one: OpenPort then opens the new
  // port or goes back to the open one, as the caller answers the port-change question.
  bool PortChangePending(const TVXPdata& pd) const;
  // That question, put on the status line for the caller to ask.
  static ServiceReport PortChangeQuestion(TVXPdata& pd);
  // Opens the session's port (the new one, or the open one again, by `answer` when a change
  // is pending) and identifies the emulators. Emulators found, or 0, -1 (no port), -2 (no
  // driver), -10.
  std::int16_t OpenPort(TVXPdata& pd, PortChange answer);
  // Releases one open reference; the last one shuts the library down.
  void ClosePort(TVXPdata& pd);
  // Lets another program (the self test) claim the port: the library is shut down and the
  // next OpenPort initialises it afresh, without asking for detection.
  void ReleasePort(TVXPdata& pd);
  // The bus was lost: closed link, detection requested, no emulators.
  void MarkBusLost(TVXPdata& pd);
  // Why the bus was last lost (which emulator left the chain or is not on it), in plain
  // words; empty when nothing said why.
  const QString& LostBusReason() const { return lost_bus_reason_; }
  // Why the library's last call failed (a time-out's emulator, a checksum), in plain words.
  static QString LibraryReason();
  // n <= 0: fills the emulator records of the whole chain and returns their number.
  // n >= 1: checks that emulator n is still the one identified: n, or a negative value.
  int IdentifyEmulators(TVXPdata& pd, int n);
  // Sends emulator k's configured size; false when it is refused.
  bool SetEmulatorSize(TVXPdata& pd, std::uint8_t k);
  // Device size in KiB that the emulator at bus position u presents.
  std::int32_t GetCurrentSize(TVXPdata& pd, std::uint8_t u);
  // Power status byte of emulator k, or -1 (not supported, time-out), or -10.
  int GetPowerStatus(TVXPdata& pd, std::uint8_t k);
  // Reads emulator k's target and supply voltages into its monitor cache; 0 or an error.
  int GetVoltages(TVXPdata& pd, std::uint8_t k);
  // Holds (1) or releases (0) the target's reset line.
  void ResetTarget(TVXPdata& pd, std::uint8_t flag);
  // Loads the selected emulator's trigger address (trigger minus ROM address).
  void SetTriggerAddress(TVXPdata& pd);
  // Status word of the selected emulator, after re-checking its identity when asked.
  int ReadStatus(TVXPdata& pd, bool recheck);
  // Captured address of the selected emulator, or -1 / -10.
  std::int32_t ReadCapture(TVXPdata& pd);
  // Drives the selected emulator's control lines from the monitor state.
  void SetControlLines(TVXPdata& pd);
  // Sends the session's arbitration mode to every emulator that has arbitration.
  int ApplyArbitration(TVXPdata& pd, TVXfileopt& file);
  // Loads the timing word into every Tessel III; false on a failure.
  bool ApplyTiming(TVXPdata& pd, std::uint16_t word);

  // Block transfers over the file's emulator group at image address `address`. A group
  // holding an emulator without the advanced functions is driven without arbitration,
  // swapping, checksums or eight-bit mode. A write whose checksums did not match is written
  // again for as long as `retry` answers true; else its result is -2.
  int WriteBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                 std::uint32_t address, const RetryQuestion& retry);
  int ReadBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                std::uint32_t address);
  // Bytes that matched (the buffer's size when all did), or -1 / -10.
  int VerifyBlock(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                  std::uint32_t address);
  // After a write or a read: true when every emulator of the file's group still answers
  // on the bus. An emulator that dropped off the chain during the last block shows only
  // here; that loses the bus, with the reason.
  bool GroupStillAnswers(TVXPdata& pd, TVXfileopt& file);
  // Writes the file's fill byte over addresses first .. first + last in pieces of at
  // most `piece` (1..4096) bytes; `retry` as for WriteBlock.
  bool FillRange(TVXPdata& pd, TVXfileopt& file, std::uint32_t first, std::uint32_t last,
                 std::uint32_t piece, const RetryQuestion& retry);
  // True when emulator records first .. first + count - 1 of the current session all
  // have the advanced functions.
  bool AllSupportOptions(std::uint8_t first, std::uint8_t count) const;

  // HEX conversion: converts one NUL-terminated line in place (the buffer then holds the
  // record; it must hold at least 308 bytes), and starts a conversion with the file's
  // HEX offset and converted size.
  int ConvertRecord(TVXfileopt& file, std::span<char> line);
  void InitHex(TVXfileopt& file);

 signals:
  // Something the user is to be told; the session's status text already shows it.
  void reportIssued(const vantix::service::ServiceReport& report);

 private:
  enum class Access { kPlain, kWithOptions };

  int identify_chain(TVXPdata& pd);
  int recheck(TVXPdata& pd, int n);
  int lose_bus(TVXPdata& pd, QString reason);
  // A record names an emulator beyond the counted chain.
  int lose_unit(TVXPdata& pd, int unit);
  // A -10 from the library loses the bus, with the library's reason.
  int lost_bus_rule(TVXPdata& pd, int result);
  // Puts the report's text on the status line and hands the report over.
  void report(TVXPdata& pd, const ServiceReport& what);
  void arbitration_timeout(TVXPdata& pd, ReportOwner owner);
  bool usable(const TVXPdata& pd) const;
  const pb_info* identity_on_bus(const TVXPdata& pd, const TVXemcfg& emulator) const;
  int option_dialog(TVXPdata& pd, int number, const char* missing);
  struct Group;
  Group group_of(const TVXPdata& pd, const TVXfileopt& file) const;
  int write_group(const TVXPdata& pd, const Group& group, std::span<std::uint8_t> buffer,
                  std::uint32_t address);
  // The checks every block operation starts with. Fills `group` and returns nullopt when
  // the transfer may go ahead, else the result to return at once.
  std::optional<int> start_block(TVXPdata& pd, TVXfileopt& file, std::span<std::uint8_t> buffer,
                                 Group& group);

  int tag_ = 0;
  TVXPdata* session_ = nullptr;  // the record the last operation was given
  TVXfileopt* file_ = nullptr;   // the file options of the last transfer or HEX operation
  int open_port_ = 0;
  int open_count_ = 0;
  QString lost_bus_reason_;
};

}  // namespace vantix::service
