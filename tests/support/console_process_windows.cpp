// Child processes on Windows: CreateProcessW with pipes for the three standard streams,
// one thread per output stream gathering what the child writes.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "portable/system_utf8.h"
#include "support/console_process.h"
#include "support/temp_folder.h"

namespace vantix::test {

namespace {

std::runtime_error os_error(const std::string& what) {
  return std::runtime_error(what + ": " + portable::system_error_text(::GetLastError()));
}

std::wstring wide(const std::string& text) {
  return portable::utf8_path(text).native();
}

// A build made on Linux and run under Wine names its programs by their Linux paths
// (compiled into the tests); Wine's drive Z: is the Linux root.
std::wstring program_name(const std::filesystem::path& program) {
  const std::string name = portable::path_utf8(program);
  if (!name.empty() && name.front() == '/') return wide("Z:" + name);
  return program.native();
}

// One argument as the C runtime's parser (CommandLineToArgvW) reads it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  out.push_back(L'"');
  return out;
}

// What a program wrote in text mode, with each CR LF back to the LF it printed.
std::string text_mode_undone(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
  return text;
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  HANDLE get() const { return h_; }
  HANDLE* out() { return &h_; }
  HANDLE release() { return std::exchange(h_, nullptr); }
  void reset() {
    if (h_ && h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

// A pipe whose child end is inherited and whose parent end is not.
void make_pipe(Handle& read, Handle& write, bool child_reads, DWORD size = 0) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!::CreatePipe(read.out(), write.out(), &inherit, size)) throw os_error("CreatePipe");
  ::SetHandleInformation(child_reads ? write.get() : read.get(), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

struct ConsoleProcess::Streams {
  std::mutex mutex;
  std::condition_variable changed;
  std::array<std::string, 2> raw;  // standard output, standard error
  std::array<bool, 2> open{true, true};
  std::array<std::thread, 2> readers;

  void gather(HANDLE pipe, std::size_t which) {
    std::array<char, 4096> buffer;
    DWORD got = 0;
    while (::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0) {
      const std::lock_guard lock(mutex);
      raw[which].append(buffer.data(), got);
      changed.notify_all();
    }
    ::CloseHandle(pipe);
    const std::lock_guard lock(mutex);
    open[which] = false;
    changed.notify_all();
  }
  void join() {
    for (std::thread& reader : readers)
      if (reader.joinable()) reader.join();
  }
};

ScratchFolder::ScratchFolder() : path_(make_temp_folder("vantix-work-")) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ConsoleProcess::ConsoleProcess(const std::filesystem::path& program,
                               const std::vector<std::string>& args,
                               const std::filesystem::path& cwd, const Stdin& input)
    : streams_(std::make_shared<Streams>()) {
  Handle out_read, out_write, err_read, err_write, in_read, in_write;
  make_pipe(out_read, out_write, false);
  make_pipe(err_read, err_write, false);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  switch (input.kind) {
    case Stdin::Kind::null:
      *in_read.out() = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
      if (in_read.get() == INVALID_HANDLE_VALUE) throw os_error("open NUL");
      break;
    case Stdin::Kind::pipe: {
      // Filled and closed before the child starts, as on Linux.
      make_pipe(in_read, in_write, true,
                static_cast<DWORD>(std::max<std::size_t>(input.text.size(), 4096)));
      DWORD written = 0;
      if (!input.text.empty() &&
          (!::WriteFile(in_write.get(), input.text.data(), static_cast<DWORD>(input.text.size()),
                        &written, nullptr) ||
           written != input.text.size()))
        throw os_error("write to the program's input");
      in_write.reset();
      break;
    }
    case Stdin::Kind::fd: {
      const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(input.fd));
      if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), in_read.out(), 0,
                             TRUE, DUPLICATE_SAME_ACCESS))
        throw os_error("pass the program's input");
      break;
    }
  }

  const std::wstring application = program_name(program);
  std::wstring command_line = quoted(application);
  for (const std::string& arg : args) command_line += L" " + quoted(wide(arg));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  PROCESS_INFORMATION started{};
  // Wine now and then fails a start ("Internal error") under load: such a start is tried
  // again. A missing program or folder fails at once.
  for (int attempt = 1;; ++attempt) {
    if (::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, cwd.native().c_str(), &startup, &started))
      break;
    const DWORD error = ::GetLastError();
    if (attempt == 5 || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_DIRECTORY)
      throw os_error("CreateProcess " + portable::path_utf8(program));
    std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
  }
  ::CloseHandle(started.hThread);
  process_ = started.hProcess;

  // The child's ends close here, so each pipe ends when the child has gone.
  const std::shared_ptr<Streams> streams = streams_;
  HANDLE out = out_read.release();
  HANDLE err = err_read.release();
  streams->readers[0] = std::thread([streams, out] { streams->gather(out, 0); });
  streams->readers[1] = std::thread([streams, err] { streams->gather(err, 1); });
}

ConsoleProcess::~ConsoleProcess() {
  if (process_) {
    ::TerminateProcess(process_, 137);
    ::WaitForSingleObject(process_, INFINITE);
    ::CloseHandle(process_);
  }
  if (streams_) streams_->join();
}

bool ConsoleProcess::read_out_until(std::string_view marker) {
  std::unique_lock lock(streams_->mutex);
  streams_->changed.wait(lock, [&] {
    return text_mode_undone(streams_->raw[0]).find(marker) != std::string::npos ||
           !streams_->open[0];
  });
  result_.out = text_mode_undone(streams_->raw[0]);
  return result_.out.find(marker) != std::string::npos;
}

bool ConsoleProcess::out_stays_quiet(std::chrono::milliseconds quiet) {
  std::unique_lock lock(streams_->mutex);
  const std::size_t before = streams_->raw[0].size();
  streams_->changed.wait_for(
      lock, quiet, [&] { return streams_->raw[0].size() != before || !streams_->open[0]; });
  result_.out = text_mode_undone(streams_->raw[0]);
  return streams_->open[0] && streams_->raw[0].size() == before;
}

// Windows has no signals to send to another process: the program is ended, as SIGKILL
// would. (The console's Ctrl+C only reaches programs that share the test's console.)
void ConsoleProcess::send_signal(int /*signal*/) const {
  if (process_) ::TerminateProcess(process_, 130);
}

ProcessResult ConsoleProcess::finish() {
  streams_->join();
  if (process_) {
    ::WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process_, &code)) result_.status = static_cast<int>(code);
    ::CloseHandle(process_);
    process_ = nullptr;
  }
  result_.raw_out = streams_->raw[0];
  result_.out = text_mode_undone(streams_->raw[0]);
  result_.err = text_mode_undone(streams_->raw[1]);
  return result_;
}

}  // namespace vantix::test

#endif  // _WIN32
