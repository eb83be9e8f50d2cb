#include "data/descriptions.h"

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/shared_transaction.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/text/cp1250.h"

namespace data {

namespace {

const QString kT = QStringLiteral("T");
const QString kN = QStringLiteral("N");
constexpr int kLastPointCode = 511;
// I_LLAS of placeholder rows and of system rows written from a default file.
const QString kPlaceholderSerial = QStringLiteral("FFFFFFFFFFFFFF");
const QString kSystemSerial = QStringLiteral("11111111111111");

platform::db::Transaction* Shared() { return &dm->trDORNIK; }

void UpdateFlags(int code, const PointFlags& f, platform::db::Transaction* tr, bool commit) {
  ExecSql(QStringLiteral("UPDATE INFO SET I_PERSONAL= :P0, I_OBCHODOWY= :P1, I_INICJUJACY= :P2, "
                         "I_INCYDENT= :P3, I_KASOWANIE= :P4, I_WYPOZYCZENIOWY = :P5, "
                         "I_HARMONOGRAM = :P6 WHERE I_KODKARTY= :P7 AND I_GRUPA= :P8"),
          {f.personal, f.patrol, f.initiating, f.incident, f.erase, f.loan, f.schedule, code,
           GetCurrentGroup()},
          tr, commit);
}

// Names of system events: written into the version-0 rows of the type,
// inserted when the type has no row of the code.
void WriteSystemEvent(int code, const QString& name, int groupType) {
  const QString found = SelectValue(
      QStringLiteral("SELECT COUNT(*) FROM INFO WHERE I_KODKARTY = :P0 AND I_GRUPA = :P1 AND "
                     "I_WERSJA = :P2"),
      {code, groupType, kSystemEventsVersion}, Shared());
  if (found.toInt() == 0) {
    ExecSql(QStringLiteral(
                "INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_LLAS, I_KASOWANIE, I_WERSJA, "
                "I_PERSONAL, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INICJUJACY, I_INCYDENT, "
                "I_WYPOZYCZENIOWY) VALUES (:P0, :P1, :P2, 'N', :P3, 'N', :P4, 'N', 1, 'N', 'N', "
                "'N')"),
            {code, name, kSystemSerial, kSystemEventsVersion, groupType}, Shared(), false);
  } else {
    ExecSql(QStringLiteral("UPDATE INFO SET I_NAZWAKARTY = :P0 WHERE I_KODKARTY = :P1 AND "
                           "I_GRUPA = :P2 AND I_WERSJA = :P3"),
            {name, code, groupType, kSystemEventsVersion}, Shared(), false);
  }
}

void WriteSystemEvents(const std::vector<DefaultDescription>& lines, int groupType) {
  for (const DefaultDescription& line : lines)
    if (line.code <= kLastSystemEventCode) WriteSystemEvent(line.code, line.name, groupType);
}

}  // namespace

PointFlags FlagsOfRole(PointRole role, int schedule) {
  PointFlags f;
  switch (role) {
    case PointRole::None:
      break;
    case PointRole::Personal:
      f.personal = kT;
      break;
    case PointRole::Patrol:
      f.patrol = kT;
      break;
    case PointRole::Initiating:
      f.initiating = kT;
      break;
    case PointRole::Incident:
      f.incident = kT;
      break;
    case PointRole::Loan:
      f.loan = kT;
      break;
  }
  // Only patrol (schedule number) and loan (maximum minutes) keep a value.
  f.schedule = role == PointRole::Patrol || role == PointRole::Loan ? schedule : 0;
  return f;
}

PointRole RoleOfFlags(const QString& personal, const QString& patrol, const QString& initiating,
                      const QString& incident, const QString& loan) {
  if (personal.trimmed() == kT) return PointRole::Personal;
  if (patrol.trimmed() == kT) return PointRole::Patrol;
  if (initiating.trimmed() == kT) return PointRole::Initiating;
  if (incident.trimmed() == kT) return PointRole::Incident;
  if (loan.trimmed() == kT) return PointRole::Loan;
  return PointRole::None;
}

void UpdatePointFlags(int code, const PointFlags& flags) { UpdateFlags(code, flags, nullptr, true); }

void SetPointStatus(int code, int status, bool insert, int maxTime) {
  if (insert) {
    ExecSql(QStringLiteral("INSERT INTO STATUS_PUNKTU (SP_STATUS, SP_PUNKT, SP_GRUPA, SP_MAXCZAS) "
                           "VALUES (:P0, :P1, :P2, :P3)"),
            {status, code, GetCurrentGroup(), maxTime});
  } else {
    ExecSql(QStringLiteral("DELETE FROM STATUS_PUNKTU WHERE (SP_STATUS = :P0) AND  (SP_PUNKT = "
                           ":P1) AND (SP_GRUPA = :P2)"),
            {status, code, GetCurrentGroup()});
  }
}

QString PointStatusFlag(int status, int code, int group) {
  const int g = group == -1 ? GetCurrentGroup() : group;
  return RecordExists(QStringLiteral("SELECT * FROM STATUS_PUNKTU WHERE (SP_STATUS = :P0) AND  "
                                     "(SP_PUNKT = :P1) AND (SP_GRUPA = :P2)"),
                      {status, code, g})
             ? kT
             : kN;
}

int PointStatusMaxTime(int status, int code, int group) {
  const int g = group == -1 ? GetCurrentGroup() : group;
  return SelectValue(QStringLiteral("SELECT SP_MAXCZAS FROM STATUS_PUNKTU WHERE (SP_STATUS = :P0) "
                                    "AND  (SP_PUNKT = :P1) AND (SP_GRUPA = :P2)"),
                     {status, code, g}, nullptr, QStringLiteral("0"))
      .toInt();
}

void SetPointRole(int code, PointRole role, int schedule) {
  const int group = GetCurrentGroup();
  RunInSharedTransaction([&] {
    UpdateFlags(code, FlagsOfRole(role, schedule), Shared(), false);
    ExecSql(QStringLiteral("DELETE FROM INFOPERSONAL WHERE IP_KARTA = :P0 AND IP_CZYTNIK = :P1"),
            {code, group}, Shared(), false);
    ExecSql(QStringLiteral("DELETE FROM STATUS_PUNKTU WHERE SP_STATUS IN (1, 2) AND SP_PUNKT = :P0 "
                           "AND SP_GRUPA = :P1"),
            {code, group}, Shared(), false);
    if (role == PointRole::Personal) {
      ExecSql(QStringLiteral("INSERT INTO INFOPERSONAL (IP_KARTA, IP_CZYTNIK) VALUES (:P0, :P1)"),
              {code, group}, Shared(), false);
    } else if (role == PointRole::Incident || role == PointRole::Loan) {
      const int status = role == PointRole::Incident ? kIncidentStatus : kLoanStatus;
      const int maxTime = role == PointRole::Loan ? schedule : 0;
      ExecSql(QStringLiteral("INSERT INTO STATUS_PUNKTU (SP_STATUS, SP_PUNKT, SP_GRUPA, "
                             "SP_MAXCZAS) VALUES (:P0, :P1, :P2, :P3)"),
              {status, code, group, maxTime}, Shared(), false);
    }
  });
}

void SetPointDeleted(int code, bool deleted) {
  PointFlags f;
  f.erase = deleted ? kT : kN;
  UpdatePointFlags(code, f);
}

void RenamePoint(int code, const QString& name, std::optional<int> loanMinutes) {
  if (loanMinutes) {
    ExecSql(QStringLiteral("UPDATE INFO SET I_NAZWAKARTY = :P0, I_HARMONOGRAM = :P1 WHERE "
                           "I_KODKARTY = :P2 AND I_GRUPA = :P3"),
            {name, *loanMinutes, code, GetCurrentGroup()});
  } else {
    ExecSql(QStringLiteral("UPDATE INFO SET I_NAZWAKARTY = :P0 WHERE I_KODKARTY = :P1 AND "
                           "I_GRUPA = :P2"),
            {name, code, GetCurrentGroup()});
  }
}

void RenameSystemEvent(int code, const QString& name) {
  ExecSql(QStringLiteral("UPDATE INFO SET I_NAZWAKARTY = :P0 WHERE I_KODKARTY = :P1 AND I_GRUPA "
                         "= :P2 AND I_WERSJA = :P3"),
          {name, code, GroupTypeOfMode(-1), kSystemEventsVersion});
}

void CreateBlankDescriptions() {
  const int group = ProgramCurrentGroup().EnsureCurrentGroup();
  if (group <= 0 || IsAnyPointsGroup()) return;
  dm->trDORNIK.EnsureActive();
  dm->trDORNIK.CommitRetaining();
  if (GetCurrentGroupMode() == kModeSeal) {
    CopyPointDescriptions(kStoredVersion, kWorkingVersion, kSealTemplateGroup, group);
    CopyPointDescriptions(kStoredVersion, kStoredVersion, kSealTemplateGroup, group);
    CopyConfigToGroup(kSealTemplateGroup, group);
    CopyPointStatuses(kSealTemplateGroup, group);
  } else {
    // Twenty characters of code 255.
    const QString name(20, QChar(platform::text::Cp1250ToUnicode(0xFF)));
    for (int code = kLastSystemEventCode + 1; code <= kLastPointCode; ++code) {
      try {
        for (int version : {kWorkingVersion, kStoredVersion})
          InsertPointDescription(code, version, group, name, kPlaceholderSerial, kT, kN, kN, kN,
                                 kN, kN, 0);
      } catch (const platform::db::DbError&) {
        // That code stays without its other row; the set goes on.
      }
    }
  }
  dm->trDORNIK.CommitRetaining();
}

void RestoreDefaultDescriptions(const std::vector<DefaultDescription>& lines, bool withPoints) {
  const int group = GetCurrentGroup();
  const int type = GroupTypeOfMode(-1);
  RunInSharedTransaction([&] {
    WriteSystemEvents(lines, type);
    if (!withPoints) return;
    for (const DefaultDescription& line : lines) {
      if (line.code <= kLastSystemEventCode) continue;
      ExecSql(QStringLiteral("UPDATE INFO SET I_NAZWAKARTY = :P0 WHERE I_KODKARTY = :P1 AND "
                             "I_GRUPA = :P2"),
              {line.name, line.code, group}, Shared(), false);
    }
  });
}

void RestorePreviousDescriptions() {
  RunInSharedTransaction([] {
    ExecSql(QStringLiteral(
                "UPDATE INFO W SET W.I_NAZWAKARTY = (SELECT FIRST 1 S.I_NAZWAKARTY FROM INFO S "
                "WHERE S.I_WERSJA = :P0 AND S.I_GRUPA = W.I_GRUPA AND S.I_KODKARTY = "
                "W.I_KODKARTY AND S.I_KODKARTY <> 0) WHERE W.I_WERSJA = :P1"),
            {kStoredVersion, kWorkingVersion}, Shared(), false);
  });
}

void SeedSystemEvents(int mode, const std::vector<DefaultDescription>& lines) {
  const int type = GroupTypeOfMode(mode);
  RunInSharedTransaction([&] { WriteSystemEvents(lines, type); });
}

void OpenWorkingDescriptions() {
  auto& t = dm->tbINFO;
  t.Close();
  t.SetParam(QStringLiteral("iwer"), kWorkingVersion);
  t.SetParam(QStringLiteral("i_grupa"), ProgramCurrentGroup().EnsureCurrentGroup());
  t.Open();
}

void OpenDescriptions() {
  OpenWorkingDescriptions();
  if (dm->tbINFO.IsEmpty()) {
    CreateBlankDescriptions();
    OpenWorkingDescriptions();
  }
}

void RebuildWorkingDescriptions() {
  const int group = ProgramCurrentGroup().EnsureCurrentGroup();
  RunInSharedTransaction([group] {
    ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_WERSJA = :P0 AND I_GRUPA = :P1"),
            {kWorkingVersion, group}, Shared(), false);
    CopyPointDescriptions(kStoredVersion, kWorkingVersion, group, group, Shared());
  });
  OpenDescriptions();
}

void OpenSystemTexts() {
  ExecSql(QStringLiteral("UPDATE INFO SET I_PERSONAL='N' WHERE I_WERSJA=0"));
  auto& t = dm->tbINFOSYS;
  t.Close();
  t.SetParam(QStringLiteral("i_grupa"), GroupTypeOfMode(-1));
  t.Open();
}

}  // namespace data
