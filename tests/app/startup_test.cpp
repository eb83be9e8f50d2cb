#include <gtest/gtest.h>
#include <QApplication>

TEST(Startup, ApplicationObjectExists) { EXPECT_NE(qApp, nullptr); }
