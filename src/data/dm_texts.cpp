#include "data/dm_texts.h"

#include <cstdlib>

#include "data/dm.h"
#include "platform/dataset/dataset.h"

namespace data {

namespace {

QString T(const char* key) { return Tdm::Text(QString::fromLatin1(key)); }

QString FieldText(platform::dataset::Dataset& row, const char* name) {
  const auto field = row.FindField(QString::fromLatin1(name));
  return field.IsValid() ? field.AsString() : QString();
}

int FieldInt(platform::dataset::Dataset& row, const char* name) {
  const auto field = row.FindField(QString::fromLatin1(name));
  return field.IsValid() ? field.AsInteger() : 0;
}

QString TimeText(int minutes, const QString& daySuffix, const QString& hourSuffix) {
  const int hours = minutes / 60;
  if (hours != 0 && hours % 24 == 0) return QString::number(hours / 24) + daySuffix;
  return QString::number(hours) + hourSuffix;
}

}  // namespace

PointFlags PointFlags::FromRow(platform::dataset::Dataset& row) {
  PointFlags p;
  p.code = FieldInt(row, "I_KODKARTY");
  p.harmonogram = FieldInt(row, "I_HARMONOGRAM");
  p.kasowanie = FieldText(row, "I_KASOWANIE");
  p.obchodowy = FieldText(row, "I_OBCHODOWY");
  p.personal = FieldText(row, "I_PERSONAL");
  p.inicjujacy = FieldText(row, "I_INICJUJACY");
  p.incydent = FieldText(row, "I_INCYDENT");
  p.wypozyczeniowy = FieldText(row, "I_WYPOZYCZENIOWY");
  return p;
}

bool IsFlagSet(const QString& flag) { return flag.trimmed() == QLatin1String("T"); }

QString MaxTimeText(int minutes) {
  if (minutes == 0) return QStringLiteral("-");
  return TimeText(minutes, T("IDS_118"), T("IDS_117"));
}

QString ShortTimeText(int minutes) {
  if (minutes == 0) return QStringLiteral("0 h");
  return TimeText(minutes, QStringLiteral(" d"), QStringLiteral(" h"));
}

QString PointKindText(const PointFlags& point) {
  if (point.code <= 20) return T("IDS_87");
  if (IsFlagSet(point.kasowanie)) return T("IDS_89");
  if (IsFlagSet(point.obchodowy)) return T("IDS_91");
  if (IsFlagSet(point.personal)) return T("IDS_93");
  if (IsFlagSet(point.inicjujacy)) return T("IDS_95");
  if (IsFlagSet(point.incydent)) return T("IDS_97");
  if (IsFlagSet(point.wypozyczeniowy)) return T("IDS_99");
  return QString();
}

QString PersonalPointStatusText(const PointFlags& point) {
  if (IsFlagSet(point.obchodowy))
    return T("IDS_26") + QString::number(point.harmonogram) + QLatin1Char(')');
  if (IsFlagSet(point.personal)) return T("IDS_30");
  if (IsFlagSet(point.inicjujacy)) return T("IDS_33");
  if (IsFlagSet(point.kasowanie)) return T("IDS_36");
  if (IsFlagSet(point.incydent)) return T("IDS_39");
  if (IsFlagSet(point.wypozyczeniowy))
    return T("IDS_42") + ShortTimeText(point.harmonogram) + QLatin1Char(')');
  return QStringLiteral("-");
}

QString GroupModeText(int mode) {
  switch (mode) {
    case 0: return T("IDS_158");
    case 1: return T("IDS_159");
    case 2: return T("IDS_160");
    case 3: return T("IDS_161");
    case 5: return T("IDS_162");
    default: return QStringLiteral("-");
  }
}

QString ConditionRoundKindText(int kind) {
  switch (kind) {
    case 0: return T("IDS_167");
    case 1: return T("IDS_169");
    default: return T("IDS_171");
  }
}

QString ConditionTimeKindText(int kind) {
  switch (kind) {
    case 0: return T("IDS_174");
    case 1: return T("IDS_176");
    default: return T("IDS_171");
  }
}

QString ActiveText(int flag) { return flag == 1 ? T("IDS_152") : T("IDS_154"); }

QString ScheduleCheckStatusText(const ScheduleCheckRow& row, ScheduleCheckCounters* counters) {
  const QString& s = row.status;
  const QString exact = s.trimmed();
  const auto has = [&s](char letter) { return s.contains(QLatin1Char(letter)); };
  const QString late = QString::number(row.lateness);

  // Rows of single points of a round.
  if (has('W') || has('X') || has('P') || has('S') || row.boundary == 0) {
    QString text;
    if (has('Z')) text += T("IDS_53");
    if (has('P')) text += T("IDS_54");
    if (has('W')) text += T("IDS_55") + late + T("IDS_56");
    else if (has('S')) text += T("IDS_57") + late + T("IDS_56");
    if (has('X')) {
      if (row.point < 22) text = T("IDS_59");
      else if (has('I')) text = T("IDS_60");
      else text = T("IDS_61");
    }
    if (has('Y')) text = T("IDS_62");
    text = text.trimmed();
    if (exact == QLatin1String("G") || exact == QLatin1String("_")) return T("IDS_54");
    if (exact == QLatin1String("H") || exact == QLatin1String("*")) return T("IDS_64");
    if (text.isEmpty()) return T("IDS_66");
    return text;
  }

  // End rows of a round.
  if (row.multiple != 0) {
    QString text = T("IDS_80");
    if (row.lateness > 0) text += T("IDS_81") + late + T("IDS_82");
    else if (row.lateness < 0) text += T("IDS_83") + QString::number(-row.lateness) + T("IDS_82");
    bool number = false;
    const int early = exact.toInt(&number);
    if (number && early > 0) text += QString(T("IDS_85")).replace(QLatin1String("%d"), QString::number(early));
    return text;
  }

  // Rows of whole rounds.
  if (counters) ++counters->examinedRounds;
  QString lateness;
  const bool onTime = row.lateness == 0 || (row.scheduleNumber <= 16 && row.boundary > 0);
  if (!onTime) {
    if (row.lateness < 0)
      lateness = T("IDS_57") + QString::number(-row.lateness) + T("IDS_69");
    else
      lateness = (row.boundary < 0 ? T("IDS_67") : T("IDS_55")) + late + T("IDS_69");
  }
  QString text;
  if (exact != T("IDS_66")) {
    text = T("IDS_75") + exact + QStringLiteral(". ") + lateness;
    if (exact == QLatin1String("Y")) text = T("IDS_76");
    if (!lateness.isEmpty() && counters) ++counters->scheduleErrors;
  } else {
    if (counters) ++counters->correctRounds;
    if (!lateness.isEmpty()) {
      text = T("IDS_74") + lateness;
      if (counters) ++counters->scheduleErrors;
    } else {
      text = T("IDS_73");
    }
  }
  switch (std::abs(row.boundary)) {
    case 2: text += T("IDS_77"); break;
    case 3: text += T("IDS_78"); break;
    case 4: text += T("IDS_79"); break;
    default: break;
  }
  return text;
}

}  // namespace data
