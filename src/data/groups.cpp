#include "data/groups.h"

#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"

namespace data {

namespace {
constexpr int kLastDeviceNumber = 64000;
}

GroupNameCheck CheckGroupName(const QString& name, int except) {
  if (name.trimmed().isEmpty()) return GroupNameCheck::Empty;
  const bool taken =
      except == 0
          ? RecordExists(QStringLiteral("SELECT * FROM GRUPA WHERE G_NAZWA = :P0"), {name})
          : RecordExists(QStringLiteral("SELECT * FROM GRUPA WHERE G_NAZWA = :P0 AND GRUPA_ID <> :P1"),
                         {name, except});
  return taken ? GroupNameCheck::NotUnique : GroupNameCheck::Ok;
}

int AddGroup(const QString& name, int mode) {
  ExecSql(QStringLiteral("INSERT INTO GRUPA (G_NAZWA, G_TRYB) VALUES (:P0, :P1)"), {name, mode});
  return SelectValue(QStringLiteral("SELECT GRUPA_ID FROM GRUPA WHERE G_NAZWA=:G_NAZWA AND "
                                    "G_TRYB=:G_TRYB"),
                     {name, mode}, nullptr, QStringLiteral("0"))
      .toInt();
}

void RenameGroup(int group, const QString& name) {
  ExecSql(QStringLiteral("UPDATE GRUPA SET G_NAZWA = :P0 WHERE GRUPA_ID = :P1"), {name, group});
}

GroupDeleteCheck CheckGroupDeletion(int group) {
  if (SelectValue(QStringLiteral("SELECT COUNT(*) FROM GRUPA")).toInt() <= 1)
    return GroupDeleteCheck::LastGroup;
  if (group == GetCurrentGroup()) return GroupDeleteCheck::CurrentGroup;
  if (RecordExists(QStringLiteral("SELECT * FROM GRUPA_SZCZ WHERE GS_GRUPA = :P0"), {group}))
    return GroupDeleteCheck::HasDevices;
  return GroupDeleteCheck::Ok;
}

void DeleteGroup(int group) {
  ExecSql(QStringLiteral("DELETE FROM GRUPA WHERE GRUPA_ID = :P0"), {group});
  ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_WERSJA <> 0 AND I_GRUPA = :P0"), {group});
}

int ClampDeviceNumber(int number) {
  if (number > kLastDeviceNumber) return kLastDeviceNumber;
  return number < 1 ? 1 : number;
}

bool DeviceInAnyGroup(int number) {
  return RecordExists(QStringLiteral("SELECT * FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0"), {number});
}

void AddDeviceToGroup(int group, int number, const QString& name) {
  ExecSql(QStringLiteral("INSERT INTO GRUPA_SZCZ (GS_CZYTNIK, GS_NAZWA, GS_GRUPA) VALUES (:P0, "
                         ":P1, :P2)"),
          {number, name.trimmed(), group});
}

void RemoveDeviceRow(int rowId) {
  ExecSql(QStringLiteral("DELETE FROM GRUPA_SZCZ WHERE GRUPSZCZ_ID = :P0"), {rowId});
}

QString GroupQueryText() { return QStringLiteral("select * from grupa order by g_nazwa"); }

void RestoreGroupQuery() {
  if (!dm) return;
  auto& q = dm->tbGRUPYCZ;
  if (q.Sql() == GroupQueryText()) return;
  q.Close();
  q.SetSql(GroupQueryText());
  q.Open();
}

std::vector<GroupEntry> SourceGroups() {
  auto q = OpenQuery(QStringLiteral("select distinct(grupa.g_nazwa) as g_nazwa, grupa.grupa_id, "
                                    "g_tryb from grupa where (g_tryb = 0)"));
  std::vector<GroupEntry> groups;
  for (q->First(); !q->Eof(); q->Next())
    groups.push_back({q->FieldByName(QStringLiteral("GRUPA_ID")).AsInteger(),
                      q->FieldByName(QStringLiteral("G_NAZWA")).AsString()});
  return groups;
}

}  // namespace data
