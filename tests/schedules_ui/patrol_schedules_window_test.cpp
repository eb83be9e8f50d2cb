// The patrol schedule window and its dialogs on a real database: opening a
// group, schedules with their ranges, elements, the staging lock between
// workstations, and the export and import of the schedule file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "data/db_tormic.h"
#include "data/ui/name_dialogs.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "schedules/patrol_schedules.h"
#include "schedules/ui/element_dialog.h"
#include "schedules/ui/header_dialog.h"
#include "schedules/ui/patrol_schedules_window.h"
#include "schedules/ui/range_dialog.h"
#include "schedules/ui/schedule_number_dialog.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Answer;

QString WindowText(const char* key) {
  return platform::lang::Table::Get("patrol_schedules_window").Text(QLatin1String(key));
}

class PatrolSchedulesWindow : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, QStringLiteral("Obiekt"), data::kModeProgrammedPoints);
    AddPoint(7, data::kWorkingVersion, 45, QStringLiteral("Brama"), QStringLiteral("O"), 3);
    AddPoint(7, data::kWorkingVersion, 46, QStringLiteral("Magazyn"));
    AddPoint(7, data::kWorkingVersion, 47, QStringLiteral("Alarm"), QStringLiteral("C"));
    data::SetCurrentGroup(7);
    window = std::make_unique<TformHarmonogramy>();
  }
  void TearDown() override {
    window.reset();
    delete formHarmoNaglowek;
    delete formHarmoElem;
    DataModuleTest::TearDown();
  }
  int Count(const QByteArray& sql, const QVariantList& values = {}) { return db().Value(sql, values).toInt(); }
  int IdOf(int number) {
    return db().Value("select harmonogram_n_id from harmonogram_n where hn_grupa = 7 and hn_numer = :P0", {number}).toInt();
  }
  void Open() { window->FormShow(); }
  // Answers the header dialog: name and number typed, then whatever more.
  void QueueHeader(const QString& name, std::function<void(TformHarmoNaglowek*)> more = {}, bool ok = true) {
    answers.QueueDialog([=](QDialog* d) {
      auto* h = qobject_cast<TformHarmoNaglowek*>(d);
      EXPECT_TRUE(h);
      if (!h) return 0;
      h->edNazwa->setText(name);
      if (more) more(h);
      if (!ok) return 0;
      h->btnOK->click();
      return h->isVisible() ? 0 : h->result();  // a refusal keeps it open
    });
  }
  void QueueElement(const QString& point, const QString& minutes) {
    answers.QueueDialog([=](QDialog* d) {
      auto* e = qobject_cast<TformHarmoElem*>(d);
      EXPECT_TRUE(e);
      if (!e) return 0;
      if (!point.isEmpty()) e->edPunkt->setText(point);
      e->edCzas->setText(minutes);
      e->btOK->click();
      return e->isVisible() ? 0 : e->result();  // a refusal keeps it open
    });
  }
  std::vector<int> ElementPoints(int id) {
    std::vector<int> out;
    for (const auto& r : db().Select("select he_nrpunktu from harmonogram_e where he_naglowekid = :P0 "
                                     "order by he_konczacy, he_kolejnosc", {id}))
      out.push_back(r.value(0).toInt());
    return out;
  }

  platform::ui::Responder answers;
  std::unique_ptr<TformHarmonogramy> window;
};

TEST_F(PatrolSchedulesWindow, AGroupWithoutSchedulesShowsSixteenBlankedSlots) {
  const int stale = schedules::InsertSchedule({3, QStringLiteral("Kopia"), 0, 0, false, false}, data::kStagingGroup);
  Open();
  EXPECT_EQ(dm->tbHarmonogram_N.RecordCount(), 16);
  EXPECT_EQ(window->gridHarmon->model()->rowCount(), 16);
  for (int row = 0; row < 16; ++row)
    EXPECT_EQ(dm->tbHarmonogram_N.Value(row, dm->tbHarmonogram_N.FieldIndex("HN_NAZWA_CALC")).toString(),
              Tdm::Text("IDS_10"));
  EXPECT_EQ(Count("select count(*) from harmonogram_n where harmonogram_n_id = :P0", {stale}), 0);
  EXPECT_EQ(window->labTolerancja->text(), QStringLiteral("0"));
  EXPECT_EQ(window->gridPunkty->model()->rowCount(), 3);
  EXPECT_TRUE(answers.Messages().empty());
}

TEST_F(PatrolSchedulesWindow, ChangingTheToleranceStoresEntrySixtyTwoAndItsMirror) {
  data::SetConfigValue(QStringLiteral("4"), 62, 7);
  Open();
  EXPECT_EQ(window->labTolerancja->text(), QStringLiteral("4"));
  EXPECT_EQ(Count("select g_domyslna_tolerancja from grupa where grupa_id = 7"), 4);  // refreshed on opening
  answers.QueueDialog([](QDialog* d) {
    auto* n = qobject_cast<TformNrObchodu*>(d);
    EXPECT_TRUE(n);
    if (!n) return 0;
    EXPECT_EQ(n->edNrObchodu->text(), QStringLiteral("4"));
    n->edNrObchodu->setText(QStringLiteral("7"));
    n->btOK->click();
    return n->result();
  });
  window->btnZmienTolerancjeClick();
  EXPECT_EQ(window->labTolerancja->text(), QStringLiteral("7"));
  EXPECT_EQ(data::GetConfigValue(62, 7), QStringLiteral("7"));
  EXPECT_EQ(Count("select g_domyslna_tolerancja from grupa where grupa_id = 7"), 7);
  dm->tbHarmonogram_N.Locate("HN_NUMER", 1);
  EXPECT_EQ(dm->tbHarmonogram_N.FieldByName("HN_TOLERANCJA_CALC").AsString(), QStringLiteral("7"));
}

TEST_F(PatrolSchedulesWindow, PointRowsAreColouredByTheirRole) {
  Open();
  const QModelIndex round = window->gridPunkty->model()->index(0, 0);  // 45, a round point
  const QModelIndex plain = window->gridPunkty->model()->index(1, 0);  // 46
  EXPECT_TRUE(window->gridPunkty->model()->data(round, Qt::BackgroundRole).value<QColor>().isValid());
  EXPECT_FALSE(window->gridPunkty->model()->data(plain, Qt::BackgroundRole).value<QColor>().isValid());
}

TEST_F(PatrolSchedulesWindow, ANewScheduleKeepsItsRangesUntilOkAndDropsThemOnCancel) {
  Open();
  const int rangesBefore = Count("select count(*) from zakresy");
  // Cancelled creation: the range entered meanwhile goes with it.
  QueueHeader(QStringLiteral("Porzucony"), [](TformHarmoNaglowek* h) { h->btnAdd->click(); }, false);
  answers.QueueDialog([](QDialog* d) { return static_cast<int>(QDialog::Accepted); });
  window->btDodajClick();
  EXPECT_EQ(Count("select count(*) from zakresy"), rangesBefore);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7"), 16);

  // A weekday range Monday to Wednesday, then OK: stored under the new key.
  QueueHeader(QStringLiteral("Noc"), [](TformHarmoNaglowek* h) {
    EXPECT_EQ(h->edNr->text(), QStringLiteral("17"));
    EXPECT_TRUE(h->edNr->isEnabled());
    EXPECT_FALSE(h->cmbLosowany->isVisibleTo(h));
    h->edCzas->setText(QStringLiteral("60"));
    h->btnAdd->click();
  });
  answers.QueueDialog([](QDialog* d) {
    auto* z = qobject_cast<TformZakresEdit*>(d);
    EXPECT_TRUE(z);
    if (!z) return 0;
    z->PageControl1->setCurrentWidget(z->tsTydzien);
    z->edTydzDzienOd->setCurrentIndex(1);
    z->edTydzDzienDo->setCurrentIndex(3);
    z->edTydzCzasOd->setTime(QTime(22, 0));
    z->edTydzCzasDo->setTime(QTime(6, 0));
    return static_cast<int>(QDialog::Accepted);
  });
  window->btDodajClick();
  const int id = IdOf(17);
  ASSERT_GT(id, 0);
  const auto ranges = db().Select("select z_dzienod, z_dziendo, z_godzinaod from zakresy where z_harmonogramid = :P0", {id});
  ASSERT_EQ(ranges.size(), 1);
  EXPECT_EQ(ranges[0].value(0).toInt(), 33);
  EXPECT_EQ(ranges[0].value(1).toInt(), 35);
  EXPECT_EQ(ranges[0].value(2).toTime(), QTime(22, 0));
  EXPECT_EQ(db().Value("select hn_czasobchodow from harmonogram_n where harmonogram_n_id = :P0", {id}).toInt(), 60);
  EXPECT_EQ(dm->tbHarmonogram_N.FieldByName("HN_NUMER").AsInteger(), 17);
}

TEST_F(PatrolSchedulesWindow, TheHeaderDialogRefusesBadNumbersAndTakenOnes) {
  Open();
  schedules::InsertSchedule({21, QStringLiteral("Zajęty"), 0, 0, false, false});
  const auto refused = [this](const QString& number) {
    QueueHeader(QStringLiteral("X"), [number](TformHarmoNaglowek* h) { h->edNr->setText(number); }, true);
    const size_t before = answers.Messages().size();
    window->btDodajClick();
    return answers.Messages().size() > before ? answers.Messages().back().text : QString();
  };
  const auto table = [](const char* key) {
    return platform::lang::Table::Get("header_dialog").Text(QLatin1String(key));
  };
  EXPECT_EQ(refused(QStringLiteral("256")), table("IDS_0") + QStringLiteral("255 !"));
  EXPECT_EQ(refused(QStringLiteral("21")), table("IDS_3"));
  EXPECT_EQ(refused(QStringLiteral("22")), QString());
  EXPECT_GT(IdOf(22), 0);
}

TEST_F(PatrolSchedulesWindow, EditingABlankedSlotRevivesItAndDisablesItsNumber) {
  Open();
  dm->tbHarmonogram_N.Locate("HN_NUMER", 3);
  QueueHeader(QStringLiteral("Obchód nocny"), [](TformHarmoNaglowek* h) {
    EXPECT_FALSE(h->edNr->isEnabled());
    EXPECT_FALSE(h->edCzas->isEnabled());
    EXPECT_FALSE(h->edTolerancja->isEnabled());
    EXPECT_TRUE(h->cmbLosowany->isVisibleTo(h));
    EXPECT_FALSE(h->cmbLosowany->isEnabled());
  });
  window->btEdytujClick();
  EXPECT_EQ(data::SelectValue("select hn_nazwa from harmonogram_n where harmonogram_n_id = :P0", {IdOf(3)}),
            QStringLiteral("Obchód nocny"));
  EXPECT_EQ(Count("select hn_skasowany from harmonogram_n where harmonogram_n_id = :P0", {IdOf(3)}), 0);
}

TEST_F(PatrolSchedulesWindow, ElementsAreAddedMovedAndRefusedByTheirPoints) {
  Open();
  dm->tbHarmonogram_N.Locate("HN_NUMER", 3);
  // The round point of schedule 3 is refused in its own schedule.
  window->tbInfoHarmon().Locate("I_KODKARTY", 45);
  window->btnAddPointClick();
  ASSERT_FALSE(answers.Messages().empty());
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_21"));
  // An incident point typed by number is refused too.
  QueueElement(QStringLiteral("47"), QStringLiteral("0"));
  window->btDodajElemClick();
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_22"));
  EXPECT_TRUE(ElementPoints(IdOf(3)).empty());

  window->tbInfoHarmon().Locate("I_KODKARTY", 46);
  QueueElement(QString(), QStringLiteral("5"));
  window->btnAddPointClick();
  QueueElement(QStringLiteral("50"), QStringLiteral("7"));
  window->btDodajElemClick();
  EXPECT_EQ(ElementPoints(IdOf(3)), (std::vector<int>{46, 50}));
  EXPECT_EQ(Count("select hn_skasowany from harmonogram_n where harmonogram_n_id = :P0", {IdOf(3)}), 0);
  ASSERT_EQ(dm->tbHarmonogram_E.RecordCount(), 2);
  EXPECT_EQ(dm->tbHarmonogram_E.FieldByName("HE_NRPUNKTU").AsInteger(), 50);  // the new one selected
  window->btnUpClick();
  EXPECT_EQ(ElementPoints(IdOf(3)), (std::vector<int>{50, 46}));
  EXPECT_EQ(dm->tbHarmonogram_E.FieldByName("HE_NRPUNKTU").AsInteger(), 50);

  // Deleting a slot blanks it and takes its elements.
  answers.QueueAnswer(Answer::Yes);
  window->btKasujClick();
  EXPECT_TRUE(ElementPoints(IdOf(3)).empty());
  EXPECT_EQ(dm->tbHarmonogram_N.RecordCount(), 16);
}

TEST_F(PatrolSchedulesWindow, ASecondWorkstationStagingMeansNoDeleteAndNoImport) {
  Open();
  schedules::InsertSchedule({20, QStringLiteral("Grupa"), 0, 0, false, false});
  const int staged = schedules::InsertSchedule({3, QStringLiteral("Obca kopia"), 0, 0, false, false}, data::kStagingGroup);
  QTemporaryDir dir;
  const QString path = dir.filePath("harm.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("HARM_ALL\r\n0;17;Nowy;0;0;0;0;\r\n");
  file.close();
  {
    // The test's own connection plays the other workstation.
    schedules::StagingLock elsewhere(db().connection());
    ASSERT_TRUE(elsewhere.Acquired());
    Open();
    ASSERT_FALSE(answers.Messages().empty());
    EXPECT_EQ(answers.Messages().back().text, WindowText("StagedElsewhere"));
    EXPECT_EQ(Count("select count(*) from harmonogram_n where harmonogram_n_id = :P0", {staged}), 1);

    answers.QueueAnswer(Answer::Yes);
    bool completed = true;
    EXPECT_FALSE(window->ImportSchedules(completed, path));
    EXPECT_FALSE(completed);
    EXPECT_EQ(answers.Messages().back().text, WindowText("StagedElsewhere"));
    EXPECT_GT(IdOf(20), 0);
    EXPECT_EQ(IdOf(17), 0);
  }
  answers.QueueAnswer(Answer::Yes);
  bool completed = false;
  EXPECT_TRUE(window->ImportSchedules(completed, path));
  EXPECT_TRUE(completed);
  EXPECT_GT(IdOf(17), 0);
  EXPECT_EQ(IdOf(20), 0);
  EXPECT_EQ(dm->tbHarmonogram_N.RecordCount(), 17);  // the slots come back at once
}

TEST_F(PatrolSchedulesWindow, ExportThenImportOneScheduleUnderAnotherNumber) {
  Open();
  const int seventeen = schedules::InsertSchedule({17, QStringLiteral("Dzień"), 30, 2, false, false});
  schedules::AppendElement(seventeen, {46, 3, 1});
  window->ReopenScheduleQueries();
  dm->tbHarmonogram_N.Locate("HN_NUMER", 17);
  window->rbSelected->setChecked(true);
  QTemporaryDir dir;
  const QString path = dir.filePath("one.csv");
  window->btnExportClick(path);
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_129"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("HARM_1\r\n0;17;Dzie\xF1;30;2;0;0;\r\n1;46;1;3;0;1;\r\n"));
  file.close();

  answers.QueueAnswer(Answer::Yes);
  answers.QueueDialog([](QDialog* d) {
    auto* n = qobject_cast<TfNrHarmonogramu*>(d);
    EXPECT_TRUE(n);
    if (n) n->edNr->setText(QStringLiteral("20"));
    return 0;  // closed with the close box: the number still counts
  });
  bool completed = false;
  EXPECT_TRUE(window->ImportSchedules(completed, path));
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_166"));
  EXPECT_EQ(IdOf(17), seventeen);
  EXPECT_EQ(ElementPoints(IdOf(20)), (std::vector<int>{46}));
}

TEST_F(PatrolSchedulesWindow, AMalformedFileIsNamedAndLeavesTheGroupAsItWas) {
  Open();
  const int twenty = schedules::InsertSchedule({20, QStringLiteral("Zostaje"), 0, 0, false, false});
  QTemporaryDir dir;
  const QString path = dir.filePath("bad.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("HARM_ALL\r\n0;17;Nowy;0;0;0;0;\r\n1;46;1;x;0;0;\r\n");
  file.close();
  answers.QueueAnswer(Answer::Yes);
  bool completed = true;
  EXPECT_FALSE(window->ImportSchedules(completed, path));
  EXPECT_EQ(answers.Messages().back().text,
            WindowText("IDS_155") + "\n" + WindowText("BadLine").arg(3).arg("1;46;1;x;0;0;"));
  EXPECT_EQ(IdOf(20), twenty);
  EXPECT_EQ(IdOf(17), 0);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = -1"), 0);

  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("HARM_2\r\n");
  file.close();
  EXPECT_FALSE(window->ImportSchedules(completed, path));
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_153"));
  EXPECT_FALSE(window->ImportSchedules(completed, dir.filePath("none.csv")));
  EXPECT_EQ(answers.Messages().back().text, WindowText("IDS_149"));
}

}  // namespace

namespace {

// A guard's evening: a schedule built in the window, three rounds read, and
// what the checking procedures make of them.
class PatrolScheduleCheck : public PatrolSchedulesWindow {
 protected:
  void Read(int code, int hour, int minute, int indicator = 1) {
    db().Exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, "
              "k_nazwa, k_czytnik, k_import) values (:P0, :P1, :P2, :P3, 1, :P4, 101, 0)",
              {indicator, code, QDate(2025, 6, 2), QTime(hour, minute), QStringLiteral("Punkt %1").arg(code)});
  }
  std::vector<std::string> Check() {
    std::vector<std::string> out;
    for (const auto& row : db().Select("select punkt, status, spoznienie from harmonogramy(101, :P0, :P1)",
                                       {QDateTime(QDate(2025, 6, 2), QTime(0, 0)),
                                        QDateTime(QDate(2025, 6, 2), QTime(23, 59))}))
      out.push_back(QStringLiteral("%1 %2 %3")
                        .arg(row.value(0).toString(), QString::fromLatin1(row.value(1).toByteArray()).trimmed(),
                             row.value(2).toString())
                        .toStdString());
    return out;
  }
};

TEST_F(PatrolScheduleCheck, OneRoundOnTimeOneLateAndOneWithAMissedPoint) {
  db().Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (101, 'Wartownik', 7, 0)");
  for (int code : {50, 41, 42, 43})
    AddPoint(7, data::kStoredVersion, code, QStringLiteral("Punkt %1").arg(code),
             code == 50 ? QStringLiteral("O") : QString(), code == 50 ? 1 : 0);
  for (int code : {50, 41, 42, 43})
    AddPoint(7, data::kWorkingVersion, code, QStringLiteral("Punkt %1").arg(code),
             code == 50 ? QStringLiteral("O") : QString(), code == 50 ? 1 : 0);
  schedules::ChangeGroupTolerance(2);
  Open();
  // Slot 1: points 41, 42 and 43 five minutes apart.
  dm->tbHarmonogram_N.Locate("HN_NUMER", 1);
  QueueHeader(QStringLiteral("Wieczór"));
  window->btEdytujClick();
  for (int code : {41, 42, 43}) {
    window->tbInfoHarmon().Locate("I_KODKARTY", code);
    QueueElement(QString(), QStringLiteral("5"));
    window->btnAddPointClick();
  }
  ASSERT_EQ(dm->tbHarmonogram_E.RecordCount(), 3);

  // On time; 42 ten minutes late; 42 missed.
  Read(50, 10, 0, 0), Read(41, 10, 5), Read(42, 10, 10), Read(43, 10, 15), Read(50, 10, 20, 1);
  Read(50, 11, 0, 0), Read(41, 11, 5), Read(42, 11, 20), Read(43, 11, 25), Read(50, 11, 30, 1);
  Read(50, 12, 0, 0), Read(41, 12, 5), Read(43, 12, 15), Read(50, 12, 20, 1);
  // Round 1 correct; round 2 one error, 42 late by ten minutes; round 3 two
  // errors, 42 missed and 43 read where 42 was due (five minutes after it).
  EXPECT_EQ(Check(), (std::vector<std::string>{"50 OK 0", "50 0 0",                     //
                                               "50 1 0", "42 OW 10", "50 0 0",          //
                                               "50 2 0", "42 P 0", "43 OWZ 5", "50 0 0"}));
}

}  // namespace
