// The description editor window: its role items with their questions, the
// name edit of a system event, and the default restore of the system-event
// editor, driven with scripted answers.
#include "data/ui/description_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/application.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/ui/name_dialogs.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Answer;
using platform::ui::Responder;

class DescriptionEditorTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    session_.user.rights = "A";
    scope_ = std::make_unique<core::SessionScope>(session_);
    core::SetProgramFolder(testsupport::ProgramDir() + "/");
    AddGroup(7, "Obiekt", 0);
    for (int version : {1, 999}) {
      AddPoint(7, version, 25, "Niski");
      AddPoint(7, version, 40, "Brama");
    }
    AddPoint(2, 0, 1, "Stary tekst");
    data::SetCurrentGroup(7);
    editor_ = std::make_unique<TformOPISEDIT>();
  }
  void TearDown() override {
    editor_.reset();
    scope_.reset();
    DataModuleTest::TearDown();
  }
  // Shows the editor as the menu does, runs f on it while it is open.
  void WithEditor(bool points, const std::function<void(TformOPISEDIT*)>& f) {
    r_.QueueDialog([f](QDialog* d) {
      f(static_cast<TformOPISEDIT*>(d));
      return int(QDialog::Accepted);
    });
    ShowDescriptionEditor(editor_.get(), points);
  }
  static QString Text(const char* sql, const QVariantList& values = {}) {
    return data::SelectValue(QString::fromLatin1(sql), values);
  }

  Responder r_;
  core::Session session_;
  std::unique_ptr<core::SessionScope> scope_;
  std::unique_ptr<TformOPISEDIT> editor_;
};

TEST_F(DescriptionEditorTest, RoleItemsAskWhatTheRoleNeeds) {
  WithEditor(true, [this](TformOPISEDIT* e) {
    EXPECT_TRUE(e->Personalny1->isVisible());
    auto& info = dm->tbINFO;
    ASSERT_TRUE(info.Locate("I_KODKARTY", 25));
    e->Obchodowy1->trigger();
    ASSERT_TRUE(info.Locate("I_KODKARTY", 40));
    // Patrol: the schedule number is asked.
    r_.QueueDialog([](QDialog* d) {
      auto* n = static_cast<TformNrObchodu*>(d);
      n->edNrObchodu->setText("12");
      n->btOK->click();
      return int(QDialog::Accepted);
    });
    e->Obchodowy1->trigger();
    // Another role: asked first.
    r_.QueueAnswer(Answer::Yes);
    e->Incydent1->trigger();
    // The same role again clears it without a question.
    e->Incydent1->trigger();
  });
  const QStringList texts = r_.Texts();
  ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
  EXPECT_EQ(texts[0], "Punktowi o numerze poniżej 32 nie można przypisać statusu!");
  EXPECT_EQ(texts[1], "Czy na pewno zmienić status wybranego punktu?");
  EXPECT_EQ(Text("select count(*) from info where i_kodkarty = 40 and i_obchodowy = 'N' and i_incydent = 'N' "
                 "and i_harmonogram = 0"),
            "2");
  EXPECT_EQ(Text("select count(*) from status_punktu"), "0");
  EXPECT_EQ(Text("select count(*) from info where i_kodkarty = 25 and i_obchodowy = 'T'"), "0");
}

TEST_F(DescriptionEditorTest, TheSystemEventEditorRenamesAndRestoresOnlySystemTexts) {
  WithEditor(false, [this](TformOPISEDIT* e) {
    EXPECT_FALSE(e->Personalny1->isVisible());
    EXPECT_FALSE(e->btIMPORTUJ->isVisible());
    EXPECT_TRUE(e->btDOMYSLNE->isVisible());
    EXPECT_EQ(dm->tbINFOSYS.RecordCount(), 1);
    r_.QueueDialog([](QDialog* d) {
      auto* n = static_cast<TformEDYTUJ*>(d);
      EXPECT_EQ(n->edNAZWA->text(), "Stary tekst");
      n->edNAZWA->setText("Nowy tekst");
      return int(QDialog::Accepted);
    });
    e->Edytujrekord1->trigger();
    EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 0 and i_kodkarty = 1"), "Nowy tekst");
    r_.QueueAnswer(Answer::Yes);
    QTest::keyClick(e->RxDBGrid1, Qt::Key_F3);
    EXPECT_EQ(dm->tbINFOSYS.RecordCount(), 20);
  });
  EXPECT_EQ(r_.Texts().last(), "Przywrócono opisy domyslne");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 0 and i_kodkarty = 1"), "Przerwa obwodu");
  EXPECT_EQ(Text("select count(*) from info where i_grupa = 7 and i_nazwakarty = 'Brama'"), "2");
}

}  // namespace
