// Times 10 000 event rows through a template with a page header and a data
// band to PDF, and the same rows drawn straight with QPainter on a
// QPdfWriter in the same page geometry (the floor any engine pays: the same
// texts, frames and page breaks, nothing measured), in the same run, each
// the best of the same number of runs. Prints both times and their ratio;
// the goal is a ratio of at most 1.25. A folder given as the argument keeps
// both PDFs there, to be looked at.
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "../best_of.h"

#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"

namespace {

using bench::Best;
using platform::report::MemoryTable;

constexpr int kRows = 10000;

void FillEvents(MemoryTable& table) {
  table.SetFields({"K_KODKARTY", "K_DATAZDARZENIA", "K_CZASZDARZENIA", "K_NAZWA", "K_CZYTNIK"});
  for (int i = 0; i < kRows; ++i)
    table.AppendRow({21 + i % 40, QDate(2024, 1, 1).addDays(i / 200), QTime(6, 0).addSecs(37 * i),
                     QStringLiteral("Punkt kontrolny nr %1 — wejście główne").arg(i % 40 + 1), 100 + i % 7});
}

const char* const kTemplate = R"(<report name="bench">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <band kind="pageHeader" name="PageHeader" height="7">
    <text name="H1" left="0" top="1" width="15" height="5" style="bold" frame="all"><content>Lp.</content></text>
    <text name="H2" left="15" top="1" width="25" height="5" style="bold" frame="all"><content>Data</content></text>
    <text name="H3" left="40" top="1" width="20" height="5" style="bold" frame="all"><content>Godzina</content></text>
    <text name="H4" left="60" top="1" width="15" height="5" style="bold" frame="all"><content>Kod</content></text>
    <text name="H5" left="75" top="1" width="95" height="5" style="bold" frame="all"><content>Opis zdarzenia</content></text>
    <text name="H6" left="170" top="1" width="20" height="5" style="bold" frame="all"><content>Urządz.</content></text>
  </band>
  <band kind="masterData" name="MasterData1" dataset="frZdarzen" height="5">
    <text name="M1" left="0" top="0" width="15" height="5" size="9" frame="left bottom"><content>[Line]</content></text>
    <text name="M2" left="15" top="0" width="25" height="5" size="9" frame="left bottom"><content>[frZdarzen.K_DATAZDARZENIA]</content></text>
    <text name="M3" left="40" top="0" width="20" height="5" size="9" frame="left bottom"><content>[frZdarzen.K_CZASZDARZENIA]</content></text>
    <text name="M4" left="60" top="0" width="15" height="5" size="9" frame="left bottom" align="right"><content>[frZdarzen.K_KODKARTY]</content></text>
    <text name="M5" left="75" top="0" width="95" height="5" size="9" frame="left bottom"><content>[frZdarzen.K_NAZWA]</content></text>
    <text name="M6" left="170" top="0" width="20" height="5" size="9" frame="left right bottom" align="center"><content>[frZdarzen.K_CZYTNIK]</content></text>
  </band>
</report>)";

// The rows as the template lays them out: a page header of 7 mm, rows of
// 5 mm, six framed cells, texts 0.5 mm from the left edge.
void DrawPlain(MemoryTable& table, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(1200);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
  const double u = 1200 / 25.4;
  const double lefts[] = {0, 15, 40, 60, 75, 170, 190};
  const char* const titles[] = {"Lp.", "Data", "Godzina", "Kod", "Opis zdarzenia", "Urządz."};
  QPainter painter(&writer);
  QFont headerFont(QStringLiteral("DejaVu Sans"));
  headerFont.setPointSizeF(10);
  headerFont.setBold(true);
  QFont rowFont(QStringLiteral("DejaVu Sans"));
  rowFont.setPointSizeF(9);
  painter.setPen(QPen(Qt::black, 0.2 * u));
  auto cell = [&](int column, double top, double height, const QString& text) {
    const QRectF r((10 + lefts[column]) * u, top * u, (lefts[column + 1] - lefts[column]) * u, height * u);
    painter.drawRect(r);
    painter.drawText(r.adjusted(0.5 * u, 0.25 * u, -0.5 * u, 0), Qt::AlignLeft | Qt::AlignTop, text);
  };
  double y = 1e9;
  int line = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    if (y + 5 > 287) {
      if (line > 0) writer.newPage();
      painter.setFont(headerFont);
      for (int c = 0; c < 6; ++c) cell(c, 11, 5, QString::fromUtf8(titles[c]));
      painter.setFont(rowFont);
      y = 17;
    }
    cell(0, y, 5, QString::number(++line));
    cell(1, y, 5, table.FieldValue("K_DATAZDARZENIA").toDate().toString(QLocale().dateFormat(QLocale::ShortFormat)));
    cell(2, y, 5, table.FieldValue("K_CZASZDARZENIA").toTime().toString(QLocale().timeFormat(QLocale::LongFormat)));
    cell(3, y, 5, QString::number(table.FieldValue("K_KODKARTY").toInt()));
    cell(4, y, 5, table.FieldValue("K_NAZWA").toString());
    cell(5, y, 5, QString::number(table.FieldValue("K_CZYTNIK").toInt()));
    y += 5;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QTemporaryDir temporary;
  const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  MemoryTable events;
  FillEvents(events);

  platform::report::ReportEngine engine;
  engine.BindDataSource("frZdarzen", &events);
  QString error;
  if (!engine.LoadFromXml(kTemplate, &error)) {
    std::fprintf(stderr, "template: %s\n", qPrintable(error));
    return 1;
  }
  int pages = 0;
  const QString enginePdf = outDir + QStringLiteral("/engine.pdf");
  const double engineSeconds = Best(2, [&] {
    const auto prepared = engine.Prepare(&error);
    if (!prepared || !platform::report::WritePdf(*prepared, enginePdf, &error)) {
      std::fprintf(stderr, "engine: %s\n", qPrintable(error));
      std::exit(1);
    }
    pages = prepared->PageCount();
  });

  const QString plainPdf = outDir + QStringLiteral("/plain.pdf");
  const double plainSeconds = Best(2, [&] { DrawPlain(events, plainPdf); });

  std::printf("rows: %d, report engine pages: %d\n", kRows, pages);
  std::printf("report engine to PDF:          %.3f s\n", engineSeconds);
  std::printf("plain QPainter drawing to PDF:  %.3f s\n", plainSeconds);
  std::printf("ratio engine / plain drawing:  %.2f (goal <= 1.25)\n", engineSeconds / plainSeconds);
  return 0;
}
