// Hourly and loan schedules made in their windows, checked by the database
// procedures against a small day of readings: what a supervisor expects.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "data/current_group.h"
#include "data/kinds.h"
#include "platform/ui/message_box.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "schedules/ui/hourly_schedules_window.h"
#include "schedules/ui/loan_schedules_window.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

class ScheduleChecks : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(3, "Obiekt", data::kModeProgrammedPoints, {8});
    for (int version : {data::kStoredVersion, data::kWorkingVersion}) {
      AddPoint(3, version, 60, "Brama");
      AddPoint(3, version, 70, "Klucze", "W", 60);  // loans of at most an hour
    }
    data::SetCurrentGroup(3);
  }

  void Read(int code, const char* at, int indicator) {
    db().Exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, "
              "k_nazwa, k_czytnik, k_import) values (:P0, :P1, '2025-06-02', :P2, 1, 'Odczyt', 8, 0)",
              {indicator, code, QString::fromLatin1(at)});
  }
};

TEST_F(ScheduleChecks, TheWindowsSchedulesGiveTheExpectedCheckRows) {
  {
    // Point 60 at 11:00 and at 16:00, ten minutes either way.
    TformHarmonGodzin hourly;
    Responder answers;
    answers.QueueDialog([](QDialog*) { return int(QDialog::Rejected); });
    hourly.ShowForCurrentGroup();
    answers.QueueDialog([](QDialog* d) {
      qobject_cast<TformHarmGodzEdycja*>(d)->edNazwa->setText("Brama");
      return int(QDialog::Accepted);
    });
    hourly.btnAddHarmonClick();
    for (const QTime at : {QTime(11, 0), QTime(16, 0)}) {
      answers.QueueDialog([at](QDialog* d) {
        auto* entry = qobject_cast<TformHarmGodzinowyPkt*>(d);
        entry->edNrPunktu->setValue(60);
        entry->edCzas->setTime(at);
        entry->edTolerancja->setValue(10);
        return int(QDialog::Accepted);
      });
      hourly.btnDodajPunktClick();
    }
  }
  {
    // Point 70 read at 07:00 while not lent; the group's loan tolerance 10 minutes.
    Responder answers;
    answers.QueueDialog([&answers](QDialog* d) {
      auto* loans = qobject_cast<TformHarmonWypozyczeniowe*>(d);
      answers.QueueDialog([](QDialog* e) {
        qobject_cast<TformHarmGodzinowyPkt*>(e)->edCzas->setTime(QTime(7, 0));
        return int(QDialog::Accepted);
      });
      loans->btnDodajClick();
      loans->edTolerancja->setValue(10);
      loans->btOK->click();
      return loans->result();
    });
    schedules::ui::ShowLoanSchedules(nullptr);
  }

  Read(70, "07:04", 1);  // the loan point's reading at 07:00, in time
  Read(70, "08:00", 0);  // the loan starts...
  Read(70, "09:30", 1);  // ...and ends 90 minutes later: 20 past the hour and tolerance
  Read(60, "11:03", 1);  // the hourly reading of 11:00, in time; none at 16:00
  const QVariantList day{"2025-06-02 00:00:00", "2025-06-02 23:59:00"};

  // One missed hour; the correct one is counted.
  QStringList hours;
  for (const auto& r : db().Select("select punkt, status, czas_zdarzenia from "
                                   "harm_godzinowe_bledy_order(:P0, :P1, 3, -1, -1)",
                                   day))
    hours.append(QStringLiteral("%1 %2 %3").arg(r.value(0).toInt()).arg(r.value(1).toString().trimmed(),
                                                                         r.value(2).toTime().toString("hh:mm")));
  EXPECT_EQ(hours, QStringList{"60 G 16:00"});
  EXPECT_EQ(db().Value("select ile_razy from pomocnicza where punkt = -1").toInt(), 1);

  // The loan schedule's reading was made: no miss.
  EXPECT_EQ(db().Value("select count(*) from harm_wypoz_bledy_order(:P0, :P1, 3, 70, -1)", day).toInt(), 0);

  // One loan, exceeded by the 30 minutes beyond the hour, beside a tolerance of 10.
  const auto loans = db().Select("select w_kodkarty, w_przekroczono, w_tolerancja, w_niezakonczony from "
                                 "wypozyczenia_grupa(:P0, :P1, -1, 3)",
                                 day);
  ASSERT_EQ(loans.size(), 1);
  EXPECT_EQ(loans[0].value(0).toInt(), 70);
  EXPECT_NEAR(loans[0].value(1).toDouble() * 1440, 30.0, 0.01);
  EXPECT_NEAR(loans[0].value(2).toDouble() * 1440, 10.0, 0.01);
  EXPECT_EQ(loans[0].value(3).toInt(), 0);
}

}  // namespace
