// The description-file commands with their file dialogs: a file written and
// read back, and a bad file refused with one message.
#include "data/ui/description_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "data/current_group.h"
#include "data/dm.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

class DescriptionFilesTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Obiekt", 0);
    AddPoint(7, 999, 40, "Brama", "P");
    AddPoint(2, 0, 1, "System");
    data::SetCurrentGroup(7);
  }
  void ChooseFile(Responder& r, const QString& path, const char* dialogName) {
    r.QueueDialog([path, dialogName](QDialog* d) {
      EXPECT_EQ(d->objectName(), dialogName);
      auto* f = static_cast<QFileDialog*>(d);
      f->selectFile(path);
      return int(QDialog::Accepted);
    });
  }
  QTemporaryDir dir_;
};

TEST_F(DescriptionFilesTest, ExportAndImportThroughTheirDialogs) {
  const QString path = dir_.filePath("opisy.dnp");
  Responder r;
  ChooseFile(r, path, "sdEXPORT");
  ExportDescriptionFile(nullptr);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "40\tBrama\tN\tT\t\tN\t0\tN\tN\tN\r\n1\tSystem\tN\tN\t\tN\t0\tN\tN\tN\r\n");
  ChooseFile(r, path, "odIMPORT");
  ImportDescriptionFile(nullptr);
  EXPECT_EQ(r.Texts(), QStringList({"Pomyślnie zakończono eksport do pliku.", "Pomyślnie zakończono import z pliku."}));
  EXPECT_EQ(db().Value("select count(*) from infopersonal").toInt(), 1);
  EXPECT_EQ(db().Value("select count(*) from info where i_wersja = 1").toInt(), 1);
}

TEST_F(DescriptionFilesTest, ABadLineIsNamedOnceAndNothingChanges) {
  const QString path = dir_.filePath("zly.dnp");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("41\tA\tN\tN\t\r\nKOD\tB\tN\tN\t\r\n42\tC\tN\tN\t\r\n");
  file.close();
  Responder r;
  ChooseFile(r, path, "odIMPORT");
  ImportDescriptionFile(nullptr);
  ASSERT_EQ(r.Messages().size(), 1u);
  EXPECT_TRUE(r.Messages()[0].text.endsWith("\n2: KOD\tB\tN\tN\t")) << r.Messages()[0].text.toStdString();
  EXPECT_EQ(db().Value("select count(*) from info").toInt(), 2);
  EXPECT_EQ(db().Value("select count(*) from info where i_kodkarty = 41").toInt(), 0);
}

}  // namespace
