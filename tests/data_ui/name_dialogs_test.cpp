// The point-name and number dialogs, driven on the offscreen platform: what
// they open with, what typing does to the number, what OK and Cancel give.
#include "data/ui/name_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <limits>

#include "platform/ui/message_box.h"

namespace {

using platform::ui::Responder;

// Runs f on the dialog shown next and gives its result.
template <typename Dialog, typename F>
void OnDialog(Responder& r, F f, int result = QDialog::Accepted) {
  r.QueueDialog([f, result](QDialog* d) {
    auto* dialog = qobject_cast<Dialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) f(dialog);
    return result;
  });
}

TEST(PointNameDialog, LoanTimeIsShownInWholeHoursOrDays) {
  struct Case {
    int minutes;
    int shown;
    int unit;  // 0 hours, 1 days
    int afterOk;
  } cases[] = {{1440, 1, 1, 1440}, {90, 1, 0, 60}, {0, 0, 0, 0}, {2880, 2, 1, 2880}, {1500, 25, 0, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    Responder r;
    int shown = -1, unit = -1;
    bool loanVisible = false;
    OnDialog<TformEDYTUJ>(r, [&](TformEDYTUJ* d) {
      shown = d->edWyp->value();
      unit = d->cmbWyp->currentIndex();
      loanVisible = d->edWyp->isVisibleTo(d);
      d->btOK->click();
    });
    QString name = "Brama";
    int minutes = c.minutes;
    ASSERT_TRUE(AskPointNameAndLoanTime(nullptr, name, minutes));
    EXPECT_TRUE(loanVisible);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(minutes, c.afterOk);
    EXPECT_EQ(name, "Brama");
  }
}

TEST(PointNameDialog, NameIsEditedWithinTwentyCharactersAndCancelKeepsIt) {
  Responder r;
  bool loanVisible = true;
  OnDialog<TformEDYTUJ>(r, [&](TformEDYTUJ* d) {
    loanVisible = d->edWyp->isVisibleTo(d);
    EXPECT_EQ(d->edNAZWA->text(), "Stary");
    d->edNAZWA->clear();
    QTest::keyClicks(d->edNAZWA, "Nowa nazwa punktu ponad limit");
    QTest::keyClick(d->edNAZWA, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
  });
  QString name = "Stary";
  ASSERT_TRUE(AskPointName(nullptr, name));
  EXPECT_FALSE(loanVisible);
  EXPECT_EQ(name, "Nowa nazwa punktu po");

  OnDialog<TformEDYTUJ>(r, [](TformEDYTUJ* d) { d->edNAZWA->setText("Inna"); }, QDialog::Rejected);
  int minutes = 60;
  EXPECT_FALSE(AskPointNameAndLoanTime(nullptr, name, minutes));
  EXPECT_EQ(name, "Nowa nazwa punktu po");
  EXPECT_EQ(minutes, 60);
}

TEST(NumberDialog, StartsWithinTheLimitsAndTypingAboveTheUpperGivesIt) {
  struct Case {
    int value, lower, upper;
    QString opens;
    QString typed;
    QString fieldAfterTyping;
    int result;
  } cases[] = {
      {0, 32, 255, "32", "300", "255", 255},
      {17, 0, 255, "17", "", "17", 17},
      // The first digit of 35 is below the lower limit: it can be typed.
      {0, 32, 255, "32", "35", "35", 35},
      // The lower limit is applied on OK.
      {0, 32, 65000, "32", "5", "5", 32},
      {70000, 32, 65000, "65000", "", "65000", 65000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " from " + std::to_string(c.value));
    Responder r;
    QString opened, afterTyping;
    OnDialog<TformNrObchodu>(r, [&](TformNrObchodu* d) {
      opened = d->edNrObchodu->text();
      if (!c.typed.isEmpty()) {
        d->edNrObchodu->clear();
        QTest::keyClicks(d->edNrObchodu, c.typed);
      }
      afterTyping = d->edNrObchodu->text();
      d->btOK->click();
    });
    int value = c.value;
    ASSERT_TRUE(AskNumber(nullptr, value, "Numer?", c.lower, c.upper));
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(afterTyping, c.fieldAfterTyping);
    EXPECT_EQ(value, c.result);
  }
}

TEST(NumberDialog, PromptReplacesTheTextAndCancelKeepsTheValue) {
  Responder r;
  QString prompt;
  OnDialog<TformNrObchodu>(r, [&](TformNrObchodu* d) {
    prompt = d->labOpis->text();
    d->edNrObchodu->setText("200");
  }, QDialog::Rejected);
  int value = 7;
  EXPECT_FALSE(AskNumber(nullptr, value, "Podaj numer", 0, 255));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(prompt, "Podaj numer");
}

TEST(NumberDialog, TimeSpanInHoursOrDaysGivesMinutes) {
  Responder r;
  bool numberHidden = false, panelShown = false;
  QString shown;
  int unit = -1;
  OnDialog<TformNrObchodu>(r, [&](TformNrObchodu* d) {
    numberHidden = !d->edNrObchodu->isVisibleTo(d);
    panelShown = d->panel->isVisibleTo(d);
    shown = d->edVal->text();
    unit = d->cmbJedn->currentIndex();
    d->edVal->clear();
    QTest::keyClicks(d->edVal, "400");
    EXPECT_EQ(d->edVal->text(), "255");
    d->cmbJedn->setCurrentIndex(1);
    d->btOK->click();
  });
  int minutes = -1;
  ASSERT_TRUE(AskTimeSpan(nullptr, minutes, "Czas:", 0));
  EXPECT_TRUE(numberHidden);
  EXPECT_TRUE(panelShown);
  EXPECT_EQ(shown, "0");
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(minutes, 255 * 1440);

  OnDialog<TformNrObchodu>(r, [&](TformNrObchodu* d) {
    EXPECT_EQ(d->edVal->text(), "3");
    EXPECT_EQ(d->cmbJedn->currentIndex(), 1);
    d->cmbJedn->setCurrentIndex(0);
    d->btOK->click();
  });
  ASSERT_TRUE(AskTimeSpan(nullptr, minutes, "", 3 * 1440));
  EXPECT_EQ(minutes, 180);
}

TEST(TimeSpans, DaysDoNotOverflow) {
  EXPECT_EQ(SpanMinutes(7000007, true), std::numeric_limits<int>::max());
  EXPECT_EQ(SpanMinutes(1491309, true), std::numeric_limits<int>::max());
  EXPECT_EQ(SpanMinutes(1491308, true), 1491308 * 1440);
  EXPECT_EQ(SpanMinutes(7000007, false), 7000007 * 60);
}

}  // namespace
