// A fresh, empty folder below the system's temporary folder, made with a unique name that
// starts with `prefix` (mkdtemp's job, for systems without it). Throws
// std::filesystem::filesystem_error when none can be made.
#pragma once

#include <filesystem>
#include <string_view>

namespace vantix::test {

std::filesystem::path make_temp_folder(std::string_view prefix);

}  // namespace vantix::test
