// The scenario file (format: README.md).
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "devsim.h"

namespace devsim {

// Keeps only the two lowest decimal digits, e.g. 2024 gives 24, which gives 0x24; 7 gives 0x07.
uint8_t ToBcd(int v) { return static_cast<uint8_t>((v / 10 % 10) * 16 + v % 10); }
// The inverse for valid BCD, e.g. 0x59 gives 59.
int FromBcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }

// A stopped clock is returned as stored; a running one adds the whole seconds since clockSetAt,
// e.g. 23:59:30 plus 45 s gives total 86415, so dayCount 1 and inDay 15, and the result is the
// next calendar day at 00:00:15.
Clock CurrentClock(const Scenario& s) {
  if (!s.clockRunning) return s.clock;
  using namespace std::chrono;
  const long long elapsed = duration_cast<seconds>(steady_clock::now() - s.clockSetAt).count();
  const Clock& c = s.clock;
  const long long total = ((c.hour * 60LL + c.minute) * 60 + c.second) + elapsed;
  const long long dayCount = total / 86400, inDay = total % 86400;
  // Date arithmetic on sys_days carries over month and year ends, including leap days.
  const sys_days start = year{c.year} / c.month / c.day;
  const year_month_day date{start + days{dayCount}};
  Clock now = c;
  now.year = static_cast<int>(date.year());
  now.month = static_cast<int>(static_cast<unsigned>(date.month()));
  now.day = static_cast<int>(static_cast<unsigned>(date.day()));
  now.hour = static_cast<int>(inDay / 3600);
  now.minute = static_cast<int>(inDay / 60 % 60);
  now.second = static_cast<int>(inDay % 60);
  // The weekday simply advances by the days passed, wrapping through 0 to 6 from whatever value
  // the scenario gave.
  now.weekday = static_cast<int>((c.weekday + dayCount) % 7);
  return now;
}

// Resetting the reference time makes a running clock continue from the newly set time.
void SetClock(Scenario& s, const Clock& clock) {
  s.clock = clock;
  s.clockSetAt = std::chrono::steady_clock::now();
}

// An entry is 100 bytes: the text, cut at 95 bytes, then two zero bytes, then blanks up to byte
// 94, and zeros in 95 to 99; e.g. "AB" gives 'A','B',0,0 and blanks in 4 to 94, and text of 93
// bytes or more gets no blanks.
std::array<uint8_t, 100> EntryBytes(const Bytes& text) {
  std::array<uint8_t, 100> e{};
  size_t n = text.size() < 95 ? text.size() : 95;
  for (size_t i = 0; i < n; ++i) e[i] = text[i];
  for (size_t i = n + 2; i < 95; ++i) e[i] = ' ';
  return e;
}

// A point slot filled with 0xFF is the one a "point N free" line produces.
std::array<uint8_t, 32> FreeSlot() {
  std::array<uint8_t, 32> s;
  s.fill(0xFF);
  return s;
}

namespace {

// Thrown by every parsing helper here; LoadScenario catches it and prefixes the path and line
// number.
struct ParseError {
  std::string text;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Spaces, colons and dashes are dropped before pairing digits, so "0A:1b" gives {0x0A, 0x1B}; tabs
// are not dropped and fail as non-hex, an odd digit count throws, and empty input gives no bytes.
Bytes ParseHex(const std::string& s) {
  Bytes out;
  std::string digits;
  for (char c : s)
    if (c != ' ' && c != ':' && c != '-') digits += c;
  if (digits.size() % 2) throw ParseError{"odd number of hex digits"};
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = HexValue(digits[i]), lo = HexValue(digits[i + 1]);
    if (hi < 0 || lo < 0) throw ParseError{"not hexadecimal: " + s};
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

// Text with \xHH escapes and \\ for a backslash, as raw bytes.
Bytes ParseText(const std::string& s) {
  Bytes out;
  // A double backslash gives one backslash and \x41 gives 0x41; a backslash not followed by a
  // complete escape is kept as a plain byte.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
    } else if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && HexValue(s[i + 2]) >= 0 &&
               HexValue(s[i + 3]) >= 0) {
      out.push_back(static_cast<uint8_t>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3])));
      i += 3;
    } else {
      out.push_back(static_cast<uint8_t>(s[i]));
    }
  }
  return out;
}

// Base 0, so "0x10" is 16 and "010" is 8; trailing text, an empty string and out-of-range values
// all become a ParseError.
int ParseInt(const std::string& s) {
  try {
    size_t used = 0;
    const int v = std::stoi(s, &used, 0);
    if (used != s.size()) throw ParseError{"not a number: " + s};
    return v;
  } catch (const std::logic_error&) {
    throw ParseError{"not a number: " + s};
  }
}

// "key=value" words after the fixed ones.
std::map<std::string, std::string> Options(std::istringstream& in) {
  // A later duplicate key overwrites the earlier one, and "key=" gives an empty value, which
  // Option then rejects as not a number.
  std::map<std::string, std::string> out;
  std::string word;
  while (in >> word) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) throw ParseError{"expected key=value: " + word};
    out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return out;
}

// An absent key gives the default; a present one must parse as a number.
int Option(const std::map<std::string, std::string>& o, const char* key, int def) {
  const auto it = o.find(key);
  return it == o.end() ? def : ParseInt(it->second);
}

// The date needs all three fields and the time needs hours and minutes, with seconds defaulting to
// 0; the seconds are stored only when s is given, and no field is range-checked.
void ParseDate(const std::string& date, const std::string& time, int& y, int& mo, int& d, int& h, int& mi,
               int* s) {
  int sec = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d) != 3) throw ParseError{"bad date: " + date};
  const int n = std::sscanf(time.c_str(), "%d:%d:%d", &h, &mi, &sec);
  if (n < 2) throw ParseError{"bad time: " + time};
  if (s) *s = sec;
}

// A point is "raw" with 32 hex bytes, "free", or a 7-byte tag serial followed by key=value
// options.
std::array<uint8_t, 32> ParsePoint(std::istringstream& in, const std::string& rest, bool framed) {
  std::string first;
  in >> first;
  if (first == "raw") {
    std::string hex;
    std::getline(in, hex);
    const Bytes b = ParseHex(hex);
    if (b.size() != 32) throw ParseError{"a raw point slot has 32 bytes"};
    std::array<uint8_t, 32> s{};
    for (int i = 0; i < 32; ++i) s[i] = b[i];
    return s;
  }
  if (first == "free") return FreeSlot();
  const Bytes code = ParseHex(first);
  if (code.size() != 7) throw ParseError{"a tag serial has 14 hex digits"};
  // name= takes the rest of the line, blanks included.
  std::string options = rest.substr(rest.find(first) + first.size());
  std::string name;
  // Everything after "name=" is the name, blanks included, and only the text before it is read as
  // options.
  const size_t at = options.find("name=");
  if (at != std::string::npos) {
    name = options.substr(at + 5);
    options = options.substr(0, at);
  }
  std::istringstream oin(options);
  const auto o = Options(oin);
  std::array<uint8_t, 32> s{};
  for (int i = 0; i < 7; ++i) s[i] = code[i];
  s[7] = static_cast<uint8_t>(Option(o, "flags", 0));
  const int number = Option(o, "number", 0);
  // Framed devices store the number as a big-endian word; the byte protocol stores four BCD
  // digits, e.g. 1234 gives 0x12, 0x34.
  if (framed) {
    s[8] = static_cast<uint8_t>(number >> 8);
    s[9] = static_cast<uint8_t>(number & 0xFF);
  } else {
    s[8] = ToBcd(number / 100);
    s[9] = ToBcd(number % 100);
  }
  const Bytes nameBytes = ParseText(name);
  // The name, escapes decoded, is cut or blank-padded to exactly 20 bytes.
  for (int i = 0; i < 20; ++i) s[10 + i] = i < static_cast<int>(nameBytes.size()) ? nameBytes[i] : ' ';
  s[30] = framed ? static_cast<uint8_t>(Option(o, "schedule", 0)) : 0;
  s[31] = 0;
  return s;
}

// "skipped" only sets the state; "raw" fills one of the two encodings by length; "tag" and "code"
// fill both, so the event serves either protocol.
EventSlot ParseEvent(std::istringstream& in) {
  EventSlot e;
  std::string form;
  in >> form;
  if (form == "skipped") {
    e.state = EventSlot::State::Skipped;
    return e;
  }
  if (form == "raw") {
    std::string hex;
    std::getline(in, hex);
    const Bytes b = ParseHex(hex);
    // Only the form matching the raw length is filled; the other stays as EventSlot initialises
    // it.
    if (b.size() == 16) {
      for (int i = 0; i < 16; ++i) e.framed[i] = b[i];
    } else if (b.size() == 10) {
      for (int i = 0; i < 10; ++i) e.byteForm[i] = b[i];
    } else {
      throw ParseError{"a raw event has 16 (framed) or 10 (byte protocol) bytes"};
    }
    return e;
  }
  if (form != "tag" && form != "code") throw ParseError{"event form is tag, code, raw or skipped"};
  std::string what, date, time;
  in >> what >> date >> time;
  int y, mo, d, h, mi;
  // Events have minute resolution, so seconds are parsed but not kept.
  ParseDate(date, time, y, mo, d, h, mi, nullptr);
  const auto o = Options(in);
  const int status = Option(o, "status", 0), kind = Option(o, "kind", 0), device = Option(o, "device", 1);
  auto& f = e.framed;
  f[0] = static_cast<uint8_t>(status);
  // Kind goes in the high nibble and the low bit marks a tag, e.g. kind 5 for a tag gives 0x51.
  f[1] = static_cast<uint8_t>((kind << 4) | (form == "tag" ? 1 : 0));
  f[2] = ToBcd(d);
  f[3] = ToBcd(mo);
  f[4] = ToBcd(y % 100);
  f[5] = ToBcd(h);
  f[6] = ToBcd(mi);
  f[7] = static_cast<uint8_t>(device >> 8);
  f[8] = static_cast<uint8_t>(device & 0xFF);
  int code = 0;
  // Tag events carry the serial in bytes 9 to 15; code events carry the code big-endian in 9-10
  // and two parameter bytes in 11-12.
  if (form == "tag") {
    const Bytes serial = ParseHex(what);
    if (serial.size() != 7) throw ParseError{"a tag serial has 14 hex digits"};
    for (int i = 0; i < 7; ++i) f[9 + i] = serial[i];
  } else {
    code = ParseInt(what);
    f[9] = static_cast<uint8_t>(code >> 8);
    f[10] = static_cast<uint8_t>(code & 0xFF);
    f[11] = static_cast<uint8_t>(Option(o, "param", 0));
    f[12] = static_cast<uint8_t>(Option(o, "param2", 0));
  }
  // The byte form keeps only the low byte of the device, the code as four BCD digits (0 for tags),
  // and the century last, e.g. 2024 gives b[6]=0x24 and b[9]=0x20.
  auto& b = e.byteForm;
  b[0] = static_cast<uint8_t>(status);
  b[1] = static_cast<uint8_t>(device);
  b[2] = ToBcd(code / 100);
  b[3] = ToBcd(code % 100);
  b[4] = ToBcd(d);
  b[5] = ToBcd(mo);
  b[6] = ToBcd(y % 100);
  b[7] = ToBcd(h);
  b[8] = ToBcd(mi);
  b[9] = ToBcd(y / 100);
  return e;
}

// "event_run FIRST COUNT code C DATE TIME [options] [codes=K]" (or "tag
// SERIAL ..."): COUNT events in the slots from FIRST on (wrapping at the
// capacity), one minute apart; with codes=K the code runs C, C+1, ...
// C+K-1 and again.
void ExpandEventRun(Scenario& s, int first, int count, const std::string& fields) {
  std::istringstream in(fields);
  std::string form, what, date, time;
  in >> form >> what >> date >> time;
  if (form != "code" && form != "tag") throw ParseError{"a run of events is of codes or tags"};
  if (count < 0 || first < 0) throw ParseError{"a run of events needs a first slot and a count"};
  int y, mo, d, h, mi;
  ParseDate(date, time, y, mo, d, h, mi, nullptr);
  std::string options, word;
  int cycle = 1;
  // codes= is taken out, and every other word is passed on unchanged to each event of the run.
  while (in >> word) {
    if (word.rfind("codes=", 0) == 0) cycle = ParseInt(word.substr(6));
    else options += " " + word;
  }
  if (cycle < 1) throw ParseError{"codes= is at least 1"};
  // timegm and gmtime_r work in UTC, so the one-minute steps roll over hours, days and months
  // without any time-zone shift, e.g. 23:59 plus one step gives 00:00 on the next day.
  std::tm start{};
  start.tm_year = y - 1900;
  start.tm_mon = mo - 1;
  start.tm_mday = d;
  start.tm_hour = h;
  start.tm_min = mi;
  const time_t t0 = timegm(&start);
  const int code = form == "code" ? ParseInt(what) : 0;
  for (int i = 0; i < count; ++i) {
    const time_t t = t0 + 60 * static_cast<time_t>(i);
    std::tm at{};
    gmtime_r(&t, &at);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                  at.tm_hour, at.tm_min);
    // With C=100 and codes=3 the codes run 100, 101, 102, 100, and so on; a tag run repeats the
    // same serial.
    const std::string c = form == "code" ? std::to_string(code + i % cycle) : what;
    std::istringstream one(form + " " + c + " " + stamp + options);
    // Slots wrap at the capacity, e.g. capacity 10, first 8 and count 4 fill slots 8, 9, 0 and 1,
    // and a later event overwrites an earlier one in the same slot.
    s.events[(first + i) % s.eventCapacity] = ParseEvent(one);
  }
}

// The only fault names a scenario may use.
const char* kFaultKinds[] = {"no_reply",     "late_reply",   "slow_reply", "split_reply", "bad_checksum",
                             "wrong_address", "only_number0", "silence",    "wrong_final", "short_reply", "unanswered_polls"};

Fault ParseFault(std::istringstream& in) {
  Fault f;
  in >> f.kind;
  bool known = false;
  for (const char* k : kFaultKinds) known = known || f.kind == k;
  if (!known) throw ParseError{"unknown fault: " + f.kind};
  const auto o = Options(in);
  // Defaults when an option is absent: from 1, count -1, cmd -1 and ms 0.
  f.from = Option(o, "from", 1);
  f.count = Option(o, "count", -1);
  f.command = Option(o, "cmd", -1);
  f.ms = Option(o, "ms", 0);
  return f;
}

// Unless the scenario gave main-bank entry 51, it gets the model prefix plus "000001"; any device
// not named below gets the 10R0 prefix.
void DefaultModel(Scenario& s) {
  std::string model = "10R0";
  if (s.device == "adapter") model = "10A0";
  if (s.device == "collector") model = "10C0";
  if (s.device == "seal") model = "10S0";
  if (!s.main.entries.count(51)) {
    const std::string serial = model + "000001";
    s.main.entries[51] = EntryBytes(Bytes(serial.begin(), serial.end()));
  }
}

}  // namespace

// Blank lines, lines starting with '#', and a trailing CR are ignored; on failure `s` keeps
// whatever fields were set before the bad line.
bool LoadScenario(const std::string& path, Scenario& s, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::string raw;
  int number = 0;
  bool capacitySet = false;
  // Point lines depend on the protocol: read them after everything else.
  std::vector<std::pair<int, std::string>> pointLines;
  // Runs of events need the capacity, which the file may give after them.
  struct EventRun {
    int line, first, count;
    std::string fields;
  };
  std::vector<EventRun> eventRuns;
  try {
    while (std::getline(file, raw)) {
      ++number;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      const size_t first = raw.find_first_not_of(" \t");
      if (first == std::string::npos || raw[first] == '#') continue;
      std::istringstream in(raw);
      std::string key;
      in >> key;
      // The "bank" prefix sends entry, block, condition and point lines to the second bank; other
      // keys accept the prefix but do not use the bank.
      Bank* bank = &s.main;
      if (key == "bank") {
        bank = &s.bank;
        in >> key;
      }
      if (key == "device") {
        in >> s.device;
        if (s.device != "recorder" && s.device != "collector" && s.device != "adapter" && s.device != "seal")
          throw ParseError{"device is recorder, collector, adapter or seal"};
      } else if (key == "protocol") {
        std::string p;
        in >> p;
        if (p != "framed" && p != "byte") throw ParseError{"protocol is framed or byte"};
        s.framed = p == "framed";
      } else if (key == "baud") {
        std::string v;
        in >> v;
        s.baud = ParseInt(v);
      } else if (key == "pace") {
        std::string v;
        in >> v;
        s.pace = v == "on";
      } else if (key == "capacity") {
        std::string what, v;
        in >> what >> v;
        if (what == "points") s.pointCapacity = ParseInt(v);
        else if (what == "events") s.eventCapacity = ParseInt(v), capacitySet = true;
        else throw ParseError{"capacity of points or events"};
      } else if (key == "clock") {
        std::string date, time, weekday, running;
        in >> date >> time >> weekday >> running;
        auto& c = s.clock;
        ParseDate(date, time, c.year, c.month, c.day, c.hour, c.minute, &c.second);
        // The weekday and the word "running" are both optional, with the weekday defaulting to 0.
        c.weekday = weekday.empty() ? 0 : ParseInt(weekday);
        if (!running.empty() && running != "running") throw ParseError{"clock ... [running]"};
        s.clockRunning = running == "running";
        // A running clock counts from the moment the scenario was read.
        s.clockSetAt = std::chrono::steady_clock::now();
      } else if (key == "mode") {
        std::string v;
        in >> v;
        s.readingMode = ParseInt(v);
      } else if (key == "events") {
        std::string v;
        in >> v;
        if (v != "keep" && v != "mark") throw ParseError{"events keep or events mark"};
        s.afterRead = v == "mark" ? Scenario::AfterRead::Mark : Scenario::AfterRead::Keep;
      } else if (key == "status") {
        std::string b, t;
        in >> b >> t;
        s.battery = ParseInt(b);
        s.temperature = ParseInt(t);
      } else if (key == "entry") {
        std::string n;
        in >> n;
        const int entry = ParseInt(n);
        // Entries are numbered 1 to 80.
        if (entry < 1 || entry > 80) throw ParseError{"entries are numbered 1 to 80"};
        std::string rest;
        std::getline(in, rest);
        // Only the one separating blank is removed, so any further leading blanks belong to the
        // entry text.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (rest.rfind("raw ", 0) == 0) {
          const Bytes b = ParseHex(rest.substr(4));
          if (b.size() != 100) throw ParseError{"a raw entry has 100 bytes"};
          std::array<uint8_t, 100> e{};
          for (int i = 0; i < 100; ++i) e[i] = b[i];
          bank->entries[entry] = e;
        } else {
          bank->entries[entry] = EntryBytes(ParseText(rest));
        }
      } else if (key == "block") {
        std::string n, hex;
        in >> n >> hex;
        const int block = ParseInt(n);
        if (block < 0 || block >= kScheduleBlocks) throw ParseError{"blocks are numbered 0 to 511"};
        const Bytes b = ParseHex(hex);
        if (b.size() != 32) throw ParseError{"a block has 32 bytes"};
        std::array<uint8_t, 32> data{};
        std::copy(b.begin(), b.end(), data.begin());
        bank->blocks[block] = data;
      } else if (key == "condition") {
        std::string why;
        if (!ParseConditionLine(in, *bank, why)) throw ParseError{why};
      } else if (key == "point") {
        // Point lines are held back because their encoding depends on the protocol line, which may
        // come later in the file.
        pointLines.emplace_back(number, raw);
      } else if (key == "event") {
        std::string n;
        in >> n;
        s.events[ParseInt(n)] = ParseEvent(in);
      } else if (key == "event_run") {
        std::string first, count;
        in >> first >> count;
        std::string rest;
        std::getline(in, rest);
        // Event runs are held back until the capacity is known.
        eventRuns.push_back({number, ParseInt(first), ParseInt(count), rest});
      } else if (key == "fault") {
        s.faults.push_back(ParseFault(in));
      } else if (key == "loader") {
        std::string rest, why;
        std::getline(in, rest);
        if (!ParseLoaderLine(rest, s.loader, why)) throw ParseError{why};
      } else {
        throw ParseError{"unknown key: " + key};
      }
    }
    for (const auto& [line, text] : pointLines) {
      // Restoring the original line number makes a deferred error point at the line that caused
      // it.
      number = line;
      std::istringstream in(text);
      std::string key, n;
      in >> key;
      Bank* bank = &s.main;
      if (key == "bank") {
        bank = &s.bank;
        in >> key;
      }
      in >> n;
      const int slot = ParseInt(n);
      std::string rest;
      std::getline(in, rest);
      std::istringstream pin(rest);
      bank->points[slot] = ParsePoint(pin, rest, s.framed);
    }
    // A collector without a "capacity events" line gets 65536 slots, set before the runs expand so
    // that their wrapping uses it.
    if (!capacitySet && s.device == "collector") s.eventCapacity = 65536;
    for (const EventRun& run : eventRuns) {
      number = run.line;
      ExpandEventRun(s, run.first, run.count, run.fields);
    }
  } catch (const ParseError& e) {
    error = path + ":" + std::to_string(number) + ": " + e.text;
    return false;
  }
  // Default entry 51 and condition memory are only set up once the whole file has parsed.
  DefaultModel(s);
  ClearConditionMemory(s);
  return true;
}

}  // namespace devsim
