// The entry dialog and the bulk-change dialogs of hourly and loan schedules,
// driven through the scripted responder on the offscreen platform against a
// real database (point names, personal cards).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "data/current_group.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/hourly_days.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "support/data_module_fixture.h"

namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;
using platform::ui::Responder;
using schedules::ui::HourlyEntryValues;

class HourlyDialogs : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Obiekt", data::kModeProgrammedPoints);
    AddGroup(9, "Plomby", data::kModeSeal);
    AddPoint(7, data::kStoredVersion, 40, QString::fromUtf8("Brama północna"));
    AddPoint(7, data::kWorkingVersion, 40, "Working copy name");
    AddPoint(7, data::kWorkingVersion, 50, "Kowalski", "P");
    AddPoint(7, data::kWorkingVersion, 51, "Nowak", "P");
    data::SetCurrentGroup(7);
  }
  void TearDown() override {
    Dispatcher::Instance().SetActiveLanguage(Language::Polish);
    DataModuleTest::TearDown();
  }
};

TformHarmGodzinowyPkt* Entry(QDialog* d) { return qobject_cast<TformHarmGodzinowyPkt*>(d); }

TEST_F(HourlyDialogs, AnEntryOpensWithItsValuesAndGivesThemBackUnchanged) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = Entry(d);
    EXPECT_EQ(dialog->edDzienTygodnia->currentText(), QString::fromUtf8("Poniedziałek"));
    EXPECT_EQ(dialog->edDzienMiesiaca->currentText(), "Dowolny");
    // The name comes from the stored descriptions, not the working copy.
    EXPECT_EQ(dialog->edNazwaPunktu->text(), QString::fromUtf8("Brama północna"));
    EXPECT_EQ(dialog->cmbWartownicy->currentText(), "Nowak");
    EXPECT_EQ(dialog->edNrPunktu->minimum(), 32);
    dialog->btOK->click();
    return dialog->result();
  });
  HourlyEntryValues values{false, 40, 51, 10, QTime(14, 30), 33};
  ASSERT_TRUE(schedules::ui::EditHourlyEntry(nullptr, values));
  EXPECT_FALSE(values.active);
  EXPECT_EQ(values.point, 40);
  EXPECT_EQ(values.person, 51);
  EXPECT_EQ(values.tolerance, 10);
  EXPECT_EQ(values.time, QTime(14, 30));
  EXPECT_EQ(values.day, 33);
}

TEST_F(HourlyDialogs, CancelGivesNothingBack) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    Entry(d)->edNrPunktu->setValue(99);
    Entry(d)->btANULUJ->click();
    return d->result();
  });
  HourlyEntryValues values{true, 40, 0, 1, QTime(0, 0), 0};
  EXPECT_FALSE(schedules::ui::EditHourlyEntry(nullptr, values));
  EXPECT_EQ(values.point, 40);
}

TEST_F(HourlyDialogs, TheDayListsCoupleByPositionInEveryLanguage) {
  for (const Language language : {Language::Polish, Language::English}) {
    Dispatcher::Instance().SetActiveLanguage(language);
    // The entry dialog and the day-change dialog alike.
    Responder answers;
    int entryDay = -1;
    answers.QueueDialog([&](QDialog* d) {
      auto* dialog = Entry(d);
      dialog->edDzienMiesiaca->setCurrentIndex(15);
      EXPECT_EQ(dialog->edDzienTygodnia->currentIndex(), schedules::kWeekdayAnyItem);
      EXPECT_EQ(dialog->GetDayCode(), 15);
      dialog->edDzienMiesiaca->setCurrentIndex(schedules::kMonthDayAnyItem);
      EXPECT_EQ(dialog->edDzienTygodnia->currentIndex(), 0);
      entryDay = dialog->GetDayCode();
      return int(QDialog::Rejected);
    });
    HourlyEntryValues values;
    schedules::ui::EditHourlyEntry(nullptr, values);
    EXPECT_EQ(entryDay, 0);

    answers.QueueDialog([&](QDialog* d) {
      auto* dialog = qobject_cast<TformZmienDzienOdczytu*>(d);
      EXPECT_EQ(dialog->edDzienTygodnia->currentIndex(), 0);
      EXPECT_EQ(dialog->edDzienMiesiaca->currentIndex(), 0);
      EXPECT_EQ(dialog->edDzienTygodnia->itemText(0),
                language == Language::English ? "Every" : QString::fromUtf8("Każdy"));
      dialog->edDzienMiesiaca->setCurrentIndex(15);
      EXPECT_EQ(dialog->edDzienTygodnia->currentIndex(), schedules::kWeekdayAnyItem);
      dialog->edDzienTygodnia->setCurrentIndex(6);  // Friday
      EXPECT_EQ(dialog->edDzienMiesiaca->currentIndex(), schedules::kMonthDayAnyItem);
      return int(QDialog::Accepted);
    });
    int day = -1;
    ASSERT_TRUE(schedules::ui::AskReadingDayChange(nullptr, day));
    EXPECT_EQ(day, 37);
  }
}

TEST_F(HourlyDialogs, APersonNoLongerAmongTheCardsOpensOnAnyoneAndGivesZero) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = Entry(d);
    EXPECT_EQ(dialog->cmbWartownicy->currentText(), "DOWOLNA");
    EXPECT_EQ(dialog->cmbWartownicy->count(), 3);
    dialog->btOK->click();
    return dialog->result();
  });
  HourlyEntryValues values{true, 40, 77, 1, QTime(8, 0), 0};
  ASSERT_TRUE(schedules::ui::EditHourlyEntry(nullptr, values));
  EXPECT_EQ(values.person, 0);
}

TEST_F(HourlyDialogs, ASealGroupAcceptsPointOne) {
  data::SetCurrentGroup(9);
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    EXPECT_EQ(Entry(d)->edNrPunktu->minimum(), 1);
    Entry(d)->edNrPunktu->setValue(1);
    Entry(d)->btOK->click();
    return d->result();
  });
  HourlyEntryValues values;
  ASSERT_TRUE(schedules::ui::EditHourlyEntry(nullptr, values));
  EXPECT_EQ(values.point, 1);
}

TEST_F(HourlyDialogs, TheLoanDialogForAllPointsShowsAllAndLooksNothingUp) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = Entry(d);
    EXPECT_TRUE(dialog->AllPoints());
    EXPECT_EQ(dialog->edNazwaPunktu->text(), "(wszystkie)");
    EXPECT_TRUE(dialog->edNrPunktu->isHidden());
    EXPECT_TRUE(dialog->chkAktywny->isHidden());
    EXPECT_TRUE(dialog->cmbWartownicy->isHidden());
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Punkt harmonogramu wypożyczeniowego."));
    dialog->edNumerPunktuChange();
    EXPECT_EQ(dialog->edNazwaPunktu->text(), "(wszystkie)");
    dialog->edDzienTygodnia->setCurrentIndex(2);
    dialog->edCzas->setTime(QTime(6, 15));
    dialog->btOK->click();
    return dialog->result();
  });
  int day = 0;
  QTime time(0, 0);
  ASSERT_TRUE(schedules::ui::EditLoanEntry(nullptr, -1, day, time));
  EXPECT_EQ(day, 33);
  EXPECT_EQ(time, QTime(6, 15));

  answers.QueueDialog([](QDialog* d) {
    auto* dialog = Entry(d);
    EXPECT_FALSE(dialog->AllPoints());
    EXPECT_EQ(dialog->edNrPunktu->value(), 40);
    EXPECT_FALSE(dialog->edNrPunktu->isEnabled());
    EXPECT_EQ(dialog->edNazwaPunktu->text(), QString::fromUtf8("Brama północna"));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(schedules::ui::EditLoanEntry(nullptr, 40, day, time));
}

TEST_F(HourlyDialogs, AScheduleNameOfBlanksIsRefusedAndLeadingBlanksStay) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TformHarmGodzEdycja*>(d);
    EXPECT_EQ(dialog->edNumer->value(), 4);
    dialog->edNazwa->setText("   ");
    dialog->btOK->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->edNazwa->setText("  Noc");
    dialog->edNumer->setValue(12);
    dialog->btOK->click();
    return dialog->result();
  });
  QString name;
  int number = 4;
  ASSERT_TRUE(schedules::ui::EditHourlyScheduleHeader(nullptr, name, number));
  EXPECT_EQ(name, "  Noc");
  EXPECT_EQ(number, 12);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_EQ(answers.Texts()[0], QString::fromUtf8("Nazwa harmonogramu nie może by pusta!"));
}

TEST_F(HourlyDialogs, TheTimeDialogGivesANewTimeOrMinutesAndNeverAZeroOffset) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TformZmienCzasOdczytu*>(d);
    EXPECT_TRUE(dialog->edCzas->isEnabled());
    EXPECT_FALSE(dialog->edVal->isEnabled());
    dialog->edCzas->setTime(QTime(8, 0));
    return int(QDialog::Accepted);
  });
  QTime time(1, 1);
  int minutes = 99;
  ASSERT_TRUE(schedules::ui::AskReadingTimeChange(nullptr, time, minutes));
  EXPECT_EQ(time, QTime(8, 0));
  EXPECT_EQ(minutes, 0);

  answers.QueueDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TformZmienCzasOdczytu*>(d);
    dialog->rbOffset->click();
    EXPECT_FALSE(dialog->edCzas->isEnabled());
    EXPECT_TRUE(dialog->edVal->isEnabled());
    EXPECT_EQ(dialog->edVal->value(), 60);
    dialog->edVal->setValue(0);  // brought within the field's range
    EXPECT_EQ(dialog->edVal->value(), 1);
    dialog->edVal->setValue(7000007);
    return int(QDialog::Accepted);
  });
  time = QTime(1, 1);
  ASSERT_TRUE(schedules::ui::AskReadingTimeChange(nullptr, time, minutes));
  EXPECT_EQ(minutes, 7000007);
  EXPECT_EQ(time, QTime(1, 1));
}

TEST_F(HourlyDialogs, ThePersonDialogListsAnyoneFirstInEveryLanguage) {
  Dispatcher::Instance().SetActiveLanguage(Language::German);
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TformZmienOsobe*>(d);
    EXPECT_EQ(dialog->cmbWartownicy->itemText(0), "DOWOLNA");
    EXPECT_EQ(dialog->cmbWartownicy->itemText(1), "Kowalski");
    dialog->cmbWartownicy->setCurrentIndex(1);
    return int(QDialog::Accepted);
  });
  int person = -1;
  ASSERT_TRUE(schedules::ui::AskPersonChange(nullptr, person));
  EXPECT_EQ(person, 50);
}

}  // namespace
