// The byte protocol from the device's side: a command byte, then 12-byte
// records (":" + ten data bytes + checksum), each acknowledged by one byte.
#include <functional>
#include <string>

#include "devsim.h"

namespace devsim {

namespace {

constexpr int kAckWaitMs = 2000;  // how long the device waits for the program
constexpr int kMaxPoints = 235;

using Body = std::array<uint8_t, 10>;

class ByteDevice {
 public:
  ByteDevice(Scenario& s, Line& line) : s_(s), line_(line) {}

  void Run() {
    while (!StopRequested()) {
      const int command = line_.ReceiveByte(-1);
      if (command < 0) continue;
      ++seq_;
      line_.Log("CMD " + std::to_string(seq_) + " " + std::to_string(command));
      if (Active("silence") || Active("no_reply")) {
        line_.Log("NOREPLY " + std::to_string(seq_) + (Active("silence") ? " silence" : " no_reply"));
        continue;
      }
      if (const Fault* late = Find("late_reply")) line_.SleepMs(late->ms);
      switch (command) {
        case 5: SendRecords(PointRecords()); break;
        case 6: ReceivePoints(); break;
        case 7: ReceiveSingle("setup"); break;
        case 8: ReceiveSingle("clock"); break;
        case 9: SendClock(); break;
        case 16: SendEvents(true); break;
        case 17: SendEvents(false); break;
        case 0x17: ReceiveEntries(61, 80); break;
        case 0x18: ReceiveEntries(1, 50); break;
        case 0x19: SendRecords(EntryRecords()); break;
        default: line_.Log("NOREPLY " + std::to_string(seq_) + " unknown command"); break;
      }
    }
  }

 private:
  const Fault* Find(const char* kind) const {
    for (const Fault& f : s_.faults)
      if (f.kind == kind && f.AppliesTo(seq_)) return &f;
    return nullptr;
  }
  bool Active(const char* kind) const { return Find(kind) != nullptr; }

  Bytes Record(const Body& body) {
    Bytes r(12);
    r[0] = ':';
    std::copy(body.begin(), body.end(), r.begin() + 1);
    unsigned sum = 0;
    for (uint8_t b : body) sum += b;
    uint8_t cs = static_cast<uint8_t>(255 - sum % 256);
    if (Active("bad_checksum")) cs = static_cast<uint8_t>(cs + 1);
    r[11] = cs;
    return r;
  }

  void SendRecord(const Body& body) {
    const Bytes r = Record(body);
    line_.Log("SEND " + Hex(r));
    if (const Fault* split = Find("split_reply")) {
      line_.Send(Bytes(r.begin(), r.begin() + 6));
      line_.SleepMs(split->ms);
      line_.Send(Bytes(r.begin() + 6, r.end()));
    } else {
      line_.Send(r);
    }
  }

  // Read conversation: each data record waits for 0Ch (0Fh or nothing ends
  // it), then the end record waits for 0Fh.
  void SendRecords(const std::vector<Body>& records) {
    for (const Body& body : records) {
      SendRecord(body);
      const int ack = line_.ReceiveByte(kAckWaitMs);
      line_.Log("ACK " + std::to_string(ack));
      if (ack != 0x0C) {
        line_.Log("ABANDONED " + std::to_string(seq_));
        return;
      }
    }
    SendRecord(Body{});
    const int ack = line_.ReceiveByte(kAckWaitMs);
    line_.Log("ACK " + std::to_string(ack));
    if (ack == 0x0F && onReadDone_) onReadDone_();
    onReadDone_ = nullptr;
  }

  std::vector<Body> PointRecords() {
    std::vector<Body> out;
    for (const auto& [slot, bytes] : s_.main.points) {
      if (slot < 1 || slot > kMaxPoints || bytes == FreeSlot()) continue;
      for (int part = 0; part < 3; ++part) {
        Body b{};
        std::copy(bytes.begin() + 10 * part, bytes.begin() + 10 * part + 10, b.begin());
        out.push_back(b);
      }
    }
    return out;
  }

  std::vector<Body> EntryRecords() {
    std::vector<Body> out;
    for (int n = 1; n <= 80; ++n) {
      const auto it = s_.main.entries.find(n);
      const auto e = it == s_.main.entries.end() ? EntryBytes({}) : it->second;
      for (int part = 0; part < 10; ++part) {
        Body b{};
        std::copy(e.begin() + 10 * part, e.begin() + 10 * part + 10, b.begin());
        out.push_back(b);
      }
    }
    return out;
  }

  void SendEvents(bool onlyNew) {
    std::vector<Body> out;
    int last = -1;
    for (const auto& [slot, e] : s_.events) {
      if (e.state != EventSlot::State::Record || (onlyNew && slot <= readMark_)) continue;
      out.push_back(e.byteForm);
      last = slot;
    }
    if (onlyNew && last >= 0 && s_.markReadEvents) onReadDone_ = [this, last] { readMark_ = last; };
    SendRecords(out);
  }

  void SendClock() {
    const auto& c = s_.clock;
    Body b{};
    b[0] = ToBcd(c.second);
    b[1] = ToBcd(c.minute);
    b[2] = ToBcd(c.hour);
    b[3] = static_cast<uint8_t>((c.year % 4) << 6 | ToBcd(c.day));
    b[4] = static_cast<uint8_t>(c.weekday << 5 | ToBcd(c.month));
    b[8] = 0x20;
    b[9] = ToBcd(c.year / 4 * 4 - 2000);
    SendRecord(b);
    const int ack = line_.ReceiveByte(kAckWaitMs);
    line_.Log("ACK " + std::to_string(ack));
  }

  // Receives records after the ready answer ":", each answered 12h, until
  // the end record, which is answered 15h (14h with the wrong_final fault).
  bool ReceiveRecords(std::vector<Body>& records, int limit) {
    line_.Send(Bytes{':'});
    for (;;) {
      Body body{};
      if (!ReceiveRecord(body)) return false;
      bool end = true;
      for (uint8_t b : body) end = end && b == 0;
      if (end) return true;
      records.push_back(body);
      if (static_cast<int>(records.size()) > limit) {
        line_.Log("ABANDONED " + std::to_string(seq_) + " too many records");
        return false;
      }
      line_.Send(Bytes{0x12});
    }
  }

  bool ReceiveRecord(Body& body) {
    Bytes r;
    while (r.size() < 12) {
      const int b = line_.ReceiveByte(kAckWaitMs);
      if (b < 0) {
        line_.Log("ABANDONED " + std::to_string(seq_) + " record of " + std::to_string(r.size()) + " bytes");
        return false;
      }
      r.push_back(static_cast<uint8_t>(b));
    }
    line_.Log("RECV " + Hex(r));
    std::copy(r.begin() + 1, r.begin() + 11, body.begin());
    return true;
  }

  void Finish() { line_.Send(Bytes{static_cast<uint8_t>(Active("wrong_final") ? 0x14 : 0x15)}); }

  void ReceivePoints() {
    std::vector<Body> records;
    if (!ReceiveRecords(records, 3 * kMaxPoints)) return;
    // The list sent replaces the device's list.
    s_.main.points.clear();
    for (size_t i = 0; i + 3 <= records.size(); i += 3) {
      auto slot = FreeSlot();
      for (int part = 0; part < 3; ++part)
        std::copy(records[i + part].begin(), records[i + part].end(), slot.begin() + 10 * part);
      const int number = static_cast<int>(i / 3) + 1;
      s_.main.points[number] = slot;
      line_.Log("STORE point " + std::to_string(number) + " " + Hex(slot.data(), 30));
    }
    Finish();
  }

  void ReceiveEntries(int first, int last) {
    std::vector<Body> records;
    if (!ReceiveRecords(records, 10 * (last - first + 1))) return;
    for (size_t i = 0; i + 10 <= records.size(); i += 10) {
      std::array<uint8_t, 100> e{};
      for (int part = 0; part < 10; ++part)
        std::copy(records[i + part].begin(), records[i + part].end(), e.begin() + 10 * part);
      const int n = first + static_cast<int>(i / 10);
      s_.main.entries[n] = e;
      line_.Log("STORE entry " + std::to_string(n) + " " + Hex(e.data(), 100));
    }
    Finish();
  }

  void ReceiveSingle(const char* what) {
    line_.Send(Bytes{':'});
    Body body{};
    if (!ReceiveRecord(body)) return;
    if (std::string(what) == "clock") {
      auto& c = s_.clock;
      c.second = FromBcd(body[0]);
      c.minute = FromBcd(body[1]);
      c.hour = FromBcd(body[2]);
      c.day = FromBcd(body[3] & 0x3F);
      c.month = FromBcd(body[4] & 0x1F);
      c.weekday = body[4] >> 5;
      c.year = 2000 + FromBcd(body[9]) + (body[3] >> 6);
    }
    line_.Log(std::string("STORE ") + what + " " + Hex(body.data(), 10));
    Finish();
  }

  Scenario& s_;
  Line& line_;
  int seq_ = 0;
  int readMark_ = -1;
  std::function<void()> onReadDone_;
};

}  // namespace

void RunByteDevice(Scenario& scenario, Line& line) { ByteDevice(scenario, line).Run(); }

}  // namespace devsim
