// The firmware loader (format of the status and of a program's header:
// README.md, "Firmware loader").
#include "loader.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "devsim.h"

namespace devsim {

namespace {

// State values kept in Loader::state and reported in status byte 20; a loaded kind of 0 means
// mainware, and kBootwareKind is the value a "loaded ... bootware" scenario line sets.
constexpr int kNormalState = 10;
constexpr int kMainwareLoaded = 0;
constexpr int kBootwareLoaded = 100;
constexpr int kBroken = 250;
constexpr int kProgrammed = 255;
constexpr int kBootwareKind = 85;

// Sub-commands of a loader request, carried in its address field rather than in data.
constexpr int kStatusQuery = 0;
constexpr int kVerifyMainware = 202;
constexpr int kVerifyBootware = 212;
constexpr int kProgram = 200;
constexpr int kEnd = 255;

// Writes the low 16 bits big-endian, e.g. value 0x1234 at 16 gives out[16]=0x12 and out[17]=0x34.
void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value >> 8 & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

int Word(const std::array<uint8_t, 32>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

// Builds the 32-byte status reply: name in bytes 0 to 14 (byte 15 always stays 0), versions at 16
// and 18, state at 20, loaded version at the unaligned pair 21-22, loaded kind at 23, lowest
// versions at 24 and 26, battery flag at 28, and zeros after it.
std::vector<uint8_t> Status(const Loader& l) {
  std::vector<uint8_t> s(32, 0);
  for (size_t i = 0; i < l.name.size() && i < 15; ++i) s[i] = static_cast<uint8_t>(l.name[i]);
  PutWord(s, 16, l.bootware);
  PutWord(s, 18, l.mainware);
  s[20] = static_cast<uint8_t>(l.state);
  PutWord(s, 21, l.loadedVersion);
  s[23] = static_cast<uint8_t>(l.loadedKind);
  PutWord(s, 24, l.lowestBootware);
  PutWord(s, 26, l.lowestMainware);
  s[28] = l.batteryLow ? 1 : 0;
  return s;
}

// Verification: a header in block 0, every block it counts, and the kind
// the sub-command names.
void Verify(Loader& l, int sub, Line& line) {
  // The header is block 0, which holds the version at bytes 16-17, the block count at 18-19 and
  // the kind at byte 24; blocks 0 to count-1 must all be stored, so a count of 3 needs addresses
  // 0, 1 and 2, and blocks past the count are ignored.
  const auto header = l.blocks.find(0);
  bool complete = header != l.blocks.end();
  int kind = 0, version = 0, count = 0;
  if (complete) {
    kind = header->second[24];
    version = Word(header->second, 16);
    count = Word(header->second, 18);
    complete = count > 0;
    for (int k = 0; k < count && complete; ++k) complete = l.blocks.count(k) > 0;
  }
  // A mainware verify needs kind 0, while a bootware verify accepts any nonzero kind, not only 85.
  const bool kindRight = (sub == kVerifyMainware) == (kind == 0);
  l.loadedKind = kind;
  if (complete && kindRight) {
    l.state = sub == kVerifyMainware ? kMainwareLoaded : kBootwareLoaded;
    l.loadedVersion = version;
  } else {
    l.state = kBroken;
  }
  line.Log("LOADER verify " + std::to_string(sub) + (l.state == kBroken ? " failed" : " ok") + " blocks=" +
           std::to_string(l.blocks.size()));
}

void Program(Loader& l, Line& line) {
  // Programming only succeeds straight after a successful verify; afterwards the state is
  // kProgrammed, so a further program without a new verify breaks.
  if (l.programBreaks || (l.state != kMainwareLoaded && l.state != kBootwareLoaded)) {
    l.state = kBroken;
    line.Log("LOADER program broken");
    return;
  }
  const bool mainware = l.state == kMainwareLoaded;
  (mainware ? l.mainware : l.bootware) = l.loadedVersion;
  l.state = kProgrammed;
  line.Log(std::string("LOADER program ") + (mainware ? "mainware " : "bootware ") + std::to_string(l.loadedVersion));
}

// Base 0 accepts "100", "0x64" or "0144"; trailing text throws invalid_argument, and stoi throws
// out_of_range for huge values, and the caller catches both as logic_error.
int Number(const std::string& s) {
  size_t used = 0;
  const int v = std::stoi(s, &used, 0);
  if (used != s.size()) throw std::invalid_argument(s);
  return v;
}

}  // namespace

bool ParseLoaderLine(const std::string& rest, Loader& l, std::string& error) {
  std::istringstream in(rest);
  std::string what, a, b;
  in >> what >> a >> b;
  try {
    if (what == "name") {
      // The name is everything after the word "name" with leading blanks removed, so blanks inside
      // the name survive.
      const size_t at = rest.find("name") + 4;
      const size_t from = rest.find_first_not_of(' ', at);
      l.name = from == std::string::npos ? std::string() : rest.substr(from);
    } else if (what == "bootware") {
      l.bootware = Number(a);
    } else if (what == "mainware") {
      l.mainware = Number(a);
    } else if (what == "state") {
      l.state = Number(a);
    } else if (what == "loaded") {
      l.loadedVersion = Number(a);
      // The kind may be a word or a number; with no third word it is mainware (0).
      l.loadedKind = b == "bootware" ? kBootwareKind : b == "mainware" || b.empty() ? 0 : Number(b);
    } else if (what == "lowest" && (a == "bootware" || a == "mainware")) {
      (a == "bootware" ? l.lowestBootware : l.lowestMainware) = Number(b);
    } else if (what == "battery" && (a == "low" || a == "ok")) {
      l.batteryLow = a == "low";
    } else if (what == "busy") {
      l.busyPolls = Number(a);
    } else if (what == "stop_after") {
      l.stopAfterBlocks = Number(a);
    } else if (what == "program" && a == "breaks") {
      l.programBreaks = true;
    } else {
      error = "unknown loader line: " + rest;
      return false;
    }
  } catch (const std::logic_error&) {
    error = "not a number in: loader " + rest;
    return false;
  }
  return true;
}

bool LoaderStopped(const Loader& loader) { return loader.stopped; }

// Command 60 stores a firmware block; every other command value is handled as a loader command
// whose sub-command is the address.
bool LoaderAnswer(Loader& l, int command, int address, const std::vector<uint8_t>& data, bool unansweredPolls,
                  std::vector<uint8_t>& reply, std::string& why, Line& line) {
  if (command == 60) {
    if (data.size() != 32) {
      why = "wrong data length";
      return false;
    }
    // blocksTaken is never reset, even by block 0 or end, so with stop_after 3 the first three
    // blocks of the whole session are stored and the fourth makes the device fall silent.
    if (l.stopAfterBlocks >= 0 && l.blocksTaken >= l.stopAfterBlocks) {
      l.stopped = true;
      line.Log("LOADER stopped");
      why = "loader stopped";
      return false;
    }
    // Block 0 starts a new program.
    if (address == 0) l.blocks.clear();
    std::array<uint8_t, 32> block{};
    std::copy(data.begin(), data.end(), block.begin());
    // A block sent again to the same address replaces the earlier one.
    l.blocks[address] = block;
    ++l.blocksTaken;
    line.Log("STORE firmware " + std::to_string(address) + " " + Hex(data));
    return true;
  }
  // Loader commands carry no data, and their sub-command must fit in one byte.
  if (!data.empty() || address > 255) {
    why = "wrong loader request";
    return false;
  }
  switch (address) {
    case kStatusQuery:
      // After a verify or program, the next busyPolls status queries are refused one by one before
      // any is answered.
      if (l.busyLeft > 0) {
        --l.busyLeft;
        why = "loader busy";
        return false;
      }
      if (l.polling && unansweredPolls) {
        why = "unanswered_polls";
        return false;
      }
      // Once a status query is answered, the unanswered_polls fault no longer applies until the
      // next verify or program.
      l.polling = false;
      reply = Status(l);
      return true;
    case kVerifyMainware:
    case kVerifyBootware:
      Verify(l, address, line);
      break;
    case kProgram:
      Program(l, line);
      break;
    // End forgets the received program and its version but keeps loadedKind and the installed
    // versions.
    case kEnd:
      l.blocks.clear();
      l.loadedVersion = 0;
      l.state = kNormalState;
      line.Log("LOADER end");
      return true;
    default:
      why = "unknown loader command " + std::to_string(address);
      return false;
  }
  // Verify and program leave the reply untouched and arm the busy count and the wait for a status
  // query.
  l.busyLeft = l.busyPolls;
  l.polling = true;
  return true;
}

}  // namespace devsim
