#include "devices/byte_protocol.h"

#include <QCoreApplication>
#include <algorithm>

#include "devices/device_messages.h"
#include "platform/serial/com_port.h"

namespace devices {

namespace {

platform::serial::ComPort* gPort = nullptr;

void ProcessWindowMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

TByteRecord TByteRecord::WithData(const quint8* data) {
  TByteRecord r;
  r.bytes[0] = ':';
  std::copy_n(data, kByteRecordData, r.bytes.begin() + 1);
  r.bytes[11] = ByteRecordChecksum(data);
  return r;
}

quint8 ByteRecordChecksum(const quint8* data) {
  unsigned sum = 0;
  for (int i = 0; i < kByteRecordData; ++i) sum += data[i];
  return static_cast<quint8>(255 - (sum & 0xFF));
}

ByteRecordKind ClassifyByteRecord(const TByteRecord& record) {
  const quint8* d = record.Data();
  return std::all_of(d, d + kByteRecordData, [](quint8 b) { return b == 0; }) ? ByteRecordKind::End
                                                                               : ByteRecordKind::Data;
}

void ClearByteRecord(TByteRecord& record) { std::fill_n(record.Data(), kByteRecordData, quint8{0}); }

TByteRecord EndByteRecord() {
  const std::array<quint8, kByteRecordData> zeros{};
  return TByteRecord::WithData(zeros.data());
}

void SetByteProtocolPort(platform::serial::ComPort* port) { gPort = port; }
platform::serial::ComPort* ByteProtocolPort() { return gPort; }

int SendCommandByte(quint8 b) {
  if (!gPort) return 0;
  return gPort->Write(&b, 1);
}

int ReadAnswerByte() {
  if (!gPort) return -1;
  quint8 b = 0;
  return gPort->Read(&b, 1) == 1 ? b : -1;
}

void ReadByteRecord(int& count, TByteRecord& record) {
  ProcessWindowMessages();
  count = 0;
  if (!gPort) {
    ShowDeviceMessage(QStringLiteral("IDS_1"));
    return;
  }
  count = gPort->Read(record.bytes.data(), kByteRecordSize);
}

int WriteByteRecord(const TByteRecord& record) {
  ProcessWindowMessages();
  if (!gPort) {
    ShowDeviceMessage(QStringLiteral("IDS_1"));
    return 0;
  }
  return gPort->Write(record.bytes.data(), kByteRecordSize);
}

ReadConversationResult RunReadConversation(quint8 command,
                                           const std::function<void(const TByteRecord&)>& onData) {
  ReadConversationResult result;
  result.commandWritten = SendCommandByte(command) == 1;
  if (!result.commandWritten) return result;
  for (;;) {
    TByteRecord record;
    int count = 0;
    ReadByteRecord(count, record);
    if (count < kByteRecordSize) {
      SendCommandByte(ack::kEndReceived);
      result.shortReadCount = count;
      return result;
    }
    if (ClassifyByteRecord(record) == ByteRecordKind::End) {
      SendCommandByte(ack::kEndReceived);
      result.ok = true;
      return result;
    }
    SendCommandByte(ack::kDataReceived);
    ++result.dataRecords;
    if (onData) onData(record);
  }
}

WriteConversationResult RunWriteConversation(quint8 command, const std::vector<TByteRecord>& records,
                                             const std::function<void(int)>& afterRecord) {
  WriteConversationResult result;
  result.commandWritten = SendCommandByte(command) == 1;
  if (!result.commandWritten) return result;
  result.readyAnswer = ReadAnswerByte();
  if (!result.Ready()) return result;
  for (size_t i = 0; i < records.size(); ++i) {
    const TByteRecord record = TByteRecord::WithData(records[i].Data());
    const int written = WriteByteRecord(record);
    if (written < kByteRecordSize && result.shortWriteCount < 0) result.shortWriteCount = written;
    result.recordAnswers.push_back(ReadAnswerByte());
    ++result.recordsSent;
    if (afterRecord) afterRecord(static_cast<int>(i));
  }
  result.endWriteCount = WriteByteRecord(EndByteRecord());
  result.finalAnswer = ReadAnswerByte();
  return result;
}

SingleWriteResult RunSingleRecordWrite(quint8 command, const TByteRecord& record) {
  SingleWriteResult result;
  result.commandWritten = SendCommandByte(command) == 1;
  if (!result.commandWritten) return result;
  result.readyAnswer = ReadAnswerByte();
  result.recordWriteCount = WriteByteRecord(TByteRecord::WithData(record.Data()));
  result.finalAnswer = ReadAnswerByte();
  return result;
}

ClockReadResult RunClockRead() {
  ClockReadResult result;
  result.commandWritten = SendCommandByte(bytecmd::kReadClock) == 1;
  if (!result.commandWritten) return result;
  ReadByteRecord(result.count, result.record);
  result.dataRecord = ClassifyByteRecord(result.record) == ByteRecordKind::Data;
  if (result.Ok()) SendCommandByte(ack::kAllReceived);
  return result;
}

}  // namespace devices
