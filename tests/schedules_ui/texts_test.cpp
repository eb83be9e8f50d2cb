// The tables of the patrol schedule windows hold every text in all five
// languages, and the windows follow a language switch.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QComboBox>
#include <QRegularExpression>

#include "platform/lang/lang.h"
#include "schedules/ui/element_dialog.h"
#include "schedules/ui/header_dialog.h"
#include "schedules/ui/range_dialog.h"
#include "schedules/ui/schedule_number_dialog.h"

namespace {

// key -> languages with a text, as the file holds them.
QMap<QString, QStringList> Languages(const QString& table) {
  QFile file(QStringLiteral(":/lang/%1.lang").arg(table));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << table.toStdString();
  QMap<QString, QStringList> out;
  QString key;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('['))) key = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
    const auto m = QRegularExpression(QStringLiteral("^(pl|de|en|ru|it)=(.+)$")).match(line);
    if (m.hasMatch() && !key.isEmpty()) out[key] << m.captured(1);
  }
  return out;
}

TEST(ScheduleWindowTexts, EveryKeyHasFiveLanguages) {
  for (const char* table : {"patrol_schedules_window", "header_dialog", "range_dialog", "element_dialog",
                            "schedule_number_dialog", "conditions_window", "condition_editor"}) {
    const auto keys = Languages(QLatin1String(table));
    EXPECT_GT(keys.size(), 2) << table;
    for (auto it = keys.begin(); it != keys.end(); ++it)
      EXPECT_EQ(it.value().size(), 5) << table << " " << it.key().toStdString();
  }
}

TEST(ScheduleWindowTexts, TheDialogsFollowTheLanguage) {
  using platform::lang::Language;
  // The element dialog lives for the run and follows a switch; the range and
  // number dialogs are made for one use in the language then in force.
  TformHarmoElem element;
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(element.windowTitle(), QStringLiteral("Enter data"));
  TformZakresEdit range;
  EXPECT_EQ(range.windowTitle(), QStringLiteral("Edit range"));
  EXPECT_EQ(range.edTydzDzienOd->itemText(1), QStringLiteral("Monday"));
  platform::lang::Dispatcher::Instance().SetActiveLanguage(Language::Polish);
  EXPECT_EQ(element.windowTitle(), QStringLiteral("Wprowadź dane"));
  TfNrHarmonogramu number;
  EXPECT_EQ(number.windowTitle(), QStringLiteral("Wybierz numer"));
}

}  // namespace
