/*
 * Turns SIGTERM and SIGINT into calls of one program handler on the main thread through a
 * self-pipe. OnSignal writes a byte to the pipe, and a QSocketNotifier on the read end drains the
 * pipe and runs Handler(). ReclaimTerminationSignals installs OnSignal. TerminationSignalGuard
 * blocks both signals around outside calls and reclaims them afterwards.
 */
#include "platform/instance/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace platform::instance {

namespace {

int g_pipe[2] = {-1, -1};

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

// Async-signal-safe: one byte into the pipe, errno kept.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

// The read end of the pipe in the event loop; lives as long as the
// application object.
bool WatchPipe() {
  if (g_pipe[0] >= 0) return true;
  // Non-blocking, so a full pipe makes the write in OnSignal fail instead of stalling inside the
  // signal handler.
  if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char bytes[16];
    // Drains every byte, so several signals that arrive before one activation run the handler
    // once.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (Handler()) Handler()();
  });
  return true;
}

}  // namespace

void SetTerminationHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void ReclaimTerminationSignals() {
  if (!Handler() || !QCoreApplication::instance() || !WatchPipe()) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignalGuard::TerminationSignalGuard() {
  if (!Handler()) return;
  sigset_t both;
  sigemptyset(&both);
  sigaddset(&both, SIGTERM);
  sigaddset(&both, SIGINT);
  held_ = ::pthread_sigmask(SIG_BLOCK, &both, &savedMask_) == 0;
}

TerminationSignalGuard::~TerminationSignalGuard() {
  if (!held_) return;
  // Reclaim before unmasking: a signal that waited while blocked is then delivered to OnSignal,
  // not to a handler that was installed meanwhile.
  ReclaimTerminationSignals();
  ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

}  // namespace platform::instance
