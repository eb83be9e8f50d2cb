// Template names by language and seal mode, the program's template files,
// and the events CSV file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/current_group.h"
#include "data/events_csv.h"
#include "platform/lang/lang.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "reports/template_names.h"
#include "support/data_module_fixture.h"
#include "support/program_folder.h"

namespace {

using platform::lang::Language;

class TemplateNamesTest : public testsupport::DataModuleTest {
 protected:
  void TearDown() override {
    reports::SetSealMode(false);
    platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Polish);
    DataModuleTest::TearDown();
  }
};

TEST_F(TemplateNamesTest, LanguageAndSealModeChooseTheFile) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Italian);
  reports::SetSealMode(true);
  EXPECT_EQ(reports::EventsFullTemplateName(), "zd_pelny_PLOMBA_it.fr3");
  EXPECT_EQ(reports::PersonalPointsTemplateName(), "personal_PLOMBA_it.fr3");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Polish);
  EXPECT_EQ(reports::HistoryTemplateName(), "historia_PLOMBA.fr3");
  reports::SetSealMode(false);
  EXPECT_EQ(reports::ScheduleCheckTemplateName(), "harmon.fr3");
  EXPECT_EQ(reports::DefaultSealSettingsFileName(), "domyslne_PLOMBA.txt");
}

TEST_F(TemplateNamesTest, ASealGroupChoosesTheSealVariantOfTheOtherTemplatesOnly) {
  AddGroup(4, "Plomby", 5);
  data::SetCurrentGroup(4);
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(reports::LoansTemplateName(), "wypozyczenia_PLOMBA_en.fr3");
  EXPECT_EQ(reports::EventsShortTemplateName(), "zd_skroc_en.fr3");
  EXPECT_EQ(reports::DefaultDescriptionFileName(), "domysop_plomba_en.txt");
}

TEST_F(TemplateNamesTest, ADescriptionFileOfAnUnknownTypeHasNoName) {
  EXPECT_EQ(reports::DefaultDescriptionFileName(7), "");
  EXPECT_EQ(reports::DefaultDescriptionFileName(1), "domysop_vxa.txt");
}

TEST(ProgramTemplates, EveryEventTemplateExistsInEveryLanguageAndLoads) {
  const QString dir = test_support::ProgramFolder::BuildProgramDir();
  for (const char* base : {"zd_pelny", "zd_skroc", "zd_pelny_PLOMBA", "zd_skroc_PLOMBA"}) {
    for (const char* suffix : {"", "_ge", "_en", "_ru", "_it"}) {
      const QString path = dir + base + suffix + ".fr3";
      ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
      platform::report::ReportEngine engine;
      QString error;
      EXPECT_TRUE(engine.LoadFromFile(path, &error)) << path.toStdString() << ": " << error.toStdString();
      EXPECT_FALSE(engine.Template().masters.empty()) << path.toStdString();
    }
  }
}

TEST(ProgramTemplates, EveryScheduleCheckTemplateExistsInEveryLanguageAndLoads) {
  const QString dir = test_support::ProgramFolder::BuildProgramDir();
  for (const char* base : {"harmon", "harmonWypoz", "harmon_PLOMBA", "harmonWypoz_PLOMBA"}) {
    for (const char* suffix : {"", "_ge", "_en", "_ru", "_it"}) {
      const QString path = dir + base + suffix + ".fr3";
      ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
      platform::report::ReportEngine engine;
      QString error;
      EXPECT_TRUE(engine.LoadFromFile(path, &error)) << path.toStdString() << ": " << error.toStdString();
      EXPECT_FALSE(engine.Template().masters.empty()) << path.toStdString();
    }
  }
}

TEST(ProgramTemplates, EveryListingTemplateExistsInEveryLanguageAndVariantAndLoads) {
  const QString dir = test_support::ProgramFolder::BuildProgramDir();
  for (const char* base : {"personal", "konfig", "zmiany", "opisy", "harmonogramy", "harmonogramy_godz",
                           "harmonogramy_wypoz", "historia"}) {
    for (const char* variant : {"", "_PLOMBA"}) {
      for (const char* suffix : {"", "_ge", "_en", "_ru", "_it"}) {
        const QString path = dir + base + variant + suffix + ".fr3";
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        platform::report::ReportEngine engine;
        QString error;
        EXPECT_TRUE(engine.LoadFromFile(path, &error)) << path.toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(engine.Template().masters.empty()) << path.toStdString();
      }
    }
  }
}

TEST(ProgramTemplates, AMissingFieldOrFunctionGivesAClearMessage) {
  platform::report::MemoryTable events({"K_NAZWA"});
  events.AppendRow({"Brama"});
  for (const char* content : {"[frZdarzen.K_BRAK]", "[NieMaTakiej(1)]"}) {
    platform::report::ReportEngine engine;
    engine.BindDataSource("frZdarzen", &events);
    const QByteArray xml = QByteArray("<report version=\"1\"><band kind=\"masterData\" name=\"M\" dataset=\"frZdarzen\">"
                                      "<text name=\"Cell\" width=\"50\" height=\"5\"><content>") +
                           content + "</content></text></band></report>";
    QString error;
    ASSERT_TRUE(engine.LoadFromXml(xml, &error)) << error.toStdString();
    EXPECT_FALSE(engine.Prepare(&error));
    EXPECT_TRUE(error.contains("Cell")) << error.toStdString();
  }
}

TEST(EventsCsv, LinesTakeTheFixedFormsAndTheFileIsWholeOrNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Zdarzenia_7.CSV");
  const std::vector<data::EventsCsvLine> lines = {
      {0, 40, QDate(2026, 3, 1), QTime(8, 5), "  Brama główna ", 7},
      {1, 3, QDate(2026, 3, 2), QTime(23, 59, 0), "Otwarcie", 12},
  };
  QString error;
  ASSERT_TRUE(data::WriteEventsCsv(path, lines, &error)) << error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            QByteArray("0;40;2026-03-01;08:05:00;1;Brama g\xb3\xf3wna;7;\r\n1;3;2026-03-02;23:59:00;1;Otwarcie;12;\r\n"));
  EXPECT_FALSE(data::WriteEventsCsv(dir.filePath("no/such/folder/x.csv"), lines, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(data::EventsCsvFileName(7), "Zdarzenia_7.CSV");
}

}  // namespace
