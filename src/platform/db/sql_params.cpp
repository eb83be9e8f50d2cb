/*
 * Rewrites SQL text for the server in one pass: quoted runs (through CopyQuoted) and comments are
 * copied unchanged, while each ":name" and each bare "?" becomes "?" and is recorded in ParsedSql,
 * so the placeholders list tells which distinct parameter feeds each "?" of the output text.
 */
#include "platform/db/sql_params.h"

namespace platform::db {

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '$';
}

// Copies a quoted run starting at i (the opening quote) and returns the index
// after its closing quote; a doubled quote stays inside the run.
qsizetype CopyQuoted(const QByteArray& sql, qsizetype i, QByteArray& out) {
  const char quote = sql[i];
  out += sql[i++];
  while (i < sql.size()) {
    out += sql[i];
    if (sql[i] == quote) {
      // A doubled quote, as in 'it''s', is an escaped quote: both characters are copied and the
      // run goes on.
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        out += sql[++i];
      } else {
        return i + 1;
      }
    }
    ++i;
  }
  // A run with no closing quote is copied to the end of the text, and the text's size is returned.
  return i;
}

}  // namespace

ParsedSql ParseParameters(const QByteArray& sql) {
  ParsedSql parsed;
  QByteArray& out = parsed.text;
  out.reserve(sql.size());
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      i = CopyQuoted(sql, i, out);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      const qsizetype end = sql.indexOf('\n', i);
      const qsizetype stop = end < 0 ? n : end;
      out += sql.mid(i, stop - i);
      i = stop;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const qsizetype end = sql.indexOf("*/", i + 2);
      const qsizetype stop = end < 0 ? n : end + 2;
      out += sql.mid(i, stop - i);
      i = stop;
    } else if (c == ':' && i + 1 < n && IsNameChar(sql[i + 1])) {
      qsizetype j = i + 1;
      while (j < n && IsNameChar(sql[j])) ++j;
      const QString name = QString::fromLatin1(sql.mid(i + 1, j - i - 1)).toUpper();
      qsizetype index = parsed.names.indexOf(name);
      if (index < 0) {
        index = parsed.names.size();
        parsed.names.append(name);
      }
      parsed.placeholders.append(static_cast<int>(index));
      out += '?';
      i = j;
    } else if (c == '?') {
      parsed.placeholders.append(static_cast<int>(parsed.names.size()));
      parsed.names.append(QString());
      out += '?';
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return parsed;
}

}  // namespace platform::db
