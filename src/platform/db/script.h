#pragma once
// SQL scripts: statements separated by a terminator.
//
// The terminator is ";" until "SET TERM <new> <current>" changes it (PSQL
// bodies end with "^" between "SET TERM ^ ;" and "SET TERM ; ^"). The
// terminator is not seen inside quoted strings ('...', "...") or comments
// ("-- ..." to the end of the line, "/* ... */"). Leading comments are
// dropped; a statement of nothing but comments is skipped. Client commands:
// SET TERM, SET SQL DIALECT, SET NAMES and SET AUTODDL are taken by the
// splitter (the last three change nothing: the connection fixes them);
// COMMIT [WORK] commits the script's transaction (retaining it).
//
// RunScript runs the statements in order in the given transaction, the text
// as it stands (no parameters). A definition statement (DDL) is committed on
// its own: pending data statements are committed before it and the
// definition right after it. Data statements stay in the script's
// transaction, committed (retaining) after the last statement.
// The first failing statement stops the script: the statements before it
// are committed and stay, the failing one leaves nothing, and DbError is
// thrown with the server's text, the statement text and its location.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::db {

class Transaction;

struct ScriptStatement {
  QByteArray text;  // without the terminator and leading comments
  int line = 0;     // line of the script where the statement starts (1-based)
};

// Splits a script; client commands other than COMMIT are consumed.
QList<ScriptStatement> SplitScript(const QByteArray& script);

// Runs a script as described above. name is used in error locations
// ("<name>, line 12"). Returns how many statements ran.
int RunScript(Transaction& transaction, const QByteArray& script,
              const QString& name = QStringLiteral("script"));

// Runs the script files that a list file names, one file name per line
// (relative to the list file's folder; blank lines and lines starting with
// "#" are skipped), in the list's order. Throws DbError for a missing file
// or the first failing statement.
int RunScriptList(Transaction& transaction, const QString& listFile);

}  // namespace platform::db
