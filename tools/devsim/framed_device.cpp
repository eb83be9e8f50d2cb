// The framed protocol from the device's side. The line returns every byte
// the program sends (the echo), then the device answers with one reply.
#include <algorithm>
#include <chrono>
#include <deque>
#include <set>
#include <string>

#include "devsim.h"

namespace devsim {

namespace {

struct Request {
  int number = 0;  // device number, bits 7 and 6 of the length byte
  int command = 0;
  int address = 0;
  Bytes data;
};

// A reply's header: ':', data length, address (2 bytes), reply code.
constexpr size_t kHeaderSize = 5;

uint8_t Checksum(const uint8_t* from, size_t n) {
  unsigned sum = 0;
  for (size_t i = 0; i < n; ++i) sum += from[i];
  return static_cast<uint8_t>(255 - sum % 256);
}

// Finds the next whole request in `in`. Returns its end (exclusive) or 0
// when none is complete yet; `bad` is set for a frame whose checksum is wrong.
size_t ParseRequest(const Bytes& in, size_t from, Request& req, bool& bad, size_t& start) {
  for (size_t i = from; i + 3 <= in.size(); ++i) {
    if (in[i] != 0x05 || in[i + 1] != 0xFA || in[i + 2] != ':') continue;
    if (i + 7 > in.size()) return 0;
    const int length = in[i + 3] & 0x3F;
    if (length > 32) continue;
    const size_t end = i + 7 + length + 1;
    if (end > in.size()) return 0;
    start = i;
    bad = Checksum(&in[i + 3], 4 + length) != in[end - 1];
    req.number = in[i + 3] >> 6;
    req.address = in[i + 4] * 256 + in[i + 5];
    req.command = in[i + 6];
    req.data.assign(in.begin() + i + 7, in.begin() + i + 7 + length);
    return end;
  }
  return 0;
}

class FramedDevice {
 public:
  FramedDevice(Scenario& s, Line& line) : s_(s), line_(line) {}

  void Run() {
    Bytes in;
    size_t consumed = 0;
    while (!StopRequested()) {
      const bool got = line_.Receive(in, MsToNextReply());
      SendDueReplies();
      if (!got) continue;
      for (;;) {
        Request req;
        bool bad = false;
        size_t start = 0;
        const size_t end = ParseRequest(in, consumed, req, bad, start);
        if (!end) break;
        const Bytes echo(in.begin() + consumed, in.begin() + end);
        consumed = end;
        Handle(req, bad, echo);
      }
      if (consumed > 4096) {
        in.erase(in.begin(), in.begin() + consumed);
        consumed = 0;
      }
    }
  }

 private:
  bool Active(const char* kind, const Fault** which = nullptr) const {
    for (const Fault& f : s_.faults)
      if (f.kind == kind && f.AppliesTo(seq_) && (f.command < 0 || f.command == command_)) {
        if (which) *which = &f;
        return true;
      }
    return false;
  }

  void Handle(const Request& req, bool bad, const Bytes& echo) {
    if (bad) {
      line_.Log("BADREQ " + Hex(echo));
      line_.Send(echo);
      return;
    }
    ++seq_;
    command_ = req.command;
    line_.Log("REQ " + std::to_string(seq_) + " num=" + std::to_string(req.number) +
              " cmd=" + std::to_string(req.command) + " addr=" + std::to_string(req.address) +
              " data=" + Hex(req.data));
    if (Active("silence")) {
      line_.Log("FAULT " + std::to_string(seq_) + " silence");
      return;
    }
    Bytes reply;
    int code = req.command;
    Bytes data;
    std::string why;
    if (Active("no_reply")) {
      why = "no_reply";
    } else if (Active("only_number0") && req.number != 0) {
      why = "only_number0";
    } else if (!Answer(req, code, data, why)) {
      // why says what the device did not know
    } else {
      reply = Reply(req, code, data);
    }
    if (reply.empty()) {
      line_.Log("NOREPLY " + std::to_string(seq_) + " " + why);
      line_.Send(echo);
      return;
    }
    const Fault* slow = nullptr;
    if (Active("slow_reply", &slow) || !queued_.empty()) {
      // The line echoes at once; the device answers in turn, this request
      // after the replies still queued, and a slow one only after its delay.
      line_.Send(echo);
      queued_.push_back({Clock::now() + std::chrono::milliseconds(slow ? slow->ms : 0), seq_, reply,
                         slow != nullptr});
      return;
    }
    const Fault* late = nullptr;
    const Fault* split = nullptr;
    Active("late_reply", &late);
    Active("split_reply", &split);
    line_.Log("REPLY " + std::to_string(seq_) + " " + Hex(reply) + (late ? " late" : "") + (split ? " split" : ""));
    if (late) {
      // The device is busy meanwhile: what the program sends waits, and its
      // echo comes after this reply.
      line_.Send(echo);
      line_.SleepMs(late->ms);
      line_.Send(reply);
      return;
    }
    Bytes out = echo;
    if (split) {
      const size_t half = reply.size() / 2;
      out.insert(out.end(), reply.begin(), reply.begin() + half);
      line_.Send(out);
      line_.SleepMs(split->ms);
      line_.Send(Bytes(reply.begin() + half, reply.end()));
      return;
    }
    out.insert(out.end(), reply.begin(), reply.end());
    line_.Send(out);
  }

  using Clock = std::chrono::steady_clock;
  struct QueuedReply {
    Clock::time_point due;
    int seq;
    Bytes bytes;
    bool slow;
  };

  // Milliseconds until the first queued reply is due; -1 when none waits.
  int MsToNextReply() const {
    if (queued_.empty()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(queued_.front().due - Clock::now());
    return std::max(0, static_cast<int>(left.count()));
  }

  // Sends the queued replies that are due, in the order of their requests.
  void SendDueReplies() {
    while (!queued_.empty() && queued_.front().due <= Clock::now()) {
      const QueuedReply& r = queued_.front();
      line_.Log("REPLY " + std::to_string(r.seq) + " " + Hex(r.bytes) + (r.slow ? " slow" : ""));
      line_.Send(r.bytes);
      queued_.pop_front();
    }
  }

  Bytes Reply(const Request& req, int code, const Bytes& data) {
    int address = req.address;
    if (Active("wrong_address")) address = (address + 1) & 0xFFFF;
    // Sized once: header, data, then the checksum appended.
    Bytes r(kHeaderSize + data.size());
    r[0] = ':';
    r[1] = static_cast<uint8_t>(data.size());
    r[2] = static_cast<uint8_t>(address >> 8);
    r[3] = static_cast<uint8_t>(address & 0xFF);
    r[4] = static_cast<uint8_t>(code);
    std::copy(data.begin(), data.end(), r.begin() + kHeaderSize);
    uint8_t sum = Checksum(&r[1], r.size() - 1);
    if (Active("bad_checksum")) sum = static_cast<uint8_t>(sum + 1);
    r.push_back(sum);
    return r;
  }

  Bank& BankOf(int command) { return command >= 64 ? s_.bank : s_.main; }

  // The reply code and data for a request; false for a request the device
  // does not answer.
  bool Answer(const Request& req, int& code, Bytes& data, std::string& why) {
    const int base = req.command >= 64 ? req.command - 64 : req.command;
    const bool bankable = base == 5 || base == 6 || base == 23 || base == 24 || base == 25 || base == 30 || base == 31;
    if (req.command >= 64 && (!bankable || s_.device != "collector")) {
      why = "no bank command " + std::to_string(req.command);
      return false;
    }
    if (LoaderStopped(s_.loader)) {
      why = "loader stopped";
      return false;
    }
    Bank& bank = BankOf(req.command);
    switch (base) {
      case 5: {  // read a point slot
        if (req.address < 1 || req.address > s_.pointCapacity) return OutOfRange(why);
        const auto it = bank.points.find(req.address);
        const auto slot = it == bank.points.end() ? FreeSlot() : it->second;
        data.assign(slot.begin(), slot.end());
        return true;
      }
      case 6: {  // write a point slot
        if (req.address < 1 || req.address > s_.pointCapacity) return OutOfRange(why);
        if (req.data.size() != 32) return Malformed(why);
        std::array<uint8_t, 32> slot{};
        std::copy(req.data.begin(), req.data.end(), slot.begin());
        bank.points[req.address] = slot;
        line_.Log("STORE point " + std::to_string(req.address) + " " + Hex(req.data));
        return true;
      }
      case 7: {  // device setup: number, initialise flag, reading mode
        if (req.address != 0) return OutOfRange(why);
        if (req.data.size() != 16) return Malformed(why);
        const int number = req.data[2] * 256 + req.data[3];
        s_.readingMode = req.data[5];
        const std::string text = "#" + std::to_string(number) + "#\r";
        s_.main.entries[80] = EntryBytes(Bytes(text.begin(), text.end()));
        if (req.data[4] == 0xFF) {
          s_.events.clear();
          markedRead_.clear();
        }
        line_.Log("STORE setup " + Hex(req.data));
        return true;
      }
      case 8: {  // set the clock
        if (req.data.size() != 7) return Malformed(why);
        devsim::Clock c;
        c.second = FromBcd(req.data[0]);
        c.minute = FromBcd(req.data[1]);
        c.hour = FromBcd(req.data[2]);
        c.day = FromBcd(req.data[3]);
        c.weekday = req.data[4];
        c.month = FromBcd(req.data[5]);
        c.year = 2000 + FromBcd(req.data[6]);
        SetClock(s_, c);
        line_.Log("STORE clock " + Hex(req.data));
        return true;
      }
      case 9: {  // read the clock
        if (req.address != 0) return OutOfRange(why);
        const devsim::Clock c = CurrentClock(s_);
        data = {ToBcd(c.second), ToBcd(c.minute), ToBcd(c.hour),       ToBcd(c.day),
                static_cast<uint8_t>(c.weekday), ToBcd(c.month), ToBcd(c.year % 100)};
        return true;
      }
      case 10:  // reading mode, in data byte 5
        data.assign(6, 0);
        data[5] = static_cast<uint8_t>(s_.readingMode);
        return true;
      case 16:
      case 17: {  // read an event slot
        if (req.address >= s_.eventCapacity) return OutOfRange(why);
        const auto it = s_.events.find(req.address);
        if (it == s_.events.end()) {
          code = 255;
        } else if (it->second.state == EventSlot::State::Skipped ||
                   (base == 16 && s_.MarksFramed() && markedRead_.count(req.address))) {
          code = 254;
        } else {
          data.assign(it->second.framed.begin(), it->second.framed.end());
          if (base == 16 && s_.MarksFramed()) markedRead_.insert(req.address);
        }
        return true;
      }
      case 23:
      case 24: {  // write a block of the settings / parameters area
        const int entry = (base == 23 ? 61 : 1) + req.address / 3;
        if (entry > (base == 23 ? 80 : 50)) return OutOfRange(why);
        if (req.data.size() != 32) return Malformed(why);
        auto& e = Entry(bank, entry);
        std::copy(req.data.begin(), req.data.end(), e.begin() + 32 * (req.address % 3));
        line_.Log("STORE entry " + std::to_string(entry) + " block " + std::to_string(req.address % 3) + " " +
                  Hex(req.data));
        return true;
      }
      case 25: {  // read a configuration block
        const int entry = 1 + req.address / 3;
        if (entry > 80) return OutOfRange(why);
        const auto& e = Entry(bank, entry);
        data.assign(e.begin() + 32 * (req.address % 3), e.begin() + 32 * (req.address % 3 + 1));
        if (Active("short_reply")) data.pop_back();
        return true;
      }
      case 30: {  // read a schedule-memory block
        if (req.address >= kScheduleBlocks) return OutOfRange(why);
        const auto it = bank.blocks.find(req.address);
        if (it == bank.blocks.end()) data.assign(32, 0xFF);
        else data.assign(it->second.begin(), it->second.end());
        if (Active("short_reply")) data.pop_back();
        return true;
      }
      case 31: {  // write a schedule-memory block
        if (req.address >= kScheduleBlocks) return OutOfRange(why);
        if (req.data.size() != 32) return Malformed(why);
        std::array<uint8_t, 32> block{};
        std::copy(req.data.begin(), req.data.end(), block.begin());
        bank.blocks[req.address] = block;
        line_.Log("STORE block " + std::to_string(req.address) + " " + Hex(req.data));
        return true;
      }
      case 26:  // battery and temperature
        data = {static_cast<uint8_t>(s_.battery), static_cast<uint8_t>(s_.temperature & 0xFF)};
        return true;
      case 60:  // firmware block, loader command
      case 61:
        return LoaderAnswer(s_.loader, req.command, req.address, req.data, Active("unanswered_polls"), data, why,
                            line_);
      default:
        why = "unknown command " + std::to_string(req.command);
        return false;
    }
  }

  std::array<uint8_t, 100>& Entry(Bank& bank, int n) {
    auto it = bank.entries.find(n);
    if (it == bank.entries.end()) it = bank.entries.emplace(n, EntryBytes({})).first;
    return it->second;
  }

  static bool OutOfRange(std::string& why) {
    why = "address out of range";
    return false;
  }
  static bool Malformed(std::string& why) {
    why = "wrong data length";
    return false;
  }

  Scenario& s_;
  Line& line_;
  int seq_ = 0;
  int command_ = -1;  // of the request being answered
  std::deque<QueuedReply> queued_;
  std::set<int> markedRead_;  // event slots read by command 16 (events mark)  // replies of slow_reply and those waiting behind them
};

}  // namespace

void RunFramedDevice(Scenario& scenario, Line& line) { FramedDevice(scenario, line).Run(); }

}  // namespace devsim
