/*
 * Splits SQL script text into statements and runs them in one transaction. SplitScript honours
 * quotes, comments and SET TERM, drops client-only SET commands and records each statement's first
 * line. RunScript commits each DDL statement on its own and data changes before the next DDL, at
 * COMMIT or at the end.
 */
#include "platform/db/script.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace platform::db {

namespace {

int LineAt(const QByteArray& text, qsizetype pos, int firstLine) {
  return firstLine + static_cast<int>(text.left(pos).count('\n'));
}

// Index just past a comment or quoted run starting at i, or i when none starts there.
qsizetype SkipQuotedOrComment(const QByteArray& s, qsizetype i) {
  const qsizetype n = s.size();
  const char c = s[i];
  // A doubled quote inside quotes is an escaped one, so 'it''s' ends after its last quote; an
  // unclosed quote runs to the end of text.
  if (c == '\'' || c == '"') {
    qsizetype j = i + 1;
    while (j < n) {
      if (s[j] == c) {
        if (j + 1 < n && s[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return n;
  }
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    const qsizetype end = s.indexOf('\n', i);
    return end < 0 ? n : end + 1;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    const qsizetype end = s.indexOf("*/", i + 2);
    return end < 0 ? n : end + 2;
  }
  return i;
}

// Position of the first character that is neither blank nor inside a comment.
qsizetype SkipBlankAndComments(const QByteArray& s, qsizetype i) {
  const qsizetype n = s.size();
  while (i < n) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if ((c == '-' || c == '/') && SkipQuotedOrComment(s, i) != i) {
      i = SkipQuotedOrComment(s, i);
    } else {
      break;
    }
  }
  return i;
}

QString Simplified(const QByteArray& text) {
  return QString::fromLatin1(text).simplified().toUpper();
}

}  // namespace

QList<ScriptStatement> SplitScript(const QByteArray& script) {
  static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression clientSet(
      QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  QList<ScriptStatement> statements;
  // Statements end at ';' until SET TERM changes the terminator; the SET TERM statement itself
  // ends with the terminator in force before it.
  QByteArray terminator = ";";
  const qsizetype n = script.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype start = SkipBlankAndComments(script, i);
    if (start >= n) break;
    qsizetype j = start;
    qsizetype end = n;
    while (j < n) {
      const qsizetype skipped = SkipQuotedOrComment(script, j);
      if (skipped != j) {
        j = skipped;
        continue;
      }
      // Only text outside quotes and comments is compared, so a terminator inside a string or
      // comment does not split.
      if (script.sliced(j).startsWith(terminator)) {
        end = j;
        break;
      }
      ++j;
    }
    const QByteArray text = script.mid(start, end - start).trimmed();
    i = end < n ? end + terminator.size() : n;
    if (text.isEmpty()) continue;
    const QString command = QString::fromLatin1(text).simplified();
    const auto term = setTerm.match(command);
    if (term.hasMatch()) {
      // The new terminator applies from the next statement on: after SET TERM ^ a procedure body
      // keeps its inner ';'.
      terminator = term.captured(1).toLatin1();
      continue;
    }
    if (clientSet.match(command).hasMatch()) continue;
    statements.append({text, LineAt(script, start, 1)});
  }
  return statements;
}

int RunScript(Transaction& transaction, const QByteArray& script, const QString& name) {
  const QList<ScriptStatement> statements = SplitScript(script);
  Statement statement(transaction);
  bool pendingData = false;
  int count = 0;
  for (const ScriptStatement& s : statements) {
    try {
      const QString command = Simplified(s.text);
      if (command == QLatin1String("COMMIT") || command == QLatin1String("COMMIT WORK")) {
        transaction.EnsureActive();
        transaction.CommitRetaining();
        pendingData = false;
        ++count;
        continue;
      }
      statement.Prepare(s.text, ParamStyle::None);
      // Pending data changes are committed first, and the DDL is committed at once or rolled back
      // on failure, so a failure undoes only that statement.
      if (statement.IsDdl()) {
        if (pendingData) transaction.CommitRetaining();
        pendingData = false;
        try {
          statement.Execute();
          statement.Unprepare();
          transaction.CommitRetaining();
        } catch (const DbError&) {
          statement.Unprepare();
          transaction.RollbackRetaining();
          throw;
        }
      } else {
        statement.Execute();
        // Data statements stay uncommitted until the next DDL, COMMIT, error or the end of the
        // script.
        statement.Close();
        pendingData = true;
      }
      ++count;
    } catch (DbError& e) {
      // Data changes before the failing statement are still committed; a failing commit is ignored
      // so the original error is rethrown.
      if (pendingData && transaction.IsActive()) {
        try {
          transaction.CommitRetaining();
        } catch (const DbError&) {
        }
      }
      e.SetStatement(s.text);
      e.SetLocation(QStringLiteral("%1, line %2").arg(name).arg(s.line));
      throw;
    }
  }
  if (transaction.IsActive()) transaction.CommitRetaining();
  return count;
}

int RunScriptList(Transaction& transaction, const QString& listFile) {
  QFile list(listFile);
  if (!list.open(QIODevice::ReadOnly))
    throw DbError(QStringLiteral("Cannot read the script list %1.").arg(listFile));
  const QString dir = QFileInfo(listFile).absolutePath();
  int count = 0;
  for (const QByteArray& raw : list.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QString path = dir + '/' + QString::fromUtf8(line);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw DbError(QStringLiteral("Cannot read the script %1.").arg(path));
    // All scripts share the transaction; an error stops the list there, with the earlier scripts
    // already committed.
    count += RunScript(transaction, file.readAll(), QString::fromUtf8(line));
  }
  return count;
}

}  // namespace platform::db
