// The loader's help text: two pages with a key press between them.
#pragma once

namespace xt3ld {

// Both pages, waiting for a key between them ("<MORE>").
void print_help();
// Both pages in one go, for --help: nothing waits, so the text can go through a pipe.
void print_help_unpaged();

}  // namespace xt3ld
