#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace test_support {
namespace {

void SetOrUnset(const char* name, bool had, const QByteArray& value) {
  if (had)
    setenv(name, value.constData(), 1);
  else
    unsetenv(name);
}

bool CopyFile(const QString& from, const QString& to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  return QFile::copy(from, to);
}

}  // namespace

ProgramFolder::ProgramFolder()
    : savedConfigHome_(qgetenv("XDG_CONFIG_HOME")),
      savedRuntimeDir_(qgetenv("XDG_RUNTIME_DIR")),
      hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      hadRuntimeDir_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
  if (!root_.isValid()) {
    ADD_FAILURE() << "no temporary folder: " << root_.errorString().toStdString();
    return;
  }
  QDir root(root_.path());
  root.mkpath("app");
  root.mkpath("config");
  root.mkpath("runtime");
  QFile::setPermissions(root.filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()).constData(), 1);
  setenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeDir()).constData(), 1);
  CopyFromProgram(QStringLiteral("install.ini"));
}

ProgramFolder::~ProgramFolder() {
  SetOrUnset("XDG_CONFIG_HOME", hadConfigHome_, savedConfigHome_);
  SetOrUnset("XDG_RUNTIME_DIR", hadRuntimeDir_, savedRuntimeDir_);
}

QString ProgramFolder::AppDir() const { return root_.filePath("app") + '/'; }
QString ProgramFolder::ConfigHome() const { return root_.filePath("config"); }
QString ProgramFolder::RuntimeDir() const { return root_.filePath("runtime"); }
QString ProgramFolder::Path(const QString& relative) const { return AppDir() + relative; }
QString ProgramFolder::RegistryFile() const { return ConfigHome() + "/Dornik/registry.ini"; }

void ProgramFolder::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = Path(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray ProgramFolder::ReadFile(const QString& relative) const {
  QFile file(Path(relative));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramFolder::Exists(const QString& relative) const { return QFileInfo::exists(Path(relative)); }

void ProgramFolder::CopyFromProgram(const QString& relative) const {
  const QString from = BuildProgramDir() + relative;
  const QFileInfo info(from);
  if (!info.exists()) {
    ADD_FAILURE() << "not in the build's program folder: " << from.toStdString();
    return;
  }
  if (!info.isDir()) {
    if (!CopyFile(from, Path(relative))) ADD_FAILURE() << "cannot copy " << from.toStdString();
    return;
  }
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = Path(relative + '/' + QDir(from).relativeFilePath(file));
    if (!CopyFile(file, target)) ADD_FAILURE() << "cannot copy " << file.toStdString();
  }
}

QString ProgramFolder::BuildProgramDir() {
  const QByteArray fromEnv = qgetenv("TORMIC_BIN_DIR");
  return QFile::decodeName(fromEnv.isEmpty() ? QByteArray(TORMIC_BIN_DIR) : fromEnv) + '/';
}

}  // namespace test_support
