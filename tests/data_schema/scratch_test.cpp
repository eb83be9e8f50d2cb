#include <gtest/gtest.h>
#include <QElapsedTimer>
#include "support/db_fixture.h"
#include "platform/db/db_error.h"
using namespace testsupport;
TEST(Scratch, Create) {
  try {
    QElapsedTimer t; t.start();
    TestDatabase db;
    printf("ms %lld\n", t.elapsed());
    db.Exec("insert into karta (k_kodkarty) values (:P0)", {21});
    printf("%s\n", db.Value("select udf_weekday(date '2024-01-07') from rdb$database").toString().toUtf8().constData());
    printf("%s\n", db.Value("select udf_trim('  ab c  ') || '|' from rdb$database").toByteArray().constData());
    printf("%s\n", db.Value("select udf_incmonth(date '2024-01-31', 1) from rdb$database").toString().toUtf8().constData());
    printf("%s\n", db.Value("select udf_nvl(null) from rdb$database").toString().toUtf8().constData());
    printf("%s\n", db.Value("select udf_day(timestamp '2024-02-29 10:00') from rdb$database").toString().toUtf8().constData());
  } catch (const platform::db::DbError& e) { FAIL() << e.message().toStdString() << " at " << e.location().toStdString() << "\n" << e.statement().toStdString(); }
}
