/*
 * Implements a Backend that dials through NetworkManager's command-line tool nmcli. Short queries
 * run to completion through Run, each under a time-out. Dial instead starts a long-running
 * "connection up" process, keeps it in dialler_, and State polls it without blocking. entry_
 * remembers the profile last dialled so that HangUp can kill that process and then bring the
 * connection down. SplitTerseLine splits nmcli's terse output, in which colons separate fields and
 * a backslash escapes the next character.
 */
#include <QProcess>

#include "platform/dialup/dialup.h"

namespace platform::dialup {
namespace {

constexpr const char* kProgram = "nmcli";
constexpr int kQueryTimeoutMs = 10000;
// nmcli's own wait for an activation, in seconds; the caller's wait may be
// shorter and then hangs up.
constexpr const char* kActivationWaitSeconds = "90";

// Profile types that dial: mobile broadband and PPP over Ethernet.
bool IsDialupType(const QString& type) {
  return type == QLatin1String("gsm") || type == QLatin1String("cdma") || type == QLatin1String("pppoe");
}

class NetworkManagerBackend : public Backend {
 public:
  // Kills a dialler that is still running so the QProcess is not destroyed with a live child,
  // waiting up to a second; the connection itself is not brought down here, only HangUp does that.
  ~NetworkManagerBackend() override {
    if (dialler_ && dialler_->state() != QProcess::NotRunning) {
      dialler_->kill();
      dialler_->waitForFinished(1000);
    }
  }

  bool Available(QString* error) override {
    QString out;
    // With these arguments nmcli prints "running" when the daemon is up; any other text, a failed
    // start, a non-zero exit or a time-out all give kNotAvailableText.
    if (!Run({"-t", "-f", "RUNNING", "general"}, kQueryTimeoutMs, &out) ||
        out.trimmed() != QLatin1String("running")) {
      *error = QString::fromLatin1(kNotAvailableText);
      return false;
    }
    return true;
  }

  QStringList PhonebookEntries() override {
    QString out;
    if (!Run({"-t", "-f", "NAME,TYPE", "connection", "show"}, kQueryTimeoutMs, &out)) return {};
    QStringList entries;
    // Each line is "NAME:TYPE" with colons inside a name escaped, so a valid line splits into
    // exactly two fields: "My\:Net:gsm" gives ["My:Net", "gsm"]; any other field count is skipped.
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList fields = SplitTerseLine(line.trimmed());
      if (fields.size() == 2 && !fields[0].isEmpty() && IsDialupType(fields[1])) entries << fields[0];
    }
    return entries;
  }

  bool Dial(const QString& entry, QString* error) override {
    // Discards only an earlier dialler process, not its connection; entry_ is then overwritten by
    // the new profile.
    HangUpProcess(1000);
    entry_ = entry;
    dialler_ = std::make_unique<QProcess>();
    dialler_->setProcessChannelMode(QProcess::MergedChannels);
    // Success here means only that nmcli started; whether the activation worked is learned later
    // from State.
    dialler_->start(QString::fromLatin1(kProgram),
                    {"-w", kActivationWaitSeconds, "connection", "up", "id", entry});
    if (!dialler_->waitForStarted(kQueryTimeoutMs)) {
      *error = dialler_->errorString();
      // With dialler_ null State reports Idle, while entry_ keeps the name, so a later HangUp
      // still runs "connection down" for it.
      dialler_.reset();
      return false;
    }
    return true;
  }

  DialState State() override {
    if (!dialler_) return DialState::Idle;
    // A zero wait polls the process once, so a child that has exited is noticed even when no event
    // loop is running.
    if (dialler_->state() != QProcess::NotRunning) dialler_->waitForFinished(0);
    if (dialler_->state() != QProcess::NotRunning) return DialState::Dialling;
    // Only a normal exit with code 0 counts as Connected; a killed nmcli or a failed or timed-out
    // activation gives Disconnected.
    return dialler_->exitStatus() == QProcess::NormalExit && dialler_->exitCode() == 0 ? DialState::Connected
                                                                                       : DialState::Disconnected;
  }

  void HangUp(int waitMs) override {
    // Nothing has been dialled, so a repeated HangUp does nothing.
    if (entry_.isEmpty()) return;
    HangUpProcess(waitMs);
    QString out;
    // The result is ignored. waitMs bounds the kill wait, the start and the run of this command,
    // so the worst case is about three times waitMs plus the one-second kill wait.
    Run({"connection", "down", "id", entry_}, waitMs, &out);
    entry_.clear();
  }

 private:
  void HangUpProcess(int waitMs) {
    if (!dialler_) return;
    if (dialler_->state() != QProcess::NotRunning) {
      dialler_->kill();
      dialler_->waitForFinished(waitMs);
    }
    dialler_.reset();
  }

  // Runs nmcli to its end; false when it does not start, fails or runs
  // past the time-out (it is then killed).
  static bool Run(const QStringList& arguments, int timeoutMs, QString* out) {
    QProcess process;
    process.start(QString::fromLatin1(kProgram), arguments);
    if (!process.waitForStarted(timeoutMs)) return false;
    if (!process.waitForFinished(timeoutMs)) {
      process.kill();
      process.waitForFinished(1000);
      return false;
    }
    *out = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  // Owns the running or finished "connection up" process; null when nothing has been dialled or
  // after a hang-up.
  std::unique_ptr<QProcess> dialler_;
  // Profile last passed to Dial; empty means HangUp has nothing to bring down.
  QString entry_;
};

}  // namespace

std::unique_ptr<Backend> MakeNetworkManagerBackend() { return std::make_unique<NetworkManagerBackend>(); }

// A backslash takes the next character literally, and a backslash at the very end is kept as is;
// there is always at least one field, so "" gives [""] and "a:b\:c" gives ["a", "b:c"].
QStringList SplitTerseLine(const QString& line) {
  QStringList fields;
  QString field;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == u'\\' && i + 1 < line.size()) {
      field += line.at(++i);
    } else if (c == u':') {
      fields << field;
      field.clear();
    } else {
      field += c;
    }
  }
  fields << field;
  return fields;
}

}  // namespace platform::dialup
