// The read-method, warning and port dialogs, driven through the scripted
// responder on the offscreen platform.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <map>
#include <set>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "devices/ui/com_dialog.h"
#include "devices/ui/read_method_dialog.h"
#include "devices/ui/warning_dialog.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

TformSposobOdczytu* ReadMethod(QDialog* d) { return qobject_cast<TformSposobOdczytu*>(d); }

TEST(ReadMethodDialog, LeftAloneItTakesTheFastReadAtTheEighthTick) {
  platform::ui::Responder answers;
  int ticksBeforeClose = -1;
  bool refusedClose = false;
  answers.QueueDialog([&](QDialog* d) {
    TformSposobOdczytu* dialog = ReadMethod(d);
    EXPECT_EQ(dialog->ItemIndex(), 0);
    EXPECT_TRUE(dialog->tm->isActive());
    EXPECT_EQ(dialog->tm->interval(), 1000);
    refusedClose = !dialog->close() && dialog->isVisible();
    dialog->reject();  // Escape
    for (int tick = 1; tick <= 8 && dialog->isVisible(); ++tick) {
      dialog->tmTimer();
      ticksBeforeClose = tick;
    }
    return dialog->result();
  });
  EXPECT_FALSE(ShowReadMethodDialog(nullptr));
  EXPECT_TRUE(refusedClose);
  EXPECT_EQ(ticksBeforeClose, 8);
}

TEST(ReadMethodDialog, TheButtonTakesTheChosenItem) {
  for (const int item : {0, 1}) {
    platform::ui::Responder answers;
    answers.QueueDialog([&](QDialog* d) {
      TformSposobOdczytu* dialog = ReadMethod(d);
      dialog->SetItemIndex(item);
      dialog->btnOdczyt->click();
      return dialog->result();
    });
    EXPECT_EQ(ShowReadMethodDialog(nullptr), item == 1) << item;
  }
}

TEST(WarningDialog, EachKindShowsItsLinesAndYesAnswersTrue) {
  const auto& table = platform::lang::Table::Get("warning_dialog");
  for (const int kind : {TformWarning::kReadAllEvents, TformWarning::kWriteDescriptions}) {
    for (const bool yes : {true, false}) {
      platform::ui::Responder answers;
      QString text;
      answers.QueueDialog([&](QDialog* d) {
        auto* dialog = qobject_cast<TformWarning*>(d);
        text = dialog->lblWarning->text();
        (yes ? dialog->btOK : dialog->btANULUJ)->click();
        return dialog->result();
      });
      EXPECT_EQ(ShowWarningDialog(nullptr, kind), yes);
      if (kind == TformWarning::kWriteDescriptions) {
        EXPECT_TRUE(text.startsWith(table.Text(QStringLiteral("IDS_0")) + QLatin1Char('\r')));
        EXPECT_TRUE(text.endsWith(QLatin1Char('\r') + table.Text(QStringLiteral("IDS_5"))));
        EXPECT_EQ(text.count(QLatin1Char('\r')), 5);
      } else {
        EXPECT_TRUE(text.startsWith(table.Text(QStringLiteral("IDS_6")) + QLatin1Char('\r')));
        EXPECT_TRUE(text.endsWith(table.Text(QStringLiteral("IDS_10")) + QLatin1Char('\r')));
        EXPECT_EQ(text.count(QLatin1Char('\r')), 5);
      }
    }
  }
}

TEST(PortDialog, TheRememberedPortIsPreselectedElseTheFirst) {
  const QStringList present = {QStringLiteral("COM1"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0")};
  struct Case {
    const char* remembered;
    const char* preselected;
  };
  for (const Case& c : {Case{" COM3 ", "COM3"}, Case{"COM7", "COM1"}}) {
    platform::ui::Responder answers;
    QString shown;
    answers.QueueDialog([&](QDialog* d) {
      auto* dialog = qobject_cast<TformCOM*>(d);
      EXPECT_EQ(dialog->edCOM->count(), 3);
      shown = dialog->edCOM->currentText();
      dialog->edCOM->setCurrentIndex(2);
      dialog->btOK->click();
      return dialog->result();
    });
    QString name = QString::fromLatin1(c.remembered);
    EXPECT_TRUE(SelectComPort(nullptr, name, present));
    EXPECT_EQ(shown, QLatin1String(c.preselected));
    EXPECT_EQ(name, QStringLiteral("/dev/ttyUSB0"));
  }
  platform::ui::Responder answers;
  answers.QueueDialog([](QDialog* d) {
    qobject_cast<TformCOM*>(d)->btANULUJ->click();
    return d->result();
  });
  QString name = QStringLiteral("COM3");
  EXPECT_FALSE(SelectComPort(nullptr, name, present));
  EXPECT_EQ(name, QStringLiteral("COM3"));
}

TEST(DeviceDialogs, EveryTextHasItsFiveLanguages) {
  for (const char* table : {"transfer_notice", "read_method_dialog", "warning_dialog", "com_dialog", "set_clock_dialog",
                            "device_setup_dialog", "parameters_editor", "settings_editor", "advanced_settings_editor",
                            "adapter_inputs_editor", "adapter_outputs_editor"}) {
    QFile file(QStringLiteral(":/lang/%1.lang").arg(QLatin1String(table)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table;
    std::map<QString, std::set<QString>> languages;
    QString key;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
      if (line.startsWith('[')) key = line.mid(1, line.indexOf(']') - 1);
      if (!key.isEmpty() && line.indexOf('=') == 2 && line.size() > 3) languages[key].insert(line.left(2));
    }
    EXPECT_FALSE(languages.empty()) << table;
    for (const auto& [k, codes] : languages) {
      EXPECT_EQ(codes, (std::set<QString>{"pl", "de", "en", "ru", "it"})) << table << " " << k.toStdString();
    }
  }
}

}  // namespace
