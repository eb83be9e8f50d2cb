// The translation tables of the login, users, user, activity log and
// settings windows hold every text in all five languages.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// key -> language code -> text, as the file holds them (no fallback).
QMap<QString, QMap<QString, QString>> ReadTable(const char* name) {
  QFile file(QStringLiteral(":/lang/%1.lang").arg(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  QMap<QString, QMap<QString, QString>> rows;
  QString key;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith('[')) key = line.mid(1, line.indexOf(']') - 1);
    if (!key.isEmpty() && line.indexOf('=') == 2) rows[key][line.left(2)] = line.mid(3);
  }
  return rows;
}

TEST(WindowTexts, EveryKeyHasItsFiveLanguages) {
  for (const char* name : {"login_dialog", "users_window", "user_edit_dialog", "activity_log", "settings_dialog"}) {
    const auto rows = ReadTable(name);
    EXPECT_FALSE(rows.isEmpty()) << name;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
      for (const char* code : {"pl", "de", "en", "ru", "it"})
        EXPECT_FALSE(row->value(code).isEmpty()) << name << " " << row.key().toStdString() << " " << code;
      // Russian texts are in Cyrillic wherever they are words.
      const QString ru = row->value("ru");
      if (ru.contains(QRegularExpression("[A-Za-z]{4,}")) && !ru.contains(QRegularExpression("[А-Яа-я]"))) {
        EXPECT_TRUE(ru == row->value("pl") || ru == row->value("en")) << name << " " << row.key().toStdString();
      }
    }
  }
}

}  // namespace
