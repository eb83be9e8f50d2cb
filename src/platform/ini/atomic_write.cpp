/*
 * Replaces a file by writing a hidden temporary beside its target, syncing it, renaming it over
 * the target and then syncing the folder. Fail turns an errno into the error text, WriteAll loops
 * over short and interrupted writes, and NewFileMode picks the permissions. Each failure after the
 * temporary is created unlinks it before returning.
 */
#include "platform/ini/atomic_write.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ini {
namespace {

bool Fail(QString* error, const QString& path, int code) {
  if (error)
    *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
  return false;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop advances by what was written; EINTR
    // retries the same chunk.
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero-byte write sets no errno, so EIO gives Fail a reason.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    left -= n;
  }
  return true;
}

mode_t NewFileMode(const QByteArray& target) {
  struct stat st {};
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  if (::stat(target.constData(), &st) == 0) return st.st_mode & 07777;
  // The umask can only be read by setting it, so it is set to 0 and restored at once; with umask
  // 022 a new file gets 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QString targetPath = path;
  const QFileInfo info(path);
  if (info.isSymLink()) targetPath = info.symLinkTarget();
  const QByteArray target = QFile::encodeName(targetPath);
  const QFileInfo targetInfo(targetPath);
  // The temporary sits in the target's folder so the rename stays on one file system:
  // "/etc/app/a.ini" gives "/etc/app/.a.ini.XXXXXX", whose X's mkostemp replaces in place.
  QByteArray temp =
      QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX"));

  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, path, errno);
  // mkostemp creates the file with mode 0600, so the mode is set explicitly; the chain stops at
  // the first failing step, so errno belongs to that step.
  const bool written = ::fchmod(fd, NewFileMode(target)) == 0 && WriteAll(fd, bytes) &&
                       ::fsync(fd) == 0;
  // Saved before close, which may change errno.
  const int writeErrno = errno;
  // A failing close is reported only when every earlier step succeeded; otherwise the earlier
  // error is the one returned.
  if (::close(fd) != 0 && written) {
    const int closeErrno = errno;
    ::unlink(temp.constData());
    return Fail(error, path, closeErrno);
  }
  if (!written) {
    ::unlink(temp.constData());
    return Fail(error, path, writeErrno);
  }
  if (::rename(temp.constData(), target.constData()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.constData());
    return Fail(error, path, renameErrno);
  }
  // Make the rename itself durable; a folder that cannot be synced is no error.
  const int dir = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace platform::ini
