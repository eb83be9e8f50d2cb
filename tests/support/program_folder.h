#pragma once
// A program folder of the test's own, so that tests run in parallel without
// sharing settings, registry or lock. A temporary folder holds:
//   app/      the program folder (FAppDir): settings file, resources, EXPORT;
//             install.ini is copied into it from the build's program folder
//   config/   set as XDG_CONFIG_HOME (the registry store lives below it)
//   runtime/  set as XDG_RUNTIME_DIR (the single-instance lock), mode 0700
// The constructor sets both variables in this process (children started
// afterwards inherit them); the destructor restores them and deletes the
// folder. Make one per test, at the start of the test:
//
//   test_support::ProgramFolder folder;
//   folder.WriteFile("harvex2.ini", "[BAZY]\r\nLokalna=Tak\r\n");
//   folder.CopyFromProgram("czytniki.ini");
//   ... start windows with folder.AppDir() as FAppDir ...
//   EXPECT_TRUE(folder.ReadFile("harvex2.ini").contains("[PASKI]"));
//
// File helpers fail the running test (ADD_FAILURE) when a file cannot be
// written or copied.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // The program folder, with a trailing "/" as FAppDir has it.
  QString AppDir() const;
  QString ConfigHome() const;
  QString RuntimeDir() const;
  // AppDir() + relative.
  QString Path(const QString& relative) const;
  // The settings file "harvex2.ini" of the program folder.
  QString SettingsFile() const { return Path(QStringLiteral("harvex2.ini")); }
  // The registry store of this folder's XDG_CONFIG_HOME.
  QString RegistryFile() const;

  // Writes bytes as given (creating folders on the way).
  void WriteFile(const QString& relative, const QByteArray& bytes) const;
  // The file's bytes; empty when it does not exist.
  QByteArray ReadFile(const QString& relative) const;
  bool Exists(const QString& relative) const;
  // Copies a file or a whole folder from the build's program folder (where
  // resources/ is copied), e.g. "czytniki.ini", to the same place here.
  void CopyFromProgram(const QString& relative) const;

  // The build's program folder (build/bin), with a trailing "/".
  static QString BuildProgramDir();

 private:
  QTemporaryDir root_;
  QByteArray savedConfigHome_, savedRuntimeDir_;
  bool hadConfigHome_, hadRuntimeDir_;
};

}  // namespace test_support
