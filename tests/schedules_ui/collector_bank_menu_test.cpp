// The collector menu end to end: the memory-bank group chosen in its
// chooser, the six bank commands run from the main window's menu against
// devsim on the program's port and a real database, and the port toggle.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/sql_helpers.h"
#include "data/ui/group_choices.h"
#include "devices/busy.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "platform/lang/lang.h"
#include "platform/registry/registry.h"
#include "platform/serial/com_port.h"
#include "schedules/patrol_schedules.h"
#include "support/db_fixture.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

constexpr int kCollectors = 7;
constexpr int kBankGroup = 8;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

class CollectorBankMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    devices::Device() = devices::DeviceState{};
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nILOSC_PROB=2\r\nGRUPA=7\r\n");
    folder.WriteFile("czytniki.ini", "[MAIN]\r\nzwloka=150\r\n[10C0]\r\ngrupa=3\r\n");
    testsupport::TestDatabase fresh;
    fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Kolektory', 3)", {kCollectors});
    fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Obiekt', 0)", {kBankGroup});
    fresh.Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (5, 'K5', :P0, 0)",
               {kCollectors});
    for (const int version : {1, 999})
      fresh.Exec("insert into info (i_kodkarty, i_nazwakarty, i_llas, i_wersja, i_grupa) "
                 "values (46, 'Magazyn', '0102030405AA46', :P0, :P1)", {version, kBankGroup});
    fresh.Close();
    ASSERT_TRUE(QFile::copy(fresh.path(), core::DefaultLocalDatabase(folder.AppDir())));
  }
  void TearDown() override { devices::CloseDeviceSession(); }

  TformMAIN* StartWith(const QString& scenario) {
    EXPECT_TRUE(sim.Start(scenario)) << sim.ErrorText().toStdString();
    platform::registry::Registry registry;
    registry.WriteString(QString::fromLatin1(core::kPortRegistryKey), QStringLiteral("Port"), sim.SlavePath());
    QString error;
    EXPECT_TRUE(registry.Save(&error)) << error.toStdString();
    return windows.CreateAndShow();
  }
  // The caption of "Wybór grupy" as the menu shows it when opened.
  QString ChoiceCaption(TformMAIN* main) {
    emit main->Rejestrator1->aboutToShow();
    return main->mnWybrGrupa->text();
  }
  // Picks the chooser's entry with that text.
  void Choose(TformMAIN* main, const QString& entry) {
    windows.Answers().QueueDialog([entry](QDialog* d) {
      auto* chooser = qobject_cast<TformZKTGRUPY*>(d);
      EXPECT_TRUE(chooser);
      if (!chooser) return 0;
      const auto found = chooser->edGRUPA->findItems(entry, Qt::MatchExactly);
      EXPECT_FALSE(found.isEmpty()) << entry.toStdString();
      if (!found.isEmpty()) chooser->edGRUPA->setCurrentItem(found.first());
      chooser->btOK->click();
      return chooser->result();
    });
    main->mnWybrGrupa->trigger();
  }
  // The texts of the boxes a menu item showed; the busy state has ended.
  QStringList Run(QAction* item) {
    const int before = static_cast<int>(windows.Answers().Texts().size());
    item->trigger();
    EXPECT_FALSE(devices::BusyScope::Active());
    EXPECT_TRUE(item->isEnabled());
    return windows.Answers().Texts().mid(before);
  }
  int Requests(std::initializer_list<int> commands) {
    int n = 0;
    for (const auto& r : sim.Requests())
      for (int c : commands) n += r.command == c;
    return n;
  }
  QString Value(const QString& sql) { return data::SelectValue(sql).trimmed(); }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  testsupport::DevsimProcess sim;
};

TEST_F(CollectorBankMenu, AChosenGroupGoesIntoTheBankAndComesBackFromTheMenu) {
  TformMAIN* main = StartWith(QStringLiteral("device collector\nentry 80 #5#\\x0D\n"));
  ASSERT_TRUE(main);
  ASSERT_EQ(data::GetCurrentGroup(), kCollectors);
  EXPECT_TRUE(main->Rejestrator1->menuAction()->isVisible());
  EXPECT_EQ(ChoiceCaption(main), MainText("IDS_487") + MainText("IDS_485"));
  EXPECT_EQ(Run(main->Zapisharmonogramw), QStringList{MainText("IDS_488")});

  // "[niewybrana]" is no group.
  Choose(main, QStringLiteral("[niewybrana]"));
  EXPECT_EQ(Run(main->Odczytharmonogramw), QStringList{MainText("IDS_488")});
  EXPECT_TRUE(sim.Requests().empty());

  Choose(main, QStringLiteral("Obiekt"));
  EXPECT_EQ(ChoiceCaption(main), MainText("IDS_487") + MainText("IDS_486") + QStringLiteral("Obiekt]"));

  schedules::EnsureDeviceSlots(kBankGroup);
  const QString one = Value("select harmonogram_n_id from harmonogram_n where hn_grupa = 8 and hn_numer = 1");
  schedules::UpdateSchedule(one.toInt(), {1, QStringLiteral("Nocny"), 30, 0, false, false});
  data::ExecSql(QStringLiteral("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
                               "he_konczacy, he_tolerancja) values (%1, 46, 1, 5, 0, 0)").arg(one));
  EXPECT_EQ(Run(main->Zapisharmonogramw), QStringList{MainText("IDS_499")});
  EXPECT_EQ(Requests({95}), 16 * 32);
  data::ExecSql(QStringLiteral("delete from harmonogram_e where he_naglowekid = %1").arg(one));
  EXPECT_EQ(Run(main->Odczytharmonogramw), QStringList{MainText("IDS_502")});
  EXPECT_EQ(Value("select count(*) from harmonogram_e e join harmonogram_n n on n.harmonogram_n_id = e.he_naglowekid "
                  "where n.hn_grupa = 8 and n.hn_numer = 1 and e.he_nrpunktu = 46"),
            "1");

  data::SetConfigValue(QStringLiteral("Z banku"), 1, kBankGroup);
  EXPECT_EQ(Run(main->Zapisstringow), QStringList{MainText("IDS_492")});
  data::SetConfigValue(QStringLiteral("zmieniony"), 1, kBankGroup);
  EXPECT_EQ(Run(main->Odczytstringw), QStringList{MainText("IDS_495")});
  EXPECT_EQ(data::GetConfigValue(1, kBankGroup), QStringLiteral("Z banku"));

  EXPECT_EQ(Run(main->Zapispunktw), QStringList{MainText("IDS_689")});
  EXPECT_GT(Requests({70}), 0);
  data::ExecSql(QStringLiteral("update info set i_nazwakarty = 'Inna' where i_grupa = 8"));
  EXPECT_EQ(Run(main->Odczytpunktw), QStringList{MainText("IDS_200")});
  EXPECT_EQ(Value("select i_nazwakarty from info where i_grupa = 8 and i_wersja = 1 and i_kodkarty = 46"), "Magazyn");
  EXPECT_EQ(data::GetCurrentGroup(), kCollectors);
  EXPECT_EQ(Requests({6, 23, 24, 31}), 0);  // nothing went to the collector's own memory

  // Another current group drops the choice.
  data::SetCurrentGroup(kBankGroup);
  data::SetCurrentGroup(kCollectors);
  EXPECT_EQ(ChoiceCaption(main), MainText("IDS_487") + MainText("IDS_485"));
  EXPECT_EQ(Run(main->Zapisharmonogramw), QStringList{MainText("IDS_488")});
}

TEST_F(CollectorBankMenu, ARecorderInsteadOfACollectorIsWarnedAndNothingIsTransferred) {
  TformMAIN* main = StartWith(QStringLiteral("device recorder\nentry 80 #5#\\x0D\n"));
  ASSERT_TRUE(main);
  Choose(main, QStringLiteral("Obiekt"));
  for (QAction* item : {main->Zapispunktw, main->Odczytpunktw, main->Zapisstringow, main->Odczytstringw,
                        main->Zapisharmonogramw, main->Odczytharmonogramw}) {
    SCOPED_TRACE(item->objectName().toStdString());
    EXPECT_EQ(Run(item), QStringList{MainText("IDS_491")});
  }
  // Only the probe's clock and model reads went out.
  EXPECT_EQ(Requests({5, 6, 69, 70, 87, 88, 89, 94, 95, 23, 24, 30, 31}), 0);
}

TEST_F(CollectorBankMenu, ThePortToggleClosesAFramedSessionAndOpensItAgain) {
  TformMAIN* main = StartWith(QStringLiteral("device collector\nentry 80 #5#\\x0D\n"));
  ASSERT_TRUE(main);
  // A framed session, as a transfer leaves it.
  devices::CloseDeviceSession();
  devices::Device().ConnectionType = devices::DetectConnectionType(false);
  ASSERT_EQ(devices::Device().ConnectionType, devices::kConnectionFramed);
  devices::OpenDeviceSession();
  ASSERT_TRUE(devices::FramedPort().IsOpen());
  const QString open = main->PortOtwarty1->text();

  main->PortOtwarty1->trigger();
  EXPECT_FALSE(devices::Device().portOpen);
  EXPECT_FALSE(devices::FramedPort().IsOpen());
  EXPECT_FALSE(devices::ByteProtocolPort()->Connected());
  EXPECT_NE(main->PortOtwarty1->text(), open);

  main->PortOtwarty1->trigger();
  EXPECT_TRUE(devices::Device().portOpen);
  EXPECT_TRUE(devices::FramedPort().IsOpen());
  EXPECT_EQ(main->PortOtwarty1->text(), open);
}

}  // namespace
