#pragma once
// Point-description files ".dnp": the working copy of the current group and
// the system events of its type, one description per line, ten fields
// separated by a tab (code, name, deletion mark, personal, tag serial,
// patrol, schedule, initiating, incident, loan), cp1250, CRLF, no header.

#include <QByteArray>
#include <QString>
#include <vector>

namespace data {

struct DescriptionRow {
  int code = 0;
  QString name;
  QString erase = QStringLiteral("N");
  QString personal = QStringLiteral("N");
  QString tagSerial;
  QString patrol = QStringLiteral("N");
  int schedule = 0;
  QString initiating = QStringLiteral("N");
  QString incident = QStringLiteral("N");
  QString loan = QStringLiteral("N");
};

// The file's text of the rows.
QByteArray FormatDescriptionFile(const std::vector<DescriptionRow>& rows);

// Parses a whole file; false with the failing line (its number, from 1, and
// its text) in *error when a line's code is no number. Blank lines are
// skipped. Missing fields take "N" and 0; a flag other than "T" or "N" is
// "N"; a schedule that is no number is 0; code 0 (an empty slot) takes
// twenty full stops as name, the deletion mark and no role.
bool ParseDescriptionFile(const QByteArray& contents, std::vector<DescriptionRow>* rows,
                          QString* error);

// The rows of the current group's working copy and of its type's system
// events, in the order of INFO_ID (dm.tbINFO2).
std::vector<DescriptionRow> ReadDescriptionsForExport();

// Replaces, in one transaction, the system events of the current group's
// type and the working copy and stored version of the current group by the
// rows (codes 1 to 20 become system events, every other code a working-copy
// row); the group's personal cards follow the personal flags of the rows
// above code 20. On failure nothing is changed (DbError passes up).
void ImportDescriptions(const std::vector<DescriptionRow>& rows);

}  // namespace data
