#pragma once
// Replacing a file so that a crash, a full disk or a size limit never leaves
// half of it: the bytes go to a temporary file in the same folder, which is
// synced and then renamed over the old one. (QSaveFile of Qt 6.4 commits a
// file whose write came up short, so it is not used for this.)

#include <QByteArray>
#include <QString>

namespace platform::ini {

// A symbolic link at path is kept and its target replaced. The new file gets
// the old file's permissions, or the usual ones (0666 less the umask). On
// failure the old file is unchanged, no temporary file remains, and error
// (when given) names the file and the reason.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace platform::ini
