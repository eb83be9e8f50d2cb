#include "reports/seal_report.h"

#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"

namespace reports {

namespace {

bool listOpen = false;
bool showAuthNames = false;

}  // namespace

std::optional<int> SealReportChoice::ChosenSeal() const {
  if (personPage) return personBySeal ? std::optional<int>(personSealNumber) : std::nullopt;
  return seals == SealChoice::One ? std::optional<int>(sealNumber) : std::nullopt;
}

QString SealPersonFilterSql(const SealReportChoice& c) {
  if (c.unauthorisedOnly || !c.personCode) return {};
  return QStringLiteral(" and k_nazwa like '% %1' ").arg(*c.personCode);
}

QString SealReportSql(const SealReportChoice& c) {
  QString eventPiece, groupPiece;
  if (!c.allEvents) {
    if (!c.eventCode) throw CriteriaError("no event kind chosen");
    eventPiece = QStringLiteral(" and k_KODKARTY=%1 ").arg(*c.eventCode);
  }
  if (!c.personPage && c.seals == SealChoice::Group) {
    if (!c.groupId) throw CriteriaError("no seal group chosen");
    groupPiece = QStringLiteral(" and g.grupa_id=%1 ").arg(*c.groupId);
  }
  QString sql = QStringLiteral(
      "select * from grupa g join grupa_szcz z on z.gs_grupa= g.grupa_id join karta k on k.k_czytnik= z.gs_czytnik "
      "where g.g_tryb= 5 and ");
  sql += data::EventPeriodCondition() + eventPiece + groupPiece;
  sql += c.unauthorisedOnly ? QStringLiteral(" and k_nazwa like '%: 0' ") : SealPersonFilterSql(c);
  if (c.ChosenSeal()) sql += QStringLiteral(" and K_CZYTNIK= :CZYTNIK ");
  sql += QStringLiteral(" ORDER BY K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID");
  return sql;
}

void OpenSealReport(platform::dataset::Dataset& query, const SealReportChoice& c) {
  const QString sql = SealReportSql(c);
  query.Close();
  query.SetSql(sql);
  query.SetParam(QStringLiteral("pDtOd"), c.dateFrom);
  query.SetParam(QStringLiteral("pDtDo"), c.dateTo);
  query.SetParam(QStringLiteral("pCzasOd"), c.timeFrom);
  query.SetParam(QStringLiteral("pCzasDo"), c.timeTo);
  if (const std::optional<int> seal = c.ChosenSeal()) query.SetParam(QStringLiteral("CZYTNIK"), *seal);
  query.Open();
}

bool SealListOpen() { return listOpen; }
bool SealShowAuthNames() { return listOpen && showAuthNames; }
void SetSealListOpen(bool open, bool names) {
  listOpen = open;
  showAuthNames = names;
}

}  // namespace reports
