// The collector memory bank commands against devsim over a pseudo-terminal
// and a real database: a recorder group's descriptions, strings and
// schedules into a collector's bank and back, and the refusals before any
// of it (no group chosen, no collector on the line).
#include "schedules/collector_bank.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "devices/device_state.h"
#include "devices/devsim_device.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "schedules/patrol_schedules.h"
#include "support/data_module_fixture.h"

using namespace schedules;

namespace {

// The current group for every test, added in collector mode. The reads check that it stays current
// and that its own data stays untouched.
constexpr int kCollectors = 7;  // the current group: the collector's own
// The group passed to SetMemoryGroup. Its schedules, strings and points are what the bank commands
// write and read back.
constexpr int kBankGroup = 8;   // the recorder group whose data the bank holds

// A devsim scenario that makes the device answer as a collector. TheBusyStateEndsBeforeEveryResult
// appends fault lines to it.
const QString kCollector = QStringLiteral("device collector\nentry 80 #5#\\x0D\n");

// Looks up a translated text in the main_window section by key, so tests compare against the texts
// the active Responder records.
QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

// The bank commands of the framed protocol: points, settings, parameters,
// configuration read, schedule memory read and write.
const std::initializer_list<int> kBankCommands = {69, 70, 87, 88, 89, 94, 95};

// The window side of the busy state: how many boxes had been shown each
// time the state ended, and the progress last shown.
class BusyLog : public devices::BusyUi {
 public:
  // Enabling the UI marks the end of the busy state. The count of boxes shown so far is logged
  // each time, so a 0 in the log means the result box came after the state ended.
  void SetUiEnabled(bool enabled, bool) override {
    if (enabled) boxesAtEnd.push_back(platform::ui::Responder::Active()->Messages().size());
  }
  void ResetProgress() override {}
  // Negative percents are ignored, so lastPercent keeps the last real value. After a full schedule
  // write it reads 100.
  void ShowProgress(int percent, int, int, bool) override {
    if (percent >= 0) lastPercent = percent;
  }
  void ShowPortState(const QString&, bool) override {}

  std::vector<size_t> boxesAtEnd;
  int lastPercent = -1;
};

// All six commands. The refusal tests run each one and expect the same box from each.
const BankCommand kAll[] = {BankCommand::WritePoints,    BankCommand::ReadPoints,   BankCommand::WriteStrings,
                            BankCommand::ReadStrings,    BankCommand::WriteSchedules, BankCommand::ReadSchedules};

class CollectorBank : public testsupport::DataModuleTest {
 protected:
  // The groups must exist before one is made current. The busy UI is hooked here so that every
  // busy state in a test reports to busy_.
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(kCollectors, QStringLiteral("Kolektory"), data::kModeCollector, {5});
    AddGroup(kBankGroup, QStringLiteral("Obiekt"), data::kModeProgrammedPoints);
    data::SetCurrentGroup(kCollectors);
    devices::SetBusyUi(&busy_);
  }
  // The busy UI is unhooked before busy_ is destroyed, and the device is reset before the base
  // teardown releases the database.
  void TearDown() override {
    devices::SetBusyUi(nullptr);
    device_.reset();
    DataModuleTest::TearDown();
  }
  // emplace replaces any earlier device, so one test can restart the simulator per case. The model
  // file gets an extra section before Start. A failing ASSERT here returns only from Start, not
  // from the test.
  void Start(const QString& scenario) {
    device_.emplace();
    device_->Session().user.rights = QStringLiteral("A");
    QFile models(device_->ModelFilePath());
    ASSERT_TRUE(models.open(QIODevice::Append));
    models.write("[10C0]\r\ngrupa=3\r\n");
    models.close();
    ASSERT_TRUE(device_->Start(scenario, 500)) << device_->Sim().ErrorText().toStdString();
  }
  // Runs a command with the answers recorded; the busy state has ended.
  QStringList Run(BankCommand command) {
    // The Responder lives for the whole command and records every box the command shows. Its texts
    // are returned in the order shown.
    platform::ui::Responder answers;
    RunBankCommand(command, nullptr);
    // The busy state must be over on every path, refusal and fault included.
    EXPECT_FALSE(devices::BusyScope::Active());
    return answers.Texts();
  }
  // Finds a schedule header by group and number. A missing row gives a null value, and toInt turns
  // that into 0, which the schedule test uses to show that the current group got no schedule.
  int IdOf(int number, int group = kBankGroup) {
    return db().Value("select harmonogram_n_id from harmonogram_n where hn_grupa = :P0 and hn_numer = :P1",
                      {group, number}).toInt();
  }
  // Trims the text so that column values compare against plain strings.
  QString Value(const char* sql) { return db().Value(sql).toString().trimmed(); }

  BusyLog busy_;
  std::optional<testsupport::DevsimDevice> device_;
};

// Each chosen value is set after kBankGroup, so it has to clear a real group. All three leave
// FMemoryGroup at 0, every command shows IDS_488, and the simulator receives no request at all.
TEST_F(CollectorBank, NoGroupChosenIsRefusedBeforeTheDeviceIsAsked) {
  Start(kCollector);
  // The chooser's "[niewybrana]" entries and its -1 for nothing to offer.
  for (const int chosen : {0, -1, -2}) {
    SetMemoryGroup(kBankGroup);
    SetMemoryGroup(chosen);
    EXPECT_EQ(devices::Device().FMemoryGroup, 0);
    for (const BankCommand command : kAll) EXPECT_EQ(Run(command), QStringList{MainText("IDS_488")});
  }
  EXPECT_TRUE(device_->Sim().Requests().empty());
}

// With a recorder on the line, every command stops at IDS_491. No bank command is sent, nothing is
// stored, and the chosen group is kept.
TEST_F(CollectorBank, ARecorderOnTheLineIsRefusedAndNothingIsTransferred) {
  Start(QStringLiteral("device recorder\nentry 80 #5#\\x0D\n"));
  EnsureDeviceSlots(kBankGroup);
  SetMemoryGroup(kBankGroup);
  for (const BankCommand command : kAll) EXPECT_EQ(Run(command), QStringList{MainText("IDS_491")});
  EXPECT_TRUE(device_->RequestsOf(kBankCommands).empty());
  EXPECT_TRUE(device_->Stores().empty());
  EXPECT_EQ(devices::Device().FMemoryGroup, kBankGroup);
}

// Schedule 1 gets the value 30 and one entry for point 46. The write sends 16 × 32 = 512 requests
// with command 95, none with 31, and progress ends at 100.
TEST_F(CollectorBank, TheGroupsSchedulesGoIntoTheBankAndComeBack) {
  Start(kCollector);
  EnsureDeviceSlots(kBankGroup);
  const int one = IdOf(1);
  UpdateSchedule(one, {1, QStringLiteral("Nocny"), 30, 0, false, false});
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, he_konczacy, "
            "he_tolerancja) values (:P0, 46, 1, 5, 0, 0)", {one});
  SetMemoryGroup(kBankGroup);
  EXPECT_EQ(Run(BankCommand::WriteSchedules), QStringList{MainText("IDS_499")});
  EXPECT_EQ(device_->RequestsOf({95}).size(), 16u * 32u);
  EXPECT_TRUE(device_->RequestsOf({31}).empty());  // the collector's own memory is not touched
  EXPECT_EQ(busy_.lastPercent, 100);

  // Schedule 1 is deleted before the read, so the read must recreate it. That is why IdOf(1) is
  // looked up again: the new row carries point 46 and 30 once more.
  DeleteSchedule(1, one);
  EXPECT_EQ(Run(BankCommand::ReadSchedules), QStringList{MainText("IDS_502")});
  EXPECT_EQ(db().Value("select he_nrpunktu from harmonogram_e where he_naglowekid = :P0", {IdOf(1)}).toInt(), 46);
  EXPECT_EQ(db().Value("select hn_czasobchodow from harmonogram_n where harmonogram_n_id = :P0", {IdOf(1)}).toInt(),
            30);
  // The read leaves the current group without any schedule 1.
  EXPECT_EQ(IdOf(1, kCollectors), 0);  // the current group stays as it was
  EXPECT_EQ(data::GetCurrentGroup(), kCollectors);
}

// Fifty parameters, plus values for 62 and 80, go out as 20 × 3 requests with command 87 and 50 ×
// 3 with command 88. No request uses 23 or 24.
TEST_F(CollectorBank, TheGroupsStringsGoIntoTheBankAndComeBack) {
  Start(kCollector);
  for (int n = 1; n <= 50; ++n) data::SetConfigValue(QStringLiteral("Parametr %1").arg(n), n, kBankGroup);
  data::SetConfigValue(QStringLiteral("12"), 62, kBankGroup);
  data::SetConfigValue(QStringLiteral("#9#\\x0D"), 80, kBankGroup);
  SetMemoryGroup(kBankGroup);
  EXPECT_EQ(Run(BankCommand::WriteStrings), QStringList{MainText("IDS_492")});
  EXPECT_EQ(device_->RequestsOf({87}).size(), 20u * 3u);
  EXPECT_EQ(device_->RequestsOf({88}).size(), 50u * 3u);
  EXPECT_TRUE(device_->RequestsOf({23, 24}).empty());

  // Changing parameter 1 and 62 locally after the write lets the read prove that it restores the
  // bank's values, "Parametr 1" and "12".
  data::SetConfigValue(QStringLiteral("zmieniony"), 1, kBankGroup);
  data::SetConfigValue(QStringLiteral("3"), 62, kBankGroup);
  EXPECT_EQ(Run(BankCommand::ReadStrings), QStringList{MainText("IDS_495")});
  EXPECT_EQ(data::GetConfigValue(1, kBankGroup), QStringLiteral("Parametr 1"));
  EXPECT_EQ(data::GetConfigValue(50, kBankGroup), QStringLiteral("Parametr 50"));
  EXPECT_EQ(data::GetConfigValue(62, kBankGroup), QStringLiteral("12"));
  // The collector's own number stays in its own group.
  EXPECT_EQ(data::GetConfigValue(80, kCollectors), QString());
}

// Point 45 exists in both the working and the stored version. The write uses command 70 and never
// command 6.
TEST_F(CollectorBank, TheGroupsPointsGoIntoTheBankAndComeBack) {
  Start(kCollector);
  AddPoint(kBankGroup, data::kWorkingVersion, 45, QStringLiteral("Brama"));
  AddPoint(kBankGroup, data::kStoredVersion, 45, QStringLiteral("Brama"));
  db().Exec("update info set i_llas = '0102030405AA45' where i_grupa = 8");
  SetMemoryGroup(kBankGroup);
  EXPECT_EQ(Run(BankCommand::WritePoints), QStringList{MainText("IDS_689")});
  EXPECT_FALSE(device_->RequestsOf({70}).empty());
  EXPECT_TRUE(device_->RequestsOf({6}).empty());

  // The rename after the write lets the read prove that it restores "Brama" into version 1. No
  // rows remain under group -999, and the current group is unchanged.
  db().Exec("update info set i_nazwakarty = 'Inna' where i_grupa = 8 and i_kodkarty = 45");
  EXPECT_EQ(Run(BankCommand::ReadPoints), QStringList{MainText("IDS_200")});
  EXPECT_EQ(Value("select i_nazwakarty from info where i_grupa = 8 and i_wersja = 1 and i_kodkarty = 45"), "Brama");
  EXPECT_EQ(Value("select count(*) from info where i_grupa = -999"), "0");
  EXPECT_EQ(data::GetCurrentGroup(), kCollectors);
}

// Each case restarts devsim, with or without a no_reply fault on the command that the transfer
// uses. Success and failure must both show their own result key.
TEST_F(CollectorBank, TheBusyStateEndsBeforeEveryResult) {
  struct Case {
    BankCommand command;
    const char* fault;
    const char* result;
  };
  const Case cases[] = {
      {BankCommand::WriteStrings, "", "IDS_492"},
      {BankCommand::WriteStrings, "fault no_reply cmd=88\n", "IDS_493"},
      {BankCommand::ReadStrings, "", "IDS_495"},
      {BankCommand::ReadStrings, "fault no_reply cmd=89\n", "IDS_494"},
      {BankCommand::WriteSchedules, "", "IDS_499"},
      {BankCommand::WriteSchedules, "fault no_reply cmd=95\n", "IDS_500"},
      {BankCommand::ReadSchedules, "", "IDS_502"},
      {BankCommand::ReadSchedules, "fault no_reply cmd=94\n", "IDS_503"},
  };
  for (const Case& c : cases) {
    // Failures are labelled with the result key and the fault line of the case.
    SCOPED_TRACE(std::string(c.result) + " " + c.fault);
    Start(kCollector + QLatin1String(c.fault));
    SetMemoryGroup(kBankGroup);
    // Cleared right before Run, so only the ends caused by the command itself are compared.
    busy_.boxesAtEnd.clear();
    EXPECT_EQ(Run(c.command), QStringList{MainText(c.result)});
    // Once, and before the one box of the result.
    EXPECT_EQ(busy_.boxesAtEnd, std::vector<size_t>{0});
  }
}

}  // namespace
