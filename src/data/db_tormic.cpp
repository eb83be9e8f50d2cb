#include "data/db_tormic.h"

#include "data/config_entries.h"
#include "data/kinds.h"
#include "platform/text/text_helpers.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace data {

namespace {

constexpr int kEventTextLength = 30;

int GroupOrCurrent(int group) { return group == 0 ? GetCurrentGroup() : group; }

QString AreaOfEntry(int entry) { return AreaTextOfEntry(entry); }

EventInsertFailures& Failures() {
  static EventInsertFailures failures;
  return failures;
}

}  // namespace

int ReaderAddress(int deviceNumber) {
  const QString text = SelectValue(
      QStringLiteral("SELECT GS_ADRES FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0"), {deviceNumber});
  bool ok = false;
  const int position = text.trimmed().toInt(&ok);
  return ok ? position : 0;
}

void SetReaderAddress(int deviceNumber, int position) {
  ExecSql(QStringLiteral("UPDATE GRUPA_SZCZ SET GS_ADRES =:P0 WHERE GS_CZYTNIK = :P1"),
          {position, deviceNumber});
}

void InsertPointDescription(int code, int version, int group, const QString& name,
                            const QString& tagSerial, const QString& erase,
                            const QString& personal, const QString& round,
                            const QString& initiating, const QString& incident,
                            const QString& loan, int schedule) {
  ExecSql(QStringLiteral(
              "INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_LLAS, I_KASOWANIE, I_WERSJA, "
              "I_PERSONAL, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INICJUJACY, I_INCYDENT, "
              "I_WYPOZYCZENIOWY) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, "
              ":P10, :P11)"),
          {code, name, tagSerial, erase, version, personal, group, round, schedule, initiating,
           incident, loan});
}

bool InsertEvent(const EventRecord& event) {
  auto& q = dm->quINS_KARTA;
  try {
    q.SetParam(QStringLiteral("K_WSKAZNIK"), event.indicator);
    q.SetParam(QStringLiteral("K_KODKARTY"), event.pointCode);
    q.SetParam(QStringLiteral("K_CRCZNACZNIKA"), event.mark);
    q.SetParam(QStringLiteral("K_NAZWA"), event.text.left(kEventTextLength));
    q.SetParam(QStringLiteral("K_DATAZDARZENIA"), event.date);
    q.SetParam(QStringLiteral("K_CZASZDARZENIA"), event.time);
    q.SetParam(QStringLiteral("K_CZYTNIK"), event.device);
    q.ExecSql();
  } catch (const platform::db::DbError& e) {
    // The read-out goes on with the next event; it reports the failures.
    EventInsertFailures& failures = Failures();
    if (failures.count++ == 0) failures.firstError = e.message();
    return false;
  }
  return true;
}

const EventInsertFailures& InsertEventFailures() { return Failures(); }

void ResetInsertEventFailures() { Failures() = EventInsertFailures{}; }

void BufferEvent(const EventRecord& event) {
  auto& cds = dm->cds;
  if (!cds.Active()) cds.Open();
  cds.Append();
  cds.FieldByName(QStringLiteral("K_WSKAZNIK")).SetValue(event.indicator);
  cds.FieldByName(QStringLiteral("K_KODKARTY")).SetValue(event.pointCode);
  cds.FieldByName(QStringLiteral("K_CRCZNACZNIKA")).SetValue(event.mark);
  cds.FieldByName(QStringLiteral("K_NAZWA")).SetValue(event.text.left(kEventTextLength));
  cds.FieldByName(QStringLiteral("K_DATAZDARZENIA")).SetValue(event.date);
  cds.FieldByName(QStringLiteral("K_CZASZDARZENIA")).SetValue(event.time);
  cds.FieldByName(QStringLiteral("K_CZYTNIK")).SetValue(event.device);
  cds.Post();
}

bool SetConfigValue(const QString& value, int entry, int group) {
  const int g = GroupOrCurrent(group);
  const QString stored = platform::text::EscapeControlChars(value);
  if (RecordExists(
          QStringLiteral("SELECT * FROM KONFIGURACJA WHERE KON_POLE = :P0 AND KON_GRUPA = :P1"),
          {entry - 1, g})) {
    ExecSql(QStringLiteral(
                "UPDATE KONFIGURACJA SET KON_WARTOSC = :P0 WHERE KON_POLE = :P1 AND KON_GRUPA = :P2"),
            {stored, entry - 1, g});
  } else {
    ExecSql(QStringLiteral("INSERT INTO KONFIGURACJA(KON_POLE, KON_WARTOSC, KON_KTOREK, KON_GRUPA ) "
                           "VALUES (:P0, :P1, :P2, :P3)"),
            {entry - 1, stored, AreaOfEntry(entry), g});
  }
  return true;
}

QString GetConfigValue(int entry, int group) {
  return SelectValue(
      QStringLiteral("SELECT KON_WARTOSC FROM KONFIGURACJA WHERE KON_POLE = :P1 AND KON_GRUPA = :P2"),
      {entry - 1, GroupOrCurrent(group)});
}

void MoveConfigToGroup(int sourceGroup, int targetGroup) {
  // Both steps in a transaction of their own: were the delete committed
  // alone, a failing move would leave the target group without entries.
  platform::db::Transaction move(dm->dbDORNIK.connection());
  ExecSql(QStringLiteral("DELETE FROM KONFIGURACJA WHERE KON_GRUPA = :P0"), {targetGroup}, &move,
          false);
  ExecSql(QStringLiteral("UPDATE KONFIGURACJA SET KON_GRUPA = :P0 WHERE KON_GRUPA = :P1"),
          {targetGroup, sourceGroup}, &move, false);
  move.Commit();
}

void CopyConfigToGroup(int sourceGroup, int targetGroup) {
  ExecSql(QStringLiteral(
              "INSERT INTO KONFIGURACJA(KON_POLE, KON_WARTOSC, KON_KTOREK, KON_GRUPA) SELECT "
              "KON_POLE, KON_WARTOSC, KON_KTOREK, :DOGR FROM KONFIGURACJA "
              "WHERE KON_GRUPA = :ZGR"),
          {targetGroup, sourceGroup});
}

void CopyPointStatuses(int sourceGroup, int targetGroup) {
  ExecSql(QStringLiteral(
              "INSERT INTO STATUS_PUNKTU(SP_STATUS, SP_PUNKT, SP_GRUPA, SP_MAXCZAS) SELECT "
              "SP_STATUS, SP_PUNKT, :DOGR, SP_MAXCZAS FROM STATUS_PUNKTU "
              "WHERE SP_GRUPA = :ZGR"),
          {targetGroup, sourceGroup});
}

void CopyPointDescriptions(int sourceVersion, int targetVersion, int sourceGroup,
                           int targetGroup, platform::db::Transaction* transaction) {
  if (sourceVersion == targetVersion && sourceGroup == targetGroup) return;
  ExecSql(QStringLiteral(
              "insert into info(i_kodkarty,i_nazwakarty,i_llas,i_kasowanie,i_wersja, i_personal, "
              "i_grupa, i_obchodowy, i_inicjujacy, i_harmonogram, i_incydent, i_wypozyczeniowy)"
              " select i_kodkarty, i_nazwakarty, i_llas, i_kasowanie, :P0, "
              "i_personal, :P1, i_obchodowy, i_inicjujacy, i_harmonogram, "
              "i_incydent, i_wypozyczeniowy from info where i_wersja= :P2 and i_grupa = :P3"),
          {targetVersion, targetGroup, sourceVersion, sourceGroup}, transaction, transaction == nullptr);
}

bool GroupExists(int group) {
  return RecordExists(QStringLiteral("SELECT * FROM GRUPA WHERE GRUPA_ID = :P0"), {group});
}

QString GroupName(int group) {
  return SelectValue(QStringLiteral("SELECT G.G_NAZWA FROM GRUPA G WHERE G.GRUPA_ID = :P0"),
                     {group});
}

QString PointName(int code) {
  const bool systemEvent = code <= kLastSystemEventCode;
  const int group = systemEvent ? kTypeProgrammedPoints : GetCurrentGroup();
  const int version = systemEvent ? kSystemEventsVersion : kWorkingVersion;
  return SelectValue(QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE (I_KODKARTY = :P0) AND "
                                    "(I_GRUPA = :P1) AND (I_WERSJA = :P2)"),
                     {code, group, version});
}

}  // namespace data
