// The data module's own behaviour: device lists, the group members that
// follow the current group row, report dataset names, its translations.
#include <gtest/gtest.h>

#include "data/dm.h"
#include "platform/lang/lang.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

// Adds nothing to DataModuleTest.
class ModuleTest : public DataModuleTest {};

// tbCzytniki lists every device, while tbCzytnikiZGrupy lists only those of the current groups row
// and changes when that row moves.
TEST_F(ModuleTest, GroupDeviceListsOpenOnlyWhenClosed) {
  AddGroup(1, "B", 0, {11, 12});
  AddGroup(2, "A", 0, {21});
  auto& groups = module().tbGRUPYCZ;
  groups.Open();
  groups.Last();  // group "B"
  // The already open groups dataset keeps its position, as CurrentRow 1 shows.
  module().OpenGroupDeviceLists();
  EXPECT_TRUE(module().tbCzytniki.Active());
  EXPECT_EQ(module().tbCzytniki.RecordCount(), 3);
  EXPECT_EQ(groups.CurrentRow(), 1);  // not reopened
  EXPECT_EQ(module().tbCzytnikiZGrupy.RecordCount(), 2);  // devices of "B"
  groups.First();
  EXPECT_EQ(module().tbCzytnikiZGrupy.RecordCount(), 1);
}

// Groups come in name order, so "A" with one device is first; GS_NAZWA joins the group name and
// device number.
TEST_F(ModuleTest, GroupMembersFollowTheGroupRow) {
  AddGroup(1, "B", 0, {11, 12});
  AddGroup(2, "A", 0, {21});
  auto& members = module().tbGRUPYCZ_SZCZ;
  module().tbGRUPYCZ.Open();
  // Opening the groups opens their members without any call here.
  ASSERT_TRUE(members.Active());
  EXPECT_EQ(members.RecordCount(), 1);
  module().tbGRUPYCZ.Next();
  EXPECT_EQ(members.RecordCount(), 2);
  EXPECT_EQ(members.FieldByName("GS_NAZWA").AsString(), "B 11");
}

TEST_F(ModuleTest, ReportTemplatesFindTheirDatasets) {
  const struct {
    const char* report;
    const char* dataset;
  } names[] = {{"frZdarzen", "tbRAPORT"},    {"frRap", "tbRap"},
               {"frPersonal", "tbRAPORTPERSONAL"}, {"frGrupyCz", "tbGRUPYCZ"},
               {"frHarmonN", "tbHarmonogram_N"}, {"frHarmonE", "tbHarmonogram_E"},
               {"frHarmZakresy", "tbZakresy"}, {"frHarm", "procHarmon"},
               {"frKonfig", "mtbKONFIG"},     {"frZakres", "tbZakres"},
               {"frZmiany", "tbRAPORT_ZMIAN"}};
  for (const auto& n : names) {
    auto* d = module().ReportDataset(QString::fromLatin1(n.report));
    ASSERT_NE(d, nullptr) << n.report;
    EXPECT_EQ(d->Name(), QString::fromLatin1(n.dataset));
  }
  EXPECT_EQ(module().ReportDataset("frNone"), nullptr);
  // The size check ensures no report name exists beyond the eleven listed.
  EXPECT_EQ(Tdm::ReportDatasetNames().size(), int(std::size(names)));
}

TEST_F(ModuleTest, InMemoryTablesHaveTheirFields) {
  module().mtbKONFIG.Open();
  module().mtbKONFIG.Append();
  module().mtbKONFIG.FieldByName("MK_NAZWA").SetValue("Entry");
  module().mtbKONFIG.FieldByName("mk_wartosc").SetValue("5");
  module().mtbKONFIG.Post();
  // FieldByName finds "MK_NAZWA" though the field is declared "mk_nazwa"; field names keep their
  // declared case.
  EXPECT_EQ(module().mtbKONFIG.FieldNames(), (QStringList{"mk_nazwa", "mk_wartosc"}));
  EXPECT_EQ(module().tbZakres.FieldNames(), (QStringList{"zakresOD", "zakresDO", "czasOd", "czasDo"}));
  EXPECT_EQ(module().cds.FieldCount(), 7);
}

TEST_F(ModuleTest, DisconnectingClosesTheSharedDatasets) {
  module().tbCONFIG.Open();
  EXPECT_EQ(module().tbCONFIG.RecordCount(), 1);
  // Disconnecting closes datasets already open on the connection; after reconnecting they are
  // opened again by hand.
  module().dbDORNIK.Disconnect();
  EXPECT_FALSE(module().tbCONFIG.Active());
  module().dbDORNIK.Connect();
  module().tbCONFIG.Open();
  EXPECT_EQ(module().tbCONFIG.RecordCount(), 1);
}

// Any key with a blank text in one of the five languages fails.
TEST(DataModuleTexts, EveryKeyHasItsFiveLanguages) {
  const auto& table = platform::lang::Table::Get(Tdm::kTable);
  const QStringList keys = table.Keys();
  EXPECT_FALSE(keys.isEmpty());
  using platform::lang::Language;
  for (const QString& key : keys)
    for (Language l : {Language::Polish, Language::German, Language::English, Language::Russian,
                       Language::Italian})
      EXPECT_FALSE(table.Text(key, l).trimmed().isEmpty()) << key.toStdString();
  EXPECT_EQ(table.Text("IDS_51", Language::Polish), "nieznana");
  EXPECT_EQ(table.Text("IDS_51", Language::English), "unknown");
}

}  // namespace
