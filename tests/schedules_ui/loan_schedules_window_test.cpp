// The loan-point schedules window against a real database on the offscreen
// platform: its changes stay pending until OK, Cancel and the close box
// discard them, the group's loan tolerance, copies, export and import.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/ui/message_box.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "schedules/ui/loan_schedules_window.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

template <typename Dialog, typename F>
void Confirm(Responder& answers, F&& act) {
  answers.QueueDialog([act](QDialog* d) {
    auto* dialog = qobject_cast<Dialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) act(dialog);
    return int(QDialog::Accepted);
  });
}

void ChooseFile(Responder& answers, const QString& path) {
  Confirm<QFileDialog>(answers, [path](QFileDialog* d) { d->selectFile(path); });
}

void EnterNumber(Responder& answers, int number) {
  Confirm<QDialog>(answers, [number](QDialog* d) {
    auto* field = d->findChild<QLineEdit*>("edNrObchodu");
    if (!field) field = d->findChild<QLineEdit*>("edNr");
    ASSERT_NE(field, nullptr);
    field->setText(QString::number(number));
  });
}

void AddTime(TformHarmonWypozyczeniowe& w, Responder& answers, QTime time, int day = 0) {
  Confirm<TformHarmGodzinowyPkt>(answers, [=](TformHarmGodzinowyPkt* d) {
    d->edCzas->setTime(time);
    d->SetDayCode(day);
  });
  w.btnDodajClick();
}

class LoanWindow : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Wypozyczalnia", data::kModeProgrammedPoints);
    AddGroup(8, "Druga", data::kModeProgrammedPoints);
    for (int code : {60, 61, 62}) AddPoint(7, data::kWorkingVersion, code, QStringLiteral("L%1").arg(code), "W", 120);
    AddPoint(7, data::kWorkingVersion, 77, "Zwykly", "O");
    for (int code : {60, 61}) AddPoint(8, data::kWorkingVersion, code, QStringLiteral("L%1").arg(code), "W");
    data::SetCurrentGroup(7);
  }

  // The committed loan schedules of a group, without ids.
  QStringList LoanRows(int group) {
    QStringList rows;
    for (const auto& r : db().Select(
             "select hw.hw_punktwyp, hw.hw_typ, hw.hw_coile, hwp.hwp_dzien, hwp.hwp_czas from "
             "harmon_wypoz hw left join harmon_wypoz_pkty hwp on hwp.hwp_harmonogramid = "
             "hw.harmon_wypoz_id where hw.hw_grupa = :P0 order by 1, 4, 5",
             {group})) {
      QStringList cells;
      for (int i = 0; i < r.size(); ++i) cells.append(r.value(i).toString());
      rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
  }

  QVariant Tolerance(int group) {
    return db().Value("select t_wartosc from tolerancja where t_grupaid = :P0", {group});
  }

  QTemporaryDir dir_;
};

TEST_F(LoanWindow, CancelAndTheCloseBoxLeaveTheDatabaseAsItWasAndOkStoresIt) {
  enum class Way { Cancel, CloseBox, Ok };
  for (const Way way : {Way::Cancel, Way::CloseBox, Way::Ok}) {
    SCOPED_TRACE(static_cast<int>(way));
    const QStringList before = LoanRows(7);
    Responder answers;
    answers.QueueDialog([&](QDialog* d) {
      auto* w = qobject_cast<TformHarmonWypozyczeniowe*>(d);
      AddTime(*w, answers, QTime(9, 0), 33);
      AddTime(*w, answers, QTime(10, 0));
      w->tbHarmonWypoz.First();
      w->btnUsunPunktClick();
      w->edTolerancja->setValue(15);
      switch (way) {
        case Way::Cancel: w->btANULUJ->click(); break;
        case Way::CloseBox: w->close(); break;
        case Way::Ok: w->btOK->click(); break;
      }
      EXPECT_FALSE(w->isVisible());
      return w->result();
    });
    schedules::ui::ShowLoanSchedules(nullptr);
    if (way == Way::Ok) {
      // The first point's schedule, left by OK: listed times; the highlighted
      // first row (by day: every day first) was deleted.
      EXPECT_EQ(LoanRows(7), (QStringList{"60|2|0|33|09:00:00.000"}));
      EXPECT_EQ(Tolerance(7).toInt(), 15);
    } else {
      EXPECT_EQ(LoanRows(7), before);
      EXPECT_TRUE(Tolerance(7).isNull());
    }
  }
}

TEST_F(LoanWindow, OpeningCreatesTheFirstPointsScheduleAndMovingOnGivesItListedTimes) {
  TformHarmonWypozyczeniowe w;
  w.FormShow();
  // A group without a tolerance row opens with 0.
  EXPECT_EQ(w.edTolerancja->value(), 0);
  EXPECT_EQ(w.page->currentWidget(), w.TabSheet2);
  EXPECT_FALSE(w.page->isTabVisible(0));
  auto pending = [](const char* sql) {
    return data::SelectValue(QString::fromLatin1(sql), {}, &dm->trDORNIK);
  };
  EXPECT_EQ(pending("select hw_typ from harmon_wypoz where hw_punktwyp = 60 and hw_grupa = 7"), "1");
  // A schedule without times shows one row reading "Brak"; Edit warns, Delete does nothing.
  ASSERT_EQ(w.tbHarmonWypoz.RecordCount(), 1);
  EXPECT_EQ(w.tbHarmonWypoz.FieldByName("HWP_DZIEN_CALC").AsString(), "Brak");
  Responder answers;
  w.btnEdytujPunktClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Brak punktów do edycji!"));
  w.btnUsunPunktClick();
  EXPECT_EQ(w.tbHarmonWypoz.RecordCount(), 1);

  w.tbPunktyWypozyczeniowe.Next();
  EXPECT_EQ(pending("select hw_typ from harmon_wypoz where hw_punktwyp = 60 and hw_grupa = 7"), "2");
  EXPECT_EQ(pending("select hw_typ from harmon_wypoz where hw_punktwyp = 61 and hw_grupa = 7"), "1");
  // Nothing is committed yet.
  EXPECT_TRUE(LoanRows(7).isEmpty());

  // OK creates the tolerance row of the group.
  w.edTolerancja->setValue(5);
  w.btOKClick();
  EXPECT_EQ(Tolerance(7).toInt(), 5);
  EXPECT_TRUE(Tolerance(8).isNull());
  EXPECT_EQ(LoanRows(7).size(), 2);
}

TEST_F(LoanWindow, AddingForAllPointsGivesEachItsTime) {
  TformHarmonWypozyczeniowe w;
  w.FormShow();
  Responder answers;
  Confirm<TformHarmGodzinowyPkt>(answers, [](TformHarmGodzinowyPkt* d) {
    EXPECT_TRUE(d->AllPoints());
    d->edCzas->setTime(QTime(12, 0));
  });
  w.btnDodajAllClick();
  EXPECT_EQ(w.tbPunktyWypozyczeniowe.CurrentRow(), 2);  // the last point stays highlighted
  w.btOKClick();
  EXPECT_EQ(LoanRows(7), (QStringList{"60|2|0|0|12:00:00.000", "61|2|0|0|12:00:00.000",
                                      "62|2|0|0|12:00:00.000"}));
}

TEST_F(LoanWindow, APointsScheduleIsItsHeaderOfLowestId) {
  db().Exec("insert into harmon_wypoz (harmon_wypoz_id, hw_punktwyp, hw_grupa, hw_typ, hw_coile) "
            "values (90, 60, 7, 2, 0)");
  db().Exec("insert into harmon_wypoz (harmon_wypoz_id, hw_punktwyp, hw_grupa, hw_typ, hw_coile) "
            "values (40, 60, 7, 2, 0)");
  db().Exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) values (90, 0, '01:00')");
  db().Exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) values (40, 0, '04:00')");
  TformHarmonWypozyczeniowe w;
  w.FormShow();
  ASSERT_EQ(w.tbHarmonWypoz.RecordCount(), 1);
  EXPECT_EQ(w.tbHarmonWypoz.FieldByName("HWP_CZAS").AsTime(), QTime(4, 0));
  EXPECT_EQ(w.EnsureSchedule(60), 40);
  // A new header's id is the one its insert returned.
  const int created = w.EnsureSchedule(62);
  EXPECT_EQ(data::SelectValue("select hw_punktwyp from harmon_wypoz where harmon_wypoz_id = :P0",
                              {created}, &dm->trDORNIK),
            "62");
  w.btANULUJClick();
}

TEST_F(LoanWindow, MarkedTimesAreCopiedToAnotherLoanPointOnly) {
  TformHarmonWypozyczeniowe w;
  w.FormShow();
  Responder answers;
  AddTime(w, answers, QTime(8, 0));
  AddTime(w, answers, QTime(23, 50), 34);
  w.gridHarmon->selectAll();
  // 77 is no loan point of the group.
  EnterNumber(answers, 77);
  w.Zmieniajcporodczytunao1Click(w.Zmieniajcnumerpunktuna1);
  EXPECT_EQ(answers.Texts().last(),
            QString::fromUtf8("Punkt o wybranym numerze nie jest punktem wypożyczeniowym w aktualnej grupie!"));
  // 62 has no schedule yet: the copy creates it.
  w.gridHarmon->selectAll();
  EnterNumber(answers, 62);
  w.Zmieniajcporodczytunao1Click(w.Zmieniajcnumerpunktuna1);
  // Copies in place, 20 minutes later (past midnight for the second).
  w.gridHarmon->selectAll();
  Confirm<TformZmienCzasOdczytu>(answers, [](TformZmienCzasOdczytu* d) {
    d->rbOffset->click();
    d->edVal->setValue(20);
  });
  w.Zmieniajcporodczytunao1Click(w.Zmieniajcporodczytunao1);
  w.btOKClick();
  EXPECT_EQ(LoanRows(7), (QStringList{"60|2|0|0|08:00:00.000", "60|2|0|0|08:20:00.000",
                                      "60|2|0|34|00:10:00.000", "60|2|0|34|23:50:00.000",
                                      "62|1|0|0|08:00:00.000", "62|1|0|34|23:50:00.000"}));
}

TEST_F(LoanWindow, ExportedSchedulesImportIntoAnotherGroupAndOnePointIntoAnother) {
  {
    TformHarmonWypozyczeniowe w;
    w.FormShow();
    Responder answers;
    AddTime(w, answers, QTime(7, 30), 32);
    w.tbPunktyWypozyczeniowe.Next();
    AddTime(w, answers, QTime(19, 0));
    AddTime(w, answers, QTime(20, 0), 15);
    w.btOKClick();
  }
  const QStringList group7 = LoanRows(7);
  ASSERT_EQ(group7.size(), 3);  // 62 was never entered: it has no schedule
  TformHarmonWypozyczeniowe w;
  w.FormShow();
  Responder answers;
  ChooseFile(answers, dir_.filePath("wypozyczenia"));
  w.btnExportClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Pomyślnie exportowano harmonogramy do pliku."));
  w.tbPunktyWypozyczeniowe.Next();  // point 61
  w.rbSelected->setChecked(true);
  ChooseFile(answers, dir_.filePath("punkt61.xml"));
  w.btnExportClick();
  w.btANULUJClick();
  QFile exported(dir_.filePath("wypozyczenia.xml"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  EXPECT_TRUE(exported.readAll().contains("HWP_DZIEN_CALC=\"Niedziela\""));

  data::SetCurrentGroup(8);
  TformHarmonWypozyczeniowe other;
  other.FormShow();
  ChooseFile(answers, dir_.filePath("wypozyczenia.xml"));
  other.btnImportClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Pomyślnie dokonano importu harmonogramów z pliku."));
  EXPECT_EQ(LoanRows(8), group7);

  // One point's file into point 60 of group 8: only that point's schedule changes.
  ChooseFile(answers, dir_.filePath("punkt61.xml"));
  EnterNumber(answers, 60);
  other.btnImportClick();
  other.btOKClick();
  QStringList expected = group7.filter(QRegularExpression("^61\\|"));
  for (const QString& row : group7.filter(QRegularExpression("^61\\|")))
    expected.append(QString(row).replace(0, 2, "60"));
  expected.sort();
  QStringList got = LoanRows(8);
  got.sort();
  EXPECT_EQ(got, expected);

  // A point that is no loan point of the group ends the import.
  ChooseFile(answers, dir_.filePath("punkt61.xml"));
  EnterNumber(answers, 77);
  other.btnImportClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Brak wybranego punktu wypożyczeniowego w aktualnej grupie!"));
}

}  // namespace
