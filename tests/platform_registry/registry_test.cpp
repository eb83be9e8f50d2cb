/*
 * Tests Registry, which keeps registry-style keys and named values in an INI file. StorePath
 * derives that file from XDG_CONFIG_HOME, Save writes it, and a new Registry reads it back. Key
 * paths match without regard to case and ignore a leading HKEY_CURRENT_USER and leading or
 * trailing backslashes. Each test first creates a test_support::ProgramFolder, whose RegistryFile
 * is where StorePath points while the folder exists.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/program_folder.h"

using platform::registry::Registry;
using platform::registry::StorePath;

namespace {
const QString kComPort = "Software\\Dornik\\ComPort";
}

TEST(Registry, StoreFollowsXdgConfigHome) {
  test_support::ProgramFolder folder;
  EXPECT_EQ(StorePath(), folder.RegistryFile());
  // An empty XDG_CONFIG_HOME counts as unset and falls back to ~/.config.
  qputenv("XDG_CONFIG_HOME", "");
  EXPECT_EQ(StorePath(), QDir::homePath() + "/.config/Dornik/registry.ini");
  qputenv("XDG_CONFIG_HOME", "relative/path");  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(StorePath(), QDir::homePath() + "/.config/Dornik/registry.ini");
}

TEST(Registry, ValuesSurviveSaveAndReload) {
  test_support::ProgramFolder folder;
  {
    Registry reg;
    EXPECT_FALSE(reg.KeyExists(kComPort));
    EXPECT_EQ(reg.ReadString(kComPort, "Port"), "");
    EXPECT_EQ(reg.ReadInteger(kComPort, "CustomBaudRate", 9600), 9600);
    EXPECT_TRUE(reg.WriteString(kComPort, "Port", "COM1"));
    EXPECT_TRUE(reg.WriteString(kComPort, "Parity", "None"));
    reg.WriteInteger(kComPort, "CustomBaudRate", 250000);
    EXPECT_TRUE(reg.WriteString("Software\\Dornik", "Ścieżka", QString::fromUtf8("/home/ania/łódź")));
    QString error;
    ASSERT_TRUE(reg.Save(&error)) << error.toStdString();  // creates config/Dornik
  }
  const Registry reg;
  EXPECT_TRUE(reg.ErrorText().isEmpty());
  EXPECT_TRUE(reg.KeyExists("software\\dornik\\comport"));
  EXPECT_TRUE(reg.KeyExists("HKEY_CURRENT_USER\\Software\\Dornik\\ComPort"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Dornik\\ComPort\\"));
  EXPECT_EQ(reg.ReadString(kComPort, "port"), "COM1");
  EXPECT_EQ(reg.ReadInteger(kComPort, "CustomBaudRate", 0), 250000);
  // A value that is not a whole number gives the default passed in.
  EXPECT_EQ(reg.ReadInteger(kComPort, "Parity", -1), -1);  // not a number
  // Value names keep the order in which they were first written.
  EXPECT_EQ(reg.ValueNames(kComPort), QStringList({"Port", "Parity", "CustomBaudRate"}));
  EXPECT_EQ(reg.ReadString("Software\\Dornik", "Ścieżka"), QString::fromUtf8("/home/ania/łódź"));
  // The file is checked byte for byte: CRLF line ends, a blank line between sections, and keys and
  // names in their written case.
  EXPECT_EQ(folder.ReadFile("../config/Dornik/registry.ini"),
            QByteArray("[Software\\Dornik\\ComPort]\r\nPort=COM1\r\nParity=None\r\n"
                       "CustomBaudRate=250000\r\n\r\n[Software\\Dornik]\r\n\x8C\x63ie\xBFka="
                       "/home/ania/\xB3\xF3\x64\x9F\r\n"));
}

TEST(Registry, DeleteValueAndKey) {
  test_support::ProgramFolder folder;
  Registry reg;
  reg.WriteString(kComPort, "Port", "COM2");
  reg.WriteString(kComPort, "DataBits", "8");
  reg.WriteString("Software\\Dornik", "Other", "x");
  reg.DeleteValue(kComPort, "Port");
  EXPECT_FALSE(reg.ValueExists(kComPort, "Port"));
  EXPECT_TRUE(reg.ValueExists(kComPort, "DataBits"));
  // Deleting a key leaves its parent key in place.
  reg.DeleteKey(kComPort);
  EXPECT_FALSE(reg.KeyExists(kComPort));
  EXPECT_TRUE(reg.KeyExists("Software\\Dornik"));
  // A value holding a line break is refused, since each value takes one line of the file.
  EXPECT_FALSE(reg.WriteString(kComPort, "Port", "two\nlines"));
}

TEST(Registry, EachProgramFolderHasItsOwnStore) {
  QString first;
  {
    test_support::ProgramFolder folder;
    Registry reg;
    reg.WriteString(kComPort, "Port", "COM3");
    ASSERT_TRUE(reg.Save());
    first = reg.Path();
  }
  test_support::ProgramFolder other;
  // A new program folder gives a different store path, so nothing written under the first is seen.
  EXPECT_NE(StorePath(), first);
  EXPECT_FALSE(Registry().KeyExists(kComPort));
}
