#include "reports/listing_reports.h"

#include "core/message_boxes.h"
#include "data/config_entries.h"
#include "data/db_tormic.h"
#include "platform/dataset/dataset.h"
#include "platform/lang/lang.h"

namespace reports {

namespace {

QString T(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key));
}

void AddRow(platform::dataset::Dataset& table, const QString& name, const QString& value) {
  table.Append();
  table.FieldByName(QStringLiteral("mk_nazwa")).SetValue(name);
  table.FieldByName(QStringLiteral("mk_wartosc")).SetValue(value);
  table.Post();
}

}  // namespace

QString ConfigEntryCaption(int entry) {
  const QString caption = T(data::ConfigEntry(entry).captionKey);
  if (entry <= data::config::kLastSystemEntry) return caption + QString::number(entry) + u':';
  return caption;
}

QString PersonalPointsSql(int group) {
  return QStringLiteral("SELECT * FROM INFO WHERE I_WERSJA=999 AND I_GRUPA=%1 AND I_PERSONAL = 'T'").arg(group);
}

QString DescriptionsSql(int group, int groupType) {
  return QStringLiteral(
             "select * from info where (((INFO.I_WERSJA = 999) and (i_grupa = %1)) or (INFO.I_WERSJA = 0 and "
             "INFO.I_GRUPA = %2))  and (i_kodkarty <> 0) order by i_kodkarty")
      .arg(group)
      .arg(groupType);
}

// The conditions on the descriptions belong to the join, so that schedules
// without entries and entries of undescribed points stay in the listing.
QString HourlySchedulesSql(int group) {
  return QStringLiteral(
             "select hg.*, hgp.*, i.i_nazwakarty from harmon_godzin hg "
             "left join harmon_godzin_pkty hgp on hg.harmon_godzin_id = hgp.hgp_harmonogramid "
             "left join info i on hgp.hgp_numerpunktu = i.i_kodkarty and i.i_grupa = %1 and i.i_wersja = 1 "
             "where hg.hg_grupa = %1 order by hg.hg_numer, hgp.hgp_dzien, hgp.hgp_czas")
      .arg(group);
}

// The description is an inner join (only described loan points); the times
// a left one (a schedule without times keeps its row).
QString LoanSchedulesSql(int group) {
  return QStringLiteral(
             "select hw.*, hwp.*, i.i_nazwakarty from harmon_wypoz hw "
             "join info i on hw.hw_punktwyp = i.i_kodkarty and i.i_grupa = %1 and i.i_wersja = 1 "
             "and i.i_wypozyczeniowy = 'T' "
             "left join harmon_wypoz_pkty hwp on hw.harmon_wypoz_id = hwp.hwp_harmonogramid "
             "where hw.hw_grupa = %1 and hw.harmon_wypoz_id = (select min(hw2.harmon_wypoz_id) "
             "from harmon_wypoz hw2 where hw2.hw_grupa = %1 and hw2.hw_punktwyp = hw.hw_punktwyp) "
             "order by hw.hw_punktwyp, hwp.hwp_dzien, hwp.hwp_czas")
      .arg(group);
}

QString DeviceNameShown(const QString& stored) {
  const qsizetype escape = stored.indexOf(QStringLiteral("\\x"));
  return escape < 0 ? stored : stored.left(escape);
}

QString DeviceNumberShown(const QString& stored) {
  const qsizetype first = stored.indexOf(u'#');
  if (first < 0) return {};
  const qsizetype second = stored.indexOf(u'#', first + 1);
  if (second < 0) return {};
  return stored.mid(first + 1, second - first - 1);
}

int FillConfigurationRows(platform::dataset::Dataset& table, int group) {
  table.Close();
  table.Open();
  table.EmptyTable();
  int deviceNumber = 0;
  const auto entry = [&](int n) {
    QString value = data::GetConfigValue(n, group);
    if (n == data::config::kNameBlockEntry) value = DeviceNameShown(value);
    if (n == data::config::kDeviceNumberEntry) {
      value = DeviceNumberShown(value);
      bool ok = false;
      deviceNumber = value.toInt(&ok);
      if (!ok) deviceNumber = 0;
    }
    AddRow(table, ConfigEntryCaption(n), value);
  };
  const auto separator = [&] {
    AddRow(table, QStringLiteral("-----------------"), QStringLiteral("-----------------------------------"));
  };
  for (int n = 61; n <= 80; ++n) entry(n);
  separator();
  for (int n = 51; n <= 60; ++n) entry(n);
  separator();
  for (int n = 1; n <= 50; ++n) entry(n);
  table.First();
  return deviceNumber;
}

}  // namespace reports
