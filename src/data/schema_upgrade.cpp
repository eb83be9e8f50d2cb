#include "data/schema_upgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace data {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::ParamStyle;
using platform::db::ScriptStatement;
using platform::db::Statement;
using platform::db::Transaction;

int ReadDatabaseVersion(int& number) {
  number = 0;
  QString text;
  try {
    text = SelectValue(QStringLiteral("SELECT NUMER FROM WERSJA"));
  } catch (const DbError&) {
    return kVersionOther;
  }
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return kVersionOther;
  number = value;
  if (number == kSchemaNumber) return kVersionCurrent;
  if (number == kUpgradableSchemaNumber) return kVersionUpgradable;
  return kVersionOther;
}

QString DatabaseVersionText(int number, const QString& unknownText) {
  if (number == 1) return QStringLiteral("2.01");
  if (number == 2) return QStringLiteral("2.1");
  return unknownText;
}

namespace {

// The scripts as the program carries them (src/data/CMakeLists.txt).
const QString kCreateList = QStringLiteral(":/sql/create.list");
const QString kMigrationScript = QStringLiteral(":/sql/upgrade.sql");

// Procedures of version 1 that version 2 no longer has.
const char* const kRetiredProcedures[] = {"HARMON_GRUPA_PODSUMOWANIE", "HARMON_PODSUMOWANIE",
                                          "HARMON_WSZYSTKIE_PODSUMOWANIE"};

// Declared anew: version 1 declared it with another result.
const char kRedeclaredFunction[] = "UDF_SECONDSBETWEEN";

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw DbError(QStringLiteral("Cannot read the script %1.").arg(path));
  return file.readAll();
}

struct Definition {
  QByteArray text;
  QString location;
};

// Every statement of the scripts of create.list, in their order.
QList<Definition> CreateStatements() {
  QList<Definition> statements;
  const QString dir = QFileInfo(kCreateList).path();
  for (const QByteArray& raw : ReadResource(kCreateList).split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QString name = QString::fromUtf8(line);
    for (const ScriptStatement& s : platform::db::SplitScript(ReadResource(dir + '/' + name)))
      statements.append({s.text, QStringLiteral("%1, line %2").arg(name).arg(s.line)});
  }
  return statements;
}

// The text without comments; quoted text stays as it is.
QByteArray StripComments(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const qsizetype end = text.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? text.size() : end + 1;
      out += text.mid(i, stop - i);
      i = stop - 1;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      const qsizetype end = text.indexOf('\n', i);
      out += ' ';
      i = end < 0 ? text.size() : end - 1;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const qsizetype end = text.indexOf("*/", i + 2);
      out += ' ';
      i = end < 0 ? text.size() : end + 1;
    } else {
      out += c;
    }
  }
  return out;
}

// Calls visit(position) for every character outside quotes, with the depth
// of parentheses there; visit returns false to stop.
void WalkTopLevel(const QByteArray& text, const std::function<bool(qsizetype, int)>& visit) {
  int depth = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const qsizetype end = text.indexOf(c, i + 1);
      i = end < 0 ? text.size() : end;
      continue;
    }
    if (c == ')') --depth;
    if (!visit(i, depth)) return;
    if (c == '(') ++depth;
  }
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The procedure's header (name, parameters, result columns) with an empty
// body: its signature for callers, with nothing it depends on.
QByteArray ProcedureStub(const QByteArray& statement) {
  const QByteArray text = StripComments(statement);
  qsizetype as = -1;
  WalkTopLevel(text, [&](qsizetype i, int depth) {
    if (depth == 0 && (i == 0 || !IsWordChar(text[i - 1])) && i + 2 <= text.size() &&
        text.mid(i, 2).toUpper() == "AS" && (i + 2 == text.size() || !IsWordChar(text[i + 2]))) {
      as = i;
      return false;
    }
    return true;
  });
  if (as < 0)
    throw DbError(QStringLiteral("A procedure without AS: %1").arg(QString::fromLatin1(statement.left(80))));
  return text.left(as).trimmed() + "\nAS\nBEGIN\n  EXIT;\nEND";
}

// The items between the outer parentheses of a CREATE TABLE, split at the
// commas between them.
QList<QByteArray> TableItems(const QByteArray& statement) {
  const QByteArray text = StripComments(statement);
  QList<QByteArray> items;
  qsizetype start = -1;
  WalkTopLevel(text, [&](qsizetype i, int depth) {
    const char c = text[i];
    if (start < 0) {
      if (c == '(' && depth == 0) start = i + 1;
      return true;
    }
    if (depth == 1 && c == ',') {
      items.append(text.mid(start, i - start).trimmed());
      start = i + 1;
    } else if (depth == 0 && c == ')') {
      items.append(text.mid(start, i - start).trimmed());
      return false;
    }
    return true;
  });
  return items;
}

QByteArray FirstWord(const QByteArray& text) {
  qsizetype end = 0;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  return text.left(end).toUpper();
}

// The upgrade's work on one connection: lookups in the system tables and
// definitions committed one by one.
class Upgrade {
 public:
  explicit Upgrade(Connection& connection) : connection_(connection), catalog_(connection) {}

  int OtherAttachments() {
    // The monitoring tables keep their first picture for the whole
    // transaction: a transaction of its own sees the attachments of now.
    Transaction tr(connection_);
    Statement s(tr);
    s.Prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                             "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    s.Execute();
    const int count = s.Fetch() ? s.row().value(0).toInt() : 0;
    tr.Commit();
    return count;
  }

  void Run() {
    const QList<Definition> statements = CreateStatements();
    GiveProceduresEmptyBodies(statements);
    DropRetiredProcedures();
    for (const Definition& d : statements) Apply(d);
    EndLookup();
    Migrate();
  }

 private:
  bool Exists(const char* sql, const QByteArray& name) {
    Statement s(catalog_);
    s.Prepare(QString::fromLatin1(sql));
    s.Bind(0, name);
    s.Execute();
    return s.Fetch();
  }
  // Ends the lookups' transaction, so that it holds nothing while
  // definitions run.
  void EndLookup() {
    if (catalog_.IsActive()) catalog_.Commit();
  }
  bool ProcedureExists(const QByteArray& name) {
    return Exists("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P0", name);
  }

  // Runs one definition and commits it; a failure leaves nothing of it.
  void Define(const QByteArray& sql, const QString& location = QString()) {
    Transaction tr(connection_);
    try {
      Statement s(tr);
      s.Prepare(sql, ParamStyle::None);
      s.Execute();
      tr.Commit();
    } catch (DbError& e) {
      if (!location.isEmpty()) e.SetLocation(location);
      e.SetStatement(sql);
      throw;
    }
  }

  // Runs the definitions in rounds until all ran: one that fails because of
  // another's dependants runs after them. The last error when a round makes
  // no progress.
  void DefineInAnyOrder(QList<Definition> pending) {
    while (!pending.isEmpty()) {
      QList<Definition> failed;
      std::optional<DbError> lastError;
      for (const Definition& d : pending) {
        try {
          Define(d.text, d.location);
        } catch (const DbError& e) {
          failed.append(d);
          lastError = e;
        }
      }
      if (failed.size() == pending.size()) throw *lastError;
      pending = failed;
    }
  }

  static QByteArray EmptyProcedure(const QByteArray& name) {
    return "CREATE OR ALTER PROCEDURE " + name + "\nAS\nBEGIN\n  EXIT;\nEND";
  }

  // Every procedure of the schema gets its signature with an empty body, and
  // the retired ones an empty body without parameters: afterwards no
  // procedure depends on another, on a table or on a function.
  void GiveProceduresEmptyBodies(const QList<Definition>& statements) {
    QList<Definition> stubs;
    for (const QByteArray name : kRetiredProcedures)
      if (ProcedureExists(name)) stubs.append({EmptyProcedure(name), QString()});
    static const QRegularExpression procedure(QStringLiteral("^CREATE\\s+OR\\s+ALTER\\s+PROCEDURE\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const Definition& d : statements)
      if (procedure.match(QString::fromLatin1(StripComments(d.text)).trimmed()).hasMatch())
        stubs.append({ProcedureStub(d.text), d.location});
    EndLookup();
    DefineInAnyOrder(stubs);
  }

  void DropRetiredProcedures() {
    QList<Definition> drops;
    for (const QByteArray name : kRetiredProcedures)
      if (ProcedureExists(name)) drops.append({"DROP PROCEDURE " + name, QString()});
    EndLookup();
    DefineInAnyOrder(drops);
  }

  void Apply(const Definition& d) {
    const QByteArray text = StripComments(d.text).simplified();
    const QString head = QString::fromLatin1(text.left(200)).toUpper();
    static const QRegularExpression kinds(
        QStringLiteral("^(?:(DECLARE EXTERNAL FUNCTION)|CREATE (?:(GLOBAL TEMPORARY )?TABLE|(EXCEPTION)|"
                       "(GENERATOR|SEQUENCE)|(TRIGGER)|(?:UNIQUE )?(?:(?:ASC|ASCENDING|DESC|DESCENDING) )?"
                       "(INDEX)|(VIEW)|(OR ALTER PROCEDURE))|(INSERT)) ?([A-Z0-9_$]*)"));
    const QRegularExpressionMatch m = kinds.match(head);
    if (!m.hasMatch())
      throw DbError(QStringLiteral("The upgrade does not know this statement (%1): %2")
                        .arg(d.location, QString::fromLatin1(text.left(80))));
    const QByteArray name = m.captured(10).toLatin1();
    if (!m.captured(1).isEmpty()) {
      DeclareFunction(d, name);
    } else if (head.startsWith(QLatin1String("CREATE TABLE")) || !m.captured(2).isEmpty()) {
      EnsureTable(d, name, !m.captured(2).isEmpty());
    } else if (!m.captured(3).isEmpty()) {
      DefineUnless("SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = :P0", name, d);
    } else if (!m.captured(4).isEmpty()) {
      DefineUnless("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :P0", name, d);
    } else if (!m.captured(5).isEmpty()) {
      DefineUnless("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :P0", name, d);
    } else if (!m.captured(6).isEmpty()) {
      DefineUnless("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :P0", name, d);
    } else if (!m.captured(7).isEmpty()) {
      DefineUnless("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :P0", name, d);
    } else if (!m.captured(8).isEmpty()) {
      Define(d.text, d.location);  // bodies are always replaced
    }
    // INSERT: seed rows of a new database; the upgrade keeps the rows it finds.
  }

  void DefineUnless(const char* existsSql, const QByteArray& name, const Definition& d) {
    const bool exists = Exists(existsSql, name);
    EndLookup();
    if (!exists) Define(d.text, d.location);
  }

  void DeclareFunction(const Definition& d, const QByteArray& name) {
    const bool exists = Exists("SELECT 1 FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME = :P0", name);
    EndLookup();
    if (exists && name == kRedeclaredFunction) {
      Define("DROP EXTERNAL FUNCTION " + name, d.location);
    } else if (exists) {
      return;
    }
    Define(d.text, d.location);
  }

  struct Column {
    int type = 0;
    int length = 0;
  };

  // The table as the definition has it: created when missing; else missing
  // columns and a missing primary key added and short text columns widened.
  // A plain table where the definition has a global temporary one (a work
  // table, whose rows last a connection only) is dropped and created anew.
  void EnsureTable(const Definition& d, const QByteArray& table, bool temporary) {
    std::optional<int> relationType;
    {
      Statement s(catalog_);
      s.Prepare(QStringLiteral(
          "SELECT COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :P0"));
      s.Bind(0, table);
      s.Execute();
      if (s.Fetch()) relationType = s.row().value(0).toInt();
    }
    EndLookup();
    // Relation types 4 and 5 are the global temporary tables.
    if (relationType && temporary && *relationType != 4 && *relationType != 5) {
      Define("DROP TABLE " + table, d.location);
      relationType.reset();
    }
    if (!relationType) {
      Define(d.text, d.location);
      return;
    }
    std::map<QByteArray, Column> columns;
    bool hasPrimaryKey = false;
    {
      Statement s(catalog_);
      s.Prepare(QStringLiteral(
          "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
          "WHERE RF.RDB$RELATION_NAME = :P0"));
      s.Bind(0, table);
      s.Execute();
      while (s.Fetch())
        columns[s.row().value(0).toByteArray().trimmed()] = {s.row().value(1).toInt(), s.row().value(2).toInt()};
      hasPrimaryKey = Exists("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = :P0 "
                             "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                             table);
    }
    EndLookup();
    static const QRegularExpression varchar(QStringLiteral("^\\s*VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    constexpr int kVarcharType = 37;
    for (const QByteArray& item : TableItems(d.text)) {
      const QByteArray word = FirstWord(item);
      const QByteArray upper = item.simplified().toUpper();
      if (word == "PRIMARY" || (word == "CONSTRAINT" && upper.contains(" PRIMARY KEY"))) {
        if (!hasPrimaryKey) Define("ALTER TABLE " + table + " ADD " + item, d.location);
        continue;
      }
      if (word == "CONSTRAINT" || word == "UNIQUE" || word == "FOREIGN" || word == "CHECK")
        throw DbError(QStringLiteral("The upgrade does not know the constraint of %1 (%2): %3")
                          .arg(QString::fromLatin1(table), d.location, QString::fromLatin1(item)));
      const auto found = columns.find(word);
      if (found == columns.end()) {
        Define("ALTER TABLE " + table + " ADD " + item, d.location);
        continue;
      }
      const QRegularExpressionMatch m = varchar.match(QString::fromLatin1(item.mid(word.size())));
      if (m.hasMatch() && found->second.type == kVarcharType && found->second.length < m.captured(1).toInt())
        Define("ALTER TABLE " + table + " ALTER COLUMN " + word + " TYPE VARCHAR(" + m.captured(1).toLatin1() + ")",
               d.location);
    }
  }

  // The data migration with the version row, in one transaction; the
  // version row says whether it was done.
  void Migrate() {
    Transaction tr(connection_);
    {
      Statement s(tr);
      s.Prepare(QStringLiteral("SELECT NUMER FROM WERSJA"));
      s.Execute();
      while (s.Fetch())
        if (s.row().value(0).toInt() == kSchemaNumber) return;
    }
    for (const ScriptStatement& s : platform::db::SplitScript(ReadResource(kMigrationScript))) {
      try {
        Statement st(tr);
        st.Prepare(s.text, ParamStyle::None);
        st.Execute();
      } catch (DbError& e) {
        e.SetLocation(QStringLiteral("upgrade.sql, line %1").arg(s.line));
        throw;  // the transaction rolls back with its destructor
      }
    }
    tr.Commit();
  }

  Connection& connection_;
  Transaction catalog_;
};

}  // namespace

UpgradeResult UpgradeSchema(Connection& connection) {
  UpgradeResult result;
  try {
    Upgrade upgrade(connection);
    result.otherConnections = upgrade.OtherAttachments();
    if (result.otherConnections > 0) {
      result.status = UpgradeResult::Status::OtherConnections;
      return result;
    }
    upgrade.Run();
    result.status = UpgradeResult::Status::Done;
  } catch (const DbError& e) {
    result.status = UpgradeResult::Status::Failed;
    result.error = e.message();
  }
  return result;
}

UpgradeResult UpgradeDataModuleDatabase() {
  UpgradeResult result;
  if (!dm) {
    result.error = QStringLiteral("No data module.");
    return result;
  }
  platform::dataset::Database& db = dm->dbDORNIK;
  try {
    db.Disconnect();
    db.Connect();
  } catch (const DbError& e) {
    result.error = e.message();
    return result;
  }
  result = UpgradeSchema(db.connection());
  db.Disconnect();
  try {
    db.Connect();
    dm->trDORNIK.EnsureActive();
    dm->tbCONFIG.Close();
    dm->tbCONFIG.Open();
  } catch (const DbError& e) {
    if (result.ok()) result = {UpgradeResult::Status::Failed, e.message(), 0};
  }
  return result;
}

}  // namespace data
