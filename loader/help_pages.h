// The loader's help text: two pages with a key press between them.
#pragma once

namespace xt3ld {

void print_help();

}  // namespace xt3ld
