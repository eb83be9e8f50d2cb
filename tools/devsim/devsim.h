#pragma once
// The simulated device: its memory, its fault switches, the line it talks
// on, and the two protocol engines.

#include <array>
#include <chrono>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "loader.h"

namespace devsim {

using Bytes = std::vector<uint8_t>;

struct Clock {
  int year = 2025, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 0;
};

// One event slot: framed and byte-protocol forms of one record.
struct EventSlot {
  enum class State { Record, Skipped } state = State::Record;
  std::array<uint8_t, 16> framed{};
  std::array<uint8_t, 10> byteForm{};
};

// Point slots (1-based) and configuration entries (1..80) of one memory bank.
struct Bank {
  std::map<int, std::array<uint8_t, 32>> points;
  std::map<int, std::array<uint8_t, 100>> entries;
  // Schedule memory (patrol schedules, or an adapter's condition pairs):
  // 32-byte blocks 0..kScheduleBlocks-1; a block not set is 32 x FFh.
  std::map<int, std::array<uint8_t, 32>> blocks;
};
constexpr int kScheduleBlocks = 512;
// An adapter keeps its conditions in the schedule memory (conditions.cpp).
constexpr int kConditions = 340;

struct Fault {
  std::string kind;
  int from = 1;     // first request it applies to (1-based)
  int count = -1;   // requests it applies to; -1: all from `from` on
  int ms = 0;       // delay of late_reply, pause of split_reply
  int command = -1;  // framed: only requests with this command; -1 any
  bool AppliesTo(int request) const {
    return request >= from && (count < 0 || request < from + count);
  }
};

struct Scenario {
  std::string device = "recorder";
  bool framed = true;
  int baud = 57600;
  bool pace = false;
  int pointCapacity = 511;
  int eventCapacity = 4096;
  Clock clock;
  // A running clock moves on from the moment it was loaded or last set.
  bool clockRunning = false;
  std::chrono::steady_clock::time_point clockSetAt = std::chrono::steady_clock::now();
  int readingMode = 0;
  // What a read of new events (command 16) leaves behind: the events stay
  // new (keep), or they are marked read and not sent by 16 again (mark;
  // framed: such a slot answers 254). Unset: the framed protocol keeps,
  // the byte protocol marks.
  enum class AfterRead { Unset, Keep, Mark } afterRead = AfterRead::Unset;
  bool MarksFramed() const { return afterRead == AfterRead::Mark; }
  bool MarksByte() const { return afterRead != AfterRead::Keep; }
  int battery = 37;
  int temperature = 20;
  Bank main;
  Bank bank;  // a collector's second bank
  std::map<int, EventSlot> events;
  std::vector<Fault> faults;
  Loader loader;  // the firmware loader (framed)
};

// Reads a scenario file; on error returns false with a message naming the line.
bool LoadScenario(const std::string& path, Scenario& scenario, std::string& error);

// The 100-byte form of an entry text: the text, two zero bytes, blanks to
// byte 94, zeros in 95..99 (the form the program writes entries in).
std::array<uint8_t, 100> EntryBytes(const Bytes& text);
// A free point slot: 32 bytes FFh.
std::array<uint8_t, 32> FreeSlot();

// The device clock now: as set, or moved on by the seconds since when it runs.
Clock CurrentClock(const Scenario& scenario);
// Sets the clock (and the moment a running clock moves on from).
void SetClock(Scenario& scenario, const Clock& clock);

uint8_t ToBcd(int v);
int FromBcd(uint8_t b);

// The master side of the pseudo-terminal, with pacing and the log.
class Line {
 public:
  Line(int masterFd, bool pace, int baud, const std::string& logPath);
  ~Line();
  int Fd() const { return fd_; }
  // Sends bytes; paced at the baud rate (one deadline per byte) when asked.
  void Send(const Bytes& bytes);
  // Waits up to timeoutMs (-1: until stopped) for bytes and appends them;
  // false when nothing came (time-out or stop).
  bool Receive(Bytes& into, int timeoutMs);
  // Reads one byte, -1 when none came within timeoutMs.
  int ReceiveByte(int timeoutMs);
  void SleepMs(int ms);
  void Log(const std::string& text);
  // The slave descriptor devsim keeps open, closed with the master on a hang-up.
  void SetKeptSlave(int fd) { keptSlave_ = fd; }

 private:
  // Closes both sides once a hang-up was asked for; true when hung up.
  bool HungUp();
  int fd_;
  int keptSlave_ = -1;
  bool hungUp_ = false;
  bool pace_;
  double byteSeconds_;
  double lineFreeAt_ = 0;
  FILE* log_ = nullptr;
  Bytes pending_;  // bytes received ahead of a single-byte read
};

std::string Hex(const uint8_t* data, size_t n);
inline std::string Hex(const Bytes& b) { return Hex(b.data(), b.size()); }
bool StopRequested();
// SIGUSR1 asks devsim to hang the line up: it closes the master side and
// its own slave descriptor, so that the program's writes fail from then on.
bool HangupRequested();

// "condition N HEX": condition N (1..340) as its 48 bytes; false with the
// reason for a bad line.
bool ParseConditionLine(std::istream& in, Bank& bank, std::string& error);
// An adapter's condition memory not set by the scenario holds empty
// conditions (zeros).
void ClearConditionMemory(Scenario& scenario);

void RunFramedDevice(Scenario& scenario, Line& line);
void RunByteDevice(Scenario& scenario, Line& line);

}  // namespace devsim
