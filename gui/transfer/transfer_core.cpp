/*
 * Runs one transfer between a file and the emulators, or one HEX conversion, for the current
 * session. ComputeTransferRange fills the shared VXTransData from the session's operation code,
 * the file options and the source size, and may redirect a file destination to the scratch file.
 * RunTransfer then repeats run_attempt until an attempt succeeds or fails, and afterwards copies
 * the scratch file onto the real target. Each attempt opens the files, prepares the destination,
 * moves blocks through the emulator or file adapters, and maps how MoveBlocks stopped to a status
 * text and a TransferEnd. Errors reach the user as file error notices through TransferUser.
 */
#include "gui/transfer/transfer_core.h"

#include <algorithm>
#include <span>

#include "gui/model/field_validation.h"
#include "gui/model/transfer_range.h"
#include "gui/platform/checked_arithmetic.h"

namespace vantix::transfer {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::checked_add;
using platform::checked_cast;
using platform::checked_sub;
using platform::Icon;

// This is the name the emulators endpoint shows as its source or destination; the leading space is
// part of that text.
constexpr char kEmulatorName[] = " Emulator";
constexpr char kAborted[] = " Process Aborted by User. ";
constexpr char kCannotOpen[] = "ERROR:  Can not Open Selected File";
// The text of the fill value, from FillValueText, is appended to this.
constexpr char kFillingText[] = "Please Wait...Filling Destination with: ";

// Files are written unbuffered, so a short write shows at the write that was short.
constexpr QIODevice::OpenMode kUpdate = QIODevice::ReadWrite | QIODevice::Unbuffered;
constexpr QIODevice::OpenMode kRead = QIODevice::ReadOnly | QIODevice::Unbuffered;

// Appends everything `from` holds to the open file `to`; false on any failure.
bool append_contents(const QString& from, QFile& to) {
  QFile source(from);
  // A failed open counts as a failure; the source file closes when it goes out of scope.
  if (!source.open(kRead)) return false;
  std::array<char, 65536> chunk;
  for (;;) {
    const qint64 got = source.read(chunk.data(), qint64(chunk.size()));
    // A negative read is an error and zero is the end of the file; a short write of any chunk
    // fails the whole copy.
    if (got < 0) return false;
    if (got == 0) return true;
    if (to.write(chunk.data(), got) != got) return false;
  }
}

// Converts the signed offsets of VXTransData through checked_cast into the unsigned addresses the
// bus calls take.
std::uint32_t address(std::int32_t value) {
  return checked_cast<std::uint32_t>(value);
}

// The emulators of the current file's options, read, written or verified over the bus.
class EmulatorBlocks final : public model::BlockSource, public model::BlockSink {
 public:
  EmulatorBlocks(service::TVX2em& vx, model::records::TVXPdata& pd,
                 model::records::TVXfileopt& file, const model::VXTransData& t,
                 const service::RetryQuestion& retry)
      : vx_(vx), pd_(pd), file_(file), t_(t), retry_(retry) {}

  // An empty block makes no bus call. A negative answer from the bus fails the block; any other
  // answer counts the whole block as read.
  Read ReadBlock(std::span<std::uint8_t> block, std::int32_t at) override {
    if (!block.empty() && vx_.ReadBlock(pd_, file_, block, address(at)) < 0)
      return {model::BlockResult::kEmulatorFailed, 0};
    return {model::BlockResult::kMoved, static_cast<std::int32_t>(block.size())};
  }

  // As a sink, the emulators either take the block or, in verify mode, compare it with what they
  // hold, so a verify runs through the same block loop as a download.
  model::BlockResult WriteBlock(std::span<std::uint8_t> block, std::int32_t at) override {
    // Verify answers the count when all matched; else the first mismatch, -1 or a lost bus.
    const bool ok = t_.VerifyMode ? vx_.VerifyBlock(pd_, file_, block, address(at)) ==
                                        static_cast<int>(block.size())
                                  : vx_.WriteBlock(pd_, file_, block, address(at), retry_) >= 0;
    return ok ? model::BlockResult::kMoved : model::BlockResult::kEmulatorFailed;
  }

 private:
  // These are all references, so the object must not outlive the records, the emulator service or
  // the retry callback it was built from.
  service::TVX2em& vx_;
  model::records::TVXPdata& pd_;
  model::records::TVXfileopt& file_;
  const model::VXTransData& t_;
  const service::RetryQuestion& retry_;
};

}  // namespace

// The files of one attempt. Either close() or their destructors close them when the attempt
// returns.
struct TransferCore::OpenFiles {
  QFile source;
  QFile destination;
  QString last_opened;  // path of the file opened last, named by the access error

  void close() {
    source.close();
    destination.close();
  }
};

// retry_ passes the service's checksum retry question on to the user. It captures this, so it is
// only valid while the core exists.
TransferCore::TransferCore(TransferRecords records, service::TVX2em& vx, TransferUser& user)
    : records_(records),
      vx_(vx),
      user_(user),
      files_(user),
      retry_([this](const service::ServiceReport& question) {
        return user_.RetryChecksums(question);
      }) {}

// --- The range ---

QString TransferCore::endpoint_path(model::Endpoint endpoint) const {
  const model::WorkFiles& work = records_.work_files;
  switch (endpoint) {
    case model::Endpoint::kCurrentFile:
      // For a HEX source (file_type 1), the current file is the HEX work file its conversion
      // writes, not the text itself.
      return records_.file.file_type == 1 ? work.hex_work_file : records_.current_name;
    case model::Endpoint::kEditorFile:
      return work.editor_file;
    case model::Endpoint::kSaveFile:
      return save_file_;
    case model::Endpoint::kHexWorkFile:
      return work.hex_work_file;
    // kEmulators, and any value outside the listed endpoints, falls through to the emulators'
    // name.
    case model::Endpoint::kEmulators:
      break;
  }
  return QString::fromLatin1(kEmulatorName);
}

bool TransferCore::ComputeTransferRange() {
  // range_enabled_ is false only while ApplyFullRange runs show_options, so a refresh set off from
  // there does not recompute. A current name that is a project yields no range.
  if (!range_enabled_ || is_project_name(records_.current_name)) return false;
  model::records::TVXPdata& pd = records_.session;
  const model::records::TVXfileopt& file = records_.file;
  model::VXTransData& t = records_.transfer;
  // Any redirect from an earlier range is dropped; prepare_scratch_redirect sets it again if this
  // range still needs one.
  copy_pending_ = false;
  t.FillBefore = file.use_fill ? 1 : 0;
  t.FillLimit = file.forced_size;
  t.ConvertedSize = file.converted_size;
  t.VerifyMode = 0;
  // An operation with no endpoints keeps the kinds and names of the last range.
  if (const auto ends = model::operation_endpoints(pd.operation_code)) {
    const auto kind = [](model::Endpoint e) {
      return e == model::Endpoint::kEmulators ? model::kEndpointEmulators : model::kEndpointFile;
    };
    t.SourceKind = kind(ends->source);
    t.SourceName = endpoint_path(ends->source);
    t.DestKind = kind(ends->destination);
    t.DestName = endpoint_path(ends->destination);
    t.OperationText = QString::fromLatin1(ends->text);
    t.VerifyMode = ends->verify ? 1 : 0;
  }
  // The source size must be known before compute_range runs; a missing file, or one that will not
  // open, ends the range here.
  if (!determine_source_size()) return false;

  model::RangeContext context;
  context.operation_code = pd.operation_code;
  context.hex_file = file.file_type == 1;
  context.source_is_editor_file =
      t.SourceKind == model::kEndpointFile && t.SourceName == records_.work_files.editor_file;
  context.destination_is_file = t.DestKind == model::kEndpointFile;
  context.destination_is_editor_file =
      context.destination_is_file && t.DestName == records_.work_files.editor_file;
  const model::RangeOutcome outcome = compute_range(t, file, context);
  // A refusal shows its reason as a Transfer Size error and leaves no range.
  if (!outcome.ok) {
    pd.status_text = outcome.refusal;
    show_file_error(QStringLiteral("Transfer Size"), QStringLiteral(" "), Icon::kExclamation,
                    Buttons::kOk);
    return false;
  }
  if (outcome.labels) user_.ShowRange(*outcome.labels);
  if (!outcome.fill_warning.isEmpty()) {
    // A warning: the destination ends at the fill limit.
    pd.status_text = outcome.fill_warning;
    show_file_error(QStringLiteral("Transfer Size"), QStringLiteral(" "), Icon::kExclamation,
                    Buttons::kOk);
  }
  // Only a range that compute_range marks as going through scratch is redirected; a scratch file
  // that cannot be opened fails the range.
  if (outcome.through_scratch && !prepare_scratch_redirect()) return false;
  return true;
}

bool TransferCore::determine_source_size() {
  const model::records::TVXPdata& pd = records_.session;
  model::VXTransData& t = records_.transfer;
  // The editor's contents are sized from EditorSize, not from a file on disk, even when the editor
  // file is named as the source.
  if (pd.operation_code == model::OpEmulatorToEditor ||
      (t.SourceKind == model::kEndpointFile && t.SourceName == records_.work_files.editor_file)) {
    t.SourceSize = t.EditorSize;
    return true;
  }
  // The emulators as source keep the size last determined.
  if (t.SourceKind != model::kEndpointFile) return true;
  // This repeats until the file exists and opens, or until the user answers anything other than
  // Retry.
  for (;;) {
    if (!files_.CheckFileExists(t.SourceName)) {
      records_.session.status_text = files_.LastFileError();
      if (show_file_error(QStringLiteral("Open"), QString(), Icon::kQuestion,
                          Buttons::kRetryCancel) == Answer::kRetry)
        continue;
      return false;
    }
    QFile source(t.SourceName);
    if (!source.open(kRead)) {
      records_.session.status_text = QString::fromLatin1(kCannotOpen);
      if (show_file_error(QStringLiteral("Open"), t.SourceName, Icon::kQuestion,
                          Buttons::kRetryCancel) == Answer::kRetry)
        continue;
      return false;
    }
    // A HEX file outside editor mode moves its converted image, so its size is converted_size. For
    // example, a 30000-byte HEX text with converted_size 8192 gives SourceSize 8192.
    const bool converted = !pd.editor_mode && records_.file.file_type == 1;
    t.SourceSize =
        converted ? records_.file.converted_size : checked_cast<std::int32_t>(source.size());
    return true;
  }
}

// A fill-limited transfer into a file goes to ScratchFile first; CopyScratchToTarget puts
// it in place once it is complete.
bool TransferCore::prepare_scratch_redirect() {
  model::VXTransData& t = records_.transfer;
  const QString& scratch = records_.work_files.scratch_file;
  // Opening for update creates the scratch file when it is missing; the open only proves the file
  // can be written, and the file closes at the end of the loop body.
  for (;;) {
    QFile file(scratch);
    if (file.open(kUpdate)) break;
    records_.session.status_text = QString::fromLatin1(kCannotOpen);
    if (show_file_error(QStringLiteral("Open"), scratch, Icon::kQuestion, Buttons::kRetryCancel) !=
        Answer::kRetry)
      return false;
  }
  // The real destination is kept in copy_target_, while DestName now names scratch, so the attempt
  // writes there.
  copy_target_ = t.DestName;
  t.DestName = scratch;
  copy_pending_ = true;
  return true;
}

// Computes the range with FullRange set, then rewrites the file options to cover the whole source:
// start 0, and end converted_size - 1 for a HEX file, else Total - 1 (Total 4096 gives source_end
// 4095). FullRange and range_enabled_ are restored both on return and when an exception passes
// through, which is then rethrown.
bool TransferCore::ApplyFullRange(const std::function<void()>& show_options) {
  model::VXTransData& t = records_.transfer;
  t.FullRange = 1;
  bool result = false;
  try {
    result = ComputeTransferRange();
    if (result) {
      range_enabled_ = false;
      model::records::TVXfileopt& file = records_.file;
      file.use_transfer_total = false;
      file.source_start = 0;
      file.source_end =
          checked_sub(file.file_type == 1 ? file.converted_size : t.Total, std::int32_t{1});
      // show_options runs while range_enabled_ is false, so any range computation it causes
      // returns false at once.
      if (show_options) show_options();
    }
  } catch (...) {
    t.FullRange = 0;
    range_enabled_ = true;
    throw;
  }
  t.FullRange = 0;
  range_enabled_ = true;
  return result;
}

// The file option full_range chooses between the two; the result of either is dropped here.
void TransferCore::RefreshRange(const std::function<void()>& show_options) {
  if (records_.file.full_range)
    ApplyFullRange(show_options);
  else
    ComputeTransferRange();
}

// --- Progress and the busy user interface ---

int TransferCore::SetupProgress(model::ProgressKind kind) {
  // After a fatal stop no progress is set up, and the caller gets a divisor of 1.
  if (fatal_stop_) return 1;
  const model::VXTransData& t = records_.transfer;
  const bool conversion = kind == model::ProgressKind::kHexConversion;
  const model::ProgressScale scale =
      model::progress_scale(kind, conversion ? t.ConvertedSize : t.Total);
  // Only a transfer sets block_size_; a conversion keeps the block size of the last transfer.
  if (!conversion) block_size_ = scale.block_size;
  user_.ScaleProgress(scale.maximum, scale.step);
  user_.ShowProgress(0, model::BarMove::kSet, 0, 0, QString(), records_.session.status_text);
  // The divisor of a conversion goes back to ConvertHexSource for HexConversion::Run; a transfer
  // gets 1.
  return conversion ? scale.divisor : 1;
}

bool TransferCore::Progress(model::BarMove move, std::int32_t transferred, const QString& status) {
  return step(move, transferred, status);
}

bool TransferCore::step(model::BarMove move, std::int32_t transferred, const QString& status) {
  const model::VXTransData& t = records_.transfer;
  user_.ShowProgress(0, move, transferred, t.Total, t.SourceName, status);
  // True when the user asked to cancel; MoveBlocks reaches this through Progress and stops.
  return user_.cancellation().requested();
}

// The session's status text must be set before the call, because it becomes the first part of the
// notice text.
platform::Answer TransferCore::show_file_error(const QString& word, const QString& detail,
                                               platform::Icon icon, platform::Buttons buttons) {
  return user_.Tell(file_error(word, records_.session.status_text, detail, icon, buttons));
}

// Stores why the attempt failed in last_end_ and returns kFailed, so a failure path can return
// fail(...) directly.
TransferCore::Attempt TransferCore::fail(TransferEnd end) {
  last_end_ = end;
  return Attempt::kFailed;
}

// --- The transfer ---

QString TransferCore::downloading_text() const {
  const model::records::TVXfileopt& file = records_.file;
  // The port is shown in upper-case hex with at least three digits: 0x378 shows as 378, and 0x50
  // as 050.
  const QString port = QString::number(records_.session.port_address, 16)
                           .toUpper()
                           .rightJustified(3, QLatin1Char('0'));
  if (file.emulator_count == 1)
    return QStringLiteral("DOWNLOADING to EMULATOR #") + QString::number(file.first_emulator) +
           QStringLiteral(" at port: ") + port;
  // The last emulator of the group: a first emulator of 2 with a count of 3 gives 4.
  const std::int32_t last =
      checked_sub(checked_add(file.first_emulator, file.emulator_count), std::int32_t{1});
  return QStringLiteral("DOWNLOADING to EMULATORs ") + QString::number(file.first_emulator) +
         QStringLiteral(" through ") + QString::number(last) + QStringLiteral(" at port: ") + port;
}

// A lost bus shows no box (the idle step offers detection); without this the status line
// would still claim the transfer is running.
void TransferCore::note_lost_bus(std::int32_t done) {
  model::records::TVXPdata& pd = records_.session;
  // Only a closed link counts as a lost bus; otherwise the status text of the failure stays as it
  // is.
  if (!pd.link_closed) return;
  pd.status_text = QStringLiteral("Emulator Bus Lost:") + records_.transfer.OperationText +
                   QStringLiteral(" stopped after [") + QString::number(done) +
                   QStringLiteral("]bytes");
  // The service's reason, when it gives one, goes on its own line.
  if (const QString& why = vx_.LostBusReason(); !why.isEmpty())
    pd.status_text += QStringLiteral("\r") + why;
}

// The detail of a source size error: the editor in editor mode, else the label the user shows for
// the current file, else the source path.
QString TransferCore::source_size_detail() const {
  if (records_.session.editor_mode) return QStringLiteral("source: Editor File");
  if (const QString label = user_.CurrentFileLabel(); !label.isEmpty()) return label;
  return QStringLiteral("source: ") + records_.transfer.SourceName;
}

bool TransferCore::RunTransfer() {
  // last_end_ reads kRefused when no range could be computed, and kDone until an attempt or the
  // copy sets another end.
  last_end_ = TransferEnd::kRefused;
  if (fatal_stop_ || !ComputeTransferRange()) return false;
  last_end_ = TransferEnd::kDone;
  for (;;) {
    const Attempt attempt = run_attempt();
    if (attempt == Attempt::kRetry) continue;  // the range stands; the data moves again
    if (attempt == Attempt::kFailed) return false;
    break;
  }
  bool result = true;
  // Only a redirected transfer copies its scratch file onto the target; a failed copy turns the
  // end into kFileFailed.
  if (copy_pending_) result = CopyScratchToTarget();
  if (!result) last_end_ = TransferEnd::kFileFailed;
  // A save whose copy failed is no success: its own text stays.
  if (result)
    records_.session.status_text = QStringLiteral(" Success: ") + records_.transfer.OperationText +
                                   QStringLiteral(": [") + QString::number(bytes_moved_) +
                                   QStringLiteral("]bytes");
  return result;
}

TransferCore::Attempt TransferCore::run_attempt() {
  model::records::TVXPdata& pd = records_.session;
  model::VXTransData& t = records_.transfer;

  // Each attempt sets up progress again and reopens every file, so a retry moves the data again
  // from SourceStart.
  SetupProgress(model::ProgressKind::kTransfer);
  user_.CaptionProgress(ProgressCaptions::kTransfer);
  step(model::BarMove::kSet, 0, t.OperationText);
  const bool to_emulators = t.DestKind == model::kEndpointEmulators;
  if (to_emulators) pd.status_text = downloading_text();
  // A cancel already requested before any file is opened aborts the attempt.
  if (step(model::BarMove::kKeep, 0, to_emulators ? pd.status_text : t.OperationText)) {
    pd.status_text = QString::fromLatin1(kAborted);
    return fail(TransferEnd::kAborted);
  }

  OpenFiles files;
  if (t.SourceKind == model::kEndpointFile) {
    files.source.setFileName(t.SourceName);
    files.last_opened = t.SourceName;
    // A failed open asks Retry or Cancel through io_failure, and Retry runs the whole attempt
    // again.
    if (!files.source.open(kRead)) return io_failure(files);
    // An empty file (a build that failed, a copy cut short) would "load" nothing at all.
    if (to_emulators && files.source.size() == 0) {
      files.close();
      pd.status_text = QStringLiteral("Source file is empty - Operation Aborted.");
      show_file_error(QStringLiteral("Source Size"), source_size_detail(), Icon::kExclamation,
                      Buttons::kOk);
      return fail(TransferEnd::kSourceShort);
    }
    // The file must hold SourceStart + Total bytes, summed in 64 bits; a start of 0x100 with a
    // Total of 0x800 needs at least 0x900 bytes.
    if (files.source.size() < std::int64_t{t.SourceStart} + t.Total) {
      files.close();
      pd.status_text =
          QStringLiteral("Too many bytes requested from Source file - Operation Aborted.");
      show_file_error(QStringLiteral("Source Size"), source_size_detail(), Icon::kExclamation,
                      Buttons::kOk);
      return fail(TransferEnd::kSourceShort);
    }
    if (!files.source.seek(address(t.SourceStart))) return io_failure(files);
  }
  // When prepare_destination returns false it has already set last_end_, so the attempt ends with
  // that reason.
  if (!prepare_destination(files)) {
    files.close();
    return fail(last_end_);
  }
  // prepare_destination returns true with the file closed after a failed open or seek, so a closed
  // destination here is an access error.
  if (t.DestKind == model::kEndpointFile && !files.destination.isOpen()) return io_failure(files);

  // All the adapters are built, and the endpoint kinds choose the pair MoveBlocks uses; an upload,
  // for example, reads from the emulators into the file sink.
  EmulatorBlocks emulators(vx_, pd, records_.file, t, retry_);
  model::FileBlockSource file_source(files.source);
  model::FileBlockSink file_sink(files.destination);
  model::BlockSource& source = t.SourceKind == model::kEndpointEmulators
                                   ? static_cast<model::BlockSource&>(emulators)
                                   : static_cast<model::BlockSource&>(file_source);
  model::BlockSink& sink = to_emulators ? static_cast<model::BlockSink&>(emulators)
                                        : static_cast<model::BlockSink&>(file_sink);
  // buffer_ and block_size_ are reused across attempts; *this reports progress and is asked
  // whether to stop.
  const model::BlockRun run = model::MoveBlocks(source, sink, t, block_size_, buffer_, *this);
  return end_attempt(files, run, to_emulators);
}

// What the way the blocks stopped means: the status text, the box and the outcome.
TransferCore::Attempt TransferCore::end_attempt(OpenFiles& files, const model::BlockRun& run,
                                                bool to_emulators) {
  model::records::TVXPdata& pd = records_.session;
  // Each way the blocks can stop sets its own status text and TransferEnd; only a failing source
  // offers Retry.
  switch (run.end) {
    case model::BlockEnd::kEmulatorFailed:
      files.close();
      // note_lost_bus changes the status text only when the link has closed.
      note_lost_bus(run.done);
      return fail(TransferEnd::kEmulatorFailed);
    case model::BlockEnd::kSourceFailed:
      return io_failure(files);
    case model::BlockEnd::kSinkFailed:
      files.close();
      pd.status_text = QStringLiteral("Unable to write to file.");
      return fail(TransferEnd::kFileFailed);
    case model::BlockEnd::kExhausted:
      return source_ran_out(files, run, to_emulators);
    case model::BlockEnd::kAborted:
      files.close();
      pd.status_text = QString::fromLatin1(kAborted);
      return fail(TransferEnd::kAborted);
    case model::BlockEnd::kDone:
      break;
  }
  files.close();
  // A write stream has no answer on the wire, and a read from a unit that has gone reads
  // the floating return line: only a look at the chain after the last block shows that an
  // emulator dropped off during it. A verify finds that out by itself.
  const bool wrote_or_read = (to_emulators && !records_.transfer.VerifyMode) ||
                             records_.transfer.SourceKind == model::kEndpointEmulators;
  if (wrote_or_read && !vx_.GroupStillAnswers(pd, records_.file)) {
    note_lost_bus(run.done);
    return fail(TransferEnd::kEmulatorFailed);
  }
  bytes_moved_ = run.done;  // less than Total when the fill limit ended the range
  return Attempt::kDone;
}

// The source file shrank since it was measured.
TransferCore::Attempt TransferCore::source_ran_out(OpenFiles& files, const model::BlockRun& run,
                                                   bool to_emulators) {
  model::records::TVXPdata& pd = records_.session;
  const model::VXTransData& t = records_.transfer;
  // remaining is what MoveBlocks did not move; a Total of 4096 with 3000 done leaves 1096.
  const std::int32_t remaining = checked_sub(t.Total, run.done);
  const QString shortfall = QStringLiteral("Requested [") + QString::number(remaining) +
                            QStringLiteral("] more bytes than Available [") +
                            QString::number(run.done) + QStringLiteral("] in file.");
  if (to_emulators) {
    // When writing into the emulators, the shortfall is only reported if bytes are left. The
    // attempt fails either way, and nothing is padded.
    if (remaining > 0) {
      pd.status_text =
          shortfall + QStringLiteral("\r") + QStringLiteral(" Iqnoring remaining requests");
      show_file_error(QStringLiteral("Access"), t.SourceName, Icon::kExclamation, Buttons::kOk);
    }
    files.close();
    return fail(TransferEnd::kSourceShort);
  }
  // The rest of the destination range gets the fill byte, so that it holds nothing
  // undefined; the transfer still failed to move those bytes.
  pd.status_text = shortfall + QStringLiteral("\r") +
                   QStringLiteral(" Padding remaining bytes with FILL value.");
  show_file_error(QStringLiteral("Access"), t.DestName, Icon::kExclamation, Buttons::kOk);
  // Never beyond the destination's end.
  const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{t.DestEnd} - run.dst);
  const std::int64_t pad = std::min<std::int64_t>(std::max(remaining, 0), room);
  files.close();  // the fill opens the destination itself
  // A failed fill replaces the shortfall text with the file error.
  if (pad > 0 && !files_.FillFile(files.destination, records_.file.fill_value & 0xFF, run.dst, pad))
    pd.status_text = files_.LastFileError();
  files.close();
  return fail(TransferEnd::kSourceShort);
}

// Emulators: the optional fill. A file: filled, or opened for update (created when
// missing), and positioned at the destination offset. False ends the attempt.
bool TransferCore::prepare_destination(OpenFiles& files) {
  model::records::TVXPdata& pd = records_.session;
  model::records::TVXfileopt& file = records_.file;
  const model::VXTransData& t = records_.transfer;
  // A fill happens only when FillBefore is set and the fill range is not empty; equal FillStart
  // and FillEnd mean no fill.
  const bool fill = t.FillBefore && t.FillEnd > t.FillStart;
  const QString filling =
      QString::fromLatin1(kFillingText) + user_.FillValueText(records_.file.fill_value);
  if (t.DestKind == model::kEndpointEmulators) {
    // A verify leaves the emulators untouched, so no fill is done into them.
    if (t.VerifyMode || !fill) return true;
    step(model::BarMove::kKeep, 0, filling);
    // This is set before FillRange so that a failed fill ends the attempt as an emulator failure.
    last_end_ = TransferEnd::kEmulatorFailed;
    // FillRange takes the start and the length less one: FillStart 0x100 with FillEnd 0x200 passes
    // 0x100 and 0xFF. A block size of 0, which means no transfer has set one yet, uses
    // kTransferBlockSize.
    return vx_.FillRange(pd, file, address(t.FillStart),
                         address(checked_sub(checked_sub(t.FillEnd, t.FillStart), std::int32_t{1})),
                         std::uint32_t(block_size_ > 0 ? block_size_ : model::kTransferBlockSize),
                         retry_);
  }

  files.destination.setFileName(t.DestName);
  files.last_opened = t.DestName;
  // The scratch file of a fill-limited save starts as the target is now, so that what lies
  // outside the range is kept as a direct write would keep it.
  if (copy_pending_) {
    // A failed open or copy here returns true with the file closed, which run_attempt then reports
    // as an access error.
    if (!files.destination.open(kUpdate | QIODevice::Truncate)) return true;
    // A target that does not exist yet leaves the scratch file empty.
    if (QFile::exists(copy_target_) && !append_contents(copy_target_, files.destination)) {
      files.destination.close();
      return true;
    }
    files.destination.close();
  }
  if (fill) {
    // The fill needs a file to fill.
    if (!files.destination.open(kUpdate)) return true;
    // The file is closed again because FillFile opens the destination itself.
    files.destination.close();
    step(model::BarMove::kKeep, 0, filling);
    if (!files_.FillFile(files.destination, file.fill_value & 0xFF, t.FillStart,
                         checked_sub(t.FillEnd, t.FillStart))) {
      pd.status_text = files_.LastFileError();
      last_end_ = TransferEnd::kFileFailed;
      return false;
    }
    files.destination.close();
  }
  // The last open is for update without Truncate, so the bytes outside the range are kept; a
  // failed seek closes the file so that run_attempt reports it.
  if (!files.destination.open(kUpdate)) return true;
  if (!files.destination.seek(address(t.DestOffset))) files.destination.close();
  return true;
}

// Shows the file opened last with Retry and Cancel; Retry repeats the whole attempt, and Cancel
// fails it as kFileFailed.
TransferCore::Attempt TransferCore::io_failure(OpenFiles& files) {
  records_.session.status_text = QStringLiteral("Can not Access File");
  const Answer answer = show_file_error(QStringLiteral("Access"), files.last_opened,
                                        Icon::kQuestion, Buttons::kRetryCancel);
  files.close();
  return answer == Answer::kRetry ? Attempt::kRetry : fail(TransferEnd::kFileFailed);
}

// Works in two stages, each with Retry and Cancel: first the target must open for writing, then a
// truncating open and a copy of the whole scratch file must both succeed. Giving up and succeeding
// both point DestName back at the target and clear the pending copy.
bool TransferCore::CopyScratchToTarget() {
  model::VXTransData& t = records_.transfer;
  const QString& scratch = records_.work_files.scratch_file;
  const auto give_up = [&] {
    t.DestName = copy_target_;
    copy_pending_ = false;
    return false;
  };
  QFile target(copy_target_);
  while (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    records_.session.status_text = QStringLiteral("Error Accessing File");
    if (show_file_error(QStringLiteral("Access"), copy_target_, Icon::kQuestion,
                        Buttons::kRetryCancel) != Answer::kRetry)
      return give_up();
  }
  // The test open is closed here; each pass of the copy loop opens the target again with
  // truncation, so a retry starts from an empty target.
  target.close();
  for (;;) {
    bool copied = target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
                  append_contents(scratch, target);
    target.close();
    if (copied) break;
    records_.session.status_text = QStringLiteral("Error Copying Files");
    if (show_file_error(QStringLiteral("Access"), copy_target_ + QStringLiteral("\r") + scratch,
                        Icon::kQuestion, Buttons::kRetryCancel) != Answer::kRetry)
      return give_up();
  }
  t.DestName = copy_target_;
  copy_pending_ = false;
  return true;
}

bool TransferCore::ConvertHexSource() {
  if (fatal_stop_) return false;
  model::VXTransData& t = records_.transfer;
  // The range is computed for the converted image, because ConvertedSize and SourceSize both take
  // converted_size before ComputeTransferRange.
  t.ConvertedSize = records_.file.converted_size;
  t.SourceSize = records_.file.converted_size;
  if (!ComputeTransferRange()) return false;
  // The progress divisor for the conversion is passed on to Run.
  const int divisor = SetupProgress(model::ProgressKind::kHexConversion);
  HexConversion conversion(records_, vx_, user_, files_);
  const bool converted = conversion.Run(divisor);
  // The counters are kept even when the conversion fails.
  hex_counters_ = conversion.counters();
  if (!converted) return false;
  records_.session.status_text = QStringLiteral("Success ") + t.OperationText;
  return true;
}

}  // namespace vantix::transfer
