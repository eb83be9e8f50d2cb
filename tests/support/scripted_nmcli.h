#pragma once
// A scripted `nmcli` placed first on PATH for the dial-up tests: a shell
// script that answers the calls the NetworkManager backend makes and logs
// each call's arguments. PATH is put back when the object goes.
//
//   testsupport::ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles("Modem:gsm\n"));
//   ... dial ...
//   EXPECT_TRUE(nmcli.Calls().contains("connection down id Modem"));

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class ScriptedNmcli {
 public:
  struct Script {
    bool present = true;  // false: no nmcli on PATH at all
    bool running = true;  // NetworkManager answers "running"
    // The terse lines of "connection show" ("name:type", one a line).
    QString connections;
    // Shell commands run for "connection up"; they decide its exit code.
    QString up = QStringLiteral("exit 0");

    // NetworkManager running with these profiles; "connection up" runs up.
    static Script Profiles(const QString& connections, const QString& up = QStringLiteral("exit 0")) {
      Script s;
      s.connections = connections;
      s.up = up;
      return s;
    }
    static Script NoNmcli() {
      Script s;
      s.present = false;
      return s;
    }
    static Script NotRunning() {
      Script s;
      s.running = false;
      return s;
    }
  };

  explicit ScriptedNmcli(const Script& script);
  ~ScriptedNmcli();
  ScriptedNmcli(const ScriptedNmcli&) = delete;
  ScriptedNmcli& operator=(const ScriptedNmcli&) = delete;

  // Each call's arguments joined by blanks, in order.
  QStringList Calls() const;
  // A file in the script's folder (for scripts that signal through files).
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QByteArray savedPath_;
};

}  // namespace testsupport
