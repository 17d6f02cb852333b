// Runs a console program of the project as a child process: arguments as a vector (no
// shell), a working folder of its own, standard input from /dev/null, a pipe or a terminal,
// and its standard output and error captured. (Windows: console_process_windows.cpp; the
// programs write their text with CR LF line ends there, which `out` and `err` show as LF.)
#pragma once

#include <sys/types.h>

#include <memory>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantix::test {

// A fresh temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct ProcessResult {
  int status = -1;  // exit status, or -signal when killed by one
  std::string out;
  std::string err;
  // Windows: standard output as written, before each CR LF became LF in `out` (binary
  // output, and checks of the line ends themselves). Elsewhere the same as `out`.
  std::string raw_out;
};

// What the child's standard input is.
struct Stdin {
  enum class Kind { null, pipe, fd };
  Kind kind = Kind::null;
  std::string text;  // written into the pipe, which is then closed
  int fd = -1;       // an open descriptor, e.g. a terminal's slave side
};

class ConsoleProcess {
 public:
  ConsoleProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& cwd, const Stdin& input = {});
  ~ConsoleProcess();
  ConsoleProcess(const ConsoleProcess&) = delete;
  ConsoleProcess& operator=(const ConsoleProcess&) = delete;

  // Reads standard output until it holds `marker` (true) or ends (false).
  bool read_out_until(std::string_view marker);
  // True when standard output stays silent and open for `quiet`.
  bool out_stays_quiet(std::chrono::milliseconds quiet);
  const std::string& out_so_far() const { return result_.out; }
  // Sends `signal` to the running program. (Windows has no signals between processes: there
  // the program is ended, as SIGKILL would; Ctrl+C reaches a program through a console it
  // shares, see tests/windows/self_test_interrupt_test.cpp.)
  void send_signal(int signal) const;
  // Reads both streams to their end and waits for the exit.
  ProcessResult finish();

 private:
#ifdef _WIN32
  struct Streams;  // the child's output, gathered by one thread per stream
  void* process_ = nullptr;
  std::shared_ptr<Streams> streams_;
#else
  bool read_some(int timeout_ms);
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
#endif
  ProcessResult result_;
};

// Runs `program` to its end.
inline ProcessResult run_program(const std::filesystem::path& program,
                                 const std::vector<std::string>& args,
                                 const std::filesystem::path& cwd, const Stdin& input = {}) {
  return ConsoleProcess(program, args, cwd, input).finish();
}

}  // namespace vantix::test
