// The event reports as a user runs them: from the main window's menu, the
// criteria answered in the dialog, the rows in the event list window, the
// full and short report to PDF (text read back with pdftotext) and the CSV
// save read back.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTimeEdit>

#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"
#include "support/main_window_fixture.h"

namespace {

QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class EventReportsUi : public ::testing::Test {
 protected:
  void SetUp() override {
    main = windows.CreateAndShow();
    ASSERT_TRUE(main);
    for (const QString& name : QDir(test_support::ProgramFolder::BuildProgramDir()).entryList({"zd_*.fr3"}))
      folder.CopyFromProgram(name);
    data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (1, 'Obiekt A', 0)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (7, 'Wartownik 7', 1)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (8, 'Wartownik 8', 1)");
    // 90 readings over three days, every tenth by device 8, every 15th a system event.
    for (int i = 0; i < 90; ++i) {
      const QDateTime when = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(i * 45 * 60);
      const int code = i % 15 == 0 ? 3 : 40 + i % 4;
      data::ExecSql("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                    "k_crcznacznika, k_nazwa, k_czytnik, k_import) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, :P6, :P7)",
                    {i + 1, i % 9 == 0 ? 0 : 1, code, data::SqlDateText(when.date()), when.time().toString("hh:mm:ss"),
                     code == 3 ? QString("Otwarcie obudowy") : QString("Punkt %1 — brama").arg(code),
                     i % 10 == 0 ? 8 : 7, i == 4 ? 1 : 0});
    }
  }
  void TearDown() override { platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish); }

  // Answers the criteria dialog with the period 2026-03-01 00:00 to 2026-03-04 23:59 and the given device choice.
  void QueueCriteria(std::function<void(TformKTCZYTNIK*)> choose = {}) {
    windows.Answers().QueueDialog([choose](QDialog* d) {
      auto* k = qobject_cast<TformKTCZYTNIK*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATAOD->setDate(QDate(2026, 3, 1));
      k->edCzasOD->setTime(QTime(0, 0));
      k->edDATADO->setDate(QDate(2026, 3, 4));
      k->edCzasDO->setTime(QTime(23, 59));
      if (choose) choose(k);
      k->btOK->click();
      return k->result();
    });
  }
  QString ExportReport(const QString& templateName, const QString& pdfName) {
    platform::report::ReportEngine& engine = reports::ProgramReportEngine();
    QString error;
    EXPECT_TRUE(engine.LoadFromFile(folder.Path(templateName), &error)) << error.toStdString();
    reports::ProgramReportState().ResetSealCounters();
    const QString pdf = folder.Path(pdfName);
    EXPECT_TRUE(engine.ExportPdf(pdf, &error)) << error.toStdString();
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) QFile::copy(pdf, keep + "/" + pdfName);
    return pdf;
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = nullptr;
};

TEST_F(EventReportsUi, AllEventsFromTheMenuShowTheRowsAndPrintTheFullAndShortReport) {
  QueueCriteria();
  int rows = -1;
  QString full, shortPdf, sealPdf, csv = folder.Path("zdarzenia.csv");
  bool previewShown = false;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* list = qobject_cast<TformRAPORT*>(d);
    EXPECT_TRUE(list);
    if (!list) return 0;
    rows = list->dbgRAPORT->model()->rowCount();
    EXPECT_EQ(list->dbgRAPORT->model()->headerData(0, Qt::Horizontal).toString(), "Zdarzenie");
    EXPECT_EQ(list->dbgRAPORT->model()->headerData(6, Qt::Horizontal).toString(), "Urządz.");
    windows.Answers().QueueDialog([&](QDialog*) {
      previewShown = true;
      return 0;
    });
    list->btRAPORT->click();
    full = ExportReport(reports::EventsFullTemplateName(), "zd_pelny.pdf");
    shortPdf = ExportReport(reports::EventsShortTemplateName(), "zd_skroc.pdf");
    reports::SetSealMode(true);
    sealPdf = ExportReport(reports::EventsFullTemplateName(), "zd_pelny_PLOMBA.pdf");
    reports::SetSealMode(false);
    EXPECT_TRUE(list->SaveEvents(csv));
    return 1;
  });
  main->Przegldaniewpisw1->trigger();
  EXPECT_EQ(rows, 90);
  EXPECT_TRUE(previewShown);

  const QString text = PdfText(full);
  EXPECT_TRUE(text.contains("Raport wszystkich zdarzeń (pełny)")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("Punkt 41 — brama"));
  EXPECT_TRUE(text.contains("Dla wszystkich rejestratorów"));
  EXPECT_TRUE(text.contains("Administrator"));
  EXPECT_TRUE(text.contains("Liczba zdarzeń: 90"));
  EXPECT_TRUE(text.contains("Strona 1 z 2")) << text.toStdString();
  EXPECT_EQ(text.count(u'\f'), 2);
  const QString shortText = PdfText(shortPdf);
  EXPECT_TRUE(shortText.contains("Raport wszystkich zdarzeń (skrócony)"));
  EXPECT_TRUE(shortText.contains("Otwarcie obudowy"));
  const QString sealText = PdfText(sealPdf);
  EXPECT_TRUE(sealText.contains("Plomba")) << sealText.left(600).toStdString();
  EXPECT_TRUE(sealText.contains("Otwarcia plomb: 0"));

  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines.size(), 91);  // the last line break ends the file
  EXPECT_EQ(lines[0], "0;3;2026-03-01;08:00:00;1;Otwarcie obudowy;8;\r");
}

// The list measures each text of a column once while it sizes its columns:
// they come out as wide as a view measuring every cell makes them.
TEST_F(EventReportsUi, TheListsColumnsAreAsWideAsTheirWidestTexts) {
  // The widest name far down the list.
  data::ExecSql("update karta set k_nazwa = :P0 where karta_id = 50", {QString("Wyjątkowo długi opis punktu 50")});
  QueueCriteria();
  int columns = 0;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* list = qobject_cast<TformRAPORT*>(d);
    EXPECT_TRUE(list);
    if (!list) return 0;
    QTableView plain(list);
    plain.setModel(list->dbgRAPORT->model());
    plain.resizeColumnsToContents();
    columns = plain.model()->columnCount();
    for (int c = 0; c < columns; ++c)
      EXPECT_EQ(list->dbgRAPORT->columnWidth(c), plain.columnWidth(c)) << c;
    const int name = 5;
    EXPECT_GE(list->dbgRAPORT->columnWidth(name),
              list->dbgRAPORT->fontMetrics().horizontalAdvance("Wyjątkowo długi opis punktu 50"));
    return 1;
  });
  main->Przegldaniewpisw1->trigger();
  EXPECT_EQ(columns, 8);
}

TEST_F(EventReportsUi, SystemEventsOfOneDeviceInEnglish) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  QueueCriteria([](TformKTCZYTNIK* k) {
    k->rbWYBRANY->setChecked(true);
    k->edCZYTNIKNR->setValue(8);
  });
  QStringList codes;
  QString pdf;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* list = qobject_cast<TformRAPORT*>(d);
    for (int r = 0; r < list->dbgRAPORT->model()->rowCount(); ++r)
      codes << list->dbgRAPORT->model()->index(r, 0).data().toString();
    pdf = ExportReport(reports::EventsFullTemplateName(), "zd_pelny_en.pdf");
    return 1;
  });
  main->Przegldaniezdarzesystemowych1->trigger();
  // Device 8 reads every tenth event; those that are system events: 0, 30, 60.
  EXPECT_EQ(codes, (QStringList{"3", "3", "3"}));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.startsWith("System") && text.contains("events report (full)")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("For Checker no. :8"));
  EXPECT_TRUE(text.contains("Page 1 of 1"));
}

TEST_F(EventReportsUi, EveryEventReportCommandOpensTheListAndAnEmptyChoiceIsRefused) {
  const std::vector<std::pair<QAction*, int>> commands = {
      {main->Przegldaniewgczytnikw1, 84}, {main->Przegldaniezdarzewielokrotnych1, 10}, {main->mnRaportIncydentow, 0}};
  for (const auto& [action, expected] : commands) {
    QueueCriteria();
    int rows = -1;
    windows.Answers().QueueDialog([&rows](QDialog* d) {
      rows = qobject_cast<TformRAPORT*>(d)->dbgRAPORT->model()->rowCount();
      return 1;
    });
    action->trigger();
    EXPECT_EQ(rows, expected) << action->objectName().toStdString();
  }
  // "Wybrany" point with an empty point list: refused, the dialog stays open.
  const size_t before = windows.Answers().Messages().size();
  windows.Answers().QueueDialog([](QDialog* d) {
    auto* k = qobject_cast<TformKTCZYTNIK*>(d);
    k->rbIncydentWybrany->setChecked(true);
    k->edIncydent->clear();
    k->btOK->click();
    EXPECT_TRUE(k->isVisible());
    return 0;
  });
  main->mnRaportIncydentow->trigger();
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Wybierz punkt \"incydent\", dla którego sporządany jest raport!");
}

TEST_F(EventReportsUi, RestrictedRightsAreRefusedBeforeTheCriteria) {
  main->FSession.user.rights = "OA";
  const int dialogs = windows.Answers().DialogCount();
  for (QAction* action : {main->Przegldaniewpisw1, main->Przegldaniezdarzesystemowych1, main->Przegldaniewgczytnikw1,
                          main->Przegldaniezdarzewielokrotnych1, main->mnRaportIncydentow}) {
    action->trigger();
    EXPECT_EQ(windows.Answers().Messages().back().text, "Brak odpowiednich uprawnień.")
        << action->objectName().toStdString();
  }
  main->FSession.user.rights = "O";
  main->btRAPORT_D->click();
  EXPECT_EQ(windows.Answers().Messages().back().text, "Brak uprawnień do wykonywania raportów");
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
}

TEST_F(EventReportsUi, TheSaveAsksBeforeReplacingAndAnEmptyListWritesNothing) {
  const QString csv = folder.Path("stary.csv");
  folder.WriteFile("stary.csv", "poprzedni");
  QueueCriteria();
  bool saved = true;
  windows.Answers().QueueDialog([&](QDialog* d) {
    saved = qobject_cast<TformRAPORT*>(d)->SaveEvents(csv);  // the question gets its default, No
    return 1;
  });
  main->Przegldaniewpisw1->trigger();
  EXPECT_FALSE(saved);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Zamienić istniejący plik ?");
  EXPECT_EQ(folder.ReadFile("stary.csv"), "poprzedni");

  QueueCriteria([](TformKTCZYTNIK* k) { k->edDATAOD->setDate(QDate(2027, 1, 1)); });
  windows.Answers().QueueDialog([&](QDialog* d) {
    saved = qobject_cast<TformRAPORT*>(d)->SaveEvents(folder.Path("puste.csv"));
    return 1;
  });
  main->Przegldaniewpisw1->trigger();
  EXPECT_FALSE(saved);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Brak zdarzeń do zapisania");
  EXPECT_FALSE(folder.Exists("puste.csv"));
}

TEST_F(EventReportsUi, ThePointListFollowsTheChosenGroup) {
  data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (2, 'Obiekt B', 0)");
  data::ExecSql("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (44, 'Furtka', 999, 2)");
  data::ExecSql("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (45, 'Rampa', 999, 1)");
  data::SetCurrentGroup(1);
  QStringList atOpen, afterChoice;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* k = qobject_cast<TformKTCZYTNIK*>(d);
    for (int i = 0; i < k->edIncydent->count(); ++i) atOpen << k->edIncydent->itemText(i);
    k->rbGRUPA->setChecked(true);
    k->edGRUPA->setCurrentIndex(k->edGRUPA->findText("Obiekt B"));
    for (int i = 0; i < k->edIncydent->count(); ++i) afterChoice << k->edIncydent->itemText(i);
    return 0;
  });
  main->Przegldaniewgczytnikw1->trigger();
  EXPECT_EQ(atOpen, QStringList{"45 Rampa"});
  EXPECT_EQ(afterChoice, QStringList{"44 Furtka"});
}

}  // namespace
