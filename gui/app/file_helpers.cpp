#include "gui/app/file_helpers.h"

#include <array>

#include "gui/platform/dialogs.h"

namespace vantix::app {

TDataModule1::TDataModule1(AppState& state) : state_(state) {
  setObjectName(QStringLiteral("DataModule1"));
  state.forms.file_helpers = this;
  note_created(state, *this);
}

bool TDataModule1::CheckFileExists(const QString& path) {
  QFile file(path);
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) return true;
  last_error_ = QStringLiteral("File Not Found : ") + path;
  return false;
}

bool TDataModule1::FillFile(QFile& file, int value, std::int64_t start, std::int64_t count) {
  std::array<char, 256> block;
  block.fill(static_cast<char>(value));
  for (;;) {
    file.close();
    bool ok = QFile::exists(file.fileName()) &&
              file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && file.seek(start);
    for (std::int64_t left = count; ok && left > 0;) {
      const qint64 n = std::min<std::int64_t>(left, qint64(block.size()));
      ok = file.write(block.data(), n) == n;
      left -= n;
    }
    if (ok) ok = file.seek(0);
    if (ok) return true;
    file.close();
    last_error_ = QStringLiteral("Error Filling File:\r") + file.fileName();
    if (platform::show_message(nullptr, last_error_, QStringLiteral("File WRITE Error"),
                               platform::Icon::kQuestion, platform::Buttons::kRetryCancel,
                               platform::Beep::kQuestion) != platform::Answer::kRetry)
      return false;
  }
}

}  // namespace vantix::app
