// "Programowanie" of the device menus, end to end: the program's windows,
// devsim's loader on the line, the confirmation dialog, the open dialog and
// the question answered as a user would.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include "core/ui/main_window.h"
#include "devices/device_port.h"
#include "devices/ui/confirmations_dialog.h"
#include "devices/firmware_image.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "support/devsim_process.h"
#include "support/main_window_fixture.h"

namespace {

class FirmwareMenuTest : public ::testing::Test {
 protected:
  void TearDown() override { devices::CloseDeviceSession(); }

  // The windows with a device on devsim's line, the polls 1 ms apart.
  TformMAIN* Start(const QString& scenario) {
    folder.WriteFile(QStringLiteral("harvex2.ini"), "[TIMEOUT]\r\nLOADERPOLL=1\r\n");
    TformMAIN* window = windows.CreateAndShow();
    EXPECT_TRUE(sim.Start(scenario)) << sim.ErrorText().toStdString();
    devices::CloseDeviceSession();
    window->ComPort->SetPort(sim.SlavePath());
    return window;
  }
  int LoaderRequests() const {
    int n = 0;
    for (const auto& r : sim.Requests()) n += r.command == 61 || r.command == 60;
    return n;
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  testsupport::DevsimProcess sim;
};

// Clicks a button of the confirmation dialog, noting what the dialog showed.
std::function<int(QDialog*)> Click(const char* button, QStringList* shown) {
  return [button, shown](QDialog* d) {
    auto* dialog = qobject_cast<TformConfirmations*>(d);
    if (!dialog) return 0;
    *shown << dialog->bbPSOpen->text() + " | " + dialog->lPSBootwareVersionValue->text() + " | " +
                  dialog->lPSMainwareVersionValue->text() + " | " + dialog->lPSQuestion->text() + " | " +
                  (dialog->lPSLoadedVersion->isVisibleTo(dialog) ? dialog->lPSLoadedVersion->text() +
                                                                        dialog->lPSLoadedVersionValue->text()
                                                                  : QStringLiteral("-"));
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    if (!keep.isEmpty()) dialog->grab().save(keep + "/firmware_menu_" + QString::number(shown->size()) + ".png");
    dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    return dialog->result();
  };
}

TEST_F(FirmwareMenuTest, AFileIsChosenSentVerifiedAndProgrammedFromTheRecorderMenu) {
  TformMAIN* window = Start(QStringLiteral("loader name VXR-2\nloader bootware 150\nloader mainware 120\n"));
  const QString path = folder.Path(QStringLiteral("nowy.bin"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(testsupport::FirmwareImage("VXR*", 125, 6, 0));
  file.close();

  auto& answers = windows.Answers();
  QStringList shown;
  QString filter;
  bool itemsDisabledMeanwhile = false;
  answers.QueueDialog(Click("bbPSOpen", &shown));
  answers.QueueDialog([&](QDialog* d) {
    auto* open = qobject_cast<QFileDialog*>(d);
    if (!open) return 0;
    filter = open->nameFilters().join(u';');
    itemsDisabledMeanwhile = !window->Programowanie1->isEnabled() && !window->Programowanie3->isEnabled();
    open->selectFile(path);
    return static_cast<int>(QDialog::Accepted);
  });
  answers.QueueAnswer(platform::ui::Answer::Yes);
  answers.QueueDialog(Click("bbPSProgramm", &shown));
  const size_t before = answers.Messages().size();
  window->Programowanie1->trigger();

  EXPECT_EQ(shown, (QStringList{
                       "Zmień | 1.50 | 1.20 | Jeżeli chcesz zmienić wersję programu to wskaż właściwy plik. | -",
                       "Otwórz | 1.50 | 1.20 | Urządzenie gotowe do przeprogramowania. | Załadowany jest Mainware w "
                       "wersji: 1.25"}));
  EXPECT_EQ(filter, "Pliki programu (*.bin)");
  EXPECT_TRUE(itemsDisabledMeanwhile);
  ASSERT_EQ(answers.Messages().size(), before + 2);
  const auto& question = answers.Messages()[before];
  EXPECT_EQ(question.caption, "VELMARA");
  EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
  EXPECT_EQ(question.text, QString::fromUtf8("Wybrano do ładowania Mainware w wersji: 1.25.\rCzy wysłać ?"));
  EXPECT_EQ(answers.Messages().back().text, "Programowanie zakończone prawidłowo");
  EXPECT_EQ(sim.LogLines(QStringLiteral("STORE firmware")).size(), 6);
  EXPECT_EQ(sim.LogLines(QStringLiteral("LOADER")),
            (QStringList{"LOADER verify 202 ok blocks=6", "LOADER program mainware 125", "LOADER end"}));
  // Everything is back as it was.
  for (QAction* item : {window->Programowanie1, window->Programowanie2, window->Programowanie3})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_EQ(window->pbPOSTEP->maximum(), 100);
  EXPECT_TRUE(window->Funkcje1->isEnabled());
}

TEST_F(FirmwareMenuTest, ARestrictedUserIsRefusedFromEveryMenu) {
  TformMAIN* window = Start(QStringLiteral("loader name VXR-2\n"));
  window->FSession.user.rights = QStringLiteral("O");
  auto& answers = windows.Answers();
  const size_t before = answers.Messages().size();
  const int dialogs = answers.DialogCount();
  for (QAction* item : {window->Programowanie1, window->Programowanie2, window->Programowanie3}) item->trigger();
  ASSERT_EQ(answers.Messages().size(), before + 3);
  EXPECT_EQ(answers.Messages().back().text, platform::lang::Tr(QStringLiteral("main_window"), QStringLiteral("IDS_0")));
  EXPECT_EQ(answers.DialogCount(), dialogs);
  EXPECT_EQ(LoaderRequests(), 0);

  // A user of the standard right reaches the loader from the adapter menu.
  window->FSession.user.rights = QStringLiteral("S");
  QStringList shown;
  answers.QueueDialog(Click("bbPSCancel", &shown));
  window->Programowanie3->trigger();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(LoaderRequests(), 1);
}

}  // namespace
