/*
 * Keeps one running copy of the program per user by holding an exclusive, non-blocking flock on a
 * file in a per-user folder. LockFolder picks $XDG_RUNTIME_DIR when it names an existing absolute
 * folder; otherwise PrivateTempFolder creates and checks a private folder under the temporary
 * path. Acquire opens the file in that folder and tries the lock, keeping the descriptor in fd_
 * until Release or the destructor. Held only tests that descriptor.
 */
#include "platform/instance/single_instance.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::instance {
namespace {

QString SystemError(const QString& what, int code) {
  return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(code)));
}

// stat follows symbolic links, so a link to a folder is accepted here; the fallback folder below
// gets a stricter test.
bool IsUsableRuntimeDir(const QString& dir) {
  struct stat st {};
  return !dir.isEmpty() && QDir::isAbsolutePath(dir) &&
         ::stat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The fallback folder must be a real folder of this user that nobody else
// can enter; one of ours with too wide rights is narrowed.
QString PrivateTempFolder(QString* error) {
  const QString dir = QDir::tempPath() + QStringLiteral("/dornik-%1").arg(::getuid());
  const QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = SystemError(dir, errno);
    return QString();
  }
  struct stat st {};
  // lstat, not stat: a symbolic link at this path fails the folder test below instead of being
  // followed.
  if (::lstat(native.constData(), &st) != 0) {
    if (error) *error = SystemError(dir, errno);
    return QString();
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    if (error) *error = QStringLiteral("%1: not a folder of this user").arg(dir);
    return QString();
  }
  // Any group or other bit (mask 077) on a folder of ours, e.g. mode 0755, is narrowed to 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
    if (error) *error = SystemError(dir, errno);
    return QString();
  }
  return dir;
}

}  // namespace

QString LockFolder(QString* error) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (IsUsableRuntimeDir(runtime)) return runtime;
  return PrivateTempFolder(error);
}

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Result SingleInstance::Acquire() {
  // A second call while the lock is held keeps the same descriptor and opens nothing.
  if (Held()) return Result::Acquired;
  error_.clear();
  const QString folder = LockFolder(&error_);
  if (folder.isEmpty()) return Result::Failed;
  path_ = folder + u'/' + name_;
  const int fd = ::open(QFile::encodeName(path_).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = SystemError(path_, errno);
    return Result::Failed;
  }
  // flock locks per open file, so a second SingleInstance in this same process also gets
  // EWOULDBLOCK, which is reported as Running.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return Result::Running;
    error_ = SystemError(path_, code);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Acquired;
}

void SingleInstance::Release() {
  if (!Held()) return;
  // The file stays: removing it would let a starting copy lock a file that
  // another copy is just about to open anew.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform::instance
