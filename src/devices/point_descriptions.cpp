#include "devices/point_descriptions.h"

#include <QHash>

#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/text/cp1250.h"

namespace devices {

namespace {

using platform::dataset::Dataset;
using platform::db::Transaction;

constexpr int kFramedEmptyNumber = 65535;
constexpr int kFramedErased = 0x80;
constexpr int kByteErased = 0xFF;
constexpr int kPersonalBit = 0x01;
constexpr int kInitiatingBit = 0x02;
constexpr int kRoundBit = 0x04;
// Four BCD digits give at most 9999; more means the slot's number bytes
// were no BCD (an erased slot reads FF FF).
constexpr int kLargestBcdNumber = 9999;
constexpr int kIncidentStatus = 1;
constexpr int kLoanStatus = 2;
const QString kErasedSerial = QStringLiteral("FFFFFFFFFFFFFF");

std::unique_ptr<Dataset> Query(Transaction& transaction, const QString& sql, const QVariantList& values) {
  auto q = std::make_unique<Dataset>(QStringLiteral("PointDescriptionsQuery"));
  q->SetDatabase(&dm->dbDORNIK);
  q->SetTransaction(&transaction);
  q->SetSql(sql);
  data::SetQueryParams(*q, values);
  q->Open();
  return q;
}

QString Flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("N"); }

struct Flags {
  QString erase = QStringLiteral("N"), personal = QStringLiteral("N"), round = QStringLiteral("N"),
          initiating = QStringLiteral("N"), incident = QStringLiteral("N"), loan = QStringLiteral("N");
  int schedule = 0;
};

// Runs work in a transaction of its own, committed when it returns and
// rolled back when it throws.
template <typename Work>
auto InTransaction(Work work) {
  Transaction transaction(dm->dbDORNIK.connection());
  transaction.Start();
  try {
    auto result = work(transaction);
    transaction.Commit();
    return result;
  } catch (...) {
    if (transaction.IsActive()) transaction.Rollback();
    throw;
  }
}

}  // namespace

void DeleteTempDescriptions() {
  data::ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_GRUPA = -999"));
}

void MoveDescriptions(int sourceGroup, int targetGroup, bool onlySourceCodes) {
  InTransaction([&](Transaction& t) {
    // The source is a group id the program owns.
    const QString onlyCodes =
        onlySourceCodes
            ? QStringLiteral(" AND I_KODKARTY IN (SELECT I_KODKARTY FROM INFO WHERE I_GRUPA = %1)").arg(sourceGroup)
            : QString();
    for (int version : {data::kStoredVersion, data::kWorkingVersion})
      data::ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_WERSJA = :P0 AND I_GRUPA = :P1") + onlyCodes,
                    {version, targetGroup}, &t, false);
    data::ExecSql(QStringLiteral("UPDATE INFO SET I_GRUPA = :P0 WHERE I_GRUPA = :P1"), {targetGroup, sourceGroup},
                  &t, false);
    return 0;
  });
}

int StageDevicePoints(const TListaPunktowCzytnika& points, int lookupGroup, bool framed) {
  return InTransaction([&](Transaction& t) {
    // Point statuses of the lookup group, and (byte protocol) the flags of
    // its stored descriptions, version 1 before 999.
    QHash<int, int> incident, loanTime;
    {
      auto q = Query(t, QStringLiteral("SELECT SP_STATUS, SP_PUNKT, SP_MAXCZAS FROM STATUS_PUNKTU WHERE SP_GRUPA = :P0"),
                     {lookupGroup});
      for (q->First(); !q->Eof(); q->Next()) {
        const int status = q->FieldAt(0).AsInteger(), code = q->FieldAt(1).AsInteger();
        if (status == kIncidentStatus) incident.insert(code, 1);
        if (status == kLoanStatus && !loanTime.contains(code)) loanTime.insert(code, q->FieldAt(2).AsInteger());
      }
    }
    QHash<int, Flags> stored;
    if (!framed) {
      auto q = Query(t, QStringLiteral("SELECT I_KODKARTY, I_PERSONAL, I_OBCHODOWY, I_INICJUJACY, I_INCYDENT, "
                                       "I_WYPOZYCZENIOWY, I_HARMONOGRAM FROM INFO WHERE I_GRUPA = :P0 AND "
                                       "(I_WERSJA = 1 OR I_WERSJA = 999) ORDER BY I_WERSJA"),
                     {lookupGroup});
      for (q->First(); !q->Eof(); q->Next()) {
        const int code = q->FieldAt(0).AsInteger();
        if (stored.contains(code)) continue;
        Flags f;
        f.personal = q->FieldAt(1).AsString().trimmed();
        f.round = q->FieldAt(2).AsString().trimmed();
        f.initiating = q->FieldAt(3).AsString().trimmed();
        f.incident = q->FieldAt(4).AsString().trimmed();
        f.loan = q->FieldAt(5).AsString().trimmed();
        f.schedule = q->FieldAt(6).AsInteger();
        stored.insert(code, f);
      }
    }

    int count = 0;
    for (const TOpisPunktuCzytnika& point : points) {
      int number = point.number;
      if (number == kFramedEmptyNumber || (!framed && number > kLargestBcdNumber)) number = 0;
      if (number >= 1 && number <= data::kLastSystemEventCode) continue;
      Flags f;
      const bool erased = framed ? (point.flags & kFramedErased) != 0 : point.flags == kByteErased;
      if (erased) {
        f.erase = QStringLiteral("T");
      } else if (framed) {
        if (point.flags & kPersonalBit)
          f.personal = QStringLiteral("T");
        else if (point.flags & kInitiatingBit)
          f.initiating = QStringLiteral("T");
        else if (point.flags & kRoundBit)
          f.round = QStringLiteral("T");
        f.schedule = point.schedule;
      } else if (number > data::kLastSystemEventCode && stored.contains(number)) {
        f = stored.value(number);
      }
      if (f.erase == u"N" && f.personal == u"N" && f.round == u"N" && f.initiating == u"N") {
        f.incident = Flag(incident.contains(number));
        f.loan = Flag(f.incident == u"N" && loanTime.contains(number));
        if (f.loan == u"T") f.schedule = loanTime.value(number);
      }
      for (int version : {data::kWorkingVersion, data::kStoredVersion})
        data::InsertPointDescription(number, version, data::kStagedDescriptionsGroup, point.name, point.code, f.erase,
                                     f.personal, f.round, f.initiating, f.incident, f.loan, f.schedule, &t);
      ++count;
    }
    return count;
  });
}

TListaPunktowCzytnika BuildDevicePointList(int sourceGroup, int groupType, int capacity, bool framed) {
  Transaction transaction(dm->dbDORNIK.connection());
  auto q = Query(transaction,
                 QStringLiteral("SELECT I_KODKARTY, I_NAZWAKARTY, I_LLAS, I_KASOWANIE, I_OBCHODOWY, I_INICJUJACY, "
                                "I_PERSONAL, I_HARMONOGRAM FROM INFO WHERE ((I_WERSJA = :P0 AND I_GRUPA = :P1) OR "
                                "(I_WERSJA = 0 AND I_GRUPA = :P2)) AND I_KODKARTY > 0 ORDER BY I_KODKARTY"),
                 {data::kWorkingVersion, sourceGroup, groupType});
  QHash<int, TOpisPunktuCzytnika> byCode;
  for (q->First(); !q->Eof(); q->Next()) {
    const int code = q->FieldAt(0).AsInteger();
    if (byCode.contains(code)) continue;
    const auto is = [&](int field) { return q->FieldAt(field).AsString().trimmed() == u"T"; };
    TOpisPunktuCzytnika p;
    const bool erase = q->FieldAt(3).AsString().trimmed() != u"N";
    if (framed)
      p.flags = erase ? kFramedErased : is(4) ? kRoundBit : is(5) ? kInitiatingBit : is(6) ? kPersonalBit : 0;
    else
      p.flags = erase ? kByteErased : 0;
    p.number = code;
    p.name = q->FieldAt(1).AsString();
    p.code = q->FieldAt(2).AsString();
    p.schedule = is(4) ? q->FieldAt(7).AsInteger() : 0;
    byCode.insert(code, p);
  }
  if (transaction.IsActive()) transaction.Commit();
  TListaPunktowCzytnika list;
  list.reserve(capacity);
  for (int n = 1; n <= capacity; ++n) {
    auto it = byCode.constFind(n);
    if (it != byCode.constEnd()) {
      list.push_back(*it);
      continue;
    }
    TOpisPunktuCzytnika erased;
    erased.flags = framed ? kFramedErased : kByteErased;
    erased.number = n;
    erased.name = platform::text::FromCp1250(QByteArray(20, '\xFF'));
    erased.code = kErasedSerial;
    list.push_back(erased);
  }
  return list;
}

}  // namespace devices
