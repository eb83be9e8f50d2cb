#include "data/sql_helpers.h"

#include <cmath>

#include "core/message_boxes.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/display_formats.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"

namespace data {

using platform::dataset::Dataset;
using platform::db::Transaction;

namespace {

// Runs work with query switched to transaction (when one is given) and puts
// the query's own transaction back afterwards, also when work throws.
template <typename Work>
auto WithTransaction(Dataset& query, Transaction* transaction, Work work) {
  Transaction* own = query.Transaction();
  if (transaction) query.SetTransaction(transaction);
  struct Restore {
    Dataset& query;
    Transaction* own;
    ~Restore() { query.SetTransaction(own); }
  } restore{query, own};
  return work();
}

platform::dataset::DisplayFormats& SavedFormats() {
  static platform::dataset::DisplayFormats saved = platform::dataset::ProgramDisplayFormats();
  return saved;
}

}  // namespace

void ExecSql(const QString& sql, const QVariantList& values, Transaction* transaction,
             bool commit) {
  Dataset& q = dm->qExec;
  WithTransaction(q, transaction, [&] {
    q.Close();
    q.SetSql(sql);
    q.ClearParams();
    SetQueryParams(q, values);
    q.ExecSql();
    if (commit) q.Transaction()->CommitRetaining();
    return 0;
  });
}

QString SelectValue(const QString& sql, const QVariantList& values, Transaction* transaction,
                    const QString& defaultText) {
  if (!dm->dbDORNIK.Connected()) return QString();
  Dataset& q = dm->qPom;
  return WithTransaction(q, transaction, [&] {
    q.Close();
    q.SetSql(sql);
    q.ClearParams();
    SetQueryParams(q, values);
    struct CloseAfter {
      Dataset& q;
      ~CloseAfter() { q.Close(); }
    } closeAfter{q};
    q.Open();
    if (q.IsEmpty() || q.FieldCount() == 0) return defaultText;
    return q.FieldAt(0).AsString();
  });
}

bool RecordExists(const QString& sql, const QVariantList& values) {
  Dataset& q = dm->qPom;
  q.Close();
  q.SetSql(sql);
  q.ClearParams();
  SetQueryParams(q, values);
  q.Open();
  const bool found = !q.IsEmpty();
  q.Close();
  return found;
}

std::unique_ptr<Dataset> OpenQuery(const QString& sql, const QVariantList& values) {
  auto query = std::make_unique<Dataset>(QStringLiteral("OpenQuery"));
  query->SetDatabase(&dm->dbDORNIK);
  query->SetTransaction(&dm->trDORNIK);
  query->SetSql(sql);
  SetQueryParams(*query, values);
  query->Open();
  return query;
}

void SetQueryParams(Dataset& query, const QVariantList& values) { query.BindParams(values); }

void ReopenQuery(Dataset& query) {
  query.Close();
  query.Open();
}

void SetSqlDateFormat() {
  auto& formats = platform::dataset::ProgramDisplayFormats();
  SavedFormats() = formats;
  formats.shortDateFormat = QStringLiteral("yyyy-MM-dd");
  formats.shortTimeFormat = QStringLiteral("hh:mm");
  formats.dateSeparator = QLatin1Char('-');
  formats.timeSeparator = QLatin1Char(':');
}

void RestoreDateFormat() {
  auto& formats = platform::dataset::ProgramDisplayFormats();
  const auto& saved = SavedFormats();
  formats.shortDateFormat = saved.shortDateFormat;
  formats.shortTimeFormat = saved.shortTimeFormat;
  formats.dateSeparator = saved.dateSeparator;
  formats.timeSeparator = saved.timeSeparator;
}

QString SqlDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString SqlDateTimeText(const QDateTime& dateTime) {
  return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString EventPeriodCondition() {
  return QStringLiteral(
      "((k_datazdarzenia > :pDtOd) or  (( k_datazdarzenia = :pDtOd) and (k_czaszdarzenia >= "
      ":pCzasOd))) and ((k_datazdarzenia < :pDtDo) or  ((k_datazdarzenia = :pDtDo) and "
      "(k_czaszdarzenia <= :pCzasDo)))");
}

QTime TimeOfDayPart(const QDateTime& dateTime) { return dateTime.time(); }

double TimeTextToHours(const QTime& time) {
  const int hundredths = static_cast<int>(std::lround(time.minute() * 100.0 / 60.0));
  return time.hour() + hundredths / 100.0;
}

QString DayCodeToText(int dayCode) {
  static const char* const kWeekdays[] = {"IDS_51", "IDS_52", "IDS_54", "IDS_61",
                                          "IDS_64", "IDS_66", "IDS_69"};
  const QString table = QString::fromLatin1(core::kMainWindowTable);
  if (dayCode == 0) return platform::lang::Tr(table, QStringLiteral("IDS_5017"));
  if (dayCode > 0 && dayCode < 32) return QString::number(dayCode);
  if (dayCode >= 32 && dayCode <= 38)
    return platform::lang::Tr(table, QString::fromLatin1(kWeekdays[dayCode - 32]));
  return QString();
}

QString TwoDigitText(int value) {
  const QString text = QString::number(value);
  return text.size() == 1 ? QLatin1Char('0') + text : text;
}

QString BoolToDigit(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

QVariant CopyImportedRecord(Dataset& source, Dataset& target, const QString& keyField,
                            int linkValue) {
  static const QStringList kGroupFields = {QStringLiteral("W_GRUPA"), QStringLiteral("HG_GRUPA"),
                                           QStringLiteral("HW_GRUPA")};
  static const QStringList kParentFields = {QStringLiteral("HGP_HARMONOGRAMID"),
                                            QStringLiteral("HWP_HARMONOGRAMID")};
  static const QStringList kLinkWhenSet = {QStringLiteral("HG_NUMER"),
                                           QStringLiteral("HW_PUNKTWYP")};
  try {
    target.Append();
    for (int i = 0; i < target.FieldCount(); ++i) {
      const auto& def = target.FieldDefAt(i);
      if (def.name.isEmpty() || def.kind == platform::dataset::FieldKind::Calculated) continue;
      auto field = target.FieldAt(i);
      if (def.name.compare(keyField, Qt::CaseInsensitive) != 0) {
        const auto from = source.FindField(def.name);
        if (from.IsValid()) field.SetValue(from.Value());
      }
      const QString name = def.name.toUpper();
      if (kGroupFields.contains(name)) field.SetValue(GetCurrentGroup());
      if (kParentFields.contains(name)) field.SetValue(linkValue);
      if (kLinkWhenSet.contains(name) && linkValue > 0) field.SetValue(linkValue);
    }
    target.Post();
  } catch (const platform::db::DbError&) {
    // A record that cannot be stored is skipped; the caller goes on.
    target.Cancel();
    return QVariant();
  }
  return target.FieldByName(keyField).Value();
}

}  // namespace data
