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

#ifdef TORMIC_SANITIZE
// Under the sanitizers a report fails the test, and so does one of the
// programs a test starts (they inherit the environment set in main). The
// leak checker stays off: its thread tracer crashes at the exit of processes
// that ran the database engine's threads; leaks are checked by the memcheck
// runs of the normal build instead.
constexpr const char* kUbsanOptions = "print_stacktrace=1:halt_on_error=1";
constexpr const char* kAsanOptions = "detect_leaks=0";
extern "C" const char* __ubsan_default_options() { return kUbsanOptions; }
extern "C" const char* __asan_default_options() { return kAsanOptions; }
#endif

int main(int argc, char** argv) {
#ifdef TORMIC_SANITIZE
  setenv("UBSAN_OPTIONS", kUbsanOptions, 0);
  setenv("ASAN_OPTIONS", kAsanOptions, 0);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto app = std::make_unique<QApplication>(argc, argv);
  ::testing::AddGlobalTestEnvironment(new MissingTextKeys);
  return RUN_ALL_TESTS();
}
