#pragma once
// What the program knows about the connected device and the device port:
// the connection type, which port object is open, the model id of the last
// probe, the device's kind and memory capacities, and the group chosen for
// a collector's memory bank. One object for the whole run (Device()).

#include <QString>

namespace platform::serial {
class ComPort;
}

namespace devices {

// Connection types.
constexpr int kConnectionNone = 0;          // from start until the first device command
constexpr int kConnectionUndetermined = -1;
constexpr int kConnectionByte = 2;
constexpr int kConnectionFramed = 3;

// Model ids (first four characters of configuration entry 51).
inline constexpr char kAdapterModelId[] = "10A0";
inline constexpr char kCollectorModelId[] = "10C0";
inline constexpr char kSealModelId[] = "10S0";

// What the device panel shows of the last device read (the window side
// shows these texts as plain text).
struct DevicePanelTexts {
  QString serial;       // lbNRSER
  QString version;      // lbWERSJA
  QString name;         // lbNAZWA
  QString number;       // lbNUMER
  QString battery;      // Napiecie
  QString temperature;  // Temperatura
  QString readingMode;  // labTryb
  bool batteryRed = false;
  bool read = false;     // the group box lime after a read, yellow when unavailable
  QString caption;       // gbCZYTNIK; empty: the window's own
  bool temperatureAndModeVisible = true;  // hidden for a seal
};

struct DeviceState {
  int ConnectionType = kConnectionNone;
  bool portOpen = false;
  int portType = kConnectionUndetermined;  // the type the device port was opened with
  QString ModelId;                         // empty after a byte-protocol or failed probe

  // The device last identified (read-out, configuration read), and the
  // program-wide capacities used while it has none.
  // FDeviceKind: the model file's kind (1 adapter, 2 recorder, 3 collector,
  // 4 seal); 0 before the first configuration read.
  int FDeviceKind = 0;
  // Reading mode the device reported: 0 programmed points, 1 known points
  // normally and unknown ones as a code, 2 any points; -1 not available
  // (always on the byte protocol).
  int FReadingMode = -1;
  // 0 before any configuration read, 1 after a failed one (fallback
  // capacities in force), 2 after a successful one.
  int FConfigState = 0;
  // Model id of the last device read: the first four characters of entry 51
  // as read (not trimmed).
  QString DeviceModelId;
  // The device number of entry 80 (0 when it is no number).
  int FDeviceNumber = 0;
  // The current group's mode, refreshed by each configuration read and
  // device check (the settings dialog reads it).
  int CurrentGroupClass = 0;
  DevicePanelTexts panel;
  int FPointCapacity = 0;
  int FEventCapacity = 0;
  int PointCapacity = 511;
  int EventCapacity = 4096;
  // Group chosen for a collector's memory bank; 0: ask again.
  int FMemoryGroup = 0;

  // The device-model file (program folder + "czytniki.ini"); empty: defaults.
  QString modelFilePath;
};

DeviceState& Device();

bool IsAdapterModel();
bool IsCollectorModel();

}  // namespace devices
