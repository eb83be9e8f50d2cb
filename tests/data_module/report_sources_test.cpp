// Reports read the data module's datasets: master rows with their details,
// calculated fields as fetched.
#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

// A master band over frHarmonN with a detail band on frHarmonE nested inside it, so each header
// prints with its own elements; the summary counts the master rows.
constexpr const char* kScheduleReport = R"(<report>
  <band kind="masterData" name="Schedules" dataset="frHarmonN" height="5">
    <text name="Head" left="0" top="0" width="100" height="5"><content>[frHarmonN.HN_NUMER] [frHarmonN.HN_NAZWA_CALC]</content></text>
    <band kind="detailData" name="Elements" dataset="frHarmonE" height="4">
      <text name="Element" left="10" top="0" width="100" height="4"><content>- [frHarmonE.HE_NAZWA] [frHarmonE.HE_TOLERANCJA_CALC]</content></text>
    </band>
  </band>
  <band kind="summary" name="Total" height="5">
    <text name="Count" left="0" top="0" width="100" height="5"><content>[COUNT(Schedules)]</content></text>
  </band>
</report>)";

class ReportSourcesTest : public DataModuleTest {};

TEST_F(ReportSourcesTest, SchedulesPrintWithTheirElements) {
  AddGroup(7, "Patrol", 0);
  AddPoint(7, 999, 25, "Hala");
  data::SetCurrentGroup(7);
  // Every group gets tolerance 10, which header 3's element shows; header 20's element keeps its
  // stored 0.
  module().hooks.groupTolerance = [](int) { return 10; };
  db().Exec("insert into harmonogram_n values (1, 3, 'x', 7, 0, 0, 0, 1)");
  db().Exec("insert into harmonogram_n values (2, 20, 'Noc', 7, 30, 8, 0, 0)");
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (1, 25, 1, 5, 2, 0)");
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
            "he_tolerancja, he_konczacy) values (2, 0, 2, 0, 0, 1)");
  module().tbHarmonogram_N.SetParam("NCZ", 7);
  module().tbHarmonogram_N.Open();
  module().tbHarmonogram_E.Open();

  platform::report::ReportEngine engine;
  // One data source is registered per report dataset name.
  module().BindReportSources(engine);
  EXPECT_EQ(engine.DataSourceNames().size(), Tdm::ReportDatasetNames().size());
  QString error;
  ASSERT_TRUE(engine.LoadFromXml(kScheduleReport, &error)) << error.toStdString();
  const auto report = engine.Prepare(&error);
  ASSERT_TRUE(report) << error.toStdString();
  QStringList texts;
  for (const auto& page : report->pages) texts << page.Texts();
  // Print order: each header followed by its elements, then the summary count of two headers.
  EXPECT_EQ(texts, (QStringList{"3 [skasowany]", "- Hala 10", "20 Noc", QString::fromUtf8("- [zakończenie obch.] 0"), "2"}));
}

TEST_F(ReportSourcesTest, AClosedDatasetReadsAsEmptyAndUnknownFieldsAreInvalid) {
  auto* source = module().ReportSource("frZdarzen");
  ASSERT_NE(source, nullptr);
  // Repeated calls give the same source object.
  EXPECT_EQ(module().ReportSource("frZdarzen"), source);
  source->First();
  // A closed dataset reads as empty: First lands at once on Eof.
  EXPECT_TRUE(source->Eof());
  module().tbRAPORT.SetSql("select * from karta");
  module().tbRAPORT.Open();
  // Field lookup ignores case and includes calculated fields; an unknown name gives an invalid
  // value.
  EXPECT_TRUE(source->HasField("k_nazwa"));
  EXPECT_TRUE(source->HasField("NAZWA_CZYTN_CALC"));
  EXPECT_FALSE(source->HasField("nothing"));
  EXPECT_FALSE(source->FieldValue("nothing").isValid());
  EXPECT_EQ(module().ReportSource("frNone"), nullptr);
}

}  // namespace
