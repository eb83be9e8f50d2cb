#pragma once
// The firmware loader of a framed device: its status, the blocks of a new
// program (command 60) and the loader commands (command 61: status,
// verify, program, end/erase), with a battery that may be too low, a
// loader busy for some polls and a device that falls silent part-way.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

class Line;

struct Loader {
  // What the scenario sets (README.md, "loader" lines).
  std::string name = "VXR";  // device type name of the status, up to 15 characters
  int bootware = 100;        // versions x 100 in the device; 0: none
  int mainware = 100;
  int state = 10;            // loader state; 10: normal operation
  int loadedVersion = 0;
  int loadedKind = 0;        // 0 Mainware, 85 Bootware
  int lowestBootware = 0;
  int lowestMainware = 0;
  bool batteryLow = false;
  int busyPolls = 0;         // status queries left unanswered after a verify or program
  int stopAfterBlocks = -1;  // blocks taken before the device answers nothing more; -1 never
  bool programBreaks = false;  // programming leaves the loaded program broken

  // What the device has been sent.
  std::map<int, std::array<uint8_t, 32>> blocks;
  int blocksTaken = 0;
  int busyLeft = 0;
  bool polling = false;  // a verify or program waits for its status query
  bool stopped = false;
};

// One "loader ..." scenario line without its key; false with the error.
bool ParseLoaderLine(const std::string& rest, Loader& loader, std::string& error);

// True once the device has fallen silent (stop_after).
bool LoaderStopped(const Loader& loader);

// The reply data of command 60 or 61; false with `why` for a request the
// device does not answer. unansweredPolls: the fault "unanswered_polls"
// applies to this request (a status query after a verify or program then
// gets no reply).
bool LoaderAnswer(Loader& loader, int command, int address, const std::vector<uint8_t>& data, bool unansweredPolls,
                  std::vector<uint8_t>& reply, std::string& why, Line& line);

}  // namespace devsim
