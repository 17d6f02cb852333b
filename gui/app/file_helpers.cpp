#include "gui/app/file_helpers.h"

#include <array>
#include <limits>

#include "gui/platform/checked_arithmetic.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

constexpr QIODevice::OpenMode kUpdate = QIODevice::ReadWrite | QIODevice::ExistingOnly;

}  // namespace

FillWrites plan_fill(std::int64_t count) {
  if (count <= kFillBlockSize) return {0, count};
  const std::int64_t blocks = (count - 1) / kFillBlockSize;
  return {blocks, count - blocks * kFillBlockSize};
}

TDataModule1::TDataModule1(workbench::AppState& state, QWidget* box_owner)
    : state_(state), box_owner_(box_owner) {
  setObjectName(QStringLiteral("DataModule1"));
}

bool TDataModule1::CheckFileExists(const QString& path) {
  QFile file(path);
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) return true;
  last_error_ = QStringLiteral("File Not Found : ") + path;
  return false;
}

bool TDataModule1::FillFile(QFile& file, int value, std::int64_t start, std::int64_t count) {
  const auto byte = platform::checked_range(value, platform::ValueRange<int>{0, 255});
  platform::checked_range(
      start, platform::ValueRange<std::int64_t>{0, std::numeric_limits<std::int64_t>::max()});
  platform::checked_range(
      count, platform::ValueRange<std::int64_t>{0, std::numeric_limits<std::int64_t>::max()});
  while (!fill_once(file, static_cast<unsigned char>(byte), start, count)) {
    file.close();
    last_error_ = QStringLiteral("Error Filling File:\r") + file.fileName();
    const platform::Answer answer = platform::show_message(
        box_owner_, last_error_, QStringLiteral("File WRITE Error"), platform::Icon::kQuestion,
        platform::Buttons::kRetryCancel, platform::Beep::kQuestion);
    if (answer != platform::Answer::kRetry) return false;
  }
  return true;
}

bool TDataModule1::fill_once(QFile& file, unsigned char value, std::int64_t start,
                             std::int64_t count) {
  last_fill_ = {};
  if (file.isOpen()) file.close();
  if (!file.open(kUpdate) || !file.seek(start)) return false;
  std::array<char, kFillBlockSize> block;
  block.fill(static_cast<char>(value));
  const FillWrites plan = plan_fill(count);
  for (std::int64_t i = 0; i < plan.blocks; ++i) {
    if (file.write(block.data(), kFillBlockSize) != kFillBlockSize) return false;
    ++last_fill_.blocks;
  }
  for (std::int64_t i = 0; i < plan.singles; ++i) {
    if (!file.putChar(static_cast<char>(value))) return false;
    ++last_fill_.singles;
  }
  // Buffered bytes reach the file here: a full disk shows now, not after the caller's
  // own writes.
  if (!file.flush()) return false;
  file.close();
  return file.open(kUpdate);
}

}  // namespace vantix::app
