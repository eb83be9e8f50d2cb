#pragma once
// Runs the device simulator (build/bin/devsim) for a test: writes the
// scenario into a folder of its own, starts devsim, reads the slave path of
// its pseudo-terminal, and stops it again. The exchange log is read back as
// lines (format: tools/devsim/README.md).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace testsupport {

// A pseudo-terminal whose master side the test plays itself (for cases that
// need bytes devsim would never send). One slave descriptor stays open, so
// that the line under test may close and reopen without a hang-up.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  const QString& SlavePath() const { return path_; }
  void Send(const QByteArray& bytes);
  // What the line under test wrote, waiting up to waitMs for the first byte.
  QByteArray Received(int waitMs = 200);

 private:
  int master_ = -1;
  int keep_ = -1;
  QString path_;
};

class DevsimProcess {
 public:
  // One request the simulator received on the framed protocol.
  struct Request {
    int seq = 0;
    int number = 0;   // device number in the length byte
    int command = 0;
    int address = 0;
    QByteArray data;
  };

  DevsimProcess();
  ~DevsimProcess();
  DevsimProcess(const DevsimProcess&) = delete;
  DevsimProcess& operator=(const DevsimProcess&) = delete;

  // Starts devsim with the scenario text; false (with ErrorText) when it does
  // not come up within a few seconds.
  bool Start(const QString& scenario);
  // Stops it (SIGTERM, then kill) and waits for it.
  void Stop();
  bool IsRunning() const;

  const QString& SlavePath() const { return slavePath_; }
  QString LogPath() const;
  const QString& ErrorText() const { return error_; }

  // The log so far, without the time stamps.
  QStringList LogLines() const;
  // Log lines starting with the given word ("REQ", "STORE", "CMD", ...).
  QStringList LogLines(const QString& word) const;
  std::vector<Request> Requests() const;
  // Waits until the log holds at least count lines starting with word (the
  // simulator logs what it receives after the program has moved on).
  bool WaitForLogLines(const QString& word, int count, int timeoutMs = 3000) const;

  // Hangs the line up (devsim closes its master side): the program's writes
  // on the slave fail from then on. True once devsim has logged it.
  bool HangUp();

  // The path of the devsim program.
  static QString Program();

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QString slavePath_;
  QString error_;
};

}  // namespace testsupport
