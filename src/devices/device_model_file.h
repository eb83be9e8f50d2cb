#pragma once
// "czytniki.ini", the device-model file in the program folder: the framed
// protocol's line speed and answer delay, and per device model its memory
// sizes and device kind. Every value read is written back under its key at
// once, so after the first use the file lists the values in force and users
// can tune them there. A missing file or key gives the defaults; a value
// that is not a number, or one the program cannot use, reads as the default:
// a speed the system has no setting for, a delay outside 0 to 60000 ms,
// point capacities outside 1 to 65535, event capacities outside 1 to 65536
// (what the frame's 16-bit slot address reaches), kinds other than 1 to 4.

#include <QString>

namespace devices {

inline constexpr char kDeviceModelFileName[] = "czytniki.ini";

// Device kinds of the model file.
enum DeviceKind { kKindAdapter = 1, kKindRecorder = 2, kKindCollector = 3, kKindSeal = 4 };

struct ModelCapacities {
  int points = 511;   // `punkty`
  int events = 4096;  // `zapisy`
  int kind = kKindRecorder;  // `grupa`
};

class DeviceModelFile {
 public:
  // path: the file itself (program folder + kDeviceModelFileName).
  explicit DeviceModelFile(QString path) : path_(std::move(path)) {}
  const QString& Path() const { return path_; }

  // MAIN / predkosc (default 57600), written back.
  int BaudRate() const;
  // MAIN / zwloka in milliseconds (default 30), written back.
  int AnswerDelay() const;
  // The model's section (see SectionOf): punkty, zapisy and grupa, each
  // written back.
  ModelCapacities ReadModel(const QString& modelId) const;
  // The model's grupa without writing anything; 2 when it is missing or the
  // file cannot be read.
  int ModelGroup(const QString& modelId) const;

  // The section of a model id: the id itself when it is four letters or
  // digits, else "err" (an empty id, or device text that must not become a
  // section name of the file).
  static QString SectionOf(const QString& modelId);
  // 65536 for the collector "10C0" (trimmed, any letter case), else 4096.
  static int DefaultRecordCapacity(const QString& modelId);

 private:
  int ReadBack(const QString& section, const QString& key, int defaultValue, bool (*usable)(int)) const;
  QString path_;
};

}  // namespace devices
