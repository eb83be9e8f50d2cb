// The patrol schedule window's device transfer end to end: the window opened
// from the main menu, its two buttons pressed against devsim on the
// program's port, with the questions and the description warning answered
// by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/ui/warning_dialog.h"
#include "platform/lang/lang.h"
#include "platform/registry/registry.h"
#include "schedules/patrol_schedules.h"
#include "schedules/ui/patrol_schedules_window.h"
#include "support/db_fixture.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

using platform::ui::Answer;

constexpr int kGroup = 7;

QString WindowText(const char* key) {
  return platform::lang::Table::Get("patrol_schedules_window").Text(QLatin1String(key));
}

class PatrolSchedulesTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    devices::Device() = devices::DeviceState{};
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nILOSC_PROB=2\r\nGRUPA=7\r\n");
    folder.WriteFile("czytniki.ini", "[MAIN]\r\nzwloka=150\r\n");
    testsupport::TestDatabase fresh;
    fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Obiekt', 0)", {kGroup});
    fresh.Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (5, 'R5', :P0, 0)", {kGroup});
    for (const int version : {1, 999}) {
      fresh.Exec("insert into info (i_kodkarty, i_nazwakarty, i_llas, i_wersja, i_grupa, i_obchodowy, i_harmonogram) "
                 "values (45, 'Brama', '0102030405AA45', :P0, :P1, 'T', 1)", {version, kGroup});
      fresh.Exec("insert into info (i_kodkarty, i_nazwakarty, i_llas, i_wersja, i_grupa) "
                 "values (46, 'Magazyn', '0102030405AA46', :P0, :P1)", {version, kGroup});
    }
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
  // Opens the window from the menu and runs the test's steps in it.
  void InWindow(TformMAIN* main, const std::function<void(TformHarmonogramy*)>& steps) {
    bool ran = false;
    windows.Answers().QueueDialog([&](QDialog* d) {
      EXPECT_EQ(d, formHarmonogramy);
      steps(formHarmonogramy);
      ran = true;
      return 0;
    });
    main->Harmonogramyobchodowe1->trigger();
    EXPECT_TRUE(ran);
  }
  // Yes to the window's question and, when writing, to the description warning.
  void AnswerYes(bool writing) {
    windows.Answers().QueueAnswer(Answer::Yes);
    if (!writing) return;
    windows.Answers().QueueDialog([](QDialog* d) {
      auto* warning = qobject_cast<TformWarning*>(d);
      EXPECT_TRUE(warning);
      if (!warning) return 0;
      warning->btOK->click();
      return warning->result();
    });
  }
  int IdOf(int number) {
    return data::SelectValue(QStringLiteral("select harmonogram_n_id from harmonogram_n where hn_grupa = 7 and "
                                            "hn_numer = %1").arg(number)).toInt();
  }
  QString Value(const QString& sql) { return data::SelectValue(sql).trimmed(); }
  QString LastText() { return windows.Answers().Texts().value(windows.Answers().Texts().size() - 1); }
  int Requests(int command) {
    int n = 0;
    for (const auto& r : sim.Requests()) n += r.command == command;
    return n;
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  testsupport::DevsimProcess sim;
};

TEST_F(PatrolSchedulesTransfer, TheWindowWritesDescriptionsAndSchedulesAndReadsThemBack) {
  TformMAIN* main = StartWith(QStringLiteral("device recorder\nmode 0\nentry 80 #5#\\x0D\n"));
  ASSERT_TRUE(main);
  schedules::EnsureDeviceSlots(kGroup);
  const int one = IdOf(1);
  schedules::UpdateSchedule(one, {1, QStringLiteral("Nocny"), 30, 0, false, false});
  data::ExecSql(QStringLiteral("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, "
                               "he_konczacy, he_tolerancja) values (%1, 46, 1, 5, 0, 0)").arg(one));
  schedules::UpdateSchedule(IdOf(2), {2, QStringLiteral("Losowy"), 0, 0, true, false});
  schedules::ChangeGroupTolerance(9, kGroup);

  InWindow(main, [&](TformHarmonogramy* w) {
    ASSERT_TRUE(w->btnZapiszDoCzytnika->isEnabled());
    EXPECT_EQ(w->labTolerancja->text(), QStringLiteral("9"));
    AnswerYes(true);
    w->btnZapiszDoCzytnika->click();
    EXPECT_EQ(LastText(), WindowText("IDS_93")) << windows.Answers().Texts().join(" | ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->postep_z->value(), 16);
    EXPECT_GT(Requests(6), 0);           // the descriptions went first,
    EXPECT_EQ(Requests(31), 16 * 32);    // then the sixteen slots
    // The device's old tolerance came in with the configuration read; the
    // window's went out and stays the group's.
    EXPECT_EQ(w->labTolerancja->text(), QStringLiteral("9"));
    EXPECT_EQ(Value("select g_domyslna_tolerancja from grupa where grupa_id = 7"), "9");

    // The group forgets; reading gives it back.
    data::ExecSql(QStringLiteral("delete from harmonogram_e where he_naglowekid = %1").arg(IdOf(1)));
    schedules::ApplyRandomFlags("0000000000000000", kGroup);
    schedules::ChangeGroupTolerance(0, kGroup);
    AnswerYes(false);
    w->btnReadHarmon->click();
    EXPECT_EQ(LastText(), WindowText("IDS_78")) << windows.Answers().Texts().join(" | ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->labTolerancja->text(), QStringLiteral("9"));
    EXPECT_EQ(schedules::RandomFlagsText(kGroup), QByteArray("0100000000000000"));
    EXPECT_EQ(Value(QStringLiteral("select he_nrpunktu from harmonogram_e where he_naglowekid = %1").arg(IdOf(1))),
              "46");
    EXPECT_EQ(Value(QStringLiteral("select hn_nazwa from harmonogram_n where harmonogram_n_id = %1").arg(IdOf(1))),
              "Nocny");
    EXPECT_EQ(dm->tbHarmonogram_N.RecordCount(), 16);
    EXPECT_EQ(Value("select i_nazwakarty from info where i_grupa = 7 and i_wersja = 1 and i_kodkarty = 46"),
              "Magazyn");
  });
}

TEST_F(PatrolSchedulesTransfer, ADeviceWithoutTheFramedProtocolIsRefusedBeforeAnything) {
  TformMAIN* main = StartWith(QStringLiteral("protocol byte\n"));
  ASSERT_TRUE(main);
  InWindow(main, [&](TformHarmonogramy* w) {
    windows.Answers().QueueAnswer(Answer::Yes);
    w->btnZapiszDoCzytnika->click();
    EXPECT_EQ(LastText(), WindowText("IDS_61"));
    w->btnReadHarmon->click();
    EXPECT_EQ(LastText(), WindowText("IDS_61"));
    EXPECT_EQ(w->postep_z->value(), 0);
  });
  EXPECT_TRUE(sim.Requests().empty());
}

TEST_F(PatrolSchedulesTransfer, ADeviceThatStopsAnsweringInTheSlotsFailsTheWrite) {
  TformMAIN* main = StartWith(QStringLiteral("device recorder\nmode 0\nentry 80 #5#\\x0D\nfault no_reply cmd=31\n"));
  ASSERT_TRUE(main);
  InWindow(main, [&](TformHarmonogramy* w) {
    AnswerYes(true);
    w->btnZapiszDoCzytnika->click();
    EXPECT_EQ(LastText(), WindowText("IDS_92"));
    EXPECT_FALSE(windows.Answers().Texts().contains(WindowText("IDS_93")));
    EXPECT_EQ(w->postep_z->value(), 0);
  });
}

}  // namespace
