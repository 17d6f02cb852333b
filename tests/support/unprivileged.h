// Runs a probe in a child process without root and without capabilities, so permission
// checks (file modes, ioperm) apply even when the tests themselves run as root.
#pragma once

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace pinbus::driverx::testing {

inline constexpr uid_t kNobody = 65534;

// Returns what `probe` returned in the child, or a line starting "probe:" if the child
// could not give up its privileges.
inline std::string run_unprivileged(const std::function<std::string()>& probe) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "probe: pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "probe: fork failed";
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string answer;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct no_caps[2] = {};
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      answer = "probe: cannot give up root";
    else if (::syscall(SYS_capset, &header, no_caps) != 0)
      answer = "probe: cannot drop capabilities";
    else
      answer = probe();
    [[maybe_unused]] auto written = ::write(pipe_fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char chunk[512];
  ssize_t got;
  while ((got = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0) answer.append(chunk, got);
  ::close(pipe_fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return "probe: the child did not finish normally";
  return answer;
}

}  // namespace pinbus::driverx::testing
