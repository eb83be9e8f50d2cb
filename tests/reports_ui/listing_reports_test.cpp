// The listing reports, the shift-change report, the report designer and the
// activity-history printout as a user runs them: from the main window's
// menu on a fixture database, the dialogs answered by the test, each report
// exported to PDF from its preview and its text read back with pdftotext.
// With TORMIC_KEEP_REPORTS set to a folder, the PDFs and a PNG of each
// report's first page are kept there.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include "core/ui/activity_log.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/ui/group_choices.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_designer.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/person_dialog.h"
#include "support/main_window_fixture.h"
#include "support/schedule_check_fixture.h"

namespace {

using platform::lang::Language;

QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  // The PDF's fonts join "fi" and "fl".
  return QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
}

// The line of the printing time differs from one run to the next.
QString WithoutPrintingTime(QString text) {
  static const QRegularExpression printed(QStringLiteral("Wydrukowano:[^\\n]*"));
  return text.remove(printed);
}

class ListingReportsUi : public ::testing::Test {
 protected:
  void SetUp() override {
    main = windows.CreateAndShow();
    ASSERT_TRUE(main);
    for (const QString& name : QDir(test_support::ProgramFolder::BuildProgramDir()).entryList({"*.fr3"}))
      folder.CopyFromProgram(name);
    test_support::FillScheduleCheckFixture(
        [](const char* sql, const QVariantList& values) { data::ExecSql(QString::fromUtf8(sql), values); });
    data::SetCurrentGroup(3);
  }
  void TearDown() override { platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Polish); }

  static void Exec(const char* sql, const QVariantList& values = {}) { data::ExecSql(QString::fromUtf8(sql), values); }
  static void Reading(int device, int code, const char* day, const char* at, int indicator) {
    Exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, k_nazwa, "
         "k_czytnik, k_import) values (:P0, :P1, :P2, :P3, 1, 'Zmiana', :P4, 0)",
         {indicator, code, QString::fromLatin1(day), QString::fromLatin1(at), device});
  }

  // Exports the report the preview shows to PDF (and the first page to PNG
  // when reports are kept) and gives its text; the preview is then closed.
  void QueuePreview(const QString& name, QString* text) {
    windows.Answers().QueueDialog([this, name, text](QDialog*) {
      const QString pdf = folder.Path(name + ".pdf");
      QString error;
      EXPECT_TRUE(reports::ProgramReportEngine().ExportPdf(pdf, &error)) << error.toStdString();
      const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
      if (!keep.isEmpty()) {
        QFile::remove(keep + "/" + name + ".pdf");
        QFile::copy(pdf, keep + "/" + name + ".pdf");
        reports::ProgramReportEngine().ExportPng(keep + "/" + name + ".png", &error, 100);
      }
      *text = PdfText(pdf);
      return 0;
    });
  }
  QString Run(QAction* item, const QString& name) {
    QString text;
    QueuePreview(name, &text);
    item->trigger();
    return text;
  }
  // Answers the group choice of a schedule listing with the group named.
  void QueueGroup(const QString& group, bool* reportLabelShown = nullptr) {
    windows.Answers().QueueDialog([group, reportLabelShown](QDialog* d) {
      auto* g = qobject_cast<TformKTGRUPA*>(d);
      EXPECT_TRUE(g);
      if (!g) return 0;
      if (reportLabelShown) *reportLabelShown = g->lblHarmon->isVisibleTo(g) && !g->lblHeader->isVisibleTo(g);
      const auto items = g->edGRUPA->findItems(group, Qt::MatchExactly);
      EXPECT_EQ(items.size(), 1);
      if (!items.isEmpty()) g->edGRUPA->setCurrentItem(items.first());
      g->btOK->click();
      return g->result();
    });
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = nullptr;
};

TEST_F(ListingReportsUi, PersonalPointsAndDescriptionsOfTheCurrentGroup) {
  Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_personal) values (3, 'Otwarcie obudowy', 0, 2, 'N')");
  const QString personal = Run(main->Reposrtpunkt1, "personal");
  EXPECT_TRUE(personal.contains("Raport punktów personalnych aktualnej grupy")) << personal.toStdString();
  EXPECT_TRUE(personal.contains("Grupa: Obiekt C"));
  EXPECT_TRUE(personal.contains("Jan Kowalski"));
  EXPECT_FALSE(personal.contains("Klucze"));
  EXPECT_TRUE(personal.contains("Liczba punktów: 1"));
  EXPECT_TRUE(personal.contains("Strona 1 z 1"));

  const QString descriptions = Run(main->Raportpunktw1, "opisy");
  EXPECT_TRUE(descriptions.contains("Raport opisów zdarzeń aktualnej grupy")) << descriptions.toStdString();
  EXPECT_TRUE(descriptions.contains("Otwarcie obudowy"));
  EXPECT_TRUE(descriptions.contains("zdarzenie systemowe"));
  EXPECT_TRUE(descriptions.contains("Klucze"));
  EXPECT_TRUE(descriptions.contains("Liczba opisów: 8"));  // seven points and one system text
  EXPECT_TRUE(descriptions.contains("Strona 1 z 1"));
}

TEST_F(ListingReportsUi, TheConfigurationReportInPolishAndEnglish) {
  data::SetConfigValue("Wartownik\\x00Dodatek", 63, 3);
  data::SetConfigValue("#12#\\x0D", 80, 3);
  data::SetConfigValue("17", 7, 3);
  emit main->Bazy1->aboutToShow();
  EXPECT_EQ(main->mnRapKonf->text(), "Raport ustawień konfiguracyjnych rejestratora");
  const QString polish = Run(main->mnRapKonf, "konfig");
  EXPECT_TRUE(polish.contains("Raport ustawień konfiguracyjnych")) << polish.toStdString();
  EXPECT_TRUE(polish.contains("Numer rejestratora: 12"));
  EXPECT_TRUE(polish.contains("Wartownik"));
  EXPECT_FALSE(polish.contains("Dodatek"));
  EXPECT_TRUE(polish.contains("Parametr 7:"));
  EXPECT_TRUE(polish.contains("Parametr 50:"));
  EXPECT_TRUE(polish.contains("Konfiguracja 51:"));
  EXPECT_TRUE(polish.contains("Strona 1 z 2"));
  EXPECT_TRUE(polish.contains("Strona 2 z 2"));
  EXPECT_EQ(reports::ReportVariable(reports::ProgramReportState(), "NRCZYTNIKA")->toInt(), 12);

  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  const QString english = Run(main->mnRapKonf, "konfig_en");
  EXPECT_TRUE(english.contains("Report of configuration settings")) << english.toStdString();
  EXPECT_TRUE(english.contains("Parameter7:"));
  EXPECT_TRUE(english.contains("Checker number: 12"));
  EXPECT_TRUE(english.contains("Page 1 of 2"));
}

TEST_F(ListingReportsUi, TheConfigurationReportNeedsAnAdministrator) {
  windows.Session().user.rights = "S";
  const size_t before = windows.Answers().Messages().size();
  const int dialogs = windows.Answers().DialogCount();
  main->mnRapKonf->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Brak praw administracyjnych");
}

TEST_F(ListingReportsUi, ATemplateThatCannotBeReadGivesItsMessageAndNoPreview) {
  QFile file(folder.Path("personal.fr3"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<report version=\"1\"><band");  // cut short
  file.close();
  const int dialogs = windows.Answers().DialogCount();
  const size_t before = windows.Answers().Messages().size();
  main->Reposrtpunkt1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Prawdopodobnie nie załadowano raportu.");
}

TEST_F(ListingReportsUi, ThePatrolListingOfAChosenGroupAndTheDialogsHeadingAfterIt) {
  // The rows' point names come from the chosen group, not the current one.
  Exec("update info set i_nazwakarty = 'Punkt 42 w C' where i_grupa = 3 and i_kodkarty = 42");
  data::SetCurrentGroup(5);
  bool reportLabel = false;
  QueueGroup("Obiekt C", &reportLabel);
  const QString text = Run(main->Raportharmonogramwobchodowych1, "harmonogramy");
  EXPECT_TRUE(reportLabel);
  EXPECT_TRUE(text.contains("Raport harmonogramów obchodowych")) << text.toStdString();
  EXPECT_TRUE(text.contains("Grupa: Obiekt C"));
  EXPECT_TRUE(text.contains("Liczba harmonogramów: 1"));
  EXPECT_TRUE(text.contains("Harmonogram 1: Obchód 3"));
  EXPECT_TRUE(text.contains("Punkt 42 w C"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
  EXPECT_TRUE(formKTGRUPA->lblHeader->isVisibleTo(formKTGRUPA));
  EXPECT_FALSE(formKTGRUPA->lblHarmon->isVisibleTo(formKTGRUPA));
  EXPECT_EQ(reports::ProgramReportState().reportGroupName, "Obiekt C");

  // Cancelled: no report.
  const int dialogs = windows.Answers().DialogCount();
  windows.Answers().QueueDialog([](QDialog* d) {
    static_cast<TformKTGRUPA*>(d)->btANULUJ->click();
    return 0;
  });
  main->Raportharmonogramwobchodowych1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);
  EXPECT_TRUE(formKTGRUPA->lblHeader->isVisibleTo(formKTGRUPA));
}

TEST_F(ListingReportsUi, TheHourlyListingShowsAnEmptyScheduleAndAnUndescribedPoint) {
  Exec("insert into harmon_godzin (hg_numer, hg_grupa, hg_nazwa) values (2, 3, 'Nocny')");
  Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, hgp_dzien, hgp_czas, "
       "hgp_tolerancja, hgp_osoba) values ((select min(harmon_godzin_id) from harmon_godzin), 0, 99, 32, '08:30', 5, 45)");
  QueueGroup("Obiekt C");
  const QString text = Run(main->Raportharmonogramwgodzinowych1, "harmonogramy_godz");
  EXPECT_TRUE(text.contains("Raport harmonogramów godzinowych")) << text.toStdString();
  EXPECT_TRUE(text.contains("Harmonogram 1: Godzinowy"));
  EXPECT_TRUE(text.contains("Brama"));
  EXPECT_TRUE(text.contains("11:00"));
  EXPECT_TRUE(text.contains("99"));
  EXPECT_TRUE(text.contains("Jan Kowalski"));
  EXPECT_TRUE(text.contains("Harmonogram 2: Nocny"));
  EXPECT_TRUE(text.contains("(brak wpisów)"));
  EXPECT_TRUE(text.contains("Liczba wpisów: 3"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
}

TEST_F(ListingReportsUi, TheLoanListingShowsDescribedLoanPointsWithTheirFirstSchedule) {
  Exec("insert into harmon_wypoz (hw_punktwyp, hw_grupa, hw_typ, hw_coile) values (70, 3, 2, 0)");
  Exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) "
       "values ((select max(harmon_wypoz_id) from harmon_wypoz), 0, '12:34')");
  Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_wypozyczeniowy) values (71, 'Latarka', 999, 3, 'T')");
  Exec("insert into harmon_wypoz (hw_punktwyp, hw_grupa, hw_typ, hw_coile) values (71, 3, 2, 0)");
  QueueGroup("Obiekt C");
  const QString text = Run(main->Raportharmonogramwwypoyczeniowych1, "harmonogramy_wypoz");
  EXPECT_TRUE(text.contains("Raport harmonogramów wypożyczeniowych")) << text.toStdString();
  EXPECT_TRUE(text.contains("Punkt wypożyczeniowy 70: Klucze"));
  EXPECT_TRUE(text.contains("07:00"));
  EXPECT_TRUE(text.contains("16:00"));
  EXPECT_FALSE(text.contains("12:34"));  // the point's second schedule
  EXPECT_FALSE(text.contains("Latarka"));  // described only in the working copy
  EXPECT_TRUE(text.contains("Liczba czasów: 2"));
  EXPECT_TRUE(text.contains("Tolerancja wypożyczeń: 10 [min]"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
}

TEST_F(ListingReportsUi, TheListingsInEnglish) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  struct Listing {
    QAction* item;
    bool choosesGroup;
    const char* name;
    const char* title;
    const char* row;
  };
  const Listing listings[] = {
      {main->Reposrtpunkt1, false, "personal_en", "Report of personal points of current group", "Jan Kowalski"},
      {main->Raportpunktw1, false, "opisy_en", "Report of descriptions of current group events", "Klucze"},
      {main->Raportharmonogramwobchodowych1, true, "harmonogramy_en", "Tour schedules report", "Punkt 41"},
      {main->Raportharmonogramwgodzinowych1, true, "harmonogramy_godz_en", "Hour schedules report", "Brama"},
      {main->Raportharmonogramwwypoyczeniowych1, true, "harmonogramy_wypoz_en", "Lending schedules report",
       "Lending point 70: Klucze"},
  };
  for (const Listing& l : listings) {
    if (l.choosesGroup) QueueGroup("Obiekt C");
    const QString text = Run(l.item, l.name);
    EXPECT_TRUE(text.contains(l.title)) << l.name << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(l.row)) << l.name;
    EXPECT_TRUE(text.contains("Page 1 of 1")) << l.name;
  }
}

TEST_F(ListingReportsUi, SealGroupsPrintTheSealVariants) {
  Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (9, 'Plomby', 5)");
  Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_personal) values (45, 'Kontroler 45', 999, 9, 'T')");
  data::SetConfigValue("#3#", 80, 9);
  data::SetCurrentGroup(9);
  EXPECT_EQ(reports::PersonalPointsTemplateName(), "personal_PLOMBA.fr3");
  const QString personal = Run(main->Reposrtpunkt1, "personal_PLOMBA");
  EXPECT_TRUE(personal.contains("Raport identyfikatorów autoryzujących aktualnej grupy")) << personal.toStdString();
  EXPECT_TRUE(personal.contains("Kontroler 45"));
  EXPECT_TRUE(personal.contains("Identyfikator"));
  const QString config = Run(main->mnRapKonf, "konfig_PLOMBA");
  EXPECT_TRUE(config.contains("Raport ustawień konfiguracyjnych plomby")) << config.toStdString();
  EXPECT_TRUE(config.contains("Numer plomby: 3"));
}

class ShiftReportUi : public ListingReportsUi {
 protected:
  void SetUp() override {
    ListingReportsUi::SetUp();
    for (int version : {1, 999})
      Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_personal) values (46, 'Anna Nowak', :P0, 3, 'T')",
           {version});
    // Anna Nowak: two night shifts across midnight, then a start without end.
    Reading(8, 46, "2025-06-02", "22:15:00", 0);
    Reading(8, 46, "2025-06-03", "06:05:00", 1);
    Reading(7, 46, "2025-06-03", "22:15:00", 0);
    Reading(8, 46, "2025-06-04", "06:05:00", 1);
    Reading(8, 46, "2025-06-05", "20:00:00", 0);
  }
  void QueuePerson(bool all, int card = 0) {
    windows.Answers().QueueDialog([all, card](QDialog* d) {
      auto* k = qobject_cast<TformKTSTRAZNIK*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATAOD->setDate(QDate(2025, 6, 1));
      k->edDATADO->setDate(QDate(2025, 6, 6));
      (all ? k->rbWSZYSTKIE : k->rbGRUPA)->click();
      k->edSTRAZNIK->setCurrentIndex(card);
      k->btOK->click();
      return k->result();
    });
  }
};

TEST_F(ShiftReportUi, ShiftsPairedAcrossMidnightAStartWithoutEndAndTheTotals) {
  QueuePerson(true);
  QString text;
  QueuePreview("zmiany", &text);
  main->btSYSTEMOWE->click();
  EXPECT_TRUE(text.contains("Raport zmian")) << text.toStdString();
  EXPECT_TRUE(text.contains("Dla wszystkich w aktualnej grupie"));
  EXPECT_TRUE(text.contains("2025-06-02 22:15"));
  EXPECT_TRUE(text.contains("2025-06-03 06:05"));
  EXPECT_EQ(text.count("7:50"), 2);
  EXPECT_TRUE(text.contains("3:10"));  // Jan Kowalski, 09:50 to 13:00
  EXPECT_TRUE(text.contains("'BRAK'"));
  EXPECT_TRUE(text.contains("Liczba zmian: 3"));
  EXPECT_TRUE(text.contains("Łączny czas zmian: 18:50"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));

  // One person: her night shifts only.
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  QueuePerson(false, 1);
  QueuePreview("zmiany_en", &text);
  main->Przegldaniezmianstranikw1->trigger();
  EXPECT_TRUE(text.contains("Shifts report")) << text.toStdString();
  EXPECT_TRUE(text.contains("Anna Nowak"));
  EXPECT_FALSE(text.contains("3:10"));
  EXPECT_TRUE(text.contains("'Lack'"));
  EXPECT_TRUE(text.contains("Number of shifts: 2"));
  EXPECT_TRUE(text.contains("Total time of shifts: 15:40"));
}

TEST_F(ShiftReportUi, NoPersonalPointsEndsTheReport) {
  data::SetCurrentGroup(5);
  Exec("update info set i_personal = 'N' where i_grupa = 5");
  const int dialogs = windows.Answers().DialogCount();
  const size_t before = windows.Answers().Messages().size();
  main->Przegldaniezmianstranikw1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Brak punktów personalnych.");
}

TEST_F(ListingReportsUi, TheDesignerSavesTheProgramsTemplateAndTheSavedFileRendersTheSameReport) {
  const QString before = Run(main->Reposrtpunkt1, "personal_przed");
  // The engine holds the template; the designer writes it back to its file.
  const QString file = folder.Path("personal.fr3");
  ASSERT_TRUE(QFile::remove(file));
  QString designedFile;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* designer = qobject_cast<platform::report::ReportDesigner*>(d);
    EXPECT_TRUE(designer);
    if (!designer) return 0;
    designedFile = designer->FileName();
    designer->findChild<QToolButton*>("btSave")->click();
    return 0;
  });
  emit main->Bazy1->aboutToShow();
  ASSERT_TRUE(main->Edycjaraportw1->isVisible());
  main->Edycjaraportw1->trigger();
  EXPECT_EQ(QFileInfo(designedFile).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  ASSERT_TRUE(QFile::exists(file));
  const QString after = Run(main->Reposrtpunkt1, "personal_po");
  EXPECT_EQ(WithoutPrintingTime(after).toStdString(), WithoutPrintingTime(before).toStdString());
}

TEST_F(ListingReportsUi, TheActivityHistoryPrintsItsRows) {
  QString text;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* h = qobject_cast<TformHistCzynnosci*>(d);
    EXPECT_TRUE(h);
    if (!h) return 0;
    QueuePreview("historia", &text);
    h->btRAPORT2->click();
    return 0;
  });
  main->mnHistCzynnosci->trigger();
  EXPECT_TRUE(text.contains("Historia czynności")) << text.toStdString();
  EXPECT_TRUE(text.contains("logowanie"));
  EXPECT_TRUE(text.contains("Liczba operacji: 1"));
  EXPECT_TRUE(text.contains("Okres od"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
  // The window's rows are not offered once it is gone.
  EXPECT_EQ(reports::ProgramReportEngine().DataSource("frHistoria"), nullptr);

  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  windows.Answers().QueueDialog([&](QDialog* d) {
    QueuePreview("historia_en", &text);
    static_cast<TformHistCzynnosci*>(d)->btRAPORT2->click();
    return 0;
  });
  main->mnHistCzynnosci->trigger();
  EXPECT_TRUE(text.contains("Activity history")) << text.toStdString();
  EXPECT_TRUE(text.contains("Number of operations: 1"));
}

}  // namespace
