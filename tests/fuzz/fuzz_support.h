#pragma once
// Pieces shared by the fuzz targets.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input as text the way the program's files are read (UTF-8, broken
// sequences replaced).
inline QString Text(const uint8_t* data, size_t size) { return QString::fromUtf8(Bytes(data, size)); }

// Splits the input at its first NUL: two independent inputs in one.
inline std::pair<QByteArray, QByteArray> Split(const uint8_t* data, size_t size) {
  const QByteArray all = Bytes(data, size);
  const qsizetype nul = all.indexOf('\0');
  if (nul < 0) return {all, QByteArray()};
  return {all.left(nul), all.mid(nul + 1)};
}

}  // namespace fuzz
