#pragma once
// The program's own Firebird configuration.
//
// The client reads firebird.conf from the folder named by FIREBIRD. The
// program keeps such a folder beside itself, "<program folder>/firebird":
//   firebird.conf        UdfAccess = Restrict <program folder>/udf (absolute),
//                        so the engine finds the tbudf module of the schema;
//                        rewritten at every start, so a moved program still
//                        finds its udf/ folder;
//   intl/libfbintl.so    a copy (not a link: the engine rejects links) of the
//                        installed client's character-set library, found
//                        from the loaded client library's own location.
// When the user has set FIREBIRD, that folder is used as it stands.
//
// The program, the database creation tool and every test process call
// SetUpFirebird() before their first database call.

#include <QString>

namespace platform::fbclient {

// Writes the configuration folder for programDir (unless FIREBIRD is set),
// sets FIREBIRD to it and loads the client (fbclient.h). Safe to call from
// several processes at once: files are replaced atomically. Calling it again
// in one process returns the first call's answer. False with *error set when
// the client cannot be loaded or the folder cannot be written.
bool SetUpFirebird(const QString& programDir, QString* error = nullptr);

// The configuration folder SetUpFirebird() writes for a program folder.
QString ConfigDirFor(const QString& programDir);

// The text of firebird.conf for a program folder (its udf/ folder made absolute).
QByteArray ConfigText(const QString& programDir);

// The installed client's intl/libfbintl.so, found from the loaded client
// library; "" when the client is not loaded or the file is not found.
QString InstalledIntlLibrary();

// Writes data to path through a temporary file and a rename, unless the file
// already holds exactly that data. Used for every configuration file, since
// parallel processes set up the same folder.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);

// Copies source to target through a temporary file and a rename, unless the
// target already has the source's size and is not older than it.
bool CopyFileAtomically(const QString& source, const QString& target, QString* error);

}  // namespace platform::fbclient
