/*
 * Waits for one key press on standard input, switching a terminal to raw, unechoed input for the
 * read and restoring its settings afterwards.
 */
#include "raw_key.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace xt3ld {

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
    // saved_ is set only once raw mode has taken effect, so the destructor restores only what was
    // changed.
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
  // Only an interrupted read is retried; end of input, which returns 0, ends the wait.
  while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

void wait_for_key() {
  std::optional<RawTerminal> raw;
  if (isatty(STDIN_FILENO)) raw.emplace();
  read_one_byte();
}

}  // namespace xt3ld
