// The two file operations of the editor image besides reading pages: making sure the image
// holds at least one byte before it is shown, and writing one edited byte.
#pragma once

#include <QString>
#include <cstdint>

namespace vantix::editor {

// The image file's length after a one-byte 0 was written into an empty file; -1 when the
// file cannot be opened for reading and writing.
qint64 prepare_image_length(const QString& image_path);

// Creates the image file empty (or empties it). False when that fails.
bool create_empty_image(const QString& image_path);

enum class ByteWrite { kWritten, kOpenFailed, kShortWrite };

// Writes `byte` at `offset` of the image file (never extending it by more than that byte).
ByteWrite write_image_byte(const QString& image_path, qint64 offset, std::uint8_t byte);

}  // namespace vantix::editor
