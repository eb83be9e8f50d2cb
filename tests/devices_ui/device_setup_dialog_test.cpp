// The device setup dialog: rows per kind and rights, the number check, and
// the item indices the caller reads.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "core/session.h"
#include "data/kinds.h"
#include "devices/ui/device_setup_dialog.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::Responder;

QString Text(const char* key) {
  return platform::lang::Table::Get(QStringLiteral("device_setup_dialog")).Text(QLatin1String(key));
}

struct Shown {
  QString caption, label;
  bool initialisation = false, mode = false, modeEnabled = false;
  int initItem = -1, modeItem = -1;
};

Shown ShowFor(TformKOFIGCZYT& dialog, int kind, const std::function<void(TformKOFIGCZYT*)>& act = {}) {
  Responder answers;
  Shown s;
  answers.QueueDialog([&](QDialog*) {
    s.caption = dialog.windowTitle();
    s.label = dialog.lblName->text();
    s.initialisation = dialog.edINICJALIZACJA->isVisible();
    s.mode = dialog.edTryb->isVisible();
    s.modeEnabled = dialog.edTryb->isEnabled();
    s.initItem = dialog.edINICJALIZACJA->currentIndex();
    s.modeItem = dialog.edTryb->currentIndex();
    if (act) act(&dialog);
    return dialog.result();
  });
  dialog.ShowForKind(kind);
  return s;
}

TEST(DeviceSetupDialog, RowsFollowTheKindAndTheRights) {
  core::Session session;
  core::SessionScope scope(session);
  struct Case {
    int kind;
    const char* rights;
    const char* caption;
    const char* label;
    bool initialisation, mode;
  };
  const Case cases[] = {
      {TformKOFIGCZYT::kCollectorKind, "A", "IDS_1", "IDS_4", false, false},
      {TformKOFIGCZYT::kAdapterKind, "A", "IDS_0", "IDS_4", false, false},
      {0, "A", "IDS_2", "IDS_3", true, true},
      {0, "K", "IDS_2", "IDS_3", true, true},
      {0, "S", "IDS_2", "IDS_3", false, true},
  };
  for (const Case& c : cases) {
    session.user.rights = QLatin1String(c.rights);
    TformKOFIGCZYT dialog;
    const Shown s = ShowFor(dialog, c.kind);
    EXPECT_EQ(s.caption, Text(c.caption)) << c.kind << c.rights;
    EXPECT_EQ(s.label, Text(c.label)) << c.kind << c.rights;
    EXPECT_EQ(s.initialisation, c.initialisation) << c.kind << c.rights;
    EXPECT_EQ(s.mode, c.mode) << c.kind << c.rights;
    EXPECT_EQ(s.initItem, 1) << "N";
    EXPECT_EQ(s.modeItem, 0);
  }
}

TEST(DeviceSetupDialog, ASealGroupKeepsTheReadingModeAtProgrammedPoints) {
  TformKOFIGCZYT dialog;
  dialog.FGroupMode = data::kModeSeal;
  EXPECT_FALSE(ShowFor(dialog, 0).modeEnabled);
  dialog.FGroupMode = data::kModeAnyPoints;
  EXPECT_TRUE(ShowFor(dialog, 0).modeEnabled);
}

TEST(DeviceSetupDialog, TheNumberIsCheckedAndTheChoicesReadByIndex) {
  core::Session session;
  session.user.rights = QStringLiteral("A");
  core::SessionScope scope(session);
  for (const int number : {0, 64001}) {
    TformKOFIGCZYT dialog;
    Responder answers;
    answers.QueueDialog([&](QDialog*) {
      dialog.edNRCZYTNIKA->setValue(number);
      dialog.btOK->click();
      EXPECT_TRUE(dialog.isVisible()) << number;
      return dialog.result();
    });
    EXPECT_NE(dialog.ShowForKind(0), QDialog::Accepted) << number;
    EXPECT_EQ(answers.Texts(), QStringList{Text("IDS_5")}) << number;
  }
  // In every language the first item asks for the initialisation and the
  // second reading mode is any points.
  for (const auto language : {platform::lang::Language::Polish, platform::lang::Language::English}) {
    platform::lang::Dispatcher::Instance().SetActiveLanguage(language);
    TformKOFIGCZYT dialog;
    Responder answers;
    answers.QueueDialog([&](QDialog*) {
      dialog.edNRCZYTNIKA->setValue(64000);
      dialog.edINICJALIZACJA->setCurrentIndex(0);
      dialog.edTryb->setCurrentIndex(1);
      dialog.edINICJALIZACJA->setEnabled(false);
      dialog.btOK->click();
      return dialog.result();
    });
    EXPECT_EQ(dialog.ShowForKind(0), QDialog::Accepted);
    EXPECT_TRUE(answers.Texts().isEmpty());
    EXPECT_EQ(dialog.Number(), 64000);
    EXPECT_TRUE(dialog.InitialiseChosen());
    EXPECT_TRUE(dialog.AnyPointsChosen());
    EXPECT_TRUE(dialog.edINICJALIZACJA->isEnabled());
  }
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

}  // namespace
