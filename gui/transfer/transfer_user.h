// The user of a transfer as the transfer core sees it: whoever presents what the core has to
// say and answers its questions. The desktop program presents through its message boxes and
// progress dialog, the console program on the terminal; the core itself shows nothing.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>

#include "gui/model/block_transfer.h"
#include "gui/model/transfer_range.h"
#include "gui/service/service_report.h"
#include "gui/transfer/notice.h"

namespace vantix::transfer {

// Set when the user asks a running transfer to stop; the core looks at it after every
// progress step and ends the transfer there.
class Cancellation {
 public:
  void request() { requested_.store(true); }
  void clear() { requested_.store(false); }
  bool requested() const { return requested_.load(); }

 private:
  std::atomic<bool> requested_{false};
};

// What a progress display is told of.
enum class ProgressCaptions { kTransfer, kHexConversion };

class TransferUser : public Notices {
 public:
  // The progress display: its scale, its captions and a step. A step may let the user ask
  // for the end (cancellation()).
  virtual void ScaleProgress(std::int32_t maximum, std::int32_t step) = 0;
  virtual void CaptionProgress(ProgressCaptions captions) = 0;
  virtual void ShowProgress(std::int32_t position, model::BarMove move, std::int32_t moved,
                            std::int32_t total, const QString& source, const QString& status) = 0;

  // The range a transfer computed: total bytes and the next free address.
  virtual void ShowRange(const model::RangeLabels& labels);
  // How the fill byte is named in "Please Wait...Filling Destination with: ".
  virtual QString FillValueText(std::int32_t value) const;
  // The label the current file goes by where a source error names it; empty when none.
  virtual QString CurrentFileLabel() const;
  // Asked after a block whose checksums did not match: true writes it again.
  virtual bool RetryChecksums(const service::ServiceReport& question) = 0;

  Cancellation& cancellation() { return cancellation_; }

 protected:
  ~TransferUser() = default;

 private:
  Cancellation cancellation_;
};

}  // namespace vantix::transfer
