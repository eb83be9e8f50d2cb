// The master side of the pseudo-terminal: paced sending, receiving with
// time-outs, and the exchange log.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "devsim.h"

namespace devsim {

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void SleepUntil(double t) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(t);
  ts.tv_nsec = static_cast<long>((t - ts.tv_sec) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    if (StopRequested()) return;
  }
}

const double kStart = Now();

}  // namespace

std::string Hex(const uint8_t* data, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

Line::Line(int masterFd, bool pace, int baud, const std::string& logPath)
    : fd_(masterFd), pace_(pace), byteSeconds_(10.0 / (baud > 0 ? baud : 57600)) {
  if (!logPath.empty()) log_ = std::fopen(logPath.c_str(), "w");
}

Line::~Line() {
  if (log_) std::fclose(log_);
}

void Line::Log(const std::string& text) {
  if (!log_) return;
  std::fprintf(log_, "%.3f %s\n", (Now() - kStart) * 1000.0, text.c_str());
  std::fflush(log_);
}

bool Line::HungUp() {
  if (hungUp_) return true;
  if (!HangupRequested()) return false;
  Log("HANGUP");
  close(keptSlave_);
  close(fd_);
  fd_ = -1;
  hungUp_ = true;
  return true;
}

void Line::Send(const Bytes& bytes) {
  if (bytes.empty() || HungUp()) return;
  if (!pace_) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
      if (w > 0) done += static_cast<size_t>(w);
      else if (w < 0 && errno != EINTR && errno != EAGAIN) return;
    }
    return;
  }
  // Each byte leaves when the line has carried it (ten bits at the baud
  // rate), by absolute deadlines so that sleeping late does not add up.
  double t = std::max(Now(), lineFreeAt_);
  for (uint8_t b : bytes) {
    t += byteSeconds_;
    SleepUntil(t);
    while (write(fd_, &b, 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
    }
  }
  lineFreeAt_ = t;
}

bool Line::Receive(Bytes& into, int timeoutMs) {
  if (!pending_.empty()) {
    into.insert(into.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return true;
  }
  const double deadline = Now() + timeoutMs / 1000.0;
  for (;;) {
    if (StopRequested()) return false;
    if (HungUp()) {
      // Nothing can come any more: wait out the time-out.
      if (timeoutMs >= 0 && deadline <= Now()) return false;
      usleep(20000);
      continue;
    }
    int wait = 100;
    if (timeoutMs >= 0) {
      const double left = deadline - Now();
      if (left <= 0) return false;
      wait = std::min(100, static_cast<int>(left * 1000) + 1);
    }
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, wait);
    if (r > 0 && (p.revents & POLLIN)) {
      uint8_t buf[512];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) {
        into.insert(into.end(), buf, buf + n);
        return true;
      }
    } else if (r > 0) {
      // No slave open besides ours would give a hang-up; ours stays open,
      // so this is an error worth a pause rather than a busy loop.
      usleep(1000);
    }
  }
}

int Line::ReceiveByte(int timeoutMs) {
  if (pending_.empty()) {
    Bytes got;
    if (!Receive(got, timeoutMs)) return -1;
    pending_ = got;
  }
  const int b = pending_.front();
  pending_.erase(pending_.begin());
  return b;
}

void Line::SleepMs(int ms) { SleepUntil(Now() + ms / 1000.0); }

}  // namespace devsim
