// The NetworkManager dial-up backend against a scripted nmcli placed first
// on PATH.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "platform/dialup/dialup.h"
#include "support/scripted_nmcli.h"

namespace {

using platform::dialup::DialState;
using testsupport::ScriptedNmcli;

// Polls the backend until its state is terminal.
DialState WaitForTerminal(platform::dialup::Backend& backend) {
  // There is no time limit, so this returns only when the backend reports a terminal state.
  // Processing events between 10 ms sleeps lets event-driven work in this thread run.
  for (;;) {
    const DialState state = backend.State();
    if (platform::dialup::IsTerminal(state)) return state;
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

TEST(DialupBackend, NotAvailableWithoutNmcliOrNetworkManager) {
  // Whether nmcli is missing or NetworkManager is not running, Available must fail with the same
  // fixed text, kNotAvailableText.
  const std::pair<const char*, ScriptedNmcli::Script> cases[] = {
      {"no nmcli", ScriptedNmcli::Script::NoNmcli()},
      {"not running", ScriptedNmcli::Script::NotRunning()},
  };
  for (const auto& [name, script] : cases) {
    ScriptedNmcli nmcli(script);
    auto backend = platform::dialup::MakeNetworkManagerBackend();
    QString error;
    EXPECT_FALSE(backend->Available(&error)) << name;
    EXPECT_EQ(error, QString::fromLatin1(platform::dialup::kNotAvailableText)) << name;
  }
}

TEST(DialupBackend, ThePhonebookHoldsTheDialupProfilesInOrder) {
  // These are terse nmcli lines of name and type. Only the gsm, cdma and pppoe profiles are kept,
  // in listed order, and the escaped colon in the first name is unescaped.
  ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles("Wired connection 1:802-3-ethernet\nModem\\: Orange:gsm\n"
                                      "Dom:802-11-wireless\nCDMA:cdma\nDSL:pppoe\n"));
  auto backend = platform::dialup::MakeNetworkManagerBackend();
  QString error;
  EXPECT_TRUE(backend->Available(&error));
  EXPECT_EQ(backend->PhonebookEntries(), (QStringList{"Modem: Orange", "CDMA", "DSL"}));
}

TEST(DialupBackend, DiallingEndsConnectedOrDisconnected) {
  // The first string is the scripted body of connection up. exit 0 ends in Connected, while a
  // nonzero exit with an error line ends in Disconnected.
  const std::pair<const char*, DialState> cases[] = {
      {"exit 0", DialState::Connected},
      {"echo 'Error: Connection activation failed'; exit 4", DialState::Disconnected},
  };
  for (const auto& [up, expected] : cases) {
    ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles("Modem:gsm\n", QString::fromLatin1(up)));
    auto backend = platform::dialup::MakeNetworkManagerBackend();
    EXPECT_EQ(backend->State(), DialState::Idle);
    QString error;
    ASSERT_TRUE(backend->Dial(QStringLiteral("Modem"), &error)) << error.toStdString();
    EXPECT_EQ(WaitForTerminal(*backend), expected) << up;
    // Dial asks nmcli to wait 90 seconds and names the profile with id.
    EXPECT_TRUE(nmcli.Calls().contains(QStringLiteral("-w 90 connection up id Modem"))) << up;
  }
}

TEST(DialupBackend, HangingUpEndsADiallingAttempt) {
  // connection up sleeps for 60 seconds, so the attempt is still Dialling when HangUp runs. HangUp
  // issues connection down, and the state is Idle by the time it returns.
  ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles("Modem:gsm\n", QStringLiteral("exec sleep 60")));
  auto backend = platform::dialup::MakeNetworkManagerBackend();
  QString error;
  ASSERT_TRUE(backend->Dial(QStringLiteral("Modem"), &error)) << error.toStdString();
  EXPECT_EQ(backend->State(), DialState::Dialling);
  backend->HangUp(3000);
  EXPECT_TRUE(nmcli.Calls().contains(QStringLiteral("connection down id Modem")));
  EXPECT_EQ(backend->State(), DialState::Idle);
}

TEST(DialupBackend, TerseLinesKeepEscapedColons) {
  // A backslash before a colon keeps the colon in the field. A doubled backslash becomes one
  // backslash, so the colon after it separates the fields.
  EXPECT_EQ(platform::dialup::SplitTerseLine(QStringLiteral("a\\:b:gsm")), (QStringList{"a:b", "gsm"}));
  EXPECT_EQ(platform::dialup::SplitTerseLine(QStringLiteral("c\\\\:pppoe")), (QStringList{"c\\", "pppoe"}));
}

}  // namespace
