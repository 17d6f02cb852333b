// Child processes on Linux and other POSIX systems (Windows: console_process_windows.cpp).
#ifndef _WIN32

#include "support/console_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

// Passed to posix_spawn so the child gets this process's current environment.
extern char** environ;

namespace vantix::test {

namespace {

// Reads errno when it is built, so callers must build it right after the failing call, before
// anything else can change errno.
std::system_error os_error(const char* what) {
  return std::system_error(errno, std::generic_category(), what);
}

// Resetting to -1 makes later closes do nothing, and it is how the read loops tell that a stream
// has ended.
void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Both ends close at the end unless taken.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    // O_CLOEXEC keeps both ends out of the child. The dup2 file actions still give the child
    // descriptors 0 to 2, because dup2 clears that flag on the new descriptor.
    if (pipe2(fds, O_CLOEXEC) != 0) throw os_error("pipe");
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    close_fd(read);
    close_fd(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int take_read() { return std::exchange(read, -1); }
};

// posix_spawn's file actions, released at the end.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantix-work-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so afterwards the pattern
  // holds the name of the created folder.
  if (!mkdtemp(pattern.data())) throw os_error("mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Errors are dropped because a destructor must not throw.
  std::filesystem::remove_all(path_, ignored);
}

ConsoleProcess::ConsoleProcess(const std::filesystem::path& program,
                               const std::vector<std::string>& args,
                               const std::filesystem::path& cwd, const Stdin& input) {
  Pipe out, err;
  std::optional<Pipe> in;
  FileActions actions;
  posix_spawn_file_actions_addchdir_np(actions.get(), cwd.c_str());
  switch (input.kind) {
    case Stdin::Kind::null:
      posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
      break;
    case Stdin::Kind::pipe:
      // Filled and closed before the child starts: small texts fit the pipe's buffer, and
      // nothing is written after the child may have gone.
      in.emplace();
      if (write(in->write, input.text.data(), input.text.size()) !=
          static_cast<ssize_t>(input.text.size()))
        throw os_error("write to the program's input");
      close_fd(in->write);
      // The parent's copy of the read end closes when `in` is destroyed at the end of the
      // constructor.
      posix_spawn_file_actions_adddup2(actions.get(), in->read, 0);
      break;
    case Stdin::Kind::fd:
      // The caller keeps ownership of input.fd; it is only duplicated onto descriptor 0 in the
      // child.
      posix_spawn_file_actions_adddup2(actions.get(), input.fd, 0);
      break;
  }
  posix_spawn_file_actions_adddup2(actions.get(), out.write, 1);
  posix_spawn_file_actions_adddup2(actions.get(), err.write, 2);

  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers stay valid because argv_text is not resized after this loop.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  const int spawned =
      posix_spawn(&pid_, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (spawned != 0) {
    // posix_spawn returns its error code instead of setting errno, so the code is stored in errno
    // for os_error.
    errno = spawned;
    throw os_error(("posix_spawn " + program.string()).c_str());
  }
  // The child's ends close with the pipes; the parent keeps the reading ends.
  out_fd_ = out.take_read();
  err_fd_ = err.take_read();
}

ConsoleProcess::~ConsoleProcess() {
  if (pid_ > 0) {
    // A child still running is killed and reaped here. finish sets pid_ to -1, which skips this
    // step.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close_fd(out_fd_);
  close_fd(err_fd_);
}

// Waits up to `timeout_ms` (-1: for ever) for either stream; false when nothing came.
bool ConsoleProcess::read_some(int timeout_ms) {
  std::array<pollfd, 2> fds{{{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}}};
  const int ready = poll(fds.data(), fds.size(), timeout_ms);
  // A timeout and a poll failure are both treated as nothing arriving.
  if (ready <= 0) return false;
  std::array<char, 4096> buffer;
  bool got = false;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    int& fd = i == 0 ? out_fd_ : err_fd_;
    // At hang-up, read returns 0 and the stream is closed; a read error also closes it.
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      (i == 0 ? result_.out : result_.err).append(buffer.data(), static_cast<std::size_t>(n));
      got = true;
    } else {
      close_fd(fd);
    }
  }
  return got || out_fd_ >= 0 || err_fd_ >= 0;
}

void ConsoleProcess::send_signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

bool ConsoleProcess::read_out_until(std::string_view marker) {
  while (result_.out.find(marker) == std::string::npos) {
    // Both streams are drained while waiting, so a child writing a lot of error output cannot
    // block on a full pipe.
    if (out_fd_ < 0 && err_fd_ < 0) return false;
    read_some(-1);
  }
  return true;
}

bool ConsoleProcess::out_stays_quiet(std::chrono::milliseconds quiet) {
  const std::size_t before = result_.out.size();
  const auto deadline = std::chrono::steady_clock::now() + quiet;
  while (std::chrono::steady_clock::now() < deadline && out_fd_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The +1 keeps the timeout above zero, so a remainder under one millisecond does not become
    // poll(0) and spin.
    read_some(static_cast<int>(left.count()) + 1);
  }
  // Output that closed during the wait does not count as quiet.
  return out_fd_ >= 0 && result_.out.size() == before;
}

ProcessResult ConsoleProcess::finish() {
  while (out_fd_ >= 0 || err_fd_ >= 0) read_some(-1);
  int raw = 0;
  // If waitpid fails, status stays -1; a child killed by SIGKILL gives -9.
  if (waitpid(pid_, &raw, 0) == pid_)
    result_.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  pid_ = -1;
  // POSIX does no line-end translation, so raw_out is just a copy of out.
  result_.raw_out = result_.out;
  return result_;
}

}  // namespace vantix::test

#endif  // !_WIN32
