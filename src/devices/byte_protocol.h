#pragma once
// The byte protocol of the older devices: one-byte commands, then 12-byte
// records each acknowledged by single bytes, through the main window's
// serial-port component. All bytes of the byte protocol are laid out here.
//
// Record: ":" + ten data bytes + checksum (255 - sum of the data mod 256).
// A record whose ten data bytes are all zero is an end record. Received
// records are not tested against their checksum: devices of this generation
// do not all send a right one.

#include <QByteArray>
#include <array>
#include <functional>
#include <vector>

namespace platform::serial {
class ComPort;
}

namespace devices {

constexpr int kByteRecordSize = 12;
constexpr int kByteRecordData = 10;

// Command bytes.
namespace bytecmd {
constexpr quint8 kReadPoints = 5;
constexpr quint8 kWritePoints = 6;
constexpr quint8 kDeviceSetup = 7;
constexpr quint8 kSetClock = 8;
constexpr quint8 kReadClock = 9;
constexpr quint8 kReadNewEvents = 16;
constexpr quint8 kReadAllEvents = 17;
constexpr quint8 kWriteSettings = 0x17;
constexpr quint8 kWriteParameters = 0x18;
constexpr quint8 kReadConfig = 0x19;
}  // namespace bytecmd

// Acknowledgement bytes.
namespace ack {
constexpr quint8 kReady = ':';           // device: ready to receive
constexpr quint8 kDataReceived = 0x0C;   // program: data record received
constexpr quint8 kEndReceived = 0x0F;    // program: end record received, or reading abandoned
constexpr quint8 kRecordReceived = 0x12; // device: record received
constexpr quint8 kAllReceived = 0x15;    // device: end of a write; program: clock record received
}  // namespace ack

struct TByteRecord {
  std::array<quint8, kByteRecordSize> bytes{};
  quint8* Data() { return bytes.data() + 1; }
  const quint8* Data() const { return bytes.data() + 1; }
  // A record with ":" and the checksum of the given ten data bytes.
  static TByteRecord WithData(const quint8* data);
};

enum class ByteRecordKind { Data, End };

quint8 ByteRecordChecksum(const quint8* data);
ByteRecordKind ClassifyByteRecord(const TByteRecord& record);
void ClearByteRecord(TByteRecord& record);
// ":" + ten zero bytes + FFh.
TByteRecord EndByteRecord();

// The port the byte protocol talks through (the main window hands over its
// serial-port component); null until then.
void SetByteProtocolPort(platform::serial::ComPort* port);
platform::serial::ComPort* ByteProtocolPort();

// Writes one byte (a command or an acknowledgement); the count written.
int SendCommandByte(quint8 b);
// Reads one byte; -1 when none came within the port's time-outs.
int ReadAnswerByte();
// Processes pending window messages, then reads 12 bytes; count = bytes read
// (0 when the read timed out). Without a port: a message, nothing read.
void ReadByteRecord(int& count, TByteRecord& record);
// Processes pending window messages, then writes the 12 bytes; the count
// written. Without a port: a message, nothing written.
int WriteByteRecord(const TByteRecord& record);

// Read conversation of the point and configuration reads: the command byte,
// then records; each data record is answered 0Ch and handed on, the end
// record is answered 0Fh and ends the read; a read of fewer than 12 bytes is
// answered 0Fh and ends it with failure.
struct ReadConversationResult {
  bool commandWritten = false;
  bool ok = false;         // the end record came
  int dataRecords = 0;
  int shortReadCount = -1; // bytes of the short read that ended it, -1 none
};
ReadConversationResult RunReadConversation(quint8 command,
                                           const std::function<void(const TByteRecord&)>& onData);

// Write conversation: the command byte and its ready answer ":" (anything
// else stops the conversation), then each record (":" and checksum set
// here) with its answer byte (12h expected; a missing or wrong one does not
// stop), then the end record, whose answer 15h is success.
struct WriteConversationResult {
  bool commandWritten = false;
  int readyAnswer = -1;             // -1 when none came
  int recordsSent = 0;
  int shortWriteCount = -1;         // bytes of the first record written short
  std::vector<int> recordAnswers;   // answer byte per record, -1 none
  int endWriteCount = 0;            // bytes of the end record written
  int finalAnswer = -1;
  bool Ready() const { return readyAnswer == ack::kReady; }
  bool Ok() const { return finalAnswer == ack::kAllReceived; }
};
// afterRecord(i) runs after record i (from 0) was sent and answered.
WriteConversationResult RunWriteConversation(quint8 command, const std::vector<TByteRecord>& records,
                                             const std::function<void(int)>& afterRecord = {});

// Single-record write (device setup, set clock): the command byte, its
// answer (":" expected), the one record, and the final answer 15h.
struct SingleWriteResult {
  bool commandWritten = false;
  int readyAnswer = -1;
  int recordWriteCount = 0;
  int finalAnswer = -1;
  bool Ready() const { return readyAnswer == ack::kReady; }
  bool Ok() const { return finalAnswer == ack::kAllReceived; }
};
SingleWriteResult RunSingleRecordWrite(quint8 command, const TByteRecord& record);

// Clock read: command 9 and one record; a data record is answered 15h.
struct ClockReadResult {
  bool commandWritten = false;
  int count = 0;  // bytes of the record read
  bool dataRecord = false;
  TByteRecord record;
  bool Ok() const { return count == kByteRecordSize && dataRecord; }
};
ClockReadResult RunClockRead();

}  // namespace devices
