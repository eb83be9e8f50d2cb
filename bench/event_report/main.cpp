// The all-events report of 10 000 rows as a user makes it: the criteria
// dialog confirmed, the event query opened, the full template filled and
// written to PDF; against the same rows drawn straight with QPainter on a
// QPdfWriter in the same page geometry (the floor any engine pays), each the
// best of the same number of runs in one process. The goal is a ratio of at
// most 1.5. Runs beside the program (its sql/ and templates). A folder given
// as the argument keeps both PDFs there, to be looked at.
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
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
#include "platform/report/report_engine.h"
#include "platform/ui/message_box.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/event_criteria_dialog.h"

namespace {

constexpr int kRows = 10000;

void FillDatabase(const QString& path, const QString& programDir) {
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
  for (int i = 0; i < kRows; ++i) {
    const QDateTime when = QDateTime(QDate(2026, 1, 1), QTime(6, 0)).addSecs(i * 240);
    insert.ClearParams();
    insert.BindList({i + 1, i % 9 == 0 ? 0 : 1, 21 + i % 40, when.date(), when.time(),
                     QStringLiteral("Punkt nr %1 — wejście").arg(i % 40 + 1)});
    insert.Execute();
  }
  w.Commit();
}

using bench::Best;

// The rows of the event query in the full template's columns, 5 mm a row
// under a 7 mm header on every page.
void DrawPlain(Tdm::Dataset& q, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(1200);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
  const double u = 1200 / 25.4;
  const double lefts[] = {0, 10, 33, 46, 67, 127, 144, 190};
  const char* const fields[] = {nullptr, "K_DATAZDARZENIA", "K_CZASZDARZENIA", "K_KODKARTY", "K_NAZWA", "K_CZYTNIK",
                                "NAZWA_CZYTN_CALC"};
  int columns[7];
  for (int c = 1; c < 7; ++c) columns[c] = q.FieldIndex(QString::fromLatin1(fields[c]));
  QPainter painter(&writer);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10);
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 0.2 * u));
  auto cell = [&](int column, double top, const QString& text) {
    const QRectF r((10 + lefts[column]) * u, top * u, (lefts[column + 1] - lefts[column]) * u, 5 * u);
    painter.drawRect(r);
    painter.drawText(r.adjusted(0.5 * u, 0.25 * u, -0.5 * u, 0), Qt::AlignLeft | Qt::AlignTop, text);
  };
  double y = 1e9;
  for (int row = 0; row < q.RecordCount(); ++row) {
    if (y + 5 > 280) {
      if (row > 0) writer.newPage();
      for (int c = 0; c < 7; ++c) cell(c, 11, fields[c] ? QString::fromLatin1(fields[c]) : QStringLiteral("Lp."));
      y = 18;
    }
    cell(0, y, QString::number(row + 1));
    cell(1, y, q.Value(row, columns[1]).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    cell(2, y, q.Value(row, columns[2]).toTime().toString(QStringLiteral("HH:mm")));
    for (int c = 3; c < 7; ++c) cell(c, y, q.Value(row, columns[c]).toString());
    y += 5;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString programDir = QCoreApplication::applicationDirPath() + u'/';
  QTemporaryDir temporary;
  const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  QString error;
  try {
    if (!platform::fbclient::SetUpFirebird(programDir, &error)) throw platform::db::DbError(error);
    const QString database = temporary.filePath("events.fdb");
    FillDatabase(database, programDir);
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
    platform::report::ReportEngine& engine = reports::ProgramReportEngine();
    reports::RegisterReportFunctions(engine, reports::ProgramReportState());

    const QString reportPdf = outDir + QStringLiteral("/report.pdf");
    int rows = 0;
    double querySeconds = 1e99;
    const double reportSeconds = Best(2, [&] {
      platform::ui::Responder answers;
      answers.QueueDialog([](QDialog* d) {
        auto* k = static_cast<TformKTCZYTNIK*>(d);
        k->edDATAOD->setDate(QDate(2026, 1, 1));
        k->edCzasOD->setTime(QTime(0, 0));
        k->edDATADO->setDate(QDate(2026, 2, 28));
        k->edCzasDO->setTime(QTime(23, 59));
        k->btOK->click();
        return k->result();
      });
      if (criteria.ShowForReport(reports::ReportKind::Points) != QDialog::Accepted) std::exit(1);
      QElapsedTimer query;
      query.start();
      reports::OpenEventReport(dm->tbRAPORT, reports::EventReport::AllEvents, reports::ProgramReportState().criteria);
      dm->tbRAPORT.Last();
      querySeconds = std::min(querySeconds, query.nsecsElapsed() / 1e9);
      rows = dm->tbRAPORT.RecordCount();
      QString e;
      if (!engine.LoadFromFile(programDir + reports::EventsFullTemplateName(), &e) || !engine.ExportPdf(reportPdf, &e)) {
        std::fprintf(stderr, "report: %s\n", qPrintable(e));
        std::exit(1);
      }
    });
    const double plainSeconds = Best(2, [&] { DrawPlain(dm->tbRAPORT, outDir + QStringLiteral("/plain.pdf")); });
    std::printf("rows: %d\n", rows);
    std::printf("criteria to PDF through the report:  %.3f s\n", reportSeconds);
    std::printf("  of which the event query opened:   %.3f s\n", querySeconds);
    std::printf("plain QPainter drawing to PDF:       %.3f s\n", plainSeconds);
    std::printf("ratio report / plain drawing:        %.2f (goal <= 1.5)\n", reportSeconds / plainSeconds);
  } catch (const platform::db::DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
