// The main of every test executable: GoogleTest with a QApplication that is
// created only when tests run (listing the tests needs no display).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/lang/lang.h"

namespace {

// The program shows an empty text where a translation table lacks a key the
// code asks for; a run that asked for one fails, naming table and key. Tests
// that ask for missing keys on purpose clear the record themselves.
class MissingTextKeys : public ::testing::Environment {
 public:
  void TearDown() override {
    const auto missing = platform::lang::MissingKeys();
    if (missing.isEmpty()) return;
    std::string list;
    for (const auto& m : missing) list += "  " + m.table.toStdString() + ": " + m.key.toStdString() + "\n";
    ADD_FAILURE() << "keys asked of translation tables that lack them:\n" << list;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto app = std::make_unique<QApplication>(argc, argv);
  ::testing::AddGlobalTestEnvironment(new MissingTextKeys);
  return RUN_ALL_TESTS();
}
