// The device-group choice on a real database, driven through the scripted
// responder on the offscreen platform.
#include "data/ui/group_choice_dialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "data/dm.h"
#include "data/kinds.h"
#include "devices/device_state.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

namespace {

class GroupChoiceTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    savedModelFile_ = devices::Device().modelFilePath;
    devices::Device().modelFilePath = dir_.filePath(QStringLiteral("czytniki.ini"));
    QFile f(devices::Device().modelFilePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[10A0]\r\ngrupa=1\r\n[10S0]\r\ngrupa=4\r\n[10C0]\r\ngrupa=3\r\n");
    f.close();
    AddGroup(1, "Recorders B", data::kModeProgrammedPoints);
    AddGroup(2, "Any A", data::kModeAnyPoints);
    AddGroup(3, "Adapters", data::kModeAdapter);
    AddGroup(4, "Seals", data::kModeSeal);
    AddGroup(5, "Adapters 2", data::kModeAdapter);
  }
  void TearDown() override {
    devices::Device().modelFilePath = savedModelFile_;
    DataModuleTest::TearDown();
  }

  static QStringList Names(const TformWYBIERZGRUPE& d) {
    QStringList names;
    for (int i = 0; i < d.edGRUPA->count(); ++i) names << d.edGRUPA->item(i)->text();
    return names;
  }

  QTemporaryDir dir_;
  QString savedModelFile_;
};

TEST_F(GroupChoiceTest, ListsTheGroupsOfTheDevicesKindAndRestoresTheSharedQueryHoweverItCloses) {
  struct Case {
    QString model;
    QStringList names;
    int result;  // how the dialog closes
  };
  const Case cases[] = {
      {"10A0", {"Adapters", "Adapters 2"}, QDialog::Accepted},
      {"10R0", {"Any A", "Recorders B"}, QDialog::Rejected},  // not listed: a recorder; Esc
      {"10S0", {"Seals"}, QDialog::Rejected},
      {"10C0", {}, QDialog::Accepted},  // no collector group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model.toStdString());
    TformWYBIERZGRUPE dialog;
    dialog.FModelId = c.model;
    dialog.FDeviceName = "Brama\r\npółnocna";
    platform::ui::Responder answers;
    QStringList shown;
    QString sqlWhileShown;
    bool nameEnabled = true;
    answers.QueueDialog([&](QDialog*) {
      shown = Names(dialog);
      sqlWhileShown = dm->tbGRUPYCZ.Sql();
      nameEnabled = dialog.edNCZYTNIKA->isEnabled();
      return c.result;
    });
    EXPECT_EQ(dialog.Execute(false), c.result);
    EXPECT_EQ(shown, c.names);
    EXPECT_TRUE(sqlWhileShown.contains("G_TRYB IN ("));
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(dm->tbGRUPYCZ.Sql(), "select * from grupa order by g_nazwa");
    EXPECT_TRUE(dm->tbGRUPYCZ.Active());
    EXPECT_EQ(dm->tbGRUPYCZ.RecordCount(), 5);
    EXPECT_EQ(dialog.DeviceName(), QString::fromUtf8("Bramapółnocna"));
    EXPECT_EQ(dialog.SelectedGroupId(), c.names.isEmpty() ? -1 : (c.model == "10A0" ? 3 : c.model == "10S0" ? 4 : 2));
  }
}

TEST_F(GroupChoiceTest, EnterInTheListMovesToTheNameOrConfirmsWhenTheNameIsDisabled) {
  TformWYBIERZGRUPE dialog;
  dialog.FModelId = "10R0";
  dialog.FDeviceName = "Brama";
  platform::ui::Responder answers;
  bool nameFocused = false;
  answers.QueueDialog([&](QDialog* d) {
    dialog.edGRUPA->setCurrentRow(1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.edGRUPA, &enter);
    nameFocused = d->isVisible() && dialog.edNCZYTNIKA->selectedText() == "Brama";
    dialog.edNCZYTNIKA->setText("  Wartownia ");
    QKeyEvent enterName(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.edNCZYTNIKA, &enterName);
    return d->result();
  });
  EXPECT_EQ(dialog.Execute(true), QDialog::Accepted);
  EXPECT_TRUE(nameFocused);
  EXPECT_EQ(dialog.SelectedGroupId(), 1);  // "Recorders B", the second listed
  EXPECT_EQ(dialog.DeviceName(), "Wartownia");

  answers.QueueDialog([&](QDialog* d) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.edGRUPA, &enter);
    return d->result();
  });
  EXPECT_EQ(dialog.Execute(false), QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedGroupId(), 2);  // the first entry again
}

}  // namespace
