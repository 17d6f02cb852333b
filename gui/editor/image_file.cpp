/*
 * Each helper opens the image file by path and closes it on return, so no handle is held between
 * edits. An empty path fails every call.
 */
#include "gui/editor/image_file.h"

#include <QFile>

namespace vantix::editor {

qint64 prepare_image_length(const QString& image_path) {
  QFile image(image_path);
  // ExistingOnly makes a missing file an error rather than creating it.
  if (image_path.isEmpty() || !image.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return -1;
  // An empty image gets one zero byte, so a length that is returned is always at least 1.
  if (image.size() < 1) {
    const char zero = 0;
    image.write(&zero, 1);
    image.flush();
  }
  return image.size();
}

bool create_empty_image(const QString& image_path) {
  QFile image(image_path);
  return !image_path.isEmpty() && image.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

ByteWrite write_image_byte(const QString& image_path, qint64 offset, std::uint8_t byte) {
  QFile image(image_path);
  if (image_path.isEmpty() || !image.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return ByteWrite::kOpenFailed;
  const char value = char(byte);
  // A failure in seek, write or flush is reported as kShortWrite.
  if (!image.seek(offset) || image.write(&value, 1) != 1 || !image.flush())
    return ByteWrite::kShortWrite;
  return ByteWrite::kWritten;
}

}  // namespace vantix::editor
