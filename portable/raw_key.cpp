#include "portable/raw_key.h"

#ifdef _WIN32
#include <conio.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <optional>

namespace vantix::portable {

#ifdef _WIN32

// From a console the key comes through _getch: raw, unechoed, no line end needed. The
// console must be standard input itself (GetConsoleMode succeeds only on a console
// handle): the NUL device and pipes also count as character devices for _isatty.
void wait_for_key() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input != nullptr && input != INVALID_HANDLE_VALUE && ::GetConsoleMode(input, &mode)) {
    ::_getch();
    return;
  }
  char byte;
  DWORD got = 0;
  if (input != nullptr && input != INVALID_HANDLE_VALUE) ::ReadFile(input, &byte, 1, &got, nullptr);
}

#else

namespace {

// Puts the terminal on standard input into raw, unechoed input while it lives.
class RawTerminal {
 public:
  RawTerminal() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) saved_ = saved;
  }
  ~RawTerminal() {
    if (saved_) tcsetattr(STDIN_FILENO, TCSANOW, &*saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  std::optional<termios> saved_;
};

void read_one_byte() {
  char byte;
  while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

void wait_for_key() {
  std::optional<RawTerminal> raw;
  if (isatty(STDIN_FILENO)) raw.emplace();
  read_one_byte();
}

#endif

}  // namespace vantix::portable
