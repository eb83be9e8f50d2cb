#include "support/devsim_process.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#ifndef TORMIC_BIN_DIR
#error TORMIC_BIN_DIR must name the program folder of the build
#endif

namespace testsupport {

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  path_ = QString::fromLocal8Bit(ptsname(master_));
  keep_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  tcgetattr(keep_, &t);
  cfmakeraw(&t);
  tcsetattr(keep_, TCSANOW, &t);
}

PtyPair::~PtyPair() {
  if (keep_ >= 0) ::close(keep_);
  if (master_ >= 0) ::close(master_);
}

void PtyPair::Send(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (w <= 0) return;
    done += w;
  }
}

QByteArray PtyPair::Received(int waitMs) {
  QByteArray out;
  pollfd p{master_, POLLIN, 0};
  while (::poll(&p, 1, out.isEmpty() ? waitMs : 10) > 0) {
    char buf[512];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, n);
  }
  return out;
}

DevsimProcess::DevsimProcess() = default;

DevsimProcess::~DevsimProcess() { Stop(); }

QString DevsimProcess::Program() {
  const QByteArray env = qgetenv("TORMIC_BIN_DIR");
  return (env.isEmpty() ? QStringLiteral(TORMIC_BIN_DIR) : QString::fromLocal8Bit(env)) + QStringLiteral("/devsim");
}

QString DevsimProcess::LogPath() const { return dir_.filePath(QStringLiteral("devsim.log")); }

bool DevsimProcess::Start(const QString& scenario) {
  Stop();
  error_.clear();
  const QString scenarioPath = dir_.filePath(QStringLiteral("scenario.txt"));
  QFile file(scenarioPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error_ = QStringLiteral("cannot write %1").arg(scenarioPath);
    return false;
  }
  file.write(scenario.toUtf8());
  file.close();

  process_.setProgram(Program());
  process_.setArguments({QStringLiteral("--scenario"), scenarioPath, QStringLiteral("--log"), LogPath()});
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start();
  if (!process_.waitForStarted(5000)) {
    error_ = QStringLiteral("devsim did not start: %1").arg(process_.errorString());
    return false;
  }
  QDeadlineTimer deadline(5000);
  while (!process_.canReadLine()) {
    if (process_.state() != QProcess::Running || deadline.hasExpired()) {
      error_ = QStringLiteral("devsim gave no port: %1").arg(QString::fromLocal8Bit(process_.readAllStandardError()));
      Stop();
      return false;
    }
    process_.waitForReadyRead(100);
  }
  slavePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  return true;
}

bool DevsimProcess::HangUp() {
  if (!IsRunning()) return false;
  ::kill(static_cast<pid_t>(process_.processId()), SIGUSR1);
  return WaitForLogLines(QStringLiteral("HANGUP"), 1);
}

void DevsimProcess::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(3000)) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}

bool DevsimProcess::IsRunning() const { return process_.state() == QProcess::Running; }

QStringList DevsimProcess::LogLines() const {
  QFile file(LogPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    if (raw.isEmpty()) continue;
    const qsizetype blank = raw.indexOf(' ');  // after the time stamp
    lines << QString::fromLatin1(blank < 0 ? raw : raw.mid(blank + 1));
  }
  return lines;
}

QStringList DevsimProcess::LogLines(const QString& word) const {
  QStringList out;
  for (const QString& line : LogLines())
    if (line == word || line.startsWith(word + QLatin1Char(' '))) out << line;
  return out;
}

bool DevsimProcess::WaitForLogLines(const QString& word, int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (LogLines(word).size() < count) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

std::vector<DevsimProcess::Request> DevsimProcess::Requests() const {
  static const QRegularExpression kRequest(
      QStringLiteral("^REQ (\\d+) num=(\\d+) cmd=(\\d+) addr=(\\d+) data=([0-9A-F]*)$"));
  std::vector<Request> out;
  for (const QString& line : LogLines(QStringLiteral("REQ"))) {
    const auto m = kRequest.match(line);
    if (!m.hasMatch()) continue;
    out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                   QByteArray::fromHex(m.captured(5).toLatin1())});
  }
  return out;
}

}  // namespace testsupport
