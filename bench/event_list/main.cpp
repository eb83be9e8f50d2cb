// The event list window opened on 150 000 rows as a user opens it: the
// criteria dialog confirmed, the event query opened and the window shown on
// its rows; against a plain fetch of the same statement's rows through the
// database layer (every row decoded, none kept), each the best of the same
// number of runs in one process. Goals: a ratio of at most 1.3, and at most
// 200 bytes of memory a row held by the open query (the heap in use with the
// query open less the heap with it closed). Runs beside the program (its
// sql/ and templates).
//
//   bench_event_list [rows]      (default 150000)
#include <malloc.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <cstdio>
#include <functional>

#include "core/application.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/firebird_setup.h"
#include "platform/ui/message_box.h"
#include "reports/report_state.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"

namespace {

void FillDatabase(const QString& path, const QString& programDir, int rows) {
  using namespace platform::db;
  Connection c;
  c.Create({path, "SYSDBA", "masterkey"});
  Transaction t(c);
  RunScriptList(t, programDir + "/sql/create.list");
  t.Commit();
  Transaction w(c);
  Statement group(w);
  group.Prepare(QByteArray("insert into grupa (grupa_id, g_nazwa, g_tryb) values (1, 'Obiekt A', 0)"));
  group.Execute();
  Statement member(w);
  member.Prepare(QByteArray("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (7, 'Wartownik 7', 1)"));
  member.Execute();
  Statement insert(w);
  insert.Prepare(QByteArray("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                            "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, 7)"));
  for (int i = 0; i < rows; ++i) {
    const QDateTime when = QDateTime(QDate(2025, 1, 1), QTime(6, 0)).addSecs(i * 120);
    insert.ClearParams();
    insert.BindList({i + 1, i % 9 == 0 ? 0 : 1, i % 15 == 0 ? 3 : 21 + i % 40, when.date(), when.time(),
                     QStringLiteral("Punkt nr %1 — wejście").arg(i % 40 + 1)});
    insert.Execute();
  }
  w.Commit();
}

double Best(int runs, const std::function<void()>& run) {
  double best = 1e99;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    best = std::min(best, timer.nsecsElapsed() / 1e9);
  }
  return best;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 150000;
  const QString programDir = QCoreApplication::applicationDirPath() + u'/';
  QTemporaryDir dir;
  QString error;
  try {
    if (!platform::fbclient::SetUpFirebird(programDir, &error)) throw platform::db::DbError(error);
    const QString database = dir.filePath("events.fdb");
    FillDatabase(database, programDir, rows);
    core::Session session;
    core::SessionScope installed(session);
    core::SetProgramFolder(programDir);
    Tdm module;
    session.settings.database.databaseName = database;
    session.settings.database.password = QStringLiteral("masterkey");
    module.ApplyDatabaseSettings(session.settings.database);
    if (!data::ConnectDatabaseAtStart(programDir, &error)) throw platform::db::DbError(error);
    data::SetCurrentGroup(1);
    TformKTCZYTNIK criteria;
    TformRAPORT list;

    int shown = 0;
    size_t heldBytes = 0;
    double querySeconds = 1e99;
    constexpr int kRuns = 3;
    const double windowSeconds = Best(kRuns, [&] {
      dm->tbRAPORT.Close();
      const size_t closed = HeapInUse();
      platform::ui::Responder answers;
      answers.QueueDialog([](QDialog* d) {
        auto* k = static_cast<TformKTCZYTNIK*>(d);
        k->edDATAOD->setDate(QDate(2025, 1, 1));
        k->edCzasOD->setTime(QTime(0, 0));
        k->edDATADO->setDate(QDate(2026, 12, 31));
        k->edCzasDO->setTime(QTime(23, 59));
        k->btOK->click();
        return k->result();
      });
      answers.QueueDialog([&shown](QDialog* d) {
        shown = static_cast<TformRAPORT*>(d)->dbgRAPORT->model()->rowCount();
        return 1;
      });
      if (criteria.ShowForReport(reports::ReportKind::Points) != QDialog::Accepted) std::exit(1);
      QElapsedTimer query;
      query.start();
      reports::OpenEventReport(dm->tbRAPORT, reports::EventReport::AllEvents, reports::ProgramReportState().criteria);
      querySeconds = std::min(querySeconds, query.nsecsElapsed() / 1e9);
      list.ShowModal();
      heldBytes = HeapInUse() - closed;
    });

    // The same statement and period, every row fetched and decoded, none kept.
    const QString sql = reports::EventReportSql(reports::EventReport::AllEvents, reports::ProgramReportState().criteria);
    int fetched = 0;
    const double fetchSeconds = Best(kRuns, [&] {
      platform::db::Transaction t(dm->dbDORNIK.connection());
      t.EnsureActive();
      platform::db::Statement s(t);
      s.Prepare(sql);
      const reports::EventCriteria& c = reports::ProgramReportState().criteria;
      s.Bind(QStringLiteral("pDtOd"), c.dateFrom);
      s.Bind(QStringLiteral("pDtDo"), c.dateTo);
      s.Bind(QStringLiteral("pCzasOd"), c.timeFrom);
      s.Bind(QStringLiteral("pCzasDo"), c.timeTo);
      s.Execute();
      fetched = 0;
      while (s.Fetch()) ++fetched;
      t.Commit();
    });

    std::printf("rows: %d shown, %d fetched\n", shown, fetched);
    std::printf("criteria to the list window:  %.3f s\n", windowSeconds);
    std::printf("  of which the query opened:  %.3f s\n", querySeconds);
    std::printf("plain fetch of the rows:      %.3f s\n", fetchSeconds);
    std::printf("ratio window / plain fetch:   %.2f (goal <= 1.3)\n", windowSeconds / fetchSeconds);
    std::printf("memory held a row:            %.0f bytes (goal <= 200)\n",
                static_cast<double>(heldBytes) / std::max(1, shown));
  } catch (const platform::db::DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
