/*
 * Answers the report engine's requests for the program. RegisterReportFunctions binds the data
 * module's sets, declares a set of variable names, and routes every variable request to
 * ReportVariable and six script functions to the helpers here, all closing over one ReportState
 * held by reference. ReportVariable first counts the current event row into the seal counters,
 * then matches the upper-cased name against a fixed chain that reads state fields, translated
 * texts, the CONFIG table or short queries. ZnajdzKoniecZmiany stores a shift's start and found
 * end in state.shift. The CZAS variable then turns that pair into a duration and adds it to the
 * totals RAZEM prints, and the begin-of-document handler clears those totals.
 */
#include "reports/report_callbacks.h"

#include <QColor>
#include <cmath>

#include "core/message_boxes.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "reports/report_state.h"
#include "reports/template_names.h"

namespace reports {

namespace {

constexpr const char* kCategory = "BRASK Functions";
constexpr qint64 kMinutesPerDay = 24 * 60;

// Translated texts come from the main window's table of the language files.
QString T(const char* key) { return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key)); }

// "h:mm" of a number of minutes (hours not cut at a day).
QString HoursMinutes(qint64 hours, qint64 minutes) {
  // Minutes are padded to two digits, hours are not: 25 hours 5 minutes gives "25:05".
  return QString::number(hours) + u':' + QStringLiteral("%1").arg(minutes, 2, 10, QChar(u'0'));
}

// The seal report's period and target are printed in seal groups and while
// the event list is in seal mode: a seal report started from another group
// prints its own period, not that of the last event report.
bool SealTextsInForce() { return data::ProgramCurrentGroup().GetMode() == data::kModeSeal || SealMode(); }

// A date or time from a template's value: the value itself, or its text in
// the fixed forms (yyyy-MM-dd, hh:mm or hh:mm:ss).
std::optional<QDate> DateOf(const QVariant& v) {
  // A date-time gives its date; any other value must be text in yyyy-MM-dd after trimming,
  // otherwise nullopt.
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> TimeOf(const QVariant& v) {
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  const QString text = v.toString().trimmed();
  // The forms are tried in this order, so a text with seconds keeps them.
  for (const char* form : {"hh:mm:ss", "hh:mm", "h:mm"}) {
    const QTime t = QTime::fromString(text, QString::fromLatin1(form));
    if (t.isValid()) return t;
  }
  return std::nullopt;
}

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString TimeText(const QTime& t) { return t.toString(QStringLiteral("hh:mm")); }

constexpr qint64 kMsPerDay = 86400000;

double DaysOf(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), dt.timeSpec()).msecsTo(dt) / 86400000.0;
  }
  if (v.typeId() == QMetaType::QDate) return QDate(1899, 12, 30).daysTo(v.toDate());
  if (v.typeId() == QMetaType::QTime) return v.toTime().msecsSinceStartOfDay() / 86400000.0;
  return v.toDouble();
}

// to - from in days; two date-times are subtracted to the millisecond, not
// as day numbers whose fractions lose it, and as the wall-clock times they
// are (no daylight-saving shift).
double DaysBetween(const QVariant& from, const QVariant& to) {
  // Both ends are rebuilt in UTC from their date and time, so a daylight-saving change between
  // them adds or removes nothing.
  auto moment = [](const QVariant& v) -> std::optional<QDateTime> {
    if (v.typeId() == QMetaType::QDateTime)
      return QDateTime(v.toDateTime().date(), v.toDateTime().time(), Qt::UTC);
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    return std::nullopt;
  };
  const auto a = moment(from), b = moment(to);
  if (a && b) return static_cast<double>(a->msecsTo(*b)) / kMsPerDay;
  return DaysOf(to) - DaysOf(from);
}

// CZAS: the duration of the shift last looked up, added to the totals.
std::optional<QVariant> ShiftDuration(ShiftState& s) {
  // All four texts must be set, which FindShiftEnd does; otherwise a warning is shown and the
  // variable is left unanswered.
  if (s.startDate.isEmpty() || s.startTime.isEmpty() || s.stopDate.isEmpty() || s.stopTime.isEmpty()) {
    core::ShowWarning(QStringLiteral("GetPar: Czas - Coś nie jest wypełnione."));
    return std::nullopt;
  }
  if (s.stopDate == NoEndMarker() || s.stopTime == NoEndMarker() || !s.start || !s.stop)
    return QVariant(QStringLiteral("0"));
  // Rounded to the nearest minute: 8 h 29 min 40 s is 30580 s, plus 30 gives 30610, divided by 60
  // gives 510 minutes, printed "8:30".
  const qint64 minutes = (s.start->secsTo(*s.stop) + 30) / 60;
  s.durationSum += minutes;
  s.fractionSum += minutes % kMinutesPerDay;
  s.daysTotal += minutes / kMinutesPerDay;
  s.count += 1;
  return QVariant(HoursMinutes(minutes / 60, minutes % 60));
}

// RAZEM: adds the whole days of the fractions again on every request.
QVariant ShiftTotal(ShiftState& s) {
  // Two shifts of 750 minutes leave durationSum and fractionSum at 1500. The first request adds
  // 1500 / 1440 = 1 day, and 1500 % 1440 = 60 minutes, so it prints 1 × 24 + 1 hours, "25:00".
  const qint64 ofDay = s.durationSum % kMinutesPerDay;
  s.daysTotal += s.fractionSum / kMinutesPerDay;
  return HoursMinutes(s.daysTotal * 24 + ofDay / 60, ofDay % 60);
}

QString DeviceOrGroupText(const EventCriteria& c) {
  switch (c.Choice()) {
    case DeviceChoice::All:
      return T("IDS_258");
    case DeviceChoice::One:
      return T("IDS_259") + QString::number(c.ChosenDeviceNumber());
    case DeviceChoice::Group:
      return T("IDS_260") + c.ChosenGroupName();
  }
  return {};
}

QString HourMinuteText(const QTime& t) {
  // Unlike TimeText, the hour is not padded: 7:05, not 07:05.
  return QString::number(t.hour()) + u':' + QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0'));
}

QVariant InstallationValue(const char* column) {
  Tdm::Dataset& q = dm->tbCONFIG;
  // Opens the configuration set when needed; no row gives an empty text instead of an error.
  if (!q.Active()) q.Open();
  return q.IsEmpty() ? QVariant(QString()) : QVariant(q.FieldByName(QString::fromLatin1(column)).AsString());
}

QString CurrentGroupNameText() {
  // The default is returned only when the query finds no row, so an unknown group prints IDS_490.
  const QString name = data::SelectValue(QStringLiteral("SELECT G_NAZWA FROM GRUPA WHERE GRUPA_ID = :P0"),
                                         {data::GetCurrentGroup()}, nullptr, QStringLiteral("\x01"));
  return name == QStringLiteral("\x01") ? T("IDS_490") : name;
}

QString RoundPoints(const ReportState& state) {
  Tdm::Dataset& e = dm->tbHarmonogram_E;
  // Empty unless the current row of the schedule entries has HE_KONCZACY set. Schedule number 0 is
  // used when no schedule row is available.
  if (!e.Active() || e.IsEmpty() || e.FieldByName(QStringLiteral("HE_KONCZACY")).AsInteger() == 0) return {};
  const int schedule = dm->tbHarmonogram_N.Active() && !dm->tbHarmonogram_N.IsEmpty()
                           ? dm->tbHarmonogram_N.FieldByName(QStringLiteral("HN_NUMER")).AsInteger()
                           : 0;
  auto q = data::OpenQuery(QStringLiteral("SELECT  DISTINCT I_KODKARTY FROM INFO I WHERE (I.I_GRUPA = :P0) AND "
                                          "(I.I_OBCHODOWY = 'T') AND (I.I_HARMONOGRAM = :P1) ORDER BY I_KODKARTY"),
                           {state.reportGroupId, schedule});
  QStringList codes;
  for (q->First(); !q->Eof(); q->Next()) codes << q->FieldByName(QStringLiteral("I_KODKARTY")).AsString();
  return codes.join(QStringLiteral(", "));
}

QString PersonalPointName(int code) {
  return data::SelectValue(
      QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE I_WERSJA = 999 AND I_GRUPA = :P0 AND I_KODKARTY = :P1 "
                     "AND I_PERSONAL = 'T'"),
      {data::GetCurrentGroup(), code});
}

QString LoanTolerance(int group) {
  // No tolerance row gives "0 [min]".
  return data::SelectValue(QStringLiteral("SELECT T_WARTOSC FROM TOLERANCJA WHERE T_GRUPAID = :P0"), {group}, nullptr,
                           QStringLiteral("0")) +
         QStringLiteral(" [min]");
}

// Packs red in the low byte and blue in the high one: pure red gives 255, pure blue 16711680.
int ColourNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

ReportState& ProgramReportState() {
  static ReportState state;
  return state;
}

platform::report::ReportEngine& ProgramReportEngine() {
  static platform::report::ReportEngine engine;
  return engine;
}

QString NoEndMarker() { return u'\'' + T("IDS_501"); }

void CountSealEventRow(ReportState& state) {
  if (!dm) return;
  Tdm::Dataset& q = dm->tbRAPORT;
  if (!q.Active() || q.IsEmpty()) return;
  const int id = q.FieldByName(QStringLiteral("KARTA_ID")).AsInteger();
  // Variables are asked many times for one row, so a row is counted once, by its KARTA_ID. After a
  // reset, a row whose id is 0 is taken as already counted.
  if (id == state.lastCountedEventId) return;
  state.lastCountedEventId = id;
  // A row is wrong when its name holds ": 0". Codes 1 and 13 count as opened, 2 and 14 as closed,
  // the last two in the S counters; other codes are ignored.
  const bool wrong = q.FieldByName(QStringLiteral("K_NAZWA")).AsString().contains(QStringLiteral(": 0"));
  auto& n = state.sealCounters;
  switch (q.FieldByName(QStringLiteral("K_KODKARTY")).AsInteger()) {
    case 1: ++n[kAllOpened]; ++n[wrong ? kWrongOpened : kCorrectOpened]; break;
    case 2: ++n[kAllClosed]; ++n[wrong ? kWrongClosed : kCorrectClosed]; break;
    case 13: ++n[kAllOpened]; ++n[wrong ? kWrongOpenedS : kCorrectOpenedS]; break;
    case 14: ++n[kAllClosed]; ++n[wrong ? kWrongClosedS : kCorrectClosedS]; break;
    default: break;
  }
}

std::optional<QVariant> ReportVariable(ReportState& state, const QString& name) {
  CountSealEventRow(state);
  const QString n = name.toUpper();
  const EventCriteria& c = state.criteria;
  const core::Session* session = core::ProgramSession();
  if (n == u"NRCZYTNIKA") return state.deviceNumber;
  if (n == u"BAZA") {
    // Closing first makes InstallationValue open the table again, so BAZA reads its current
    // content.
    dm->tbCONFIG.Close();
    return InstallationValue("C_NAZWA");
  }
  if (n == u"GRUPA") return CurrentGroupNameText();
  if (n == u"ILOSCHARM")
    return data::SelectValue(QStringLiteral("select count(harmonogram_n_id) from harmonogram_n where hn_grupa = :p0 "
                                            "and hn_skasowany = 0"),
                             {state.reportGroupId});
  if (n == u"NAZWAGR") return state.reportGroupName;
  if (n == u"PUNKTYOBCH") return RoundPoints(state);
  if (n == u"DBNAZWA") return InstallationValue("C_NAZWA");
  if (n == u"DBLOKALIZACJA") return InstallationValue("C_LOKALIZACJA");
  if (n == u"DBFIRMA") return InstallationValue("C_FIRMA");
  if (n == u"RAPORTWYKONAL" || n == u"USER") return session ? session->user.name : QString();
  if (n == u"BLEDNE_CZASYROZP") return dm->scheduleCheck.scheduleErrors;
  if (n == u"STARTD") return state.shift.startDate;
  if (n == u"STARTT") return state.shift.startTime;
  if (n == u"STOPD") return state.shift.stopDate;
  if (n == u"STOPT") return state.shift.stopTime;
  if (n == u"ODDATY") return state.personDateFrom;
  if (n == u"DODATY") return state.personDateTo;
  if (n == u"PZMIANY") return state.shift.count;
  if (n == u"DLAKOGO") return state.personForAll ? T("IDS_496") : T("IDS_497") + state.personDialogText;
  if (n == u"RAZEM") return ShiftTotal(state.shift);
  if (n == u"CZAS") return ShiftDuration(state.shift);
  // Only the names below depend on seal mode, so it is checked once here.
  const bool seal = SealTextsInForce();
  if (n == u"ODDATYZ")
    return seal && state.sealDateFrom.isValid() ? QVariant(state.sealDateFrom) : QVariant(DateText(c.dateFrom));
  if (n == u"DODATYZ")
    return seal && state.sealDateTo.isValid() ? QVariant(state.sealDateTo) : QVariant(DateText(c.dateTo));
  // A confirmed seal period prints its own times, midnight included.
  if (n == u"ODCZASUZ")
    return HourMinuteText(seal && state.sealDateFrom.isValid() ? state.sealTimeFrom : c.timeFrom);
  if (n == u"DOCZASUZ")
    return HourMinuteText(seal && state.sealDateTo.isValid() ? state.sealTimeTo : c.timeTo);
  if (n == u"DLAKOGOZ") return seal ? QStringLiteral("Dla PLOMB") : DeviceOrGroupText(c);
  if (n == u"OSOBA") {
    // Also stored in personText. It is empty for all persons or when no person code was chosen.
    state.personText = c.forAll || !c.personCode ? QString()
                                                 : T("IDS_264") + c.personName + T("IDS_265") +
                                                       QString::number(*c.personCode);
    return state.personText;
  }
  if (n == u"OSOBA2") {
    state.personText = state.checkPersonCode == -1 ? QString()
                                                   : T("IDS_264") + state.checkPersonName + T("IDS_265") +
                                                         QString::number(state.checkPersonCode);
    return state.personText;
  }
  if (n == u"WSZYSTKIE") return state.checkRowsAll;
  if (n == u"POPRAWNE") return state.checkRowsOk;
  if (n == u"BLEDNE") return state.checkRowsAll - state.checkRowsOk;
  if (n == u"DATAOD") return state.reportDateFrom;
  if (n == u"DATADO") return state.reportDateTo;
  if (n == u"TYTUL") return state.title;
  if (n == u"COLORIMP")
    return ColourNumber(core::ColorFromName(session ? session->settings.options.colorImport : QStringLiteral("clRed")));
  if (n == u"SKROCONY") return state.shortReportFlag;
  if (n == u"RAPORT_OBCHODY") return state.reportRounds;
  if (n == u"RAPORT_GODZINOWY") return state.reportHourly;
  if (n == u"ZROBIONO_DLA") return state.reportForText;
  if (n == u"RAPORT_OSOBA") return state.reportPersonText;
  if (n == u"ILOSC_GODZINOWYCH_POPRAWNYCH") return state.correctHourlyRounds;
  // Each name's index equals its SealCounter value, so the order must follow the enum.
  static const char* const counters[kSealCounterCount] = {
      "WSZYSTKIE_O", "POPRAWNE_O", "BLEDNE_O", "POPRAWNE_O_S", "BLEDNE_O_S",
      "WSZYSTKIE_Z", "POPRAWNE_Z", "BLEDNE_Z", "POPRAWNE_Z_S", "BLEDNE_Z_S"};
  for (int i = 0; i < kSealCounterCount; ++i)
    if (n == QLatin1String(counters[i])) return state.sealCounters[i];
  // Unknown names are left to the engine.
  return std::nullopt;
}

QString FindShiftEnd(ReportState& state, const QVariant& point, const QVariant& startDate, const QVariant& startTime) {
  ShiftState& s = state.shift;
  auto noEnd = [&s](const QString& result) {
    // Both stop texts get the marker and the stop time is cleared, so a later CZAS prints "0" and
    // adds nothing.
    s.stopDate = s.stopTime = NoEndMarker();
    s.stop.reset();
    return result;
  };
  if (point.toString().isEmpty() || startDate.toString().isEmpty() || startTime.toString().isEmpty()) {
    core::ShowInfo(QString());  // its message has no text in any language
    return noEnd(QString());
  }
  const std::optional<QDate> date = DateOf(startDate);
  const std::optional<QTime> time = TimeOf(startTime);
  // The start texts are normalised to yyyy-MM-dd and hh:mm when parsing succeeds, and kept raw
  // otherwise.
  s.startDate = date ? DateText(*date) : startDate.toString();
  s.startTime = time ? TimeText(*time) : startTime.toString();
  s.start.reset();
  if (!date || !time) {
    core::ShowWarning(T("IDS_510"));
    return noEnd(u'\'' + T("IDS_519"));
  }
  s.start = QDateTime(*date, *time);
  try {
    // Looks for the first event of the same code on any device of the current group strictly after
    // the start. The time is passed with seconds, so an event at the same minute but later second
    // still counts. KARTA_ID breaks ties.
    auto q = data::OpenQuery(
        QStringLiteral("SELECT FIRST 1 K_DATAZDARZENIA, K_CZASZDARZENIA, K_WSKAZNIK FROM KARTA WHERE K_KODKARTY = :P0 "
                       "AND K_CZYTNIK IN (SELECT GS_CZYTNIK FROM GRUPA_SZCZ WHERE GS_GRUPA = :P1) AND "
                       "((K_DATAZDARZENIA = :P2 AND K_CZASZDARZENIA > :P3) OR K_DATAZDARZENIA > :P4) "
                       "ORDER BY K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID"),
        {point.toInt(), data::GetCurrentGroup(), DateText(*date), time->toString(QStringLiteral("hh:mm:ss")),
         DateText(*date)});
    // No later event, or one whose K_WSKAZNIK is 0, means the shift has no end.
    if (q->IsEmpty() || q->FieldByName(QStringLiteral("K_WSKAZNIK")).AsInteger() == 0)
      return noEnd(u'\'' + T("IDS_519"));
    const QDate stopDate = q->FieldByName(QStringLiteral("K_DATAZDARZENIA")).AsDate();
    const QTime stopTime = q->FieldByName(QStringLiteral("K_CZASZDARZENIA")).AsTime();
    s.stopDate = DateText(stopDate);
    s.stopTime = TimeText(stopTime);
    s.stop = QDateTime(stopDate, stopTime);
    return s.stopDate + u' ' + s.stopTime;
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(QStringLiteral("Query error:") + e.message());
    return noEnd(u'\'' + T("IDS_524"));
  }
}

QString SpanToText(double days) {
  // In milliseconds, the precision of a date-time difference, so that a
  // span read back from a double is exact.
  qint64 ms = std::llround(days * kMsPerDay);
  if (ms > 0) ms += 1000;
  // Whole days toward zero, and the time of day without its sign: a negative
  // span does not read as itself (templates show such spans by sign and
  // magnitude).
  const qint64 wholeDays = ms / kMsPerDay;
  // -0.25 days is -21600000 ms: 0 whole days and 21600000 ms of day, so it prints "6:00".
  const qint64 ofDay = std::llabs(ms % kMsPerDay);
  return HoursMinutes(wholeDays * 24 + ofDay / 3600000, ofDay % 3600000 / 60000);
}

void RegisterReportFunctions(platform::report::ReportEngine& engine, ReportState& state) {
  // The data sets must be bound before the variables and functions that read them are used.
  dm->BindReportSources(engine);
  const QString category = QString::fromLatin1(kCategory);
  for (const char* name : {"TYTUL", "DBNAZWA", "DBLOKALIZACJA", "DBFIRMA", "RAPORTWYKONAL", "COLORIMP", "ODDATYZ",
                           "DODATYZ", "ODCZASUZ", "DOCZASUZ", "DLAKOGOZ", "OSOBA", "GRUPA", "CZAS", "RAZEM"})
    engine.DeclareVariable(QString::fromLatin1(name));
  // The handlers keep a reference to state, so it must live as long as the engine;
  // ProgramReportState's static does.
  engine.SetVariableHandler([&state](const QString& name) { return ReportVariable(state, name); });
  engine.SetBeginDocHandler([&state] { state.ResetShiftTotals(); });
  auto add = [&](const char* name, const char* declaration, std::function<QVariant(const QVariantList&)> call) {
    engine.RegisterFunction({QString::fromLatin1(name), category, QString::fromLatin1(declaration), QString(),
                             std::move(call)});
  };
  add("ZnajdzKoniecZmiany", "function ZnajdzKoniecZmiany(s1, s2, s3: string): string;",
      [&state](const QVariantList& a) { return QVariant(FindShiftEnd(state, a.value(0), a.value(1), a.value(2))); });
  add("CzasPomiedzy", "function CzasPomiedzy(dtOd, dtDo: Variant): string;",
      [](const QVariantList& a) { return QVariant(SpanToText(DaysBetween(a.value(0), a.value(1)))); });
  add("CzasToStr", "function CzasToStr(tmSpan: TDateTime): string;",
      [](const QVariantList& a) { return QVariant(SpanToText(DaysOf(a.value(0)))); });
  add("IntToDzien", "function IntToDzien(i: Integer): string;",
      [](const QVariantList& a) { return QVariant(data::DayCodeToText(a.value(0).toInt())); });
  add("IntToOsoba", "function IntToOsoba(i: Integer): string;",
      [](const QVariantList& a) { return QVariant(PersonalPointName(a.value(0).toInt())); });
  add("TolerancjaWyp", "function TolerancjaWyp(i: Integer): string;",
      [](const QVariantList& a) { return QVariant(LoanTolerance(a.value(0).toInt())); });
}

}  // namespace reports
