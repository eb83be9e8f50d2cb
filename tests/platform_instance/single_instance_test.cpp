#include "platform/instance/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program_folder.h"

using platform::instance::LockFolder;
using platform::instance::SingleInstance;
using Result = SingleInstance::Result;

namespace {

// Runs one lock attempt in a child process, as a second copy of the program
// would, and gives its result. (The test process has a single thread, so the
// forked child may use Qt and the heap.)
Result AttemptInChild() {
  const pid_t pid = fork();
  if (pid == 0) {
    SingleInstance second;
    _exit(static_cast<int>(second.Acquire()));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  return static_cast<Result>(WEXITSTATUS(status));
}

}  // namespace

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstHoldsTheLock) {
  test_support::ProgramFolder folder;
  SingleInstance first;
  ASSERT_EQ(first.Acquire(), Result::Acquired) << first.ErrorText().toStdString();
  EXPECT_EQ(first.LockPath(), folder.RuntimeDir() + "/DORNIK_HARV20");
  EXPECT_EQ(AttemptInChild(), Result::Running);
  first.Release();
  EXPECT_EQ(AttemptInChild(), Result::Acquired);
  EXPECT_EQ(first.Acquire(), Result::Acquired);  // the child's lock ended with it
}

TEST(SingleInstance, SecondObjectInTheSameProcessIsRefusedToo) {
  test_support::ProgramFolder folder;
  SingleInstance first, second;
  ASSERT_EQ(first.Acquire(), Result::Acquired);
  EXPECT_EQ(second.Acquire(), Result::Running);
  EXPECT_FALSE(second.Held());
  {
    SingleInstance scoped;
    first.Release();
    EXPECT_EQ(scoped.Acquire(), Result::Acquired);
  }  // released by its destructor
  EXPECT_EQ(second.Acquire(), Result::Acquired);
}

TEST(SingleInstance, LockOfAKilledProcessIsReleasedBySystem) {
  test_support::ProgramFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    SingleInstance holder;
    const char ok = holder.Acquire() == Result::Acquired ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    pause();  // held until killed
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  SingleInstance mine;
  EXPECT_EQ(mine.Acquire(), Result::Running);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(mine.Acquire(), Result::Acquired);
  close(ready[0]);
  close(ready[1]);
}

TEST(SingleInstance, WithoutRuntimeDirAPrivateTempFolderIsUsed) {
  test_support::ProgramFolder folder;
  QTemporaryDir tmp;
  qputenv("TMPDIR", QFile::encodeName(tmp.path()));
  unsetenv("XDG_RUNTIME_DIR");
  const QString expected = tmp.path() + QString("/dornik-%1").arg(getuid());
  EXPECT_EQ(LockFolder(), expected);
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(expected).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  SingleInstance first;
  ASSERT_EQ(first.Acquire(), Result::Acquired);
  EXPECT_EQ(first.LockPath(), expected + "/DORNIK_HARV20");
  EXPECT_EQ(AttemptInChild(), Result::Running);

  // A runtime folder that does not exist counts as none.
  qputenv("XDG_RUNTIME_DIR", "/no/such/folder");
  EXPECT_EQ(LockFolder(), expected);
}

TEST(SingleInstance, UnsafeTempFolderIsNarrowedOrRefused) {
  test_support::ProgramFolder folder;
  QTemporaryDir tmp;
  qputenv("TMPDIR", QFile::encodeName(tmp.path()));
  unsetenv("XDG_RUNTIME_DIR");
  const QString dir = tmp.path() + QString("/dornik-%1").arg(getuid());
  const QByteArray native = QFile::encodeName(dir);

  ASSERT_EQ(mkdir(native.constData(), 0777), 0);
  chmod(native.constData(), 0777);
  EXPECT_EQ(LockFolder(), dir);
  struct stat st {};
  ASSERT_EQ(stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link put in its place (by anyone) is not followed.
  ASSERT_EQ(rmdir(native.constData()), 0);
  ASSERT_EQ(symlink(QFile::encodeName(folder.RuntimeDir()).constData(), native.constData()), 0);
  QString error;
  EXPECT_EQ(LockFolder(&error), "");
  EXPECT_FALSE(error.isEmpty());
  SingleInstance instance;
  EXPECT_EQ(instance.Acquire(), Result::Failed);
  EXPECT_FALSE(instance.ErrorText().isEmpty());

  // A folder of another user is refused (only root can make one here).
  if (geteuid() == 0) {
    unlink(native.constData());
    ASSERT_EQ(mkdir(native.constData(), 0700), 0);
    ASSERT_EQ(chown(native.constData(), 65534, 65534), 0);
    EXPECT_EQ(LockFolder(), "");
  }
}
