// The report engine's callbacks of the program, through the engine filling
// small templates against a real database.

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/ui/message_box.h"
#include "reports/event_criteria.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "support/data_module_fixture.h"

namespace {

using platform::report::MemoryTable;

// Collects every text of every prepared page in order, so expectations list each row's texts and
// then the summary's texts.
QStringList AllTexts(const platform::report::PreparedReport& report) {
  QStringList out;
  for (const auto& page : report.pages) out << page.Texts();
  return out;
}

// Builds a minimal report: a master-data band that repeats for each row of the named dataset, and
// a summary band given per test.
QByteArray Template(const QByteArray& band, const QByteArray& summary, const QByteArray& dataset) {
  return "<report version=\"1\" name=\"t\"><band kind=\"masterData\" name=\"M\" dataset=\"" + dataset +
         "\" height=\"6\">" + band + "</band><band kind=\"summary\" name=\"S\" height=\"6\">" + summary +
         "</band></report>";
}

// A text object 60 wide and 5 high at the given left position; the engine evaluates the bracketed
// expressions in its content.
QByteArray Text(const char* name, double left, const QByteArray& content) {
  return QByteArray("<text name=\"") + name + "\" left=\"" + QByteArray::number(left) +
         "\" top=\"0\" width=\"60\" height=\"5\"><content>" + content + "</content></text>";
}

class CallbacksTest : public testsupport::DataModuleTest {
 protected:
  // Group 1 owns device 7 and is made current; the starts table is bound as frStarty, the dataset
  // that the band and the shift function read.
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(1, "Obiekt A", 0, {7});
    data::SetCurrentGroup(1);
    reports::RegisterReportFunctions(engine, state);
    starts.SetFields({"PUNKT", "DATA", "CZAS"});
    engine.BindDataSource("frStarty", &starts);
  }
  // Inserts a reading from device 7, splitting the timestamp into its date and time columns; the
  // shift tests use indicator 0 for a start and 1 for an end.
  void Event(int id, int indicator, int code, const char* when, const char* name = "Zmiana") {
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd hh:mm");
    db().Exec("insert into karta (karta_id, k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
              "k_crcznacznika, k_nazwa, k_czytnik) values (:P0, :P1, :P2, :P3, :P4, 1, :P5, 7)",
              {id, indicator, code, dt.date(), dt.time(), name});
  }
  // Shifts of point 5 from each start to the next reading of the point.
  QStringList Shifts(const QByteArray& summary) {
    // Each row prints the end that ZnajdzKoniecZmiany finds and the duration CZAS beside it.
    const QByteArray band = Text("End", 0, "[ZnajdzKoniecZmiany(frStarty.PUNKT, frStarty.DATA, frStarty.CZAS)]") +
                            Text("Duration", 60, "[CZAS]");
    QString error;
    EXPECT_TRUE(engine.LoadFromXml(Template(band, summary, "frStarty"), &error)) << error.toStdString();
    auto report = engine.Prepare(&error);
    EXPECT_TRUE(report) << error.toStdString();
    return report ? AllTexts(*report) : QStringList();
  }
  // Adds a start row for point 5 to frStarty.
  void Start(const char* date, const char* time) {
    starts.AppendRow({5, QString::fromLatin1(date), QString::fromLatin1(time)});
  }

  // Keeps any box the callbacks show from opening while a test runs.
  platform::ui::Responder answers;
  platform::report::ReportEngine engine;
  reports::ReportState state;
  MemoryTable starts;
};

// From 22:15 to 06:05 the next day is 7 h 50 min, so two shifts total 15:40, and PZMIANY prints 2.
TEST_F(CallbacksTest, ShiftsAcrossMidnightGiveTheirDurationAndTotal) {
  Event(1, 0, 5, "2026-03-01 22:15");
  Event(2, 1, 5, "2026-03-02 06:05");
  Event(3, 0, 5, "2026-03-02 22:15");
  Event(4, 1, 5, "2026-03-03 06:05");
  Start("2026-03-01", "22:15");
  Start("2026-03-02", "22:15");
  EXPECT_EQ(Shifts(Text("Total", 0, "[RAZEM] [PZMIANY]")),
            (QStringList{"2026-03-02 06:05", "7:50", "2026-03-03 06:05", "7:50", "15:40 2"}));
}

// Three shifts of 20 h give 60:00 the first time RAZEM is asked; asking again in the same summary
// gives 108:00, which is 48 hours more.
TEST_F(CallbacksTest, TheTotalAddsTheFractionsDaysAgainOnEachRequest) {
  Event(1, 0, 5, "2026-03-10 00:00");
  Event(2, 1, 5, "2026-03-10 20:00");
  Event(3, 0, 5, "2026-03-11 00:00");
  Event(4, 1, 5, "2026-03-11 20:00");
  Event(5, 0, 5, "2026-03-12 00:00");
  Event(6, 1, 5, "2026-03-12 20:00");
  Start("2026-03-10", "00:00");
  Start("2026-03-11", "00:00");
  Start("2026-03-12", "00:00");
  const QStringList texts = Shifts(Text("Total", 0, "[RAZEM]") + Text("Again", 60, "[RAZEM]"));
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"60:00", "108:00"}));
}

// The second start is followed by another start, so its end is 'BRAK', its duration 0, and the
// total stays 7:50; STOPD prints '#BŁĄD'.
TEST_F(CallbacksTest, AStartFollowedByAnotherStartHasNoEndAndAddsNothing) {
  Event(1, 0, 5, "2026-03-01 22:15");
  Event(2, 1, 5, "2026-03-02 06:05");
  Event(3, 0, 5, "2026-03-02 22:15");
  Event(4, 0, 5, "2026-03-03 06:05");
  Start("2026-03-01", "22:15");
  Start("2026-03-02", "22:15");
  EXPECT_EQ(Shifts(Text("Total", 0, "[RAZEM] [STOPD]")),
            (QStringList{"2026-03-02 06:05", "7:50", "'BRAK'", "0", "7:50 '#BŁĄD'"}));
}

// The second start has no later reading at all, so its end must be 'BRAK', not the first shift's
// 06:05.
TEST_F(CallbacksTest, AFailedLookUpNeverLeavesThePreviousShiftsEnd) {
  Event(1, 0, 5, "2026-03-01 22:15");
  Event(2, 1, 5, "2026-03-02 06:05");
  Start("2026-03-01", "22:15");
  Start("2026-03-05", "22:15");  // nothing after it
  EXPECT_EQ(Shifts(Text("Total", 0, "[RAZEM]")), (QStringList{"2026-03-02 06:05", "7:50", "'BRAK'", "0", "7:50"}));
}

// The events carry opening and closing counts in their names; the summary must count each event
// only once per row.
TEST_F(CallbacksTest, SealEventsCountOncePerRow) {
  Event(1, 1, 1, "2026-03-01 08:00", "Otwarcie: 12");
  Event(2, 1, 13, "2026-03-01 08:10", "Otwarcie: 0");
  Event(3, 1, 2, "2026-03-01 08:20", "Zamknięcie: 0");
  Event(4, 1, 14, "2026-03-01 08:30", "Zamknięcie: 7");
  Event(5, 1, 40, "2026-03-01 08:40", "Brama");
  reports::EventCriteria c;
  c.dateFrom = c.dateTo = QDate(2026, 3, 1);
  c.timeFrom = QTime(0, 0);
  c.timeTo = QTime(23, 59);
  // The event query covers all events of one whole day; the template's band reads the dataset
  // frZdarzen.
  reports::OpenEventReport(dm->tbRAPORT, reports::EventReport::AllEvents, c);
  const QByteArray band = Text("A", 0, "[TYTUL][DBNAZWA]") + Text("B", 60, "[GRUPA]");
  const QByteArray summary = Text("S", 0,
                                  "[WSZYSTKIE_O] [POPRAWNE_O] [BLEDNE_O] [POPRAWNE_O_S] [BLEDNE_O_S] / "
                                  "[WSZYSTKIE_Z] [POPRAWNE_Z] [BLEDNE_Z] [POPRAWNE_Z_S] [BLEDNE_Z_S]");
  QString error;
  ASSERT_TRUE(engine.LoadFromXml(Template(band, summary, "frZdarzen"), &error)) << error.toStdString();
  // The seal counters live in state, so they are cleared before Prepare to start from zero.
  state.ResetSealCounters();
  auto report = engine.Prepare(&error);
  ASSERT_TRUE(report) << error.toStdString();
  EXPECT_EQ(AllTexts(*report).last(), "2 1 0 0 1 / 2 0 1 1 0");
}

// With no current group GRUPA prints its not-found message and PUNKTYOBCH prints nothing.
TEST_F(CallbacksTest, GroupWithNoCurrentGroupAndEmptyRoundPoints) {
  data::SetCurrentGroup(data::kNoGroup);
  starts.AppendRow({5, "2026-03-01", "22:15"});
  QString error;
  ASSERT_TRUE(engine.LoadFromXml(Template(Text("G", 0, "[GRUPA]|[PUNKTYOBCH]|"), "", "frStarty"), &error));
  auto report = engine.Prepare(&error);
  ASSERT_TRUE(report) << error.toStdString();
  EXPECT_EQ(AllTexts(*report), QStringList{" Nie znaleziono takiej grupy :(||"});
}

// Point 5's name comes from the database; group 1 has a tolerance of 15 and group 2 has none,
// which prints 0; 1.5 days is 1.5·24 = 36:00.
TEST_F(CallbacksTest, FunctionsAnswerFromTheDatabaseAndSpans) {
  AddPoint(1, 999, 5, "Jan Kowalski", "P");
  db().Exec("insert into tolerancja (tolerancja_id, t_grupaid, t_wartosc) values (1, 1, 15)");
  starts.AppendRow({5, "2026-03-01", "22:15"});
  QString error;
  ASSERT_TRUE(engine.LoadFromXml(
      Template(Text("F", 0, "[IntToOsoba(5)]|[TolerancjaWyp(1)]|[TolerancjaWyp(2)]|[CzasToStr(1.5)]|[IntToDzien(3)]"),
               "", "frStarty"),
      &error));
  auto report = engine.Prepare(&error);
  ASSERT_TRUE(report) << error.toStdString();
  EXPECT_EQ(AllTexts(*report), QStringList{"Jan Kowalski|15 [min]|0 [min]|36:00|3"});
}

}  // namespace
