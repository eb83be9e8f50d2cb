// The schedule check as a user runs it: from the main window's menu, the
// criteria answered in the dialog, the rows and their colours in the result
// window, the full and short report to PDF (text read back with pdftotext)
// with their counters, the loan check with its own template, and the person
// criteria dialog of the shift-change report.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "platform/report/report_engine.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/ui/person_dialog.h"
#include "reports/ui/schedule_check_dialog.h"
#include "reports/ui/schedule_check_window.h"
#include "support/main_window_fixture.h"
#include "support/schedule_check_fixture.h"

namespace {

QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ScheduleCheckUi : public ::testing::Test {
 protected:
  void SetUp() override {
    main = windows.CreateAndShow();
    ASSERT_TRUE(main);
    for (const QString& name : QDir(test_support::ProgramFolder::BuildProgramDir()).entryList({"harmon*.fr3"}))
      folder.CopyFromProgram(name);
    test_support::FillScheduleCheckFixture(
        [](const char* sql, const QVariantList& values) { data::ExecSql(QString::fromUtf8(sql), values); });
  }

  // Answers the criteria dialog with Monday 2 June 2025 (or the day given) and the choice.
  void QueueCriteria(std::function<void(TfrmWybierzHarmon*)> choose = {}, QDate day = QDate(2025, 6, 2)) {
    windows.Answers().QueueDialog([choose, day](QDialog* d) {
      auto* k = qobject_cast<TfrmWybierzHarmon*>(d);
      EXPECT_TRUE(k);
      if (!k) return 0;
      k->edDATADO->setDate(day);
      k->edDATAOD->setDate(day);
      k->edCzasOD->setTime(QTime(0, 0));
      k->edCzasDO->setTime(QTime(23, 59));
      if (choose) choose(k);
      const QString shot = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
      if (!shot.isEmpty()) k->grab().save(shot + "/" + k->objectName() + (k->gbWypozyczenie->isVisibleTo(k) ? "_loan" : "") + ".png");
      k->btnOK->click();
      return k->result();
    });
  }
  static void Group3(TfrmWybierzHarmon* k) {
    k->rbGRUPA->setChecked(true);
    k->edGRUPA->setCurrentIndex(k->edGRUPA->findText("Obiekt C"));
  }
  // Runs a report button of the window (its preview answered) and exports
  // the report the engine then holds.
  QString Report(QPushButton* button, const QString& pdfName) {
    windows.Answers().QueueDialog([](QDialog*) { return 0; });
    button->click();
    const QString pdf = folder.Path(pdfName);
    QString error;
    EXPECT_TRUE(reports::ProgramReportEngine().ExportPdf(pdf, &error)) << error.toStdString();
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) QFile::copy(pdf, keep + "/" + pdfName);
    return PdfText(pdf);
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = nullptr;
};

TEST_F(ScheduleCheckUi, AGroupCheckFromTheMenuShowsTheRowsInColourAndPrintsBothReportsWithTheSameCounters) {
  QueueCriteria(Group3);
  QStringList statuses;
  QList<QColor> colours;
  QString full, shortText, title, templateName;
  bool busyWhileShown = true;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* w = qobject_cast<TfrmRaportHarmon*>(d);
    EXPECT_TRUE(w);
    if (!w) return 0;
    busyWhileShown = devices::BusyScope::Active();
    title = w->windowTitle();
    templateName = w->TemplateName();
    QAbstractItemModel* m = w->gridHarmon->model();
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), "Uwagi");
    for (int r = 0; r < m->rowCount(); ++r) {
      statuses << m->index(r, 9).data().toString();
      colours << m->index(r, 0).data(Qt::BackgroundRole).value<QColor>();
    }
    const QString shot = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!shot.isEmpty()) w->grab().save(shot + "/harmon_window.png");
    full = Report(w->btRAPORT2, "harmon.pdf");
    shortText = Report(w->JvSpeedButton1, "harmon_skrocony.pdf");
    return 1;
  });
  main->Raportzgodno1->trigger();

  EXPECT_FALSE(busyWhileShown);
  EXPECT_EQ(title, "Porównanie rzeczywistych odczytów z harmonogramami obchodowymi i godzinowymi");
  EXPECT_EQ(templateName, "harmon.fr3");
  ASSERT_EQ(statuses.size(), 9) << statuses.join(" | ").toStdString();
  EXPECT_EQ(statuses[0].trimmed(), "Obch.: ZGODNY.");
  EXPECT_EQ(statuses[3].trimmed(), "Punkt pominięty");
  EXPECT_FALSE(colours[0].isValid());  // in order
  EXPECT_EQ(colours[3], reports::CheckRowColour(reports::CheckRowMark::MissingPoint));
  EXPECT_EQ(colours[4], reports::CheckRowColour(reports::CheckRowMark::WrongTimeOrPoint));
  EXPECT_EQ(colours[8], reports::CheckRowColour(reports::CheckRowMark::MissingPoint));  // the missed hourly reading

  for (const QString& text : {full, shortText}) {
    EXPECT_TRUE(text.contains("Obchody sprawdzone: 3, poprawne: 2, błędne: 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Poprawne odczyty godzinowe: 1"));
    EXPECT_TRUE(text.contains("Dla: grupa rejestratorów Obiekt C."));
    EXPECT_TRUE(text.contains("Okres od 2025-06-02 00:00 do 2025-06-02 23:59"));
    EXPECT_TRUE(text.contains("Harmonogramy: obchodowe godzinowe"));
  }
  // The short report leaves out the rows that close the rounds.
  EXPECT_TRUE(full.contains("(pełny)"));
  EXPECT_EQ(full.count("KONIEC"), 3);
  EXPECT_TRUE(shortText.contains("(skrócony)"));
  EXPECT_FALSE(shortText.contains("KONIEC"));
  EXPECT_TRUE(shortText.contains("Punkt pominięty"));
}

TEST_F(ScheduleCheckUi, APersonsRoundsOnlyPatrolAndAnEmptyResult) {
  QueueCriteria([](TfrmWybierzHarmon* k) {
    k->page->setCurrentIndex(1);
    k->edGrupaWybrany->setCurrentIndex(k->edGrupaWybrany->findText("Obiekt C"));
    k->rbGodzZaden->setChecked(true);
  });
  int rows = -1;
  QString text;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* w = qobject_cast<TfrmRaportHarmon*>(d);
    rows = w->gridHarmon->model()->rowCount();
    text = Report(w->btRAPORT2, "harmon_osoba.pdf");
    return 1;
  });
  main->Raportzgodno1->trigger();
  EXPECT_EQ(rows, 6);  // device 7's two rounds in the person's shift, not device 8's
  EXPECT_TRUE(text.contains("Osoba: Jan Kowalski")) << text.toStdString();
  EXPECT_TRUE(text.contains("Obchody sprawdzone: 2, poprawne: 1, błędne: 1"));
  EXPECT_TRUE(text.contains("Poprawne odczyty godzinowe: 0"));
  EXPECT_FALSE(text.contains("godzinowe ")) << "no hourly schedules chosen";

  // A day with no rounds; the hourly schedule would expect its readings.
  QueueCriteria([](TfrmWybierzHarmon* k) { k->rbGodzZaden->setChecked(true); }, QDate(2025, 7, 1));
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* w = qobject_cast<TfrmRaportHarmon*>(d);
    rows = w->gridHarmon->model()->rowCount();
    text = Report(w->btRAPORT2, "harmon_pusty.pdf");
    return 1;
  });
  main->Raportzgodno1->trigger();
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(text.contains("Obchody sprawdzone: 0, poprawne: 0, błędne: 0")) << text.toStdString();
  EXPECT_TRUE(text.contains("wszystkie rejestratory."));
}

TEST_F(ScheduleCheckUi, TheLoanCheckPrintsWithTheLoanTemplate) {
  QStringList loanPoints;
  QueueCriteria([&](TfrmWybierzHarmon* k) {
    EXPECT_FALSE(k->gbHarmonogram->isVisibleTo(k));
    EXPECT_TRUE(k->gbWypozyczenie->isVisibleTo(k));
    Group3(k);
    for (int i = 0; i < k->cmbWypozyczenia->count(); ++i) loanPoints << k->cmbWypozyczenia->itemText(i);
  });
  QString text, templateName;
  int rows = -1;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* w = qobject_cast<TfrmRaportHarmon*>(d);
    templateName = w->TemplateName();
    rows = w->gridHarmon->model()->rowCount();
    text = Report(w->JvSpeedButton1, "harmonWypoz.pdf");
    return 1;
  });
  main->Raportbdwwobchodachwypoyczeniowych1->trigger();
  EXPECT_EQ(loanPoints, (QStringList{"[wszystkie]", "Klucze"}));
  EXPECT_EQ(templateName, "harmonWypoz.fr3");
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(text.contains("Raport z kontroli niewypożyczonych (skrócony)")) << text.toStdString();
  EXPECT_TRUE(text.contains("Poprawne odczyty punktów wypożyczeniowych: 1"));
  EXPECT_TRUE(text.contains("Klucze"));
}

TEST_F(ScheduleCheckUi, RefusedChoicesKeepTheDialogOpen) {
  const size_t before = windows.Answers().Messages().size();
  windows.Answers().QueueDialog([](QDialog* d) {
    auto* k = qobject_cast<TfrmWybierzHarmon*>(d);
    k->rbHarmonZaden->setChecked(true);
    k->rbGodzZaden->setChecked(true);
    k->btnOK->click();
    EXPECT_TRUE(k->isVisible());
    k->rbHarmonWszystkie->setChecked(true);
    k->page->setCurrentIndex(1);
    k->edGrupaWybrany->setCurrentIndex(k->edGrupaWybrany->findText("Obiekt E"));
    k->cmbWartownicy->clear();
    k->btnOK->click();
    EXPECT_TRUE(k->isVisible());
    return 0;
  });
  const int dialogs = windows.Answers().DialogCount();
  main->Raportzgodno1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs + 1);  // no result window
  ASSERT_EQ(windows.Answers().Messages().size(), before + 2);
  EXPECT_EQ(windows.Answers().Messages()[before].text,
            "Należy wybrać harmonogramy dla których stworzony ma być raport.");
  EXPECT_EQ(windows.Answers().Messages()[before + 1].text, "Wybierz osobę dla której sporządany jest raport!");
}

TEST_F(ScheduleCheckUi, ACheckThatFailsToOpenShowsTheErrorAndNoWindow) {
  const int dialogs = windows.Answers().DialogCount();
  const size_t before = windows.Answers().Messages().size();
  TfrmRaportHarmon window(main);
  EXPECT_EQ(window.ShowResult(reports::kScopeAll, "SELECT * FROM HARMONOGRAM_NIEZNANY (:PDATAOD, :PDATADO, -1)",
                              test_support::CheckDay(0, 0), test_support::CheckDay(23, 59)),
            QDialog::Rejected);
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_TRUE(windows.Answers().Messages().back().text.contains("HARMONOGRAM_NIEZNANY"));
  EXPECT_FALSE(devices::BusyScope::Active());
}

class PersonDialogUi : public ScheduleCheckUi {
 protected:
  // The group's personal cards as the shift report opens them.
  void OpenCards() {
    data::SetCurrentGroup(3);
    data::ExecSql("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_personal) "
                  "values (46, 'Anna Nowak', 999, 3, 'T')");
    Tdm::Dataset& cards = dm->tbRAPORTPERSONAL;
    cards.Close();
    cards.SetSql("select * from info where i_wersja=999 and i_personal='T' and i_grupa = 3 order by i_kodkarty");
    cards.Open();
  }
};

TEST_F(PersonDialogUi, ThePeriodOpensOnTheReportRangeAndACancelKeepsTheLastConfirmedChoice) {
  windows.Session().settings.options.defaultRangeDays = 30;
  OpenCards();
  QDate from, to;
  QStringList people;
  bool listEnabled = true;
  {
    TformKTSTRAZNIK dialog(main);
    windows.Answers().QueueDialog([&](QDialog*) {
      from = dialog.edDATAOD->date();
      to = dialog.edDATADO->date();
      for (int i = 0; i < dialog.edSTRAZNIK->count(); ++i) people << dialog.edSTRAZNIK->itemText(i);
      listEnabled = dialog.edSTRAZNIK->isEnabled();
      dialog.edDATAOD->setDate(QDate(2025, 6, 1));
      dialog.edDATADO->setDate(QDate(2025, 6, 3));
      dialog.rbGRUPA->click();
      dialog.edSTRAZNIK->setCurrentIndex(0);
      dialog.btOK->click();
      return dialog.result();
    });
    EXPECT_EQ(dialog.Execute(1), QDialog::Accepted);
    const reports::ShiftSelect shift = dialog.BuildShiftSql();
    EXPECT_EQ(shift.values, (QVariantList{3, 45, QDate(2025, 6, 1), QDate(2025, 6, 3)}));
    auto q = data::OpenQuery(shift.sql, shift.values);
    EXPECT_EQ(q->RecordCount(), 1);  // the shift start at 09:50
  }
  EXPECT_EQ(to, QDate::currentDate());
  EXPECT_EQ(from, QDate::currentDate().addDays(-30));
  EXPECT_EQ(people, (QStringList{"Jan Kowalski", "Anna Nowak"}));
  EXPECT_FALSE(listEnabled);
  EXPECT_EQ(PersonReportDateFrom(), "2025-06-01");
  EXPECT_EQ(PersonReportDateTo(), "2025-06-03");
  EXPECT_FALSE(PersonReportAllPersons());
  EXPECT_EQ(PersonReportPerson(), "Jan Kowalski");
  EXPECT_EQ(reports::ReportVariable(reports::ProgramReportState(), "DLAKOGO")->toString().endsWith("Jan Kowalski"),
            true);

  {
    TformKTSTRAZNIK dialog(main);
    windows.Answers().QueueDialog([&](QDialog*) {
      dialog.rbWSZYSTKIE->click();
      dialog.edDATAOD->setDate(QDate(2025, 5, 1));
      dialog.btANULUJ->click();
      return dialog.result();
    });
    EXPECT_EQ(dialog.Execute(1), QDialog::Rejected);
  }
  EXPECT_EQ(PersonReportDateFrom(), "2025-06-01");
  EXPECT_FALSE(PersonReportAllPersons());
  EXPECT_EQ(PersonReportPerson(), "Jan Kowalski");
}

TEST_F(PersonDialogUi, AStartAfterTheEndSelectsNothingAndAChosenPersonNeedsACard) {
  OpenCards();
  {
    TformKTSTRAZNIK dialog(main);
    windows.Answers().QueueDialog([&](QDialog*) {
      dialog.edDATAOD->setDate(QDate(2025, 6, 3));
      dialog.edDATADO->setDate(QDate(2025, 6, 2));
      // Enter in the end date confirms.
      dialog.edDATADO->setFocus();
      QTest::keyClick(dialog.edDATADO, Qt::Key_Return);
      return dialog.result();
    });
    EXPECT_EQ(dialog.Execute(1), QDialog::Accepted);
    const reports::ShiftSelect shift = dialog.BuildShiftSql();
    EXPECT_EQ(data::OpenQuery(shift.sql, shift.values)->RecordCount(), 0);
    EXPECT_TRUE(PersonReportAllPersons());
  }
  dm->tbRAPORTPERSONAL.Close();
  TformKTSTRAZNIK dialog(main);
  const size_t before = windows.Answers().Messages().size();
  bool stayed = false;
  windows.Answers().QueueDialog([&](QDialog*) {
    dialog.rbGRUPA->click();
    dialog.btOK->click();
    stayed = dialog.isVisible();
    return 0;
  });
  EXPECT_EQ(dialog.Execute(1), QDialog::Rejected);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(windows.Answers().Messages().size(), before + 1);
  EXPECT_EQ(windows.Answers().Messages().back().text, "Wybierz osobę, dla której sporządzany jest raport!");
}

}  // namespace
