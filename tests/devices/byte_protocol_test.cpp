// The byte protocol's records and conversations, against the device
// simulator playing an older recorder.
#include "devices/byte_protocol.h"

#include <gtest/gtest.h>

#include "devices/record_layout.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TByteRecord RecordOf(const QByteArray& data10) {
  TByteRecord r;
  std::copy(data10.begin(), data10.end(), r.Data());
  return r;
}

std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('|')).toStdString(); }

QByteArray DataOf(const TByteRecord& r) { return QByteArray(reinterpret_cast<const char*>(r.Data()), 10); }

const char* kRecorder =
    "device recorder\n"
    "protocol byte\n"
    "clock 2024-12-31 23:59:58 2\n"
    "point 1 0123456789ABCD flags=1 number=45 name=Brama\n"
    "point 2 0000000000002A number=1234 name=Magazyn\n"
    "event 0 code 45 2025-03-07 10:20 status=1 device=7\n"
    "event 3 code 1234 2025-03-08 06:05 device=7\n";

class ByteConversation : public ::testing::Test {
 protected:
  void Start(const QString& extra = {}) {
    ASSERT_TRUE(sim_.Start(QString::fromLatin1(kRecorder) + extra)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    // Small time-outs: a silent device costs a few hundred milliseconds.
    com_.SetTimeouts({100, 5, 300});
    com_.Open();
    SetByteProtocolPort(&com_);
  }
  void TearDown() override { SetByteProtocolPort(nullptr); }

  testsupport::DevsimProcess sim_;
  platform::serial::ComPort com_;
};

}  // namespace

TEST(ByteRecord, ChecksumAndKinds) {
  const QByteArray one = Hex("01000000000000000000");
  EXPECT_EQ(ByteRecordChecksum(reinterpret_cast<const quint8*>(one.constData())), 0xFE);
  const TByteRecord end = EndByteRecord();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(end.bytes.data()), 12), Hex("3A00000000000000000000FF"));
  EXPECT_EQ(ClassifyByteRecord(end), ByteRecordKind::End);
  TByteRecord data = RecordOf(one);
  data.bytes[11] = 0x12;  // a wrong checksum: still a data record
  EXPECT_EQ(ClassifyByteRecord(data), ByteRecordKind::Data);
  ClearByteRecord(data);
  EXPECT_EQ(ClassifyByteRecord(data), ByteRecordKind::End);
  const TByteRecord built = TByteRecord::WithData(reinterpret_cast<const quint8*>(one.constData()));
  EXPECT_EQ(built.bytes[0], ':');
  EXPECT_EQ(built.bytes[11], 0xFE);
}

TEST_F(ByteConversation, PointReadAcknowledgesEveryRecord) {
  Start();
  std::vector<TRecordBody> bodies;
  const ReadConversationResult r = RunReadConversation(bytecmd::kReadPoints, [&](const TByteRecord& rec) {
    TRecordBody b;
    std::copy_n(rec.Data(), 10, b.begin());
    bodies.push_back(b);
  });
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(bodies.size(), 6u);
  const TOpisPunktuCzytnika first = DecodeBytePointSlot(JoinPointRecord(bodies[0], bodies[1], bodies[2]), false);
  const TOpisPunktuCzytnika second = DecodeBytePointSlot(JoinPointRecord(bodies[3], bodies[4], bodies[5]), false);
  EXPECT_EQ(first.code, QStringLiteral("0123456789ABCD"));
  EXPECT_EQ(first.flags, 1);
  EXPECT_EQ(first.number, 45);
  EXPECT_EQ(first.name, QStringLiteral("Brama               "));
  EXPECT_EQ(second.number, 1234);
  ASSERT_TRUE(sim_.WaitForLogLines(QStringLiteral("ACK"), 7));
  EXPECT_EQ(Joined(sim_.LogLines(QStringLiteral("ACK"))), "ACK 12|ACK 12|ACK 12|ACK 12|ACK 12|ACK 12|ACK 15");
}

TEST_F(ByteConversation, ConfigurationReadGivesEightyEntriesOfTenRecords) {
  Start();
  QByteArray all;
  const ReadConversationResult r = RunReadConversation(bytecmd::kReadConfig, [&](const TByteRecord& rec) {
    all += DataOf(rec);
  });
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.dataRecords, 800);
  TKonfiguracjaCzytnika entry51;
  std::copy_n(all.constData() + 50 * 100, 100, entry51.buffer.begin());
  EXPECT_EQ(entry51.Text(), QByteArray("10R0000001"));
}

TEST_F(ByteConversation, EventReadInTheByteLayout) {
  Start();
  std::vector<TOpisZdarzeniaCzytnika> events;
  const ReadConversationResult r = RunReadConversation(bytecmd::kReadAllEvents, [&](const TByteRecord& rec) {
    TByteEventRecord d;
    std::copy_n(rec.Data(), 10, d.begin());
    events.push_back(DecodeByteEventRecord(d));
  });
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, QStringLiteral("0045"));
  EXPECT_EQ(events[0].status, 1);
  EXPECT_EQ(events[0].device, 7);
  EXPECT_EQ(events[1].code, QStringLiteral("1234"));
  EXPECT_EQ(events[1].day, 8);
  EXPECT_EQ(events[1].hour, 6);
  EXPECT_EQ(events[1].minute, 5);
  EXPECT_EQ(events[1].century, 20);
}

TEST_F(ByteConversation, ARecordWithAWrongChecksumIsStillTaken) {
  Start(QStringLiteral("fault bad_checksum\n"));
  int records = 0;
  const ReadConversationResult r = RunReadConversation(bytecmd::kReadPoints, [&](const TByteRecord&) { ++records; });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(records, 6);
}

TEST_F(ByteConversation, ARecordSplitWithinTheIntervalIsReadWhole) {
  Start(QStringLiteral("fault split_reply ms=20\n"));
  int records = 0;
  EXPECT_TRUE(RunReadConversation(bytecmd::kReadPoints, [&](const TByteRecord&) { ++records; }).ok);
  EXPECT_EQ(records, 6);
}

TEST_F(ByteConversation, ASilentDeviceEndsTheReadWithFailureAndTheProgramSaysSo) {
  Start(QStringLiteral("fault silence\n"));
  const ReadConversationResult r = RunReadConversation(bytecmd::kReadPoints, {});
  EXPECT_TRUE(r.commandWritten);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.shortReadCount, 0);
  // The device saw the command and then the 0Fh that abandons the read.
  ASSERT_TRUE(sim_.WaitForLogLines(QStringLiteral("CMD"), 2));
  EXPECT_EQ(Joined(sim_.LogLines(QStringLiteral("CMD"))), "CMD 1 5|CMD 2 15");
}

TEST_F(ByteConversation, ALateFirstRecordIsAShortRead) {
  Start(QStringLiteral("fault late_reply count=1 ms=800\n"));
  EXPECT_FALSE(RunReadConversation(bytecmd::kReadPoints, {}).ok);
}

TEST_F(ByteConversation, PointWriteWithAcknowledgements) {
  Start();
  TOpisPunktuCzytnika p;
  p.code = QStringLiteral("00000000000077");
  p.number = 301;
  p.name = QStringLiteral("Nowy");
  const auto bodies = SplitPointRecord(EncodeBytePointSlot(p, false));
  std::vector<TByteRecord> records;
  for (const auto& b : bodies) records.push_back(RecordOf(QByteArray(reinterpret_cast<const char*>(b.data()), 10)));
  int progress = 0;
  const WriteConversationResult r =
      RunWriteConversation(bytecmd::kWritePoints, records, [&](int i) { progress = i + 1; });
  EXPECT_TRUE(r.Ready());
  EXPECT_EQ(r.recordsSent, 3);
  EXPECT_EQ(r.recordAnswers, (std::vector<int>{0x12, 0x12, 0x12}));
  EXPECT_EQ(r.shortWriteCount, -1);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(progress, 3);
  // Code, flags, number 301 as BCD 03 01, "Nowy" and blanks.
  EXPECT_EQ(Joined(sim_.LogLines(QStringLiteral("STORE"))),
            "STORE point 1 0000000000007700" "0301" "4E6F7779" "20202020202020202020202020202020");
}

TEST_F(ByteConversation, AWrongFinalAnswerFailsTheWrite) {
  Start(QStringLiteral("fault wrong_final\n"));
  std::vector<TByteRecord> records{RecordOf(Hex("01020304050607080910"))};
  const WriteConversationResult r = RunWriteConversation(bytecmd::kWriteParameters, records);
  EXPECT_TRUE(r.Ready());
  EXPECT_EQ(r.finalAnswer, 0x14);
  EXPECT_FALSE(r.Ok());
}

TEST_F(ByteConversation, NoReadyAnswerStopsTheWrite) {
  Start(QStringLiteral("fault no_reply\n"));
  std::vector<TByteRecord> records{RecordOf(Hex("01020304050607080910"))};
  const WriteConversationResult r = RunWriteConversation(bytecmd::kWriteSettings, records);
  EXPECT_TRUE(r.commandWritten);
  EXPECT_EQ(r.readyAnswer, -1);
  EXPECT_EQ(r.recordsSent, 0);
  EXPECT_FALSE(r.Ok());
}

TEST_F(ByteConversation, ClockWrittenAndReadBack) {
  Start();
  ClockReadResult before = RunClockRead();
  ASSERT_TRUE(before.Ok());
  EXPECT_EQ(DecodeByteClock(before.record.Data(), 2025), (TDeviceClock{2024, 12, 31, 2, 23, 59, 58}));
  ASSERT_TRUE(sim_.WaitForLogLines(QStringLiteral("ACK"), 1));
  EXPECT_EQ(Joined(sim_.LogLines(QStringLiteral("ACK"))), "ACK 21") << "15h after the clock record";

  const TDeviceClock clock{2025, 3, 7, 5, 10, 20, 30};
  const TRecordBody body = EncodeByteClock(clock);
  const SingleWriteResult w =
      RunSingleRecordWrite(bytecmd::kSetClock, RecordOf(QByteArray(reinterpret_cast<const char*>(body.data()), 10)));
  EXPECT_TRUE(w.Ready());
  EXPECT_EQ(w.recordWriteCount, 12);
  EXPECT_TRUE(w.Ok());
  EXPECT_EQ(Joined(sim_.LogLines(QStringLiteral("STORE"))), "STORE clock 30201047A30000002024");
  const ClockReadResult after = RunClockRead();
  ASSERT_TRUE(after.Ok());
  EXPECT_EQ(DecodeByteClock(after.record.Data(), 2026), clock);
}

TEST_F(ByteConversation, ASilentClockReadGivesNothing) {
  Start(QStringLiteral("fault silence\n"));
  const ClockReadResult r = RunClockRead();
  EXPECT_TRUE(r.commandWritten);
  EXPECT_EQ(r.count, 0);
  EXPECT_FALSE(r.Ok());
  const SingleWriteResult w = RunSingleRecordWrite(bytecmd::kDeviceSetup, RecordOf(Hex("00000500FF1900000000")));
  EXPECT_EQ(w.readyAnswer, -1);
  EXPECT_EQ(w.finalAnswer, -1);
  EXPECT_FALSE(w.Ok());
}

TEST(ByteProtocolWithoutPort, RecordsAreNotTransferredAndTheProgramSaysSo) {
  SetByteProtocolPort(nullptr);
  platform::ui::Responder responder;
  TByteRecord record;
  int count = -1;
  ReadByteRecord(count, record);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(WriteByteRecord(EndByteRecord()), 0);
  ASSERT_EQ(responder.Messages().size(), 2u);
  EXPECT_EQ(responder.Messages()[0].text, QString::fromUtf8("Zapomniałeś ustawić zmienną CzytnikComPort :)"));
  EXPECT_EQ(SendCommandByte(9), 0);
}
