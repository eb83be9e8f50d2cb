// Request frames byte by byte, and the search for the reply behind the echo.
#include "devices/frame.h"

#include <gtest/gtest.h>

#include "devices/cport3.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The 32-byte data of the block and slot writes: (7i + seed) mod 256.
QByteArray Pattern(int seed) {
  QByteArray b;
  for (int i = 0; i < 32; ++i) b += static_cast<char>((i * 7 + seed) & 0xFF);
  return b;
}

TDeviceFrame Request(int command, int address, const QByteArray& data) {
  TDeviceFrame f = TDeviceFrame::Request(static_cast<quint8>(command), static_cast<quint16>(address),
                                         static_cast<quint8>(data.size()));
  std::copy(data.begin(), data.end(), f.data.begin());
  return f;
}

struct FrameCase {
  const char* name;
  int command;
  int address;
  QByteArray data;
  int deviceNumber;
  const char* bytes;
  int checksum;
};

}  // namespace

TEST(Frame, EveryCommandOnTheWire) {
  const FrameCase cases[] = {
      {"read point slot", 5, 1, Hex(""), 0, "05FA3A00000105F9", 0xF9},
      {"read point slot, bank", 69, 511, Hex(""), 1, "05FA3A4001FF457A", 0x7A},
      {"write point slot", 6, 2, Pattern(6), 0, "05FA3A20000206060D141B222930373E454C535A61686F767D848B9299A0A7AEB5BCC3CAD1D8DF87", 0x87},
      {"write point slot, bank", 70, 3, Pattern(70), 2, "05FA3AA0000346464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9E0E7EEF5FC030A11181FC6", 0xC6},
      {"device setup", 7, 0, Hex("00000005000220202020202020202020"), 0, "05FA3A1000000700000005000220202020202020202020A1", 0xA1},
      {"set clock", 8, 0, Hex("30201007050325"), 3, "05FA3AC7000008302010070503259C", 0x9C},
      {"read clock", 9, 0, Hex(""), 2, "05FA3A8000000976", 0x76},
      {"read reading mode", 10, 0, Hex(""), 0, "05FA3A0000000AF5", 0xF5},
      {"read new event", 16, 4095, Hex(""), 0, "05FA3A000FFF10E1", 0xE1},
      {"read event", 17, 65535, Hex(""), 1, "05FA3A40FFFF11B0", 0xB0},
      {"write settings block", 23, 3, Pattern(23), 0, "05FA3A20000317171E252C333A41484F565D646B727980878E959CA3AAB1B8BFC6CDD4DBE2E9F055", 0x55},
      {"write settings block, bank", 87, 5, Pattern(87), 0, "05FA3A20000557575E656C737A81888F969DA4ABB2B9C0C7CED5DCE3EAF1F8FF060D141B22293013", 0x13},
      {"write parameters block", 24, 147, Pattern(24), 1, "05FA3A60009318181F262D343B424950575E656C737A81888F969DA4ABB2B9C0C7CED5DCE3EAF164", 0x64},
      {"write parameters block, bank", 88, 0, Pattern(88), 0, "05FA3A20000058585F666D747B828990979EA5ACB3BAC1C8CFD6DDE4EBF2F900070E151C232A31F7", 0xF7},
      {"read configuration block", 25, 150, Hex(""), 0, "05FA3A0000961950", 0x50},
      {"read configuration block, bank", 89, 152, Hex(""), 3, "05FA3AC00098594E", 0x4E},
      {"read status", 26, 0, Hex(""), 0, "05FA3A0000001AE5", 0xE5},
      {"read schedule block", 30, 31, Hex(""), 0, "05FA3A00001F1EC2", 0xC2},
      {"read schedule block, bank", 94, 511, Hex(""), 0, "05FA3A0001FF5EA1", 0xA1},
      {"write schedule block", 31, 32, Pattern(31), 0, "05FA3A2000201F1F262D343B424950575E656C737A81888F969DA4ABB2B9C0C7CED5DCE3EAF1F830", 0x30},
      {"write schedule block, bank", 95, 33, Pattern(95), 1, "05FA3A6000215F5F666D747B828990979EA5ACB3BAC1C8CFD6DDE4EBF2F900070E151C232A3138AF", 0xAF},
      {"load firmware block", 60, 7, Pattern(60), 0, "05FA3A2000073C3C434A51585F666D747B828990979EA5ACB3BAC1C8CFD6DDE4EBF2F900070E158C", 0x8C},
      {"firmware control", 61, 200, Hex(""), 0, "05FA3A0000C83DFA", 0xFA},
      {"firmware control 255", 61, 255, Hex(""), 0, "05FA3A0000FF3DC3", 0xC3},
  };
  for (const FrameCase& c : cases) {
    const TDeviceFrame f = Request(c.command, c.address, c.data);
    EXPECT_EQ(FrameChecksum(f, c.deviceNumber), c.checksum) << c.name;
    EXPECT_EQ(RequestBytes(f, c.deviceNumber).toHex().toUpper(), QByteArray(c.bytes)) << c.name;
  }
}

TEST(Frame, BankCommandsAreTheCommandPlus64) {
  EXPECT_EQ(cmd::kReadPointSlot + cmd::kBankOffset, 69);
  EXPECT_EQ(cmd::kWriteScheduleBlock + cmd::kBankOffset, 95);
}

TEST(Frame, ReplyChecksumHasNoDeviceNumberBits) {
  TDeviceFrame reply = Request(9, 0, Hex("30201007050325"));
  // 255 - ((7 + 9 + 0x30 + 0x20 + 0x10 + 7 + 5 + 3 + 0x25) mod 256)
  EXPECT_EQ(ReplyChecksum(reply), 0x5B);
  EXPECT_EQ(FrameChecksum(reply, 0), 0x5B);
}

// Reply search over a pty that the test plays: the request goes out, the
// "line" returns the bytes of the case, and the port finds and checks the
// reply.
class ReplyOnTheLine : public ::testing::Test {
 protected:
  void SetUp() override {
    com_.SetPort(pty_.SlavePath());
    port_.SetComPort(&com_);
    port_.SetAnswerDelay(300);  // a margin for a loaded machine; accepted replies do not wait for it
    port_.Open();
    ASSERT_TRUE(port_.IsOpen()) << port_.OpenError().toStdString();
  }

  // Sends the request (device number 0), lets the line return `line`, and
  // runs one attempt's read and check.
  bool Attempt(TDeviceFrame& frame, const QByteArray& line) {
    port_.PurgeInput();
    for (char b : RequestBytes(frame, 0)) port_.WriteByte(static_cast<quint8>(b));
    pty_.Received();
    pty_.Send(line);
    port_.ReadReply(frame.length);
    return port_.CheckReply(frame);
  }

  testsupport::PtyPair pty_;
  platform::serial::ComPort com_;
  TCport3 port_;
};

namespace {

const char* kClockEcho = "05FA3A00000009F6";        // the request, preamble included
const char* kClockReply = "3A07000009302010070503255B";

struct SearchCase {
  const char* name;
  QByteArray line;
  bool accepted;
  int command;  // of the accepted reply
};

}  // namespace

TEST_F(ReplyOnTheLine, Cases) {
  const SearchCase cases[] = {
      {"echo and reply", Hex(kClockEcho) + Hex(kClockReply), true, 9},
      {"echo only", Hex(kClockEcho), false, 0},
      // A line without echo: no reply start, the buffer is checked as it is.
      {"no echo, reply alone", Hex(kClockReply), true, 9},
      {"length byte 33", Hex(kClockEcho) + Hex("3A21000009") + QByteArray(33, 0) + Hex("D5"), false, 0},
      {"other address", Hex(kClockEcho) + Hex("3A07000109302010070503255A"), false, 0},
      {"wrong checksum", Hex(kClockEcho) + Hex("3A07000009302010070503255C"), false, 0},
      {"other command byte", Hex(kClockEcho) + Hex("3A070000423020100705032522"), true, 0x42},
      {"empty event slot code", Hex(kClockEcho) + Hex("3A000000FF00"), true, 255},
      // A reply of an earlier attempt ahead of this attempt's echo: neither
      // it nor the echo is the reply.
      {"late reply, then echo", Hex(kClockReply) + Hex(kClockEcho), false, 0},
      {"late reply, then echo without preamble", Hex(kClockReply) + Hex(kClockEcho).mid(2), false, 0},
      {"late reply, echo, reply", Hex(kClockReply) + Hex(kClockEcho) + Hex(kClockReply), true, 9},
  };
  for (const SearchCase& c : cases) {
    TDeviceFrame frame = Request(9, 0, {});
    EXPECT_EQ(Attempt(frame, c.line), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(frame.command, c.command) << c.name;
      if (c.command == 9) {
        EXPECT_EQ(frame.Data(), Hex("30201007050325")) << c.name;
      }
    } else {
      EXPECT_EQ(frame.command, 9) << c.name << ": a rejected reply leaves the frame";
      EXPECT_EQ(frame.length, 0) << c.name;
    }
  }
}

TEST_F(ReplyOnTheLine, OnlyWhatFollowsTheEchoIsAReply) {
  // The stale reply of an earlier set-clock attempt ahead of the echo, whose
  // ":" sits where rule 2 looks, and no reply behind it.
  TDeviceFrame frame = Request(8, 0, Hex("30201007050325"));
  const QByteArray echo = RequestBytes(frame, 0);
  EXPECT_FALSE(Attempt(frame, Hex("3A00000008F7") + echo));
  EXPECT_EQ(frame.length, 7);
  // A reply that happens to equal the request, behind its echo, is a reply.
  EXPECT_TRUE(Attempt(frame, echo + echo.mid(2)));
  EXPECT_EQ(frame.Data(), Hex("30201007050325"));
}

TEST_F(ReplyOnTheLine, TheReplyIsMovedToTheFrontOfTheBuffer) {
  TDeviceFrame frame = Request(9, 0, {});
  ASSERT_TRUE(Attempt(frame, Hex("0000") + Hex(kClockEcho) + Hex(kClockReply)));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(port_.Buffer().data()), 13), Hex(kClockReply));
  EXPECT_EQ(port_.BytesRead(), 2u + 8u + 13u);
}

TEST(ReplySearchRules, SecondRuleFindsAReplyWhoseEchoLostItsStart) {
  ReplyBuffer b{};
  // Echo without its ":" (lost on the line), then the reply: no ":" pair at
  // distance L + 6, but a ":" at a + 6 for a = 0.
  const QByteArray line = Hex("0000000009F6") + Hex(kClockReply);
  std::copy(line.begin(), line.end(), b.begin());
  EXPECT_EQ(FindReplyStart(b, 0, {}).start, 6);
  EXPECT_EQ(FindReplyStart(b, 0, Hex("3A00000009F6")).start, 6) << "no whole echo: the rules as they stand";
  EXPECT_TRUE(IsAcceptableReply(b.data() + 6, line.size() - 6, 0, 0));
  EXPECT_FALSE(IsAcceptableReply(b.data() + 6, 12, 0, 0)) << "one byte short";
}
