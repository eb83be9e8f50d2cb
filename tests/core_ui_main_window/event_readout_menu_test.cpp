// The event read-out end to end: the commands run from the main window's
// menu against devsim on the program's port and a real database, the
// read-method dialog answered by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>

#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/ui/read_method_dialog.h"
#include "platform/dataset/dataset.h"
#include "platform/registry/registry.h"
#include "platform/text/cp1250.h"
#include "support/db_fixture.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

constexpr int kGroup = 7;
constexpr int kDevice = 5;

// The read-method dialog: the fast read, or the thorough one.
std::function<int(QDialog*)> ChooseRead(bool thorough) {
  return [thorough](QDialog* d) {
    auto* dialog = static_cast<TformSposobOdczytu*>(d);
    dialog->SetItemIndex(thorough ? 1 : 0);
    dialog->btnOdczytClick();
    return dialog->result();
  };
}

class EventReadoutMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices::Device() = devices::DeviceState{};
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nILOSC_PROB=2\r\nGRUPA=7\r\n");
    folder.WriteFile("czytniki.ini", "[MAIN]\r\nzwloka=150\r\n");
    testsupport::TestDatabase fresh;
    fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Obiekt', :P1)", {kGroup, GroupMode()});
    fresh.Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (:P0, 'R5', :P1, 0)",
               {kDevice, kGroup});
    fresh.Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (4, 'Kasowanie', 0, 2)");
    fresh.Close();
    ASSERT_TRUE(QFile::copy(fresh.path(), core::DefaultLocalDatabase(folder.AppDir())));
  }
  void TearDown() override { devices::CloseDeviceSession(); }
  virtual int GroupMode() const { return 0; }

  // The device on the program's port, then the windows.
  TformMAIN* StartWith(const QString& scenario) {
    EXPECT_TRUE(sim.Start(scenario)) << sim.ErrorText().toStdString();
    platform::registry::Registry registry;
    registry.WriteString(QString::fromLatin1(core::kPortRegistryKey), QStringLiteral("Port"), sim.SlavePath());
    QString error;
    EXPECT_TRUE(registry.Save(&error)) << error.toStdString();
    return windows.CreateAndShow();
  }

  // code;name;date;time;device;indicator of every KARTA row, in insert order.
  QStringList Rows() {
    QStringList out;
    auto q = data::OpenQuery(QStringLiteral("select k_kodkarty, k_nazwa, k_datazdarzenia, k_czaszdarzenia, k_czytnik, "
                                            "k_wskaznik from karta order by karta_id"));
    for (q->First(); !q->Eof(); q->Next())
      out << QStringLiteral("%1;%2;%3;%4;%5;%6")
                 .arg(q->FieldAt(0).AsInteger())
                 .arg(q->FieldAt(1).AsString().trimmed())
                 .arg(q->FieldAt(2).AsDate().toString("yyyy-MM-dd"))
                 .arg(q->FieldAt(3).AsTime().toString("hh:mm"))
                 .arg(q->FieldAt(4).AsInteger())
                 .arg(q->FieldAt(5).AsInteger());
    return out;
  }
  QString Value(const QString& sql) { return data::SelectValue(sql).trimmed(); }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  testsupport::DevsimProcess sim;
};

const QString kRecorder = QStringLiteral(
    "device recorder\nmode 0\nentry 80 #5#\\x0D\n"
    "point 21 0102030405AA21 number=21 name=Brama\n"
    "point 22 0102030405AA22 number=22 flags=4 schedule=3 name=Wyjscie\n"
    "event 0 code 21 2025-04-02 08:00 status=128 device=5\n"
    "event 1 code 22 2025-04-02 08:10 device=5\n"
    "event 2 code 4 2025-04-02 08:20 param=2 device=5\n");

TEST_F(EventReadoutMenuTest, AFastReadStoresRowsFileAndPositionAndASecondReadStoresNothingTwice) {
  TformMAIN* window = StartWith(kRecorder + "events mark\n");
  auto& answers = windows.Answers();
  answers.QueueDialog(ChooseRead(false));
  window->Nowychzapisw1->trigger();

  const QStringList expected = {"21;Brama;2025-04-02;08:00;5;0", "22;Wyjscie;2025-04-02;08:10;5;1",
                                "4;Kasowanie (PC 2);2025-04-02;08:20;5;1"};
  EXPECT_EQ(Rows(), expected);
  EXPECT_TRUE(answers.Texts().contains(QString::fromUtf8("Transmisja zakończona.")))
      << answers.Texts().join(" | ").toStdString();
  EXPECT_EQ(Value("select gs_adres from grupa_szcz where gs_czytnik = 5"), "2");
  EXPECT_EQ(Value("select count(*) from historia where hs_operacjaid = 3"), "1");
  // The descriptions read from the device are the group's now.
  EXPECT_EQ(Value("select i_nazwakarty from info where i_grupa = 7 and i_wersja = 1 and i_kodkarty = 22"), "Wyjscie");
  EXPECT_EQ(Value("select i_obchodowy from info where i_grupa = 7 and i_wersja = 1 and i_kodkarty = 22"), "T");
  EXPECT_EQ(Value("select count(*) from info where i_grupa = -999"), "0");

  QFile file(folder.AppDir() + "EXPORT/Zdarzenia_5.CSV");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("0;21;2025-04-02;08:00:00;1;Brama;5;\r\n"
                                       "1;22;2025-04-02;08:10:00;1;Wyjscie;5;\r\n"
                                       "1;4;2025-04-02;08:20:00;1;Kasowanie (PC 2);5;\r\n"));
  file.close();
  EXPECT_EQ(Value("select count(*) from pliki_do_wyslania"), "1");

  answers.QueueDialog(ChooseRead(false));
  window->Nowychzapisw1->trigger();
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(Value("select gs_adres from grupa_szcz where gs_czytnik = 5"), "2");
}

// The group reads any points from the start, so it has no blank set.
class AnyPointsReadoutMenuTest : public EventReadoutMenuTest {
 protected:
  int GroupMode() const override { return 1; }
};

TEST_F(AnyPointsReadoutMenuTest, UnknownTagsOfAnAnyPointsDeviceBecomeNewPointsCountedInTheMessage) {
  TformMAIN* window = StartWith(QStringLiteral(
      "device recorder\nmode 2\nentry 80 #5#\\x0D\nevents keep\n"
      "event 0 tag 0102030405AA01 2025-04-02 08:00 device=5\n"
      "event 1 tag 0102030405AA02 2025-04-02 08:01 device=5\n"
      "event 2 tag 0102030405AA01 2025-04-02 08:02 device=5\n"));
  auto& answers = windows.Answers();
  answers.QueueDialog(ChooseRead(true));
  window->Nowychzapisw1->trigger();
  const QString dots(20, u'.');
  EXPECT_EQ(Rows(), QStringList({"32;" + dots + ";2025-04-02;08:00;5;1", "33;" + dots + ";2025-04-02;08:01;5;1",
                                 "32;" + dots + ";2025-04-02;08:02;5;1"}));
  EXPECT_TRUE(answers.Texts().contains(QString::fromUtf8("Transmisja zakończona.\nOdczytano nieznanych punktów: 2")))
      << answers.Texts().join(" | ").toStdString();
  EXPECT_EQ(Value("select count(*) from info where i_grupa = 7 and i_llas = '0102030405AA01'"), "2");
}

TEST_F(EventReadoutMenuTest, AByteProtocolRecorderWithErasedSlotsAndSealEventsThroughItsGroup) {
  TformMAIN* window = StartWith(QStringLiteral(
      "device recorder\nprotocol byte\nentry 80 #5#\\x0D\n"
      "point 21 0102030405AA21 number=21 name=Brama\npoint 23 raw 0102030405AA23FFFFFF536B61736F77616E7920202020202020202020200000\n"
      "event 0 code 21 2025-04-02 08:00 device=5\n"
      "event 1 code 2 2025-04-02 08:05 device=40\n"
      "event 2 code 21 2025-04-02 08:10 device=5\n"
      "event 3 code 1 2025-04-02 08:03 device=40\n"));
  data::ExecSql(QStringLiteral("insert into grupa (grupa_id, g_nazwa, g_tryb) values (9, 'Plomby', 5)"));
  data::ExecSql(QStringLiteral("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (40, 'P40', 9)"));
  data::ExecSql(QStringLiteral("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (2, 'Zerwanie', 0, 5)"));
  data::ExecSql(QStringLiteral("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (1, 'Otwarcie', 0, 5)"));
  window->Nowychzapisw1->trigger();
  // The seal's events come last, the last read first; the newest event is
  // the recorder's, whose group stays current and takes the descriptions.
  EXPECT_EQ(Rows(), QStringList({"21;Brama;2025-04-02;08:00;5;1", "21;Brama;2025-04-02;08:10;5;1",
                                 "1;Otwarcie:;2025-04-02;08:03;40;1", "2;Zerwanie:;2025-04-02;08:05;40;1"}))
      << windows.Answers().Texts().join(" | ").toStdString();
  // The erased slot (number bytes FF FF) is an empty one (code 0), not a point 16665.
  EXPECT_EQ(Value("select count(*) from info where i_grupa = 7 and i_kodkarty = 16665"), "0");
  EXPECT_EQ(Value("select i_kasowanie from info where i_grupa = 7 and i_wersja = 1 and i_kodkarty = 0"), "T");
}

TEST_F(EventReadoutMenuTest, TheImportTakesTheProgramsOwnFileAndRefusesAMalformedOneWhole) {
  TformMAIN* window = StartWith(kRecorder);
  const QString good = folder.AppDir() + "EXPORT/Zdarzenia_5.CSV";
  const QString bad = folder.AppDir() + "EXPORT/Zdarzenia_6.CSV";
  QFile out(good);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("0;21;2025-04-02;08:00:00;1;Brama;5;\r\n1;22;2025-04-02;08:10:00;1;" + QByteArray(40, 'n') + ";5;\r\n");
  out.close();
  QFile broken(bad);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("0;21;2025-04-02;08:00:00;1;Brama;5;\r\n0;21;2025-04-02;08:00:00;1;Br;ama;5;\r\n");
  broken.close();
  auto& answers = windows.Answers();
  auto choose = [](const QString& path) {
    return [path](QDialog* d) {
      static_cast<QFileDialog*>(d)->selectFile(path);
      return static_cast<int>(QDialog::Accepted);
    };
  };
  answers.QueueDialog(choose(bad));
  window->Importzpliku1->trigger();
  EXPECT_TRUE(Rows().isEmpty());
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_TRUE(answers.Texts().back().endsWith(QString::fromUtf8("Wiersz pliku: 2"))) << answers.Texts().back().toStdString();

  answers.QueueDialog(choose(good));
  answers.QueueAnswer(platform::ui::Answer::No);  // keep the file
  window->Importzpliku1->trigger();
  EXPECT_EQ(Rows(), QStringList({"21;Brama;2025-04-02;08:00;5;0", "22;" + QString(30, u'n') + ";2025-04-02;08:10;5;1"}));
  EXPECT_EQ(answers.Texts().back(), QString::fromUtf8("Dodano: 2 zdarzeń do bazy danych. Czy skasować plik źródłowy?"));
  EXPECT_TRUE(QFile::exists(good));
  EXPECT_EQ(Value("select count(*) from karta where k_import = 1"), "2");
}

}  // namespace
