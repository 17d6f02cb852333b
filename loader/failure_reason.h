// Why the library failed, for the user: one line on standard error after the loader's own
// message on standard output, so that scripts reading the output see the defined text.
#pragma once

namespace xt3ld {

// Prints "dpload32: " and the library's reason (pb_last_error) when it gave one.
void explain_library_failure();

// A transfer the library failed: `text` on standard output, the reason on standard error,
// then the usage exit.
[[noreturn]] void library_failure_exit(const char* text);

}  // namespace xt3ld
