#include "support/scripted_nmcli.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace testsupport {

ScriptedNmcli::ScriptedNmcli(const Script& script) : savedPath_(qgetenv("PATH")) {
  const QString bin = dir_.filePath(QStringLiteral("bin"));
  QDir().mkpath(bin);
  if (script.present) {
    const QString log = dir_.filePath(QStringLiteral("calls.log"));
    const QString running =
        script.running ? QStringLiteral("echo running") : QStringLiteral("echo 'Error: NetworkManager is not running.' >&2; exit 8");
    const QString text = QStringLiteral(
                             "#!/bin/sh\n"
                             "printf '%s\\n' \"$*\" >> '%1'\n"
                             "case \"$*\" in\n"
                             "  '-t -f RUNNING general') %2 ;;\n"
                             "  '-t -f NAME,TYPE connection show') printf '%s' '%3' ;;\n"
                             "  '-w 90 connection up id '*) %4 ;;\n"
                             "  'connection down id '*) exit 0 ;;\n"
                             "  *) exit 2 ;;\n"
                             "esac\n")
                             .arg(log, running, script.connections, script.up);
    QFile file(bin + QStringLiteral("/nmcli"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) ADD_FAILURE() << "cannot write nmcli";
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Without nmcli the folder alone is the PATH, so no installed nmcli is found.
  qputenv("PATH", script.present ? (QFile::encodeName(bin) + ':' + savedPath_) : QFile::encodeName(bin));
}

ScriptedNmcli::~ScriptedNmcli() { qputenv("PATH", savedPath_); }

QStringList ScriptedNmcli::Calls() const {
  QFile file(dir_.filePath(QStringLiteral("calls.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace testsupport
