// Inserts 100 000 events into KARTA twice per round, each time into a fresh
// database of the program's schema: once through the db layer (one prepared
// statement, every value bound as text, one commit) and once through the bare
// ISC API with native parameter types, the baseline. Prints both rates and
// their ratio; the goal is a ratio of at least 0.8.
//
//   bench_db_insert [rows] [rounds]      (default 100000 rows, 2 rounds; best of the rounds)
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTime>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/fbclient.h"
#include "platform/fbclient/firebird_setup.h"

using namespace platform::db;

namespace {

const char kInsert[] =
    "insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia,"
    " k_crcznacznika, k_nazwa, k_czytnik, k_import) values (?, ?, ?, ?, ?, ?, ?, ?)";
const char kInsertNamed[] =
    "insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia,"
    " k_crcznacznika, k_nazwa, k_czytnik, k_import)"
    " values (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7)";

struct Event {
  int indicator, code;
  QDate date;
  QTime time;
  QByteArray name;
};

std::vector<Event> MakeEvents(int count) {
  std::vector<Event> events;
  events.reserve(count);
  const QDate start(2024, 1, 1);
  for (int i = 0; i < count; ++i)
    events.push_back({i % 7 == 0 ? 0 : 1, 21 + i % 50, start.addDays(i / 1440),
                      QTime(0, 0).addSecs((i % 1440) * 60),
                      QByteArray("Punkt ") + QByteArray::number(21 + i % 50) + " \xB9\x9C"});
  return events;
}

void CreateSchemaDatabase(Connection& c, const QString& path, const QString& sqlDir) {
  c.Create({path, "SYSDBA", "masterkey"});
  Transaction t(c);
  RunScriptList(t, sqlDir + "/create.list");
  t.Commit();
}

double ThroughLayer(Connection& c, const std::vector<Event>& events) {
  Transaction t(c);
  Statement s(t);
  s.Prepare(QString(kInsertNamed));
  QElapsedTimer timer;
  timer.start();
  for (const Event& e : events) {
    s.Bind(0, e.indicator);
    s.Bind(1, e.code);
    s.Bind(2, e.date);
    s.Bind(3, e.time);
    s.Bind(4, 1);
    s.Bind(5, e.name);
    s.Bind(6, 5);
    s.Bind(7, 0);
    s.Execute();
  }
  t.Commit();
  return timer.nsecsElapsed() / 1e9;
}

void Check(const ISC_STATUS* status) { CheckStatus(status); }

double ThroughBareApi(Connection& c, const std::vector<Event>& events) {
  const auto& api = platform::fbclient::Client();
  ISC_STATUS_ARRAY status;
  isc_tr_handle tr = 0;
  const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                      isc_tpb_rec_version, isc_tpb_nowait};
  struct {
    isc_db_handle* db;
    int length;
    const char* tpb;
  } teb{c.handle(), sizeof tpb, tpb};
  api.start_multiple(status, &tr, 1, &teb);
  Check(status);
  isc_stmt_handle stmt = 0;
  api.dsql_allocate_statement(status, c.handle(), &stmt);
  Check(status);
  api.dsql_prepare(status, &tr, &stmt, 0, kInsert, 3, nullptr);
  Check(status);

  std::vector<char> sqldaMemory(XSQLDA_LENGTH(8));
  auto* in = reinterpret_cast<XSQLDA*>(sqldaMemory.data());
  in->version = SQLDA_VERSION1;
  in->sqln = 8;
  api.dsql_describe_bind(status, &stmt, 3, in);
  Check(status);
  ISC_LONG ints[8] = {};
  ISC_DATE date = 0;
  ISC_TIME time = 0;
  struct {
    short length;
    char text[64];
  } name{};
  short importFlag = 0;  // k_import is SMALLINT: a variable of its own type
  short nulls[8] = {};
  for (int i = 0; i < 8; ++i) {
    XSQLVAR& v = in->sqlvar[i];
    v.sqlind = &nulls[i];
    v.sqltype = SQL_LONG | 1;
    v.sqlscale = 0;
    v.sqllen = sizeof(ISC_LONG);
    v.sqldata = reinterpret_cast<char*>(&ints[i]);
  }
  in->sqlvar[2].sqltype = SQL_TYPE_DATE | 1;
  in->sqlvar[2].sqldata = reinterpret_cast<char*>(&date);
  in->sqlvar[3].sqltype = SQL_TYPE_TIME | 1;
  in->sqlvar[3].sqldata = reinterpret_cast<char*>(&time);
  in->sqlvar[5].sqltype = SQL_VARYING | 1;
  in->sqlvar[5].sqllen = sizeof name.text;
  in->sqlvar[5].sqldata = reinterpret_cast<char*>(&name);
  in->sqlvar[7].sqltype = SQL_SHORT | 1;
  in->sqlvar[7].sqldata = reinterpret_cast<char*>(&importFlag);
  in->sqlvar[7].sqllen = sizeof(short);

  QElapsedTimer timer;
  timer.start();
  for (const Event& e : events) {
    ints[0] = e.indicator;
    ints[1] = e.code;
    date = static_cast<ISC_DATE>(e.date.toJulianDay() - 2400001);
    time = static_cast<ISC_TIME>(e.time.msecsSinceStartOfDay()) * 10;
    ints[4] = 1;
    name.length = static_cast<short>(e.name.size());
    std::memcpy(name.text, e.name.constData(), e.name.size());
    ints[6] = 5;
    importFlag = 0;
    api.dsql_execute(status, &tr, &stmt, 3, in);
    Check(status);
  }
  api.commit_transaction(status, &tr);
  Check(status);
  const double seconds = timer.nsecsElapsed() / 1e9;
  api.dsql_free_statement(status, &stmt, DSQL_drop);
  return seconds;
}

int CountRows(Connection& c) {
  Transaction t(c);
  Statement s(t);
  s.Prepare(QString("select count(*) from karta"));
  s.Execute();
  s.Fetch();
  return s.row().value(0).toInt();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;
  const QString programDir = QCoreApplication::applicationDirPath();
  QString error;
  if (!platform::fbclient::SetUpFirebird(programDir, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const std::vector<Event> events = MakeEvents(rows);
  QTemporaryDir dir;
  double bestLayer = 1e30, bestBare = 1e30;
  try {
    for (int round = 0; round < rounds; ++round) {
      for (int kind = 0; kind < 2; ++kind) {
        Connection c;
        const QString path = dir.filePath(QString("bench-%1-%2.fdb").arg(round).arg(kind));
        CreateSchemaDatabase(c, path, programDir + "/sql");
        const double seconds = kind == 0 ? ThroughBareApi(c, events) : ThroughLayer(c, events);
        if (CountRows(c) != rows) {
          std::fprintf(stderr, "wrong row count\n");
          return 1;
        }
        (kind == 0 ? bestBare : bestLayer) = std::min(kind == 0 ? bestBare : bestLayer, seconds);
        c.Drop();
      }
    }
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  const double bareRate = rows / bestBare, layerRate = rows / bestLayer;
  std::printf("rows: %d, best of %d rounds\n", rows, rounds);
  std::printf("bare ISC API: %10.0f rows/s\n", bareRate);
  std::printf("db layer:     %10.0f rows/s\n", layerRate);
  std::printf("ratio layer/bare: %.2f (goal >= 0.80)\n", layerRate / bareRate);
  return 0;
}
