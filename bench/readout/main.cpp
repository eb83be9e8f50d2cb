// The event read-out, two ratios in one run:
//  - storing: events through the event storage (filter, cached look-ups of
//    names, seal devices and tags, the composed name, the insert) against a
//    bare insert of the same rows through the same prepared statement; goal
//    at least 0.5 (rate of storing / rate of inserting);
//  - read-out: a complete thorough read of 4096 event slots from devsim
//    pacing its bytes at 57 600 baud, storage included, against the line
//    time of its exchanges (the echo and the reply of each, at ten bits a
//    byte); goal at least 0.8 (line time / read-out time).
//
//   bench_readout [events]      (default 4096)
// Runs beside the program (its sql/ and devsim).
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "core/application.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "devices/byte_protocol.h"
#include "devices/device_memory.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/event_readout.h"
#include "devices/event_storage.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/firebird_setup.h"

namespace {

constexpr int kGroup = 1;
constexpr int kDevice = 7;

void FillDatabase(const QString& path, const QString& programDir) {
  using namespace platform::db;
  Connection c;
  c.Create({path, "SYSDBA", "masterkey"});
  Transaction t(c);
  RunScriptList(t, programDir + "/sql/create.list");
  t.Commit();
  Transaction w(c);
  for (const char* sql : {"insert into grupa (grupa_id, g_nazwa, g_tryb) values (1, 'Obiekt A', 0)",
                          "insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (7, 'Wartownik 7', 1)"}) {
    Statement s(w);
    s.Prepare(QByteArray(sql));
    s.Execute();
  }
  Statement point(w);
  point.Prepare(QByteArray("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (:P0, :P1, :P2, :P3)"));
  for (int code = 21; code < 71; ++code) {
    point.ClearParams();
    point.Bind(0, code);
    point.Bind(1, QByteArray("Punkt ") + QByteArray::number(code));
    point.Bind(2, data::kWorkingVersion);
    point.Bind(3, data::kStagedDescriptionsGroup);
    point.Execute();
  }
  for (int code = 1; code <= 20; ++code) {
    point.ClearParams();
    point.Bind(0, code);
    point.Bind(1, QByteArray("Zdarzenie ") + QByteArray::number(code));
    point.Bind(2, data::kSystemEventsVersion);
    point.Bind(3, data::kTypeProgrammedPoints);
    point.Execute();
  }
  w.Commit();
}

devices::TListaZdarzenCzytnika MakeEvents(int count) {
  devices::TListaZdarzenCzytnika events;
  for (int i = 0; i < count; ++i) {
    devices::TOpisZdarzeniaCzytnika e;
    e.code = QString::number(i % 10 == 0 ? 4 : 21 + i % 50);
    e.parameter = QStringLiteral("2");
    e.device = kDevice;
    e.day = 1 + i / 1440 % 28, e.month = 3, e.year = 26, e.hour = i / 60 % 24, e.minute = i % 60;
    events.push_back(e);
  }
  return events;
}

constexpr int kBaud = 57600;

// Starts devsim on the scenario; its slave path, or "" when it failed.
QString StartDevsim(QProcess& process, const QString& programDir, const QString& dir, const QString& scenario) {
  QFile file(dir + QStringLiteral("/scenario.txt"));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(scenario.toUtf8());
  file.close();
  process.setProgram(programDir + QStringLiteral("devsim"));
  // Without a log: writing it would slow the device below the line speed.
  process.setArguments({QStringLiteral("--scenario"), file.fileName()});
  process.start();
  QDeadlineTimer deadline(5000);
  while (!process.canReadLine() && !deadline.hasExpired()) process.waitForReadyRead(100);
  return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// One event-slot exchange on the line: the echo of the 8-byte request and
// the 22-byte reply with its record (request and echo overlap).
constexpr int kBytesPerEventExchange = 8 + 22;

double Seconds(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 4096;
  const QString programDir = QCoreApplication::applicationDirPath() + u'/';
  QTemporaryDir dir;
  QString error;
  try {
    if (!platform::fbclient::SetUpFirebird(programDir, &error)) throw platform::db::DbError(error);
    const QString database = dir.filePath("readout.fdb");
    FillDatabase(database, programDir);
    core::Session session;
    core::SessionScope installed(session);
    core::SetProgramFolder(programDir);
    session.settings.options.exportFolder = dir.path();
    platform::ui::Responder answers;  // no box may wait for a click here
    Tdm module;
    session.settings.database.databaseName = database;
    session.settings.database.password = QStringLiteral("masterkey");
    module.ApplyDatabaseSettings(session.settings.database);
    if (!data::ConnectDatabaseAtStart(programDir, &error)) throw platform::db::DbError(error);
    data::SetCurrentGroup(kGroup);

    const devices::TListaZdarzenCzytnika events = MakeEvents(count);
    std::vector<data::EventRecord> rows;
    const double storing = Seconds([&] {
      devices::EventStorage storage(kGroup, data::GetCurrentGroupMode());
      int next = 100;
      for (const auto& e : events) {
        const auto line = storage.StoreDeviceEvent(e, next, false);
        if (line) {
          data::EventRecord r;
          r.indicator = line->indicator, r.pointCode = line->code, r.text = line->name, r.date = line->date,
          r.time = line->time, r.device = line->device;
          rows.push_back(r);
        }
      }
      dm->trDORNIK.CommitRetaining();
    });
    const double inserting = Seconds([&] {
      for (const auto& r : rows) data::InsertEvent(r);
      dm->trDORNIK.CommitRetaining();
    });
    // A complete thorough read-out of a paced device, storage included.
    QProcess sim;
    const QString slave = StartDevsim(sim, programDir, dir.path(),
                                      QStringLiteral("device recorder\npace on\nbaud %1\ncapacity events %2\n"
                                                     "event_run 0 %2 code 21 2026-03-01 00:00 codes=50 device=7\n")
                                          .arg(kBaud)
                                          .arg(count));
    if (slave.isEmpty()) {
      std::fprintf(stderr, "devsim did not start\n");
      return 1;
    }
    platform::serial::ComPort port;
    port.SetPort(slave);
    devices::SetByteProtocolPort(&port);
    session.retryCount = 3;
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
    devices::Device().EventCapacity = count;
    devices::DetectConnectionType(false);
    dm->trDORNIK.CommitRetaining();
    int lines = 0;
    const double readout = Seconds([&] {
      bool ok = false;
      int position = 0;
      const auto read = devices::ReadEventList(ok, true, {}, true, position, {});
      if (!ok) std::fprintf(stderr, "the read failed after %zu events\n", read.size());
      const devices::StoredEvents stored = devices::StoreReadEvents(read, kDevice, position, false, nullptr);
      lines = static_cast<int>(read.size()) - stored.skipped;
    });
    devices::CloseDeviceSession();
    devices::SetByteProtocolPort(nullptr);
    sim.terminate();
    sim.waitForFinished(3000);
    // Every slot holds an event, and the read ends with one more exchange.
    const double lineSeconds = (count + 1.0) * kBytesPerEventExchange * 10.0 / kBaud;

    std::printf("events: %d\n", count);
    std::printf("storing through the event storage: %.3f s\n", storing);
    std::printf("bare inserts of the same rows:     %.3f s\n", inserting);
    std::printf("ratio insert time / storing time:  %.2f (goal >= 0.5)\n", inserting / storing);
    std::printf("thorough read-out, %d events stored: %.3f s\n", lines, readout);
    std::printf("line time of its exchanges:        %.3f s\n", lineSeconds);
    std::printf("ratio line time / read-out time:   %.2f (goal >= 0.8)\n", lineSeconds / readout);
  } catch (const platform::db::DbError& e) {
    std::fprintf(stderr, "database: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
