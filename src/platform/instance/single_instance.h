#pragma once
// Keeps the program to one running copy per user: an advisory lock (flock)
// on a file named after the instance, "DORNIK_HARV20", in the user's runtime
// folder. The system drops the lock when the process ends, however it ends,
// so a crashed copy never blocks the next start.
//
// The runtime folder is $XDG_RUNTIME_DIR; when that is unset or not an
// existing absolute folder, "dornik-<uid>" in the system's temporary folder,
// created with mode 0700 and refused when it belongs to another user or is
// not a real folder (another user could otherwise hold or replace the lock).
//
//   platform::instance::SingleInstance instance;
//   switch (instance.Acquire()) {
//     case SingleInstance::Result::Running: ... "another copy runs" ...
//     case SingleInstance::Result::Failed:  ... instance.ErrorText() ...
//     case SingleInstance::Result::Acquired: ... keep the object until the end ...
//   }

#include <QString>

namespace platform::instance {

inline constexpr const char* kInstanceName = "DORNIK_HARV20";

// The folder that holds the lock files, created when it is the fallback
// folder. Empty (with error set) when no safe folder can be had.
QString LockFolder(QString* error = nullptr);

class SingleInstance {
 public:
  enum class Result { Acquired, Running, Failed };

  explicit SingleInstance(QString name = QString::fromLatin1(kInstanceName));
  ~SingleInstance();  // releases the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock without waiting. Running: another process (or another
  // SingleInstance object) holds it.
  Result Acquire();
  void Release();
  bool Held() const { return fd_ >= 0; }

  // The lock file, once Acquire has found the folder.
  const QString& LockPath() const { return path_; }
  // Why Acquire failed.
  const QString& ErrorText() const { return error_; }

 private:
  QString name_;
  QString path_;
  QString error_;
  int fd_ = -1;
};

}  // namespace platform::instance
