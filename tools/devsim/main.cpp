// devsim: plays one device on the master side of a pseudo-terminal.
//   devsim --scenario FILE [--log FILE]
// Prints the slave path on stdout (one line) and serves until SIGTERM/SIGINT.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "devsim.h"

namespace devsim {
namespace {
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gHangup = 0;
void OnSignal(int) { gStop = 1; }
void OnHangupSignal(int) { gHangup = 1; }
}  // namespace
bool StopRequested() { return gStop != 0; }
bool HangupRequested() { return gHangup != 0; }
}  // namespace devsim

int main(int argc, char** argv) {
  std::string scenarioPath, logPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--scenario" && i + 1 < argc) scenarioPath = argv[++i];
    else if (a == "--log" && i + 1 < argc) logPath = argv[++i];
    else {
      std::fprintf(stderr, "usage: devsim --scenario FILE [--log FILE]\n");
      return 2;
    }
  }
  if (scenarioPath.empty()) {
    std::fprintf(stderr, "usage: devsim --scenario FILE [--log FILE]\n");
    return 2;
  }
  devsim::Scenario scenario;
  std::string error;
  if (!devsim::LoadScenario(scenarioPath, scenario, error)) {
    std::fprintf(stderr, "devsim: %s\n", error.c_str());
    return 1;
  }

  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("devsim: pseudo-terminal");
    return 1;
  }
  const char* slavePath = ptsname(master);
  // One slave descriptor stays open here, so the master never sees a
  // hang-up while the program closes and reopens the port; raw at once so
  // that the line discipline neither echoes nor edits what passes.
  const int slave = open(slavePath, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    std::perror("devsim: slave");
    return 1;
  }
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);

  struct sigaction sa {};
  sa.sa_handler = devsim::OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  struct sigaction hangup {};
  hangup.sa_handler = devsim::OnHangupSignal;
  sigaction(SIGUSR1, &hangup, nullptr);
  signal(SIGPIPE, SIG_IGN);

  devsim::Line line(master, scenario.pace, scenario.baud, logPath);
  line.SetKeptSlave(slave);
  line.Log(std::string("START ") + scenario.device + (scenario.framed ? " framed" : " byte") + " " + slavePath);
  std::printf("%s\n", slavePath);
  std::fflush(stdout);

  if (scenario.framed) devsim::RunFramedDevice(scenario, line);
  else devsim::RunByteDevice(scenario, line);

  line.Log("STOP");
  if (!devsim::HangupRequested()) {
    close(slave);
    close(master);
  }
  return 0;
}
