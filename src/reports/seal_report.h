#pragma once
// The seal report: its choice as the seal report dialog leaves it, and the
// SELECT of seal events built from it. Only integers the program holds
// (event, group, person codes) enter the text; the period and the seal
// number are bound as parameters.
//
// Errors: SealReportSql throws CriteriaError when the choice cannot make a
// statement (a chosen event kind or group that is missing); database errors
// pass up as platform::db::DbError.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "reports/event_criteria.h"

namespace platform::dataset {
class Dataset;
}

namespace reports {

enum class SealChoice { All, Group, One };

struct SealReportChoice {
  // All seal event kinds, or one ("Wybrany") with its code.
  bool allEvents = true;
  std::optional<int> eventCode;
  bool unauthorisedOnly = false;   // events without an authorising identifier
  bool showAuthNames = false;      // names of the authorising identifiers
  bool personPage = false;         // page "Dla wybranej osoby" visible
  // Page "Dla wszystkich".
  SealChoice seals = SealChoice::All;
  std::optional<int> groupId;
  int sealNumber = 1;
  // Page "Dla wybranej osoby": the person's list by one seal or a group.
  bool personBySeal = true;
  int personSealNumber = 1;
  // The person chosen in the list (on either page).
  std::optional<int> personCode;
  // The period.
  QDate dateFrom, dateTo;
  QTime timeFrom, timeTo;

  // The seal of the visible page when one seal is chosen there.
  std::optional<int> ChosenSeal() const;
};

// The person condition: the authorising identifier ends the event's name
// after a blank, so the code is matched whole (45 matches neither 450 nor
// "(PC 45)"). Empty without a person or for unauthorised events only.
QString SealPersonFilterSql(const SealReportChoice& c);

// The whole SELECT (parameters pDtOd, pDtDo, pCzasOd, pCzasDo and, with one
// seal, CZYTNIK).
QString SealReportSql(const SealReportChoice& c);

// Closes the query, puts the SELECT in, binds the parameters, opens it.
void OpenSealReport(platform::dataset::Dataset& query, const SealReportChoice& c);

// While a seal report's events are read and shown: the event query gives
// seal events their authorisation texts in any current group and, with
// names on, the names of the authorising identifiers.
bool SealListOpen();
bool SealShowAuthNames();
void SetSealListOpen(bool open, bool showAuthNames);

}  // namespace reports
