#include "data/description_file.h"

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/default_descriptions.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/shared_transaction.h"
#include "data/sql_helpers.h"
#include "platform/text/cp1250.h"

namespace data {

namespace {

const QString kT = QStringLiteral("T");
const QString kN = QStringLiteral("N");

QString Flag(const QStringList& fields, int index) {
  if (index >= fields.size()) return kN;
  const QString f = fields[index].trimmed();
  return f.startsWith(kT) ? kT : kN;
}

QString FieldText(platform::dataset::Dataset& d, const char* name) {
  return d.FieldByName(QString::fromLatin1(name)).AsString();
}

}  // namespace

QByteArray FormatDescriptionFile(const std::vector<DescriptionRow>& rows) {
  QString text;
  for (const DescriptionRow& r : rows) {
    const QStringList fields = {QString::number(r.code), r.name,       r.erase,
                                r.personal,              r.tagSerial,  r.patrol,
                                QString::number(r.schedule), r.initiating, r.incident,
                                r.loan};
    text += fields.join(u'\t') + QStringLiteral("\r\n");
  }
  return platform::text::ToCp1250(text);
}

bool ParseDescriptionFile(const QByteArray& contents, std::vector<DescriptionRow>* rows,
                          QString* error) {
  std::vector<DescriptionRow> parsed;
  const QList<QByteArray> lines = contents.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = platform::text::FromCp1250(lines[i]);
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QStringList f = line.split(u'\t');
    DescriptionRow r;
    bool ok = false;
    r.code = f[0].trimmed().toInt(&ok);
    if (!ok) {
      if (error) *error = QStringLiteral("%1: %2").arg(i + 1).arg(line);
      return false;
    }
    if (f.size() > 1) r.name = f[1];
    r.erase = Flag(f, 2);
    r.personal = Flag(f, 3);
    if (f.size() > 4) r.tagSerial = f[4].trimmed();
    r.patrol = Flag(f, 5);
    if (f.size() > 6) r.schedule = f[6].trimmed().toInt();
    r.initiating = Flag(f, 7);
    r.incident = Flag(f, 8);
    r.loan = Flag(f, 9);
    if (r.code == 0) {
      r.name = EmptySlotName();
      r.erase = kT;
      r.personal = r.patrol = r.initiating = r.incident = r.loan = kN;
    }
    parsed.push_back(r);
  }
  *rows = std::move(parsed);
  return true;
}

std::vector<DescriptionRow> ReadDescriptionsForExport() {
  auto& q = dm->tbINFO2;
  q.Close();
  q.SetParam(QStringLiteral("iwer"), kWorkingVersion);
  q.SetParam(QStringLiteral("i_grupa"), ProgramCurrentGroup().EnsureCurrentGroup());
  q.SetParam(QStringLiteral("typ_grupy"), GroupTypeOfMode(-1));
  q.Open();
  std::vector<DescriptionRow> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    DescriptionRow r;
    r.code = q.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger();
    r.name = FieldText(q, "I_NAZWAKARTY");
    r.erase = FieldText(q, "I_KASOWANIE");
    r.personal = FieldText(q, "I_PERSONAL");
    r.tagSerial = FieldText(q, "I_LLAS");
    r.patrol = FieldText(q, "I_OBCHODOWY");
    r.schedule = q.FieldByName(QStringLiteral("I_HARMONOGRAM")).AsInteger();
    r.initiating = FieldText(q, "I_INICJUJACY");
    r.incident = FieldText(q, "I_INCYDENT");
    r.loan = FieldText(q, "I_WYPOZYCZENIOWY");
    rows.push_back(r);
  }
  q.Close();
  return rows;
}

void ImportDescriptions(const std::vector<DescriptionRow>& rows) {
  const int group = ProgramCurrentGroup().EnsureCurrentGroup();
  const int type = GroupTypeOfMode(-1);
  platform::db::Transaction* tr = &dm->trDORNIK;
  RunInSharedTransaction([&] {
    ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_WERSJA = 0 AND I_GRUPA = :P1"), {type}, tr,
            false);
    for (int version : {kWorkingVersion, kStoredVersion})
      ExecSql(QStringLiteral("DELETE FROM INFO WHERE I_WERSJA = :P0 AND I_GRUPA = :P1"),
              {version, group}, tr, false);
    for (const DescriptionRow& r : rows) {
      const bool system = r.code >= 1 && r.code <= kLastSystemEventCode;
      ExecSql(QStringLiteral(
                  "INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_KASOWANIE, I_PERSONAL, I_WERSJA, "
                  "I_GRUPA, I_LLAS, I_OBCHODOWY, I_INICJUJACY, I_HARMONOGRAM, I_INCYDENT, "
                  "I_WYPOZYCZENIOWY) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, "
                  ":P10, :P11)"),
              {r.code, r.name, r.erase, r.personal,
               system ? kSystemEventsVersion : kWorkingVersion, system ? type : group, r.tagSerial,
               r.patrol, r.initiating, r.schedule, r.incident, r.loan},
              tr, false);
    }
    // Personal cards: one row per personal point above code 20, none for the others.
    for (const DescriptionRow& r : rows) {
      if (r.code <= kLastSystemEventCode) continue;
      ExecSql(QStringLiteral("DELETE FROM INFOPERSONAL WHERE IP_KARTA = :P0 AND IP_CZYTNIK = :P1"),
              {r.code, group}, tr, false);
      if (r.personal == kT)
        ExecSql(QStringLiteral("INSERT INTO INFOPERSONAL (IP_KARTA, IP_CZYTNIK) VALUES (:P0, :P1)"),
                {r.code, group}, tr, false);
    }
    CopyPointDescriptions(kWorkingVersion, kStoredVersion, group, group, tr);
  });
}

}  // namespace data
