#pragma once
// Whether the database client library is installed. The program needs the
// Firebird client at start; the database layer loads it itself later, so
// this only proves that it can be loaded.

#include <QString>

namespace core {

inline constexpr const char* kDatabaseClientLibrary = "libfbclient.so.2";

// Loads the library by name and unloads it again at once.
bool DatabaseClientInstalled(const QString& library = QString::fromLatin1(kDatabaseClientLibrary));

}  // namespace core
