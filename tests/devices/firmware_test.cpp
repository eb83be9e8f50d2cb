// Firmware programming: the loader status and file header bytes, the
// device-type match, the checks of a file against the device, and the
// whole command against devsim's loader with a scripted window.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>

#include "devices/firmware_layout.h"
#include "devices/firmware_programming.h"
#include "devices/busy.h"
#include "devices/devsim_device.h"
#include "devices/firmware_image.h"

namespace {

using devices::FirmwareNamesMatch;
using devices::TFirmwareHeader;
using devices::TFirmwareStatus;
using testsupport::FirmwareImage;

// --- bytes -----------------------------------------------------------------

TEST(FirmwareLayout, StatusBytes) {
  // The 32-byte loader status reply is zero-initialised, so every byte the test leaves unset
  // decodes as 0.
  std::array<quint8, 32> b{};
  const char name[] = "VXR-2";
  std::copy(name, name + 5, b.begin());
  // Version words are big-endian, high byte first: 0x01 * 256 + 0x02 = 258, and 0x00 * 256 + 0x69
  // = 105.
  b[16] = 0x01, b[17] = 0x02;  // Bootware 2.58
  b[18] = 0x00, b[19] = 0x69;  // Mainware 1.05
  b[20] = 101;
  b[21] = 0x00, b[22] = 0x6E;  // loaded 1.10
  b[23] = 85;
  b[24] = 0x00, b[25] = 0x64;
  b[26] = 0x00, b[27] = 0x65;
  // With 0x03 the battery flag reads as set; changing the byte to 0x02 later clears it, which
  // shows that bit 1 is ignored.
  b[28] = 0x03;  // only bit 0 counts
  // The name is read up to its first zero, at byte 5, so this 'Z' must not show up in the decoded
  // name.
  b[15] = 'Z';   // past the terminating zero
  const auto s = devices::DecodeLoaderStatus(b.data(), 32);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->deviceName, QByteArray("VXR-2"));
  EXPECT_EQ(s->bootwareVersion, 258);
  EXPECT_EQ(s->mainwareVersion, 105);
  EXPECT_EQ(s->state, 101);
  EXPECT_EQ(s->loadedVersion, 110);
  EXPECT_EQ(s->loadedKind, devices::kBootwareKind);
  EXPECT_EQ(s->lowestBootware, 100);
  EXPECT_EQ(s->lowestMainware, 101);
  EXPECT_TRUE(s->batteryLow);
  // One byte short of the 32-byte status gives an empty result rather than a partial decode.
  EXPECT_FALSE(devices::DecodeLoaderStatus(b.data(), 31));
  b[28] = 0x02;
  // The result is dereferenced directly because 32 bytes always decode in this test.
  EXPECT_FALSE(devices::DecodeLoaderStatus(b.data(), 32)->batteryLow);
  // A name of 16 characters has no terminating zero.
  std::fill_n(b.begin(), 16, 'N');
  // Filling bytes 0 to 15 removes every zero from the name field, so the name is cut at the
  // field's end. Byte 16 already belongs to the Bootware word.
  EXPECT_EQ(devices::DecodeLoaderStatus(b.data(), 32)->deviceName, QByteArray(16, 'N'));
}

TEST(FirmwareLayout, HeaderBytesAndBlocks) {
  // FirmwareImage puts the name at byte 0, the version word at 16, the block count at 18, the kind
  // at 24 and the required versions at 26 and 28. Three blocks make a 96-byte file.
  QByteArray file = FirmwareImage("PATROL*", 105, 3, devices::kBootwareKind, 120, 130);
  // In the file header the name field ends at byte 14, one byte shorter than in the status reply.
  file[15] = 'X';  // byte 15 is not part of the name
  const auto h = devices::DecodeFirmwareHeader(file);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->deviceName, QByteArray("PATROL*"));
  EXPECT_EQ(h->version, 105);
  EXPECT_EQ(h->blockCount, 3);
  EXPECT_FALSE(h->IsMainware());
  EXPECT_EQ(h->requiredBootware, 120);
  EXPECT_EQ(h->requiredMainware, 130);
  // 31 bytes cannot hold the 32-byte header block, so decoding fails.
  EXPECT_FALSE(devices::DecodeFirmwareHeader(file.left(31)));
  // A name of all 15 bytes.
  QByteArray longName = file;
  longName.replace(0, 15, QByteArray(15, 'L'));
  // With no zero in bytes 0 to 14, all 15 bytes form the name.
  EXPECT_EQ(devices::DecodeFirmwareHeader(longName)->deviceName, QByteArray(15, 'L'));

  // The block count rounds up to whole 32-byte blocks: 0 gives 0, 32 gives 1, and 33 gives 2.
  EXPECT_EQ(devices::FirmwareBlocksIn(0), 0);
  EXPECT_EQ(devices::FirmwareBlocksIn(32), 1);
  EXPECT_EQ(devices::FirmwareBlocksIn(33), 2);
  const QByteArray bytes = file.left(70);  // two whole blocks and six bytes
  // Block 2 starts at byte 64 and only 6 file bytes remain, so bytes 6 to 31 of the block come out
  // as kFirmwareFillByte.
  const auto last = devices::FirmwareBlock(bytes, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(last[i], static_cast<quint8>(bytes[64 + i])) << i;
  for (int i = 6; i < 32; ++i) EXPECT_EQ(last[i], devices::kFirmwareFillByte) << i;
  const auto first = devices::FirmwareBlock(bytes, 0);
  // A block that lies wholly inside the file is its 32 bytes unchanged.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(first.data()), 32), bytes.left(32));
}

TEST(FirmwareNames, StarAndQuestionMark) {
  struct Case {
    const char* device;
    const char* file;
    bool match;
  };
  // The pairs are checked in both orders: a '*' or a '?' works on either side. Trailing blanks are
  // not significant, but a blank never matches '?'.
  const Case cases[] = {
      {"PATROL-X", "PATROL*", true},   // the file's "*" ends the compared part
      {"PATROL", "PATROL*", true},
      {"PATRO", "PATROL*", false},
      {"PATROL*", "PATROL-X", true},   // so does the device's
      {"VX*", "VXR-2", true},
      {"AB?D", "ABCD", true},          // "?" facing a character
      {"ABCD", "AB?D", true},
      {"AB?D", "AB D", false},         // but not a blank
      {"AB D", "AB?D", false},
      {"AB??", "AB?D", true},
      {"VXR", "VXR  ", true},          // a longer name ending in blanks
      {"VXR ", "VXR", true},
      {"VXR1", "VXR", false},
      {"VXR", "VXR1", false},
      {"VXR", "vxr", false},           // exact case
      {"VXR?", "VXR", false},          // "?" stands for one character, not none
      {"", "", true},
      {"", "*", true},
      {"VXR", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirmwareNamesMatch(c.device, c.file), c.match) << c.device << " / " << c.file;
}

// The version is stored in hundredths: 102 becomes "1.02" and 65535 becomes "655.35".
TEST(FirmwareVersions, ShownWithTwoDecimals) {
  EXPECT_EQ(devices::FirmwareVersionText(102), "1.02");
  EXPECT_EQ(devices::FirmwareVersionText(110), "1.10");
  EXPECT_EQ(devices::FirmwareVersionText(0), "0.00");
  EXPECT_EQ(devices::FirmwareVersionText(65535), "655.35");
}

// A 1 ms timer must fire during the 60 ms wait, which shows the wait runs the event loop and does
// not just sleep. The bounds of 55 ms and 3 firings leave room for timer granularity.
TEST(FirmwareWait, TheWaitBetweenPollsKeepsEventsComing) {
  int fired = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
  timer.start(1);
  QElapsedTimer clock;
  clock.start();
  devices::WaitProcessingEvents(60);
  EXPECT_GE(clock.elapsed(), 55);
  EXPECT_GE(fired, 3);
}

// A window whose texts are the keys and whose answers are queued.
class ScriptedFirmwareUi : public devices::FirmwareUi {
 public:
  // Returning the key itself makes expected texts readable. For example, "IDS_12" followed by
  // FirmwareVersionText(115) gives "IDS_121.15".
  QString Text(const char* key) const override { return QLatin1String(key); }
  // Each dialog's values are recorded and the queued answers are used in order. Once the queue is
  // empty every dialog gets kConfirmCancel, so a test's scripted run ends at its first unscripted
  // dialog.
  int Confirm(const QStringList& values) override {
    dialogs.push_back(values);
    if (answers.empty()) return devices::kConfirmCancel;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  // Counts every request for a file, including those made after the queue is empty. The
  // low-battery test relies on this count to show that no file choice was offered.
  QString ChooseFile() override {
    ++fileChoices;
    if (files.empty()) return {};
    const QString f = files.front();
    files.pop_front();
    return f;
  }
  // Every question is recorded and gets the same answer, sendAnswer, which is true unless a test
  // changes it.
  bool AskYesNo(const QString& text) override {
    questions << text;
    return sendAnswer;
  }
  // Records whether any message appeared while a BusyScope was active. The tests use this to check
  // that messages come only after the transfer.
  void ShowMessage(const QString& text) override {
    messages << text;
    shownWhileBusy = shownWhileBusy || devices::BusyScope::Active();
  }
  // Resetting steps makes the count start again with each new progress maximum.
  void SetProgressMaximum(int maximum) override {
    progressMaximum = maximum;
    steps = 0;
  }
  void StepProgress() override {
    ++steps;
    // Adds one for each step taken while no BusyScope is active.
    stepsOutsideBusy += !devices::BusyScope::Active();
  }

  std::deque<int> answers;
  std::deque<QString> files;
  bool sendAnswer = true;
  std::vector<QStringList> dialogs;
  QStringList questions;
  QStringList messages;
  int fileChoices = 0;
  // A value of -1 means SetProgressMaximum was never called.
  int progressMaximum = -1;
  int steps = 0;
  int stepsOutsideBusy = 0;
  bool shownWhileBusy = false;
};

// The device holds Bootware 1.50 and Mainware 1.20, and accepts no Mainware below 1.15 and no
// Bootware below 1.10.
TEST(FirmwareChecks, FilesTheDeviceRefuses) {
  TFirmwareStatus device;
  device.deviceName = "VXR-2";
  device.bootwareVersion = 150;
  device.mainwareVersion = 120;
  device.lowestBootware = 110;
  device.lowestMainware = 115;
  // The default name "VXR*" matches the device's "VXR-2" through its star.
  const auto header = [](int kind, int version, int requiredBoot = 0, int requiredMain = 0,
                         const char* name = "VXR*") {
    TFirmwareHeader h;
    h.deviceName = name;
    h.kind = kind;
    h.version = version;
    h.blockCount = 10;
    h.requiredBootware = requiredBoot;
    h.requiredMainware = requiredMain;
    return h;
  };
  constexpr int M = devices::kMainwareKind, B = devices::kBootwareKind;
  struct Case {
    const char* name;
    TFirmwareStatus status;
    TFirmwareHeader header;
    QString refusal;
  };
  // A version of 0 gives the cases of a device lacking that program, as the case names below use
  // it.
  TFirmwareStatus noBoot = device, noMain = device;
  noBoot.bootwareVersion = 0;
  noMain.mainwareVersion = 0;
  // A refusal is a key string, sometimes followed by a version, for example lowestMainware 115
  // shown as "1.15". "At the lowest" is accepted, so only versions strictly below the lowest are
  // refused. A requirement of 999 is ignored when the device has no Bootware.
  const Case cases[] = {
      {"fits", device, header(M, 130), ""},
      {"Bootware fits", device, header(B, 160), ""},
      {"Mainware without Bootware", noBoot, header(M, 130), "IDS_8"},
      {"Bootware without Mainware", noMain, header(B, 160), "IDS_9"},
      {"Bootware without Bootware", noBoot, header(B, 160), ""},
      {"another device type", device, header(M, 130, 0, 0, "VXA*"), "IDS_10"},
      {"Mainware below the lowest", device, header(M, 114), "IDS_11\n\rIDS_121.15 IDS_13"},
      {"Mainware at the lowest", device, header(M, 115), ""},
      {"Bootware below the lowest", device, header(B, 105), "IDS_14\n\rIDS_151.10 IDS_16"},
      {"device Bootware too low", device, header(M, 130, 151), "IDS_17\n\rIDS_181.51 IDS_19"},
      {"device Mainware too low", device, header(B, 160, 0, 121), "IDS_20\n\rIDS_211.21 IDS_22"},
      {"no Bootware needs no version", noBoot, header(B, 160, 999), ""},
  };
  // A const window is enough here because only Text is called, and Text is const.
  const ScriptedFirmwareUi texts;
  for (const Case& c : cases) EXPECT_EQ(devices::FirmwareRefusal(c.status, c.header, texts), c.refusal) << c.name;
}

// --- the command against devsim --------------------------------------------------

class FirmwareProgramming : public testsupport::DevsimDeviceTest {
 protected:
  // A poll interval of 1 keeps the loader's status polling from slowing the tests.
  void SetUp() override { session().settings.port.loaderPollInterval = 1; }

  QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("program.bin")) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QStringList LoaderLog() { return device_->Sim().LogLines(QStringLiteral("LOADER")); }
  // The sub-commands of command 61, in order.
  std::vector<int> LoaderCommands() const {
    std::vector<int> out;
    // For command 61 the request's address field carries the sub-command.
    for (const auto& r : RequestsOf({61})) out.push_back(r.address);
    return out;
  }

  QTemporaryDir dir_;
  ScriptedFirmwareUi ui_;
};

// The loader reports VXR-2 with Bootware 150 and Mainware 120, which the dialogs show as "1.50"
// and "1.20".
constexpr char kDevice[] = "loader name VXR-2\nloader bootware 150\nloader mainware 120\n";

TEST_F(FirmwareProgramming, AGoodFileIsSentVerifiedAndProgrammed) {
  Start(QString::fromLatin1(kDevice));
  // The header counts 5 blocks, so the 7 extra 0x33 bytes after them are never sent.
  const QByteArray image = FirmwareImage("VXR*", 125, 5, devices::kMainwareKind) + QByteArray(7, '\x33');
  ui_.files = {WriteFile(image)};
  // The first answer opens the chosen file and the second programs it.
  ui_.answers = {devices::kConfirmOpen, devices::kConfirmProgram};
  devices::RunFirmwareProgramming(ui_);

  ASSERT_EQ(ui_.dialogs.size(), 2u);
  // In normal operation only a file may be chosen.
  EXPECT_EQ(ui_.dialogs[0], (QStringList{"1.50", "1.20", "IDS_35"}));
  EXPECT_EQ(ui_.questions, QStringList{"IDS_61.25.\rIDS_23"});
  EXPECT_EQ(ui_.dialogs[1], (QStringList{"1.50", "1.20", "IDS_36", "IDS_4", "1.25"}));
  EXPECT_EQ(ui_.messages, QStringList{"IDS_32"});
  EXPECT_EQ(ui_.progressMaximum, 11);
  // One progress step is taken for each block sent.
  EXPECT_EQ(ui_.steps, 5);
  // The transfer runs in the busy state, the messages come after it.
  EXPECT_EQ(ui_.stepsOutsideBusy, 0);
  EXPECT_FALSE(ui_.shownWhileBusy);
  EXPECT_FALSE(devices::BusyScope::Active());
  // The five blocks the header counts, in order: the header first, the
  // last one filled past the file's end.
  const auto blocks = RequestsOf({60});
  ASSERT_EQ(blocks.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(blocks[k].address, k);
    const auto expected = devices::FirmwareBlock(image, k);
    EXPECT_EQ(blocks[k].data, QByteArray(reinterpret_cast<const char*>(expected.data()), 32)) << k;
  }
  // The order is status query 0, verification 202, poll 0, programming 200, poll 0, end 255,
  // matching the loader log below.
  EXPECT_EQ(LoaderCommands(), (std::vector<int>{0, 202, 0, 200, 0, 255}));
  EXPECT_EQ(LoaderLog(), (QStringList{"LOADER verify 202 ok blocks=5", "LOADER program mainware 125", "LOADER end"}));
}

TEST_F(FirmwareProgramming, ABusyLoaderIsWaitedForAndAnotherFileMayFollow) {
  // The loader leaves three polls unanswered after each verification.
  Start(QString::fromLatin1(kDevice) + "loader busy 3\n");
  ui_.files = {WriteFile(FirmwareImage("VXR-2", 160, 2, devices::kBootwareKind), QStringLiteral("boot.bin")),
               WriteFile(FirmwareImage("VXR-2", 125, 3, devices::kMainwareKind))};
  // Both files are sent and verified, then the third dialog is cancelled, so nothing is programmed
  // and no message is shown.
  ui_.answers = {devices::kConfirmOpen, devices::kConfirmOpen, devices::kConfirmCancel};
  devices::RunFirmwareProgramming(ui_);
  ASSERT_EQ(ui_.dialogs.size(), 3u);
  EXPECT_EQ(ui_.dialogs[1], (QStringList{"1.50", "1.20", "IDS_36", "IDS_3", "1.60"}));
  EXPECT_EQ(ui_.dialogs[2], (QStringList{"1.50", "1.20", "IDS_36", "IDS_4", "1.25"}));
  // The second question names the Bootware the first file left loaded.
  EXPECT_EQ(ui_.questions, (QStringList{"IDS_71.60.\rIDS_23", "IDS_31.60\rIDS_61.25.\rIDS_23"}));
  EXPECT_TRUE(ui_.messages.isEmpty());
  EXPECT_EQ(ui_.progressMaximum, 9);
  // Three unanswered polls after each verification, then the answer.
  EXPECT_EQ(LoaderCommands(), (std::vector<int>{0, 212, 0, 0, 0, 0, 202, 0, 0, 0, 0}));
}

TEST_F(FirmwareProgramming, AFileForAnotherDeviceTypeIsRefusedBeforeAnyBlock) {
  Start(QString::fromLatin1(kDevice));
  ui_.files = {WriteFile(FirmwareImage("VXA*", 125, 3, devices::kMainwareKind))};
  ui_.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_10"});
  EXPECT_TRUE(ui_.questions.isEmpty());
  EXPECT_TRUE(RequestsOf({60}).empty());
  // Only the status query reaches the loader before the file is refused.
  EXPECT_EQ(LoaderCommands(), std::vector<int>{0});
}

TEST_F(FirmwareProgramming, AHeaderThatPromisesMoreBlocksThanTheFileHoldsIsRefused) {
  Start(QString::fromLatin1(kDevice));
  // Four blocks counted, three and a byte present: accepted; five: refused.
  const QByteArray image = FirmwareImage("VXR*", 125, 4, devices::kMainwareKind).left(3 * 32 + 1);
  QByteArray longer = image;
  // Byte 19 is the low byte of the block count, so the header now promises 5 blocks, 160 bytes,
  // from a 97-byte file.
  longer[19] = 5;
  ui_.files = {WriteFile(longer, QStringLiteral("long.bin"))};
  ui_.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_100"});
  EXPECT_TRUE(RequestsOf({60}).empty());

  // A fresh window is used because ui_'s queues are already used up. Cancelling after the transfer
  // leaves the 4 blocks sent, and the refused file added none.
  ScriptedFirmwareUi fits;
  fits.files = {WriteFile(image)};
  fits.answers = {devices::kConfirmOpen, devices::kConfirmCancel};
  devices::RunFirmwareProgramming(fits);
  EXPECT_TRUE(fits.messages.isEmpty()) << fits.messages.join('|').toStdString();
  EXPECT_EQ(RequestsOf({60}).size(), 4u);

  // Shorter than a header, and a file that is not there.
  ScriptedFirmwareUi tiny;
  // Twenty bytes cannot hold a 32-byte header, so this file gets the same refusal as the overlong
  // count.
  tiny.files = {WriteFile(QByteArray(20, '\0'), QStringLiteral("tiny.bin"))};
  tiny.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(tiny);
  EXPECT_EQ(tiny.messages, QStringList{"IDS_100"});
  ScriptedFirmwareUi missing;
  missing.files = {dir_.filePath(QStringLiteral("none.bin"))};
  missing.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(missing);
  // The message for an unreadable file is the key followed by the file's path.
  EXPECT_EQ(missing.messages, QStringList{"IDS_102" + dir_.filePath(QStringLiteral("none.bin"))});
}

TEST_F(FirmwareProgramming, ALowBatteryEndsTheCommandAtOnce) {
  Start(QString::fromLatin1(kDevice) + "loader battery low\n");
  ui_.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_38"});
  EXPECT_TRUE(ui_.dialogs.empty());
  // The battery is checked before any dialog, so no file is ever asked for.
  EXPECT_EQ(ui_.fileChoices, 0);
}

TEST_F(FirmwareProgramming, ADeviceThatStopsAnsweringDuringTheBlocksIsATransmissionError) {
  Start(QString::fromLatin1(kDevice) + "loader stop_after 3\n");
  ui_.files = {WriteFile(FirmwareImage("VXR*", 125, 8, devices::kMainwareKind))};
  ui_.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_40"});
  // The progress stops at the three blocks the device stored before it went silent.
  EXPECT_EQ(ui_.steps, 3);
  EXPECT_EQ(device_->Sim().LogLines(QStringLiteral("STORE firmware")).size(), 3);
  // No verification was asked for.
  EXPECT_EQ(LoaderCommands(), std::vector<int>{0});
}

TEST_F(FirmwareProgramming, NoAnswerToTheVerificationIsReported) {
  Start(QString::fromLatin1(kDevice) + "fault unanswered_polls\n");
  ui_.files = {WriteFile(FirmwareImage("VXR*", 125, 2, devices::kMainwareKind))};
  ui_.answers = {devices::kConfirmOpen};
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_101"});
  // The status query and the verification, then every poll with its retries.
  const auto commands = LoaderCommands();
  // The count is the status query and the verification, then each of kLoaderPolls polls repeated
  // retryCount times, since none is answered.
  ASSERT_EQ(commands.size(), 2u + devices::kLoaderPolls * session().retryCount);
  EXPECT_EQ(commands[1], 202);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 0), 1 + devices::kLoaderPolls * session().retryCount);
}

TEST_F(FirmwareProgramming, AProgramThatBreaksInProgrammingIsReportedAndTheLoaderLeft) {
  // A verified Mainware waits in the loader.
  Start(QString::fromLatin1(kDevice) + "loader program breaks\nloader state 0\nloader loaded 121\n");
  ui_.answers = {devices::kConfirmProgram};
  devices::RunFirmwareProgramming(ui_);
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(ui_.dialogs[0], (QStringList{"1.50", "1.20", "IDS_36", "IDS_4", "1.21"}));
  EXPECT_EQ(ui_.messages, QStringList{"IDS_39"});
  // The end command 255 is still sent after programming breaks, with nothing after it.
  EXPECT_EQ(LoaderCommands(), (std::vector<int>{0, 200, 0, 255}));
}

TEST_F(FirmwareProgramming, EraseDropsTheLoadedProgram) {
  // State 250 with a Bootware 1.30 loaded offers erasing, shown in the dialog as "IDS_42" with
  // "1.30".
  Start(QString::fromLatin1(kDevice) + "loader state 250\nloader loaded 130 bootware\n");
  ui_.answers = {devices::kConfirmErase};
  devices::RunFirmwareProgramming(ui_);
  ASSERT_EQ(ui_.dialogs.size(), 1u);
  EXPECT_EQ(ui_.dialogs[0], (QStringList{"1.50", "1.20", "IDS_36", "IDS_42", "1.30"}));
  EXPECT_EQ(ui_.messages, QStringList{"IDS_37"});
  // Erasing sends no program command, so the loader logs only its end.
  EXPECT_EQ(LoaderLog(), QStringList{"LOADER end"});
}

TEST_F(FirmwareProgramming, ADeviceWithoutALoaderGetsTheOneMessage) {
  // A device script without loader lines, with a 300 ms answer delay.
  Start(QStringLiteral("protocol byte\n"), 300);
  devices::RunFirmwareProgramming(ui_);
  EXPECT_EQ(ui_.messages, QStringList{"IDS_2"});
  EXPECT_TRUE(ui_.dialogs.empty());
}

}  // namespace
