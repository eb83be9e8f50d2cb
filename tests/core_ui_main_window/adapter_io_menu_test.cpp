// The adapter menu's inputs and outputs items end to end: an adapter group
// current at start, the editors answered by the test, the entries in the
// program's database.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "devices/adapter_io.h"
#include "devices/ui/adapter_io_editors.h"
#include "platform/lang/lang.h"
#include "support/db_fixture.h"
#include "support/main_window_fixture.h"

namespace {

constexpr int kGroup = 7;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

class AdapterIoMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nGRUPA=7\r\n");
    testsupport::TestDatabase fresh;
    fresh.Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Przystawka', 2)", {kGroup});
    fresh.Close();
    ASSERT_TRUE(QFile::copy(fresh.path(), core::DefaultLocalDatabase(folder.AppDir())));
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

TEST_F(AdapterIoMenuTest, TheAdapterMenuEditsTheInputsAndOutputsOfTheCurrentGroup) {
  TformMAIN* window = windows.CreateAndShow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(data::GetCurrentGroup(), kGroup);
  EXPECT_TRUE(window->Przystawka1->menuAction()->isVisible());
  EXPECT_EQ(window->Konfiguracjawej1->text(), MainText("Konfiguracjawej1.Caption"));
  EXPECT_EQ(window->Konfigurajawyj1->text(), MainText("Konfigurajawyj1.Caption"));
  data::SetConfigValue(devices::AdapterBlockText(QByteArray("\x01\x85\xff\x00", 4)), 66, kGroup);
  data::SetConfigValue(devices::AdapterBlockText(QByteArray(1, '\x01') + QByteArray(95, '\xfa')), 69, kGroup);
  auto& answers = windows.Answers();

  int shownType = -1, shownTime = -1;
  answers.QueueDialog([&](QDialog* d) -> int {
    auto* e = qobject_cast<TformKonfigWejVXA*>(d);
    if (!e) return QDialog::Rejected;
    shownType = e->edTyp[0]->currentIndex();
    shownTime = e->edCzas[0]->value();
    e->edTyp[1]->setCurrentIndex(devices::kToGround);
    e->edCzas[1]->setValue(90);
    e->btOK->click();
    return d->result();
  });
  window->Konfiguracjawej1->trigger();
  EXPECT_EQ(shownType, devices::kDisconnecting);
  EXPECT_EQ(shownTime, 5);
  EXPECT_EQ(devices::AdapterBlockBytes(data::GetConfigValue(66, kGroup)),
            QByteArray("\x01\x85\x00\x5a", 4) + QByteArray("\x00\x01", 2).repeated(6));

  // Cancel leaves the outputs alone.
  const QString output3 = data::GetConfigValue(69, kGroup);
  answers.QueueDialog([](QDialog* d) -> int {
    auto* e = qobject_cast<TformKonfigWyjVXA*>(d);
    if (!e) return QDialog::Rejected;
    e->page->setCurrentIndex(2);
    e->Row(3, 1).reaction->setCurrentIndex(devices::kBistable);
    e->btANULUJ->click();
    return d->result();
  });
  window->Konfigurajawyj1->trigger();
  EXPECT_EQ(data::GetConfigValue(69, kGroup), output3);
  EXPECT_EQ(data::GetConfigValue(67, kGroup), QString());

  int shownReaction = -1;
  answers.QueueDialog([&](QDialog* d) -> int {
    auto* e = qobject_cast<TformKonfigWyjVXA*>(d);
    if (!e) return QDialog::Rejected;
    e->page->setCurrentIndex(2);
    shownReaction = e->Row(3, 95).reaction->currentIndex();
    e->Row(3, 1).reaction->setCurrentIndex(devices::kOff);
    e->btOK->click();
    return d->result();
  });
  window->Konfigurajawyj1->trigger();
  EXPECT_EQ(shownReaction, devices::kOn);
  EXPECT_EQ(devices::AdapterBlockBytes(data::GetConfigValue(69, kGroup)),
            QByteArray("\x01\xfb", 2) + QByteArray(94, '\xfa'));
  EXPECT_EQ(devices::AdapterBlockBytes(data::GetConfigValue(67, kGroup)), QByteArray(96, '\0'));
}

}  // namespace
