/*
 * Makes a fresh folder with a random name, trying new names until create_directory makes one, and
 * throws with the last error when it cannot.
 */
#include "support/temp_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace vantix::test {

std::filesystem::path make_temp_folder(std::string_view prefix) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
    const std::filesystem::path folder = base / name;
    // create_directory returns false with no error when the name already exists, so the loop tries
    // another name; any other error ends the loop at once.
    if (std::filesystem::create_directory(folder, ec)) return folder;
    if (ec) break;
  }
  throw std::filesystem::filesystem_error("cannot make a temporary folder",
                                          base / std::string(prefix),
                                          ec ? ec : std::make_error_code(std::errc::file_exists));
}

}  // namespace vantix::test
