#pragma once
// What the program's reports remember between the commands that start them
// and the report engine's callbacks: the title, the last confirmed criteria,
// the texts and flags later dialogs set, the seal counters and the state of
// the shifts while a document is filled. One object for the whole run
// (ProgramReportState); the report commands and dialogs fill it, the
// variables read it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

#include "reports/event_criteria.h"

namespace reports {

// The ten seal-event counters, in the order of their variables.
enum SealCounter {
  kAllOpened, kCorrectOpened, kWrongOpened, kCorrectOpenedS, kWrongOpenedS,
  kAllClosed, kCorrectClosed, kWrongClosed, kCorrectClosedS, kWrongClosedS, kSealCounterCount
};

// Durations are whole minutes, so the sums are exact.
struct ShiftState {
  QString startDate, startTime, stopDate, stopTime;  // STARTD, STARTT, STOPD, STOPT
  std::optional<QDateTime> start, stop;              // the values behind the texts
  int count = 0;                // PZMIANY
  qint64 durationSum = 0;       // minutes
  qint64 fractionSum = 0;       // minutes of the part of each duration below a day
  qint64 daysTotal = 0;         // whole days (RAZEM adds the fraction's days to it)
};

struct ReportState {
  // Event and seal reports.
  QString title;                 // TYTUL
  EventCriteria criteria;        // the event criteria dialog's last confirmed choice
  std::array<int, kSealCounterCount> sealCounters{};
  int lastCountedEventId = 0;
  QString personText;            // last text of OSOBA or OSOBA2
  ShiftState shift;

  // Filled by the dialogs of later reports.
  int deviceNumber = 0;          // NRCZYTNIKA: device of the last configuration report
  int reportGroupId = 0;         // group of a schedule listing (ILOSCHARM, PUNKTYOBCH)
  QString reportGroupName;       // NAZWAGR
  QString personDateFrom, personDateTo;  // ODDATY, DODATY
  bool personForAll = true;      // DLAKOGO
  QString personDialogText;
  QDate sealDateFrom, sealDateTo;  // ODDATYZ, DODATYZ in seal groups (null: the criteria)
  QTime sealTimeFrom, sealTimeTo;
  int checkPersonCode = -1;      // OSOBA2
  QString checkPersonName;
  int checkRowsAll = 0, checkRowsOk = 0;  // WSZYSTKIE, POPRAWNE, BLEDNE
  QDateTime reportDateFrom, reportDateTo;  // DATAOD, DATADO
  QString shortReportFlag = QStringLiteral("N");  // SKROCONY
  bool reportRounds = false, reportHourly = false;  // RAPORT_OBCHODY, RAPORT_GODZINOWY
  QString reportForText;         // ZROBIONO_DLA
  QString reportPersonText;      // RAPORT_OSOBA
  int correctHourlyRounds = 0;   // ILOSC_GODZINOWYCH_POPRAWNYCH

  // The report buttons of the event list reset the seal counting.
  void ResetSealCounters() {
    sealCounters.fill(0);
    lastCountedEventId = 0;
  }
  // At each begin of document.
  void ResetShiftTotals() {
    shift.count = 0;
    shift.durationSum = shift.fractionSum = shift.daysTotal = 0;
  }
};

ReportState& ProgramReportState();

}  // namespace reports
