#pragma once
// Databases of schema version 1 for the upgrade tests, made from the fixture
// tests/fixtures/schema_v1.sql, and a description of a database's schema
// from its system tables, to compare an upgraded database with a new one.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/script.h"
#include "support/db_fixture.h"

namespace upgrade_test {

inline QByteArray Version1Script() {
  QFile file(QStringLiteral(TORMIC_SOURCE_DIR "/tests/fixtures/schema_v1.sql"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the version-1 fixture cannot be read";
  return file.readAll();
}

// A new database holding the version-1 fixture with its data.
inline std::unique_ptr<testsupport::TestDatabase> Version1Database() {
  auto db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::Content::Empty);
  platform::db::RunScript(db->transaction(), Version1Script(), QStringLiteral("schema_v1.sql"));
  db->transaction().Commit();
  return db;
}

inline QString Text(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("-");
  if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray()).trimmed();
  return v.toString();
}

// Lines of "kind: what", sorted; names the engine makes up (RDB$..., INTEG_...)
// are left out, what they stand for is kept.
inline QStringList DescribeSchema(testsupport::TestDatabase& db) {
  QStringList lines;
  const auto add = [&](const QString& kind, const QByteArray& sql) {
    for (const auto& row : db.Select(sql)) {
      QStringList parts;
      for (int i = 0; i < row.size(); ++i) parts << Text(row.value(i));
      lines << kind + QStringLiteral(": ") + parts.join(QStringLiteral(" | "));
    }
  };
  add("relation", "select r.rdb$relation_name, coalesce(r.rdb$relation_type, 0), r.rdb$view_source "
                  "from rdb$relations r where coalesce(r.rdb$system_flag, 0) = 0");
  // Columns in their order: the position is the rank among the table's columns.
  add("column",
      "select rf.rdb$relation_name, "
      "(select count(*) from rdb$relation_fields o where o.rdb$relation_name = rf.rdb$relation_name "
      "   and o.rdb$field_position < rf.rdb$field_position), "
      "rf.rdb$field_name, f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), f.rdb$field_length, "
      "coalesce(f.rdb$character_length, 0), coalesce(f.rdb$field_scale, 0), "
      "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$character_set_id, 0), "
      "coalesce(rf.rdb$null_flag, 0), rf.rdb$default_source "
      "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
      "where coalesce(r.rdb$system_flag, 0) = 0");
  add("index",
      "select case when i.rdb$index_name starting with 'RDB$' then '(engine)' else i.rdb$index_name end, "
      "i.rdb$relation_name, coalesce(i.rdb$unique_flag, 0), coalesce(i.rdb$index_type, 0), "
      "coalesce(i.rdb$index_inactive, 0), "
      "(select list(trim(s.rdb$field_name), ',') from (select s2.rdb$field_name from rdb$index_segments s2 "
      "  where s2.rdb$index_name = i.rdb$index_name order by s2.rdb$field_position) s) "
      "from rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0");
  add("constraint",
      "select case when c.rdb$constraint_name starting with 'INTEG_' then '(engine)' "
      "else c.rdb$constraint_name end, c.rdb$relation_name, c.rdb$constraint_type, "
      "(select list(trim(s.rdb$field_name), ',') from (select s2.rdb$field_name from rdb$index_segments s2 "
      "  where s2.rdb$index_name = c.rdb$index_name order by s2.rdb$field_position) s) "
      "from rdb$relation_constraints c where c.rdb$constraint_type in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')");
  add("procedure", "select rdb$procedure_name, coalesce(rdb$procedure_type, 0), rdb$procedure_source "
                   "from rdb$procedures where coalesce(rdb$system_flag, 0) = 0");
  add("parameter",
      "select p.rdb$procedure_name, p.rdb$parameter_type, p.rdb$parameter_number, p.rdb$parameter_name, "
      "f.rdb$field_type, f.rdb$field_length, coalesce(f.rdb$field_scale, 0), p.rdb$default_source "
      "from rdb$procedure_parameters p join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
      "where coalesce(p.rdb$system_flag, 0) = 0");
  add("trigger", "select rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
                 "coalesce(rdb$trigger_inactive, 0), rdb$trigger_source "
                 "from rdb$triggers where coalesce(rdb$system_flag, 0) = 0");
  add("generator", "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
  add("function", "select rdb$function_name, rdb$module_name, rdb$entrypoint, rdb$return_argument "
                  "from rdb$functions where coalesce(rdb$system_flag, 0) = 0");
  add("argument",
      "select rdb$function_name, rdb$argument_position, rdb$mechanism, rdb$field_type, rdb$field_length, "
      "coalesce(rdb$field_scale, 0), coalesce(rdb$field_precision, 0) "
      "from rdb$function_arguments where rdb$function_name in "
      "(select rdb$function_name from rdb$functions where coalesce(rdb$system_flag, 0) = 0)");
  add("exception", "select rdb$exception_name, rdb$message from rdb$exceptions "
                   "where coalesce(rdb$system_flag, 0) = 0");
  lines.sort();
  return lines;
}

}  // namespace upgrade_test
