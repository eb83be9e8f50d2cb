// The loan report templates the program installs: every language and seal
// variant fills a loan row with the program's functions, and its columns
// give the row's spans.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/ui/message_box.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "support/data_module_fixture.h"
#include "support/program_folder.h"

namespace {

// Every template gets the same single loan row, bound under "frRap". The program's report
// functions are registered with state before any template is loaded.
class LoanTemplatesTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    reports::RegisterReportFunctions(engine, state);
    loans.SetFields({"W_KODKARTY", "W_NAZWA", "W_DATAOD", "W_DATADO", "W_MAXCZAS", "W_PRZEKROCZONO", "W_IDPOCZATKU",
                     "W_IDKONCA", "W_CZYTNIK", "W_TOLERANCJA", "W_NIEZAKONCZONY"});
    // 2 h 15 min against a maximum of 30 min, not ended.
    const QDateTime from(QDate(2026, 3, 2), QTime(8, 0)), to(QDate(2026, 3, 2), QTime(10, 15));
    // Spans are fractions of a day: 30/1440 is 30 minutes, shown as 0:30, and 105/1440 is the 1:45
    // over the maximum. From 8:00 to 10:15 gives 2:15. W_IDKONCA is null because the loan has not
    // ended.
    loans.AppendRow({100, "Klucz", from, to, 30 / 1440.0, 105 / 1440.0, 1, QVariant(), 7, 10 / 1440.0, 1});
    engine.BindDataSource("frRap", &loans);
  }

  platform::ui::Responder answers;
  platform::report::ReportEngine engine;
  reports::ReportState state;
  platform::report::MemoryTable loans;
};

TEST_F(LoanTemplatesTest, EveryLanguageAndSealVariantFillsALoan) {
  const QString dir = test_support::ProgramFolder::BuildProgramDir();
  // Four base names in five language suffixes make twenty template files, each looked for in the
  // built program folder.
  for (const char* base : {"wypozyczenia", "wypozyczenia_przekr", "wypozyczenia_PLOMBA", "wypozyczenia_przekr_PLOMBA"}) {
    for (const char* suffix : {"", "_ge", "_en", "_ru", "_it"}) {
      const QString path = dir + base + suffix + ".fr3";
      ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
      QString error;
      ASSERT_TRUE(engine.LoadFromFile(path, &error)) << path.toStdString() << ": " << error.toStdString();
      const auto report = engine.Prepare(&error);
      ASSERT_TRUE(report) << path.toStdString() << ": " << error.toStdString();
      // One loan row fits on a single page, whose texts must hold all three spans.
      ASSERT_EQ(report->pages.size(), 1u);
      const QStringList texts = report->pages[0].Texts();
      for (const char* span : {"2:15", "0:30", "1:45"})
        EXPECT_TRUE(texts.contains(span)) << path.toStdString() << " " << span << "\n"
                                           << texts.join(" | ").toStdString();
    }
  }
}

}  // namespace
