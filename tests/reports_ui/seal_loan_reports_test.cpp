// The seal report and the loan reports as a user runs them: from the main
// window's menu, the criteria answered in their dialogs, the seal events in
// the event list window with their authorisation texts, the seal report's
// counters and the loan reports' spans read back from their PDFs with
// pdftotext, and the seal variants in a seal group.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_list_window.h"
#include "reports/ui/seal_report_dialog.h"
#include "support/main_window_fixture.h"

namespace {

QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One line of the text whose words are those given, in that order, with any
// spacing between them.
bool HasLine(const QString& text, const QStringList& words) {
  for (const QString& line : text.split(u'\n')) {
    if (line.simplified() == words.join(u' ')) return true;
  }
  return false;
}

void Event(int id, int indicator, int code, const QString& date, const QString& time, const QString& name,
           int device) {
  data::ExecSql("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                "k_crcznacznika, k_nazwa, k_czytnik, k_import) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, :P6, 0)",
                {id, indicator, code, date, time, name, device});
}

void Point(int group, int version, int code, const QString& name, const char* personal, const char* loan,
           int maxMinutes = 0) {
  data::ExecSql("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_personal, i_wypozyczeniowy, "
                "i_harmonogram) values (:P0, :P1, :P2, :P3, :P4, :P5, :P6)",
                {code, name, version, group, QString::fromLatin1(personal), QString::fromLatin1(loan), maxMinutes});
}

class SealAndLoanReportsUi : public ::testing::Test {
 protected:
  void SetUp() override {
    main = windows.CreateAndShow();
    ASSERT_TRUE(main);
    const QDir program(test_support::ProgramFolder::BuildProgramDir());
    for (const QString& name : program.entryList({"zd_*.fr3", "wypozyczenia*.fr3"})) folder.CopyFromProgram(name);
    // Two seal groups, a recorder group with loan points.
    data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (1, 'Magazyn', 0)");
    data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (10, 'Plomby A', 5)");
    data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (11, 'Plomby B', 5)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (7, 'Wartownik 7', 1)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (301, 'Plomba 301', 10)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (302, 'Plomba 302', 10)");
    data::ExecSql("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (303, 'Plomba 303', 11)");
    // The seal event kinds and the persons of seal group A.
    for (const auto& [code, name] : std::vector<std::pair<int, QString>>{
             {1, "Otwarcie plomby"}, {2, "Zamknięcie plomby"}, {4, "Bateria"}, {13, "Otwarcie serwisowe"},
             {14, "Zamknięcie serwisowe"}})
      Point(5, 0, code, name, "N", "N");
    for (int version : {1, 999}) {
      Point(10, version, 45, "Jan Nowak", "T", "N");
      Point(10, version, 450, "Anna Zielińska", "T", "N");
    }
    // Every seal event kind, with and without an authorising identifier.
    const QString day = "2026-03-02";
    Event(1, 1, 1, day, "08:00:00", "Otwarcie plomby: 45", 301);
    Event(2, 1, 2, day, "08:10:00", "Zamknięcie plomby: 0", 301);
    Event(3, 1, 13, day, "08:20:00", "Otwarcie serwisowe: 450", 301);
    Event(4, 1, 14, day, "08:30:00", "Zamknięcie serwisowe: 0", 301);
    Event(5, 1, 1, day, "08:40:00", "Otwarcie plomby: 0", 301);
    Event(6, 1, 2, day, "08:50:00", "Zamknięcie plomby: 8", 301);
    Event(7, 1, 13, day, "09:00:00", "Otwarcie serwisowe: 45", 301);
    Event(8, 1, 14, day, "09:10:00", "Zamknięcie serwisowe: 45", 301);
    Event(9, 1, 4, day, "09:20:00", "Bateria (PC 45)", 301);
    Event(10, 1, 1, day, "09:30:00", "Otwarcie plomby: 45", 303);
    Event(11, 1, 1, day, "09:40:00", "Otwarcie plomby: 45", 7);  // not a seal
  }
  void TearDown() override {
    platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
    reports::SetSealMode(false);
  }

  // Answers the seal dialog with 2026-03-01 00:00 to 2026-03-04 23:59 and the choice.
  void QueueSealCriteria(std::function<void(TfrmWybRap_TypPLOMBA*)> choose = {}) {
    windows.Answers().QueueDialog([this, choose](QDialog* d) {
      auto* k = qobject_cast<TfrmWybRap_TypPLOMBA*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATAOD->setDate(QDate(2026, 3, 1));
      k->edCzasOD->setTime(QTime(0, 0));
      k->edDATADO->setDate(QDate(2026, 3, 4));
      k->edCzasDO->setTime(QTime(23, 59));
      if (choose) choose(k);
      Keep(k, k->objectName() + ".png");
      k->bbWykonaj->click();
      return k->result();
    });
  }
  // Answers the event list: its rows (code, name, authorisation) and the
  // text of the full report.
  struct SealList {
    QStringList names, authorisations;
    QString deviceTitle, full;
    std::array<int, reports::kSealCounterCount> previewCounters{};
  };
  void QueueSealList(SealList& out, const QString& pdfName) {
    windows.Answers().QueueDialog([this, &out, pdfName](QDialog* d) {
      auto* list = qobject_cast<TformRAPORT*>(d);
      EXPECT_TRUE(list);
      if (!list) return 0;
      QAbstractItemModel* m = list->dbgRAPORT->model();
      out.deviceTitle = m->headerData(6, Qt::Horizontal).toString();
      for (int r = 0; r < m->rowCount(); ++r) {
        out.names << m->index(r, 5).data().toString();
        out.authorisations << m->index(r, 7).data().toString();
      }
      Keep(list, "event_list_seal.png");
      // The report counts the same whatever row the grid is on.
      list->btOSTATNI->click();
      windows.Answers().QueueDialog([&out, this, pdfName](QDialog*) {
        out.previewCounters = reports::ProgramReportState().sealCounters;
        reports::ProgramReportState().ResetSealCounters();
        dm->tbRAPORT.First();
        out.full = Export(pdfName);
        return 0;
      });
      list->btRAPORT->click();
      EXPECT_EQ(list->FDefaultTemplate, reports::EventsFullTemplateName());
      return 1;
    });
  }
  // The report the engine holds, to PDF (and PNG pages when kept); its text.
  QString Export(const QString& pdfName) {
    platform::report::ReportEngine& engine = reports::ProgramReportEngine();
    const QString pdf = folder.Path(pdfName);
    QString error;
    EXPECT_TRUE(engine.ExportPdf(pdf, &error)) << error.toStdString();
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) {
      QFile::copy(pdf, keep + "/" + pdfName);
      // Filled again: the seal counting starts again as a report button does.
      reports::ProgramReportState().ResetSealCounters();
      if (dm->tbRAPORT.Active()) dm->tbRAPORT.First();
      engine.ExportPng(keep + "/" + QString(pdfName).replace(".pdf", ".png"), &error);
    }
    return PdfText(pdf);
  }
  void Keep(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) w->grab().save(keep + "/" + name);
  }

  // Answers the event criteria dialog in loan mode with the period
  // 2026-03-01 00:00 to 2026-03-04 23:59, then the preview with the PDF.
  QString LoanReport(QAction* item, const QString& pdfName, QString* templateName = nullptr,
                     bool* busyInPreview = nullptr) {
    windows.Answers().QueueDialog([](QDialog* d) {
      auto* k = qobject_cast<TformKTCZYTNIK*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATAOD->setDate(QDate(2026, 3, 1));
      k->edCzasOD->setTime(QTime(0, 0));
      k->edDATADO->setDate(QDate(2026, 3, 4));
      k->edCzasDO->setTime(QTime(23, 59));
      k->btOK->click();
      return k->result();
    });
    QString text;
    windows.Answers().QueueDialog([&](QDialog*) {
      if (busyInPreview) *busyInPreview = devices::BusyScope::Active();
      text = Export(pdfName);
      return 0;
    });
    if (templateName) *templateName = item == main->Rapprzekwyp ? reports::LoansExceededTemplateName()
                                                                 : reports::LoansTemplateName();
    item->trigger();
    return text;
  }

  void AddLoans() {
    for (int version : {1, 999}) {
      Point(1, version, 100, "Klucz 1", "N", "T", 60);
      Point(1, version, 101, "Klucz 2", "N", "T", 0);
      Point(1, version, 102, "Klucz 3", "N", "T", 30);
    }
    data::ExecSql("insert into tolerancja (tolerancja_id, t_grupaid, t_wartosc) values (1, 1, 10)");
    int id = 100;
    auto loan = [&id](int point, const QString& from, const QString& to) {
      const QStringList a = from.split(u' '), b = to.split(u' ');
      Event(++id, 0, point, a[0], a[1], "Klucz", 7);
      if (!to.isEmpty()) Event(++id, 1, point, b[0], b[1], "Klucz", 7);
    };
    loan(100, "2026-03-02 08:00:00", "2026-03-02 08:00:00");  // 0
    loan(100, "2026-03-02 09:00:00", "2026-03-02 09:00:59");  // 59 s
    loan(100, "2026-03-02 10:00:00", "2026-03-02 10:45:00");  // 15 minutes below the maximum
    loan(100, "2026-03-02 12:00:00", "2026-03-03 12:00:00");  // 24 h
    loan(101, "2026-03-02 13:00:00", "2026-03-04 01:30:00");  // 36:30, no maximum
    loan(102, "2026-03-02 14:00:00", "2026-03-02 14:45:00");  // 15 minutes over, tolerance 10
    loan(102, "2026-03-04 20:00:00", "");                     // not ended by 23:59
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = nullptr;
};

TEST_F(SealAndLoanReportsUi, TheSealReportListsEverySealEventWithItsAuthorisationAndCountsThem) {
  QueueSealCriteria([](TfrmWybRap_TypPLOMBA* k) { k->cbOP->setChecked(true); });
  SealList list;
  QueueSealList(list, "zd_pelny_PLOMBA.pdf");
  main->Raportplomb->trigger();

  EXPECT_EQ(list.deviceTitle, "Plomba");
  EXPECT_EQ(list.names, (QStringList{"Otwarcie plomby: 45", "Zamknięcie plomby: 0", "Otwarcie serwisowe: 450",
                                     "Zamknięcie serwisowe: 0", "Otwarcie plomby: 0", "Zamknięcie plomby: 8",
                                     "Otwarcie serwisowe: 45", "Zamknięcie serwisowe: 45", "Bateria (PC 45)",
                                     "Otwarcie plomby: 45"}));
  EXPECT_EQ(list.authorisations[0], "Jan Nowak");
  EXPECT_EQ(list.authorisations[1], "Nieautoryzowane !");
  EXPECT_EQ(list.authorisations[2], "Anna Zielińska");
  EXPECT_EQ(list.authorisations[5], "Autoryzowane samoczynnie");
  EXPECT_EQ(list.authorisations[8], "Plomba 301");  // no identifier in its text
  EXPECT_FALSE(reports::SealShowAuthNames());       // only while the list is open

  const QString& text = list.full;
  EXPECT_TRUE(text.contains("Raport wszystkich zdarzeń (pełny)")) << text.toStdString();
  // The seal period, midnight included (dates in the user's form).
  EXPECT_TRUE(text.contains(" 0:00 do ") && text.contains("2026 23:59")) << text.toStdString();
  EXPECT_TRUE(text.contains("Liczba zdarzeń: 10"));
  // Opened: 1, 5, 10 and the service openings 3, 7; closed: 2, 6 and 4, 8.
  EXPECT_EQ(list.previewCounters, (std::array<int, reports::kSealCounterCount>{5, 2, 1, 2, 0, 4, 1, 1, 1, 1}));
  EXPECT_TRUE(text.contains("Otwarcia plomb: 5 (poprawne 2, bez autoryzacji 1; serwisowe 2 / 0)")) << text.toStdString();
  EXPECT_TRUE(text.contains("Zamknięcia plomb: 4 (poprawne 1, bez autoryzacji 1; serwisowe 1 / 1)"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
}

TEST_F(SealAndLoanReportsUi, APersonMatchesItsIdentifierWholeAndUnauthorisedEventsIgnoreThePerson) {
  // Person 45 of seal group A: neither 450 nor the battery's "(PC 45)".
  QueueSealCriteria([](TfrmWybRap_TypPLOMBA* k) {
    k->page->setCurrentWidget(k->TabSheet1);
    k->RadioButton3->setChecked(true);
    k->ComboBox1->setCurrentIndex(k->ComboBox1->findText("Plomby A"));
    EXPECT_EQ(k->ComboBox2->currentText(), "Jan Nowak");
  });
  SealList person;
  QueueSealList(person, "zd_pelny_PLOMBA_osoba.pdf");
  main->Raportplomb->trigger();
  EXPECT_EQ(person.names, (QStringList{"Otwarcie plomby: 45", "Otwarcie serwisowe: 45", "Zamknięcie serwisowe: 45",
                                       "Otwarcie plomby: 45"}));
  EXPECT_TRUE(person.full.contains("Otwarcia plomb: 3 (poprawne 2, bez autoryzacji 0; serwisowe 1 / 0)"))
      << person.full.toStdString();
  EXPECT_TRUE(person.full.contains("Zamknięcia plomb: 1 (poprawne 0, bez autoryzacji 0; serwisowe 1 / 0)"));

  // Person 450 by seal 301's group; then only the unauthorised events, which
  // switch back to the first page and leave the person out.
  QueueSealCriteria([](TfrmWybRap_TypPLOMBA* k) {
    k->page->setCurrentWidget(k->TabSheet1);
    k->SpinEdit1->setValue(301);
    EXPECT_EQ(k->ComboBox2->currentIndex(), -1);  // none was chosen before
    k->ComboBox2->setCurrentIndex(k->ComboBox2->findText("Anna Zielińska"));
  });
  SealList other;
  QueueSealList(other, "zd_pelny_PLOMBA_450.pdf");
  main->Raportplomb->trigger();
  EXPECT_EQ(other.names, QStringList{"Otwarcie serwisowe: 450"});

  QueueSealCriteria([](TfrmWybRap_TypPLOMBA* k) {
    k->page->setCurrentWidget(k->TabSheet1);
    k->RadioButton3->setChecked(true);
    k->ComboBox1->setCurrentIndex(0);
    k->cbNZ->setChecked(true);
    EXPECT_EQ(k->page->currentWidget(), k->tsWszyscy);
    k->page->setCurrentWidget(k->TabSheet1);
    EXPECT_EQ(k->page->currentWidget(), k->tsWszyscy);
  });
  SealList unauthorised;
  QueueSealList(unauthorised, "zd_pelny_PLOMBA_nz.pdf");
  main->Raportplomb->trigger();
  EXPECT_EQ(unauthorised.names,
            (QStringList{"Zamknięcie plomby: 0", "Zamknięcie serwisowe: 0", "Otwarcie plomby: 0"}));
  // Outside a seal group too, without the names.
  EXPECT_EQ(unauthorised.authorisations, QStringList(3, "Nieautoryzowane !"));
  EXPECT_TRUE(unauthorised.full.contains("Otwarcia plomb: 1 (poprawne 0, bez autoryzacji 1; serwisowe 0 / 0)"))
      << unauthorised.full.toStdString();
  EXPECT_TRUE(unauthorised.full.contains("Zamknięcia plomb: 2 (poprawne 0, bez autoryzacji 1; serwisowe 0 / 1)"));
}

TEST_F(SealAndLoanReportsUi, OneEventKindOneGroupOrOneSealAndTheRefusals) {
  struct Case {
    const char* what;
    std::function<void(TfrmWybRap_TypPLOMBA*)> choose;
    QStringList names;
  };
  const std::vector<Case> cases = {
      {"service openings",
       [](TfrmWybRap_TypPLOMBA* k) {
         k->rbIncydentWybrany->setChecked(true);
         EXPECT_EQ(k->edIncydent->count(), 5);  // the seal group type's system events
         k->edIncydent->setCurrentIndex(k->edIncydent->findText("Otwarcie serwisowe"));
       },
       {"Otwarcie serwisowe: 450", "Otwarcie serwisowe: 45"}},
      {"group B",
       [](TfrmWybRap_TypPLOMBA* k) {
         k->rbGRUPA->setChecked(true);
         EXPECT_EQ(k->edGRUPA->count(), 2);  // seal groups with seals only
         k->edGRUPA->setCurrentIndex(k->edGRUPA->findText("Plomby B"));
       },
       {"Otwarcie plomby: 45"}},
      {"seal 303",
       [](TfrmWybRap_TypPLOMBA* k) {
         k->RadioButton1->setChecked(true);
         k->seCZYTNIKNR->setValue(303);
       },
       {"Otwarcie plomby: 45"}},
      {"seal 302",
       [](TfrmWybRap_TypPLOMBA* k) {
         k->RadioButton1->setChecked(true);
         k->seCZYTNIKNR->setValue(302);
       },
       {}},
  };
  for (const Case& c : cases) {
    QueueSealCriteria(c.choose);
    QStringList names;
    windows.Answers().QueueDialog([&names](QDialog* d) {
      QAbstractItemModel* m = qobject_cast<TformRAPORT*>(d)->dbgRAPORT->model();
      for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, 5).data().toString();
      return 1;
    });
    main->Raportplomb->trigger();
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(reports::ProgramReportState().title,
              c.names.size() == 2 ? "Raport zdarzeń systemowych" : "Raport wszystkich zdarzeń")
        << c.what;
  }

  // "Wybrany" without a kind and "&Grupa" without a group: refused, the dialog stays open.
  for (auto choose : std::vector<std::function<void(TfrmWybRap_TypPLOMBA*)>>{
           [](TfrmWybRap_TypPLOMBA* k) { k->rbIncydentWybrany->setChecked(true); },
           [](TfrmWybRap_TypPLOMBA* k) { k->rbGRUPA->setChecked(true); }}) {
    const int dialogs = windows.Answers().DialogCount();
    windows.Answers().QueueDialog([choose](QDialog* d) {
      auto* k = qobject_cast<TfrmWybRap_TypPLOMBA*>(d);
      choose(k);
      k->bbWykonaj->click();
      EXPECT_EQ(k->result(), 0);
      return 0;
    });
    main->Raportplomb->trigger();
    EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);  // no event list
  }
  ASSERT_GE(windows.Answers().Messages().size(), 2u);
  const auto& messages = windows.Answers().Messages();
  EXPECT_EQ(messages[messages.size() - 2].text, "Wybierz rodzaj zdarzenia, dla którego sporządzany jest raport!");
  EXPECT_EQ(messages.back().text, "Wybierz grupę plomb, dla której sporządzany jest raport!");

  main->FSession.user.rights = "O";
  const int dialogs = windows.Answers().DialogCount();
  for (QAction* item : {main->Raportplomb, main->Raportwypoycze1, main->Rapprzekwyp}) {
    item->trigger();
    EXPECT_EQ(windows.Answers().Messages().back().text, "Brak odpowiednich uprawnień.");
  }
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
}

TEST_F(SealAndLoanReportsUi, TheLoanReportListsEndedNotEndedAndExceededLoansWithTheirSpans) {
  AddLoans();
  QString templateName;
  bool busy = true;
  const QString text = LoanReport(main->Raportwypoycze1, "wypozyczenia.pdf", &templateName, &busy);
  EXPECT_EQ(templateName, "wypozyczenia.fr3");
  EXPECT_FALSE(busy);
  EXPECT_TRUE(text.contains("Raport wypożyczeń")) << text.toStdString();
  EXPECT_TRUE(text.contains("Dla wszystkich rejestratorów"));
  EXPECT_TRUE(text.contains("Okres od 2026-03-01 00:00 do 2026-03-04 23:59"));
  // Point, name, start, end, span, maximum, excess, device, remark.
  const QStringList expected[] = {
      {"1", "100", "Klucz 1", "2026-03-02", "08:00:00", "2026-03-02", "08:00:00", "0:00", "1:00", "-1:00", "7"},
      {"2", "100", "Klucz 1", "2026-03-02", "09:00:00", "2026-03-02", "09:00:59", "0:01", "1:00", "-0:59", "7"},
      {"3", "100", "Klucz 1", "2026-03-02", "10:00:00", "2026-03-02", "10:45:00", "0:45", "1:00", "-0:15", "7"},
      {"4", "100", "Klucz 1", "2026-03-02", "12:00:00", "2026-03-03", "12:00:00", "24:00", "1:00", "23:00", "7"},
      {"5", "101", "Klucz 2", "2026-03-02", "13:00:00", "2026-03-04", "01:30:00", "36:30", "-", "-", "7"},
      {"6", "102", "Klucz 3", "2026-03-02", "14:00:00", "2026-03-02", "14:45:00", "0:45", "0:30", "0:15", "7"},
      {"7", "102", "Klucz 3", "2026-03-04", "20:00:00", "2026-03-04", "23:59:00", "3:59", "0:30", "3:29", "7",
       "niezakończone"},
  };
  for (const QStringList& row : expected) EXPECT_TRUE(HasLine(text, row)) << row.join(' ').toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains("Liczba wypożyczeń: 7"));
  EXPECT_TRUE(text.contains("W tym niezakończonych: 1"));
  EXPECT_TRUE(text.contains("Przekroczonych: 3"));
  EXPECT_TRUE(text.contains("Strona 1 z 1"));
}

TEST_F(SealAndLoanReportsUi, TheExceededLoanReportKeepsLoansOverTheirMaximumAndTolerance) {
  AddLoans();
  QString templateName;
  const QString text = LoanReport(main->Rapprzekwyp, "wypozyczenia_przekr.pdf", &templateName);
  EXPECT_EQ(templateName, "wypozyczenia_przekr.fr3");
  EXPECT_TRUE(text.contains("Raport przekroczonych czasów wypożyczeń")) << text.toStdString();
  const QStringList expected[] = {
      {"1", "100", "Klucz 1", "2026-03-02", "12:00:00", "2026-03-03", "12:00:00", "24:00", "1:00", "23:00", "0:10", "7"},
      {"2", "102", "Klucz 3", "2026-03-02", "14:00:00", "2026-03-02", "14:45:00", "0:45", "0:30", "0:15", "0:10", "7"},
      {"3", "102", "Klucz 3", "2026-03-04", "20:00:00", "2026-03-04", "23:59:00", "3:59", "0:30", "3:29", "0:10", "7",
       "niezakończone"},
  };
  for (const QStringList& row : expected) EXPECT_TRUE(HasLine(text, row)) << row.join(' ').toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains("Liczba wypożyczeń: 3"));
  EXPECT_FALSE(text.contains("Klucz 2"));  // no maximum: never exceeded

  // With a tolerance of 20 minutes the loan 15 minutes over is no longer listed.
  data::ExecSql("update tolerancja set t_wartosc = 20 where t_grupaid = 1");
  const QString wider = LoanReport(main->Rapprzekwyp, "wypozyczenia_przekr_20.pdf");
  EXPECT_TRUE(wider.contains("Liczba wypożyczeń: 2")) << wider.toStdString();
  EXPECT_FALSE(wider.contains("14:45:00"));
}

TEST_F(SealAndLoanReportsUi, ALoanSelectThatFailsIsShownAndEndsTheBusyState) {
  AddLoans();
  data::ExecSql("drop procedure WYPOZYCZENIA_WSZYSTKIE");
  const int dialogs = windows.Answers().DialogCount();
  LoanReport(main->Raportwypoycze1, "nic.pdf");
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);  // the criteria, no preview
  EXPECT_TRUE(windows.Answers().Messages().back().text.contains("WYPOZYCZENIA_WSZYSTKIE"))
      << windows.Answers().Messages().back().text.toStdString();
  EXPECT_FALSE(devices::BusyScope::Active());
  EXPECT_TRUE(main->Bazy1->isEnabled());
}

TEST_F(SealAndLoanReportsUi, InASealGroupTheLendingsButtonOpensTheSealReportAndTheLoanTemplatesAreTheSealOnes) {
  AddLoans();
  data::SetCurrentGroup(10);
  QueueSealCriteria();
  SealList list;
  QueueSealList(list, "zd_pelny_PLOMBA_grupa.pdf");
  main->ToolbarButton975->click();
  EXPECT_EQ(list.names.size(), 10);
  EXPECT_TRUE(list.full.contains("Dla PLOMB")) << list.full.toStdString();

  // Back in the recorder group the seal mode of the last seal report still
  // picks the seal variants.
  data::SetCurrentGroup(1);
  QString templateName;
  const QString text = LoanReport(main->Rapprzekwyp, "wypozyczenia_przekr_PLOMBA.pdf", &templateName);
  EXPECT_EQ(templateName, "wypozyczenia_przekr_PLOMBA.fr3");
  EXPECT_TRUE(text.contains("Dla PLOMB")) << text.toStdString();
  EXPECT_TRUE(HasLine(text, {"Lp.", "Punkt", "Przedmiot", "Wypożyczono", "Zwrócono", "Czas (h:mm)", "Maks. (h:mm)",
                             "Przekroczenie", "Tolerancja", "Plomba", "Uwagi"}))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Liczba wypożyczeń: 3"));
}

TEST_F(SealAndLoanReportsUi, InEnglishTheReportsLoadTheirEnglishTemplates) {
  AddLoans();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  QString templateName;
  const QString loans = LoanReport(main->Raportwypoycze1, "wypozyczenia_en.pdf", &templateName);
  EXPECT_EQ(templateName, "wypozyczenia_en.fr3");
  EXPECT_TRUE(loans.contains("Lendings report")) << loans.toStdString();
  EXPECT_TRUE(loans.contains("not ended"));
  EXPECT_TRUE(loans.contains("Page 1 of 1"));

  QueueSealCriteria();
  SealList list;
  QueueSealList(list, "zd_pelny_PLOMBA_en.pdf");
  main->Raportplomb->trigger();
  EXPECT_EQ(list.deviceTitle, "Seal");
  EXPECT_TRUE(list.full.contains("All events report")) << list.full.toStdString();
}

}  // namespace
