// The all-events command on 150 000 events as a user runs it: the criteria
// dialog confirmed, the event query opened and the event list window shown
// on its rows; against a plain fetch of the same rows through the db layer
// (statement prepared, executed, every row fetched), each the best of the
// same number of runs in one process. Prints the time ratio (goal at most
// 1.3) and the heap the open rows hold, per row (goal at most 200 bytes).
// Runs beside the program (its sql/ and templates).
//
//   bench_event_list [rows] [runs]      (default 150000 rows, 3 runs)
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

#include "../best_of.h"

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
#include "reports/event_criteria.h"
#include "reports/report_state.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"
#include "reports/ui/event_reports.h"

namespace {

constexpr int kDevices = 8;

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
  member.Prepare(QByteArray("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (:P0, :P1, 1)"));
  for (int d = 1; d <= kDevices; ++d) {
    member.ClearParams();
    member.BindList({d, QStringLiteral("Wartownik %1").arg(d)});
    member.Execute();
  }
  Statement insert(w);
  insert.Prepare(QByteArray("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                            "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, :P6)"));
  for (int i = 0; i < rows; ++i) {
    const QDateTime when = QDateTime(QDate(2026, 1, 1), QTime(6, 0)).addSecs(i * 60);
    insert.ClearParams();
    insert.BindList({i + 1, i % 9 == 0 ? 0 : 1, i % 13 == 0 ? 3 : 21 + i % 40, when.date(), when.time(),
                     QStringLiteral("Punkt nr %1 — wejście").arg(i % 40 + 1), 1 + i % kDevices});
    insert.Execute();
  }
  w.Commit();
}

using bench::Best;

size_t HeapInUse() { return mallinfo2().uordblks; }

// The event query of the command with the same parameters, fetched row by
// row through the db layer in the data module's transaction.
int PlainFetch(const reports::EventCriteria& c) {
  const QString sql = reports::EventReportSql(reports::EventReport::AllEvents, c);
  platform::db::Statement st(*dm->tbRAPORT.Transaction());
  st.Prepare(sql);
  st.Bind(QStringLiteral("pDtOd"), c.dateFrom);
  st.Bind(QStringLiteral("pDtDo"), c.dateTo);
  st.Bind(QStringLiteral("pCzasOd"), c.timeFrom);
  st.Bind(QStringLiteral("pCzasDo"), c.timeTo);
  st.Execute();
  int rows = 0;
  while (st.Fetch()) rows += st.row().size() > 0;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 150000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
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
    formKTCZYTNIK = new TformKTCZYTNIK;
    formRAPORT = new TformRAPORT;

    int shown = 0;
    size_t heapBefore = 0, heapOpen = 0;
    const double windowSeconds = Best(runs, [&] {
      dm->tbRAPORT.Close();
      heapBefore = HeapInUse();
      platform::ui::Responder answers;
      answers.QueueDialog([](QDialog* d) {
        auto* k = static_cast<TformKTCZYTNIK*>(d);
        k->edDATAOD->setDate(QDate(2020, 1, 1));
        k->edCzasOD->setTime(QTime(0, 0));
        k->edDATADO->setDate(QDate(2030, 12, 31));
        k->edCzasDO->setTime(QTime(23, 59));
        k->btOK->click();
        return k->result();
      });
      answers.QueueDialog([&](QDialog* d) {
        heapOpen = HeapInUse();
        shown = static_cast<TformRAPORT*>(d)->dbgRAPORT->model()->rowCount();
        return int(QDialog::Accepted);
      });
      reports::RunEventReport(reports::EventReport::AllEvents);
    });
    if (shown != rows) {
      std::fprintf(stderr, "the window showed %d rows of %d\n", shown, rows);
      return 1;
    }
    int fetched = 0;
    const double fetchSeconds = Best(runs, [&] { fetched = PlainFetch(reports::ProgramReportState().criteria); });
    const double perRow = (double(heapOpen) - double(heapBefore)) / rows;
    std::printf("rows: %d (fetched plainly: %d)\n", rows, fetched);
    std::printf("command to the list window shown:  %.3f s\n", windowSeconds);
    std::printf("plain fetch through the db layer:  %.3f s\n", fetchSeconds);
    std::printf("ratio window / plain fetch:        %.2f (goal <= 1.3)\n", windowSeconds / fetchSeconds);
    std::printf("heap held by the open rows:        %.0f bytes a row (goal <= 200)\n", perRow);
  } catch (const platform::db::DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
