// The byte protocol against a device that answers anything: the bytes of
// the input come from the far end of a pseudo-terminal while the read,
// write and clock conversations run on the program's port.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "devices/byte_protocol.h"
#include "fuzz/fuzz_support.h"
#include "platform/serial/com_port.h"

using namespace devices;

namespace {

struct Line {
  int master = -1, slave = -1;
  platform::serial::ComPort port;

  Line() {
    char name[128];
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) std::abort();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    port.SetPort(QString::fromLocal8Bit(name));
    // Reads take what is queued: the answers are all there before the
    // conversation starts.
    port.SetTimeouts({platform::serial::ReadTimeouts::kNoWait, 0, 0});
    port.Open();
    SetByteProtocolPort(&port);
  }

  // The device's answers, queued whole on the program's side before the
  // conversation starts; what the program wrote before is dropped.
  void Answer(const QByteArray& bytes) {
    char drain[256];
    while (::read(master, drain, sizeof drain) > 0) {
    }
    port.PurgeInput();
    if (!bytes.isEmpty() && ::write(master, bytes.constData(), bytes.size()) != bytes.size()) std::abort();
    for (int i = 0; i < 1000 && port.Line().BytesQueued() < bytes.size(); ++i) ::usleep(100);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Line line;
  if (size > 4096) return 0;
  const auto [readAnswers, writeAnswers] = fuzz::Split(data, size);

  line.Answer(readAnswers);
  int records = 0;
  const ReadConversationResult read = RunReadConversation(5, [&](const TByteRecord& r) {
    ++records;
    ClassifyByteRecord(r);
  });
  if (read.dataRecords != records) std::abort();

  line.Answer(writeAnswers);
  std::vector<TByteRecord> out(3, EndByteRecord());
  const WriteConversationResult write = RunWriteConversation(6, out);
  if (write.recordsSent > 3) std::abort();

  line.Answer(readAnswers.right(13));
  RunClockRead();
  return 0;
}
