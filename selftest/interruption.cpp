#include "selftest/interruption.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#else
#include <csignal>
#endif

namespace dptest32 {

#ifdef _WIN32

namespace {

// The handler runs on a thread of its own that the system starts for the event.
std::atomic<bool> g_requested{false};
std::atomic<bool> g_guarded{false};

BOOL WINAPI note(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_requested = true;
      return TRUE;
    case CTRL_CLOSE_EVENT:
      // The system ends the process when this returns: give the test the few seconds
      // Windows allows to put the emulator's contents back.
      g_requested = true;
      for (int i = 0; i < 40 && g_guarded; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  g_guarded = true;
  ::SetConsoleCtrlHandler(note, TRUE);
}

InterruptionGuard::~InterruptionGuard() {
  ::SetConsoleCtrlHandler(note, FALSE);
  g_guarded = false;
}

bool interruption_requested() {
  return g_requested;
}

#else

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but a flag of static storage.
volatile std::sig_atomic_t g_requested = 0;

void note(int) {
  g_requested = 1;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  struct sigaction action {};
  action.sa_handler = note;
  action.sa_flags = SA_RESTART;  // port access in progress must not fail with EINTR
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptionGuard::~InterruptionGuard() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool interruption_requested() {
  return g_requested != 0;
}

#endif

}  // namespace dptest32
