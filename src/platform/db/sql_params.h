#pragma once
// Named and positional parameters in SQL text.
//
// ":NAME" outside quoted strings, quoted identifiers and comments is a
// parameter; it becomes "?" in the text the server prepares. Names are
// matched without regard to case, and a name used twice is one parameter
// bound at every place it occurs. The parameters are numbered by the first
// occurrence of each name, so ":P0, :P1, ..." given in order are
// parameters 0, 1, ...; a bare "?" is a parameter of its own without a name.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace platform::db {

struct ParsedSql {
  QByteArray text;          // the SQL with "?" in place of every parameter
  QStringList names;        // distinct parameters, upper case ("" for "?")
  QList<int> placeholders;  // for each "?" of text, its index in names
};

ParsedSql ParseParameters(const QByteArray& sql);

}  // namespace platform::db
