// The groups window with its group and device dialogs, the group choices,
// and the seeding of a new group's system events from the default files.
#include "data/ui/groups_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/application.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/descriptions.h"
#include "data/sql_helpers.h"
#include "data/dm.h"
#include "data/groups.h"
#include "data/kinds.h"
#include "data/ui/group_choices.h"
#include "data/ui/group_dialogs.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

class GroupsWindowTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    session_.user.rights = "AS";
    scope_ = std::make_unique<core::SessionScope>(session_);
    core::SetProgramFolder(testsupport::ProgramDir() + "/");
    formDEGRUPA = new TformDEGRUPA;
    formDECZYTNIKI = new TformDECZYTNIKI;
    formKTGRUPA = new TformKTGRUPA;
    window_ = std::make_unique<TformGRUPYCZ>();
  }
  void TearDown() override {
    window_.reset();
    delete formKTGRUPA;
    delete formDECZYTNIKI;
    delete formDEGRUPA;
    scope_.reset();
    DataModuleTest::TearDown();
  }

  // The next group dialog gets this name and mode and OK.
  void QueueGroupDialog(Responder& r, const QString& name, int mode = -1) {
    r.QueueDialog([name, mode](QDialog* d) {
      auto* g = qobject_cast<TformDEGRUPA*>(d);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      g->edNGRUPY->setText(name);
      if (mode >= 0) g->SetMode(mode);
      g->btOK->click();
      return int(QDialog::Accepted);
    });
  }

  int Count(const QByteArray& sql, const QVariantList& values = {}) { return db().Value(sql, values).toInt(); }
  // Texts through the module, which reads the database's cp1250.
  static QString Text(const char* sql, const QVariantList& values = {}) {
    return data::SelectValue(QString::fromLatin1(sql), values);
  }

  core::Session session_;
  std::unique_ptr<core::SessionScope> scope_;
  std::unique_ptr<TformGRUPYCZ> window_;
};

TEST_F(GroupsWindowTest, ANewGroupIsSeededWithTheSystemEventsOfItsType) {
  struct Case {
    int mode;
    int type;
    const char* file;
  } cases[] = {{0, 2, "domysop.txt"},        {1, 4, "domysop_dowolne.txt"}, {2, 1, "domysop_vxa.txt"},
               {3, 3, "domysop_vxc.txt"},    {5, 5, "domysop_plomba.txt"}};
  // A row of the type that the file renames, and a point of the group whose
  // id equals a type: only system rows (version 0) are system events.
  AddPoint(2, 0, 1, "Stara nazwa");
  AddPoint(2, 999, 1, "Punkt grupy 2");
  Responder r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString name = QString("Grupa %1").arg(c.mode);
    QueueGroupDialog(r, name, c.mode);
    window_->AddGroupClick();
    EXPECT_EQ(Count("select g_tryb from grupa where g_nazwa = :P0", {name}), c.mode);
    std::vector<data::DefaultDescription> lines;
    ASSERT_TRUE(data::ReadDefaultDescriptions(testsupport::ProgramDir() + "/" + c.file, &lines));
    EXPECT_EQ(Count("select count(*) from info where i_wersja = 0 and i_grupa = :P0", {c.type}), 20);
    for (const auto& line : lines)
      EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 0 and i_grupa = :P0 and "
                     "i_kodkarty = :P1",
                     {c.type, line.code}),
                line.name);
  }
  EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 999 and i_grupa = 2"),
            "Punkt grupy 2");
  // A second group of a type shares its texts: nothing is added.
  QueueGroupDialog(r, "Druga", 0);
  window_->AddGroupClick();
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 0 and i_grupa = 2"), 20);
  EXPECT_TRUE(r.Messages().empty()) << r.Texts().join("|").toStdString();
}

TEST_F(GroupsWindowTest, ANameMustBeGivenAndUnique) {
  AddGroup(7, "Istniejąca", 0);
  Responder r;
  QueueGroupDialog(r, "   ");
  window_->AddGroupClick();
  QueueGroupDialog(r, "Istniejąca");
  window_->AddGroupClick();
  ASSERT_EQ(r.Messages().size(), 2u);
  EXPECT_EQ(r.Messages()[0].text, "Podaj nazwę grupy !");
  EXPECT_EQ(r.Messages()[1].text, "Podaj unikatową nazwę grupy!");
  EXPECT_EQ(Count("select count(*) from grupa"), 1);
  // Editing may keep the group's own name.
  dm->tbGRUPYCZ.Open();
  QueueGroupDialog(r, "Istniejąca");
  window_->EditGroupClick();
  EXPECT_EQ(r.Messages().size(), 2u);
}

TEST_F(GroupsWindowTest, EditingASealGroupShowsItsModeAndKeepsIt) {
  AddGroup(7, "Plomby", 5);
  dm->tbGRUPYCZ.Open();
  Responder r;
  int item = -1;
  bool modeEnabled = true;
  r.QueueDialog([&](QDialog* d) {
    auto* g = static_cast<TformDEGRUPA*>(d);
    item = g->cmbGrupa->currentIndex();
    modeEnabled = g->cmbGrupa->isEnabled();
    g->edNGRUPY->setText("Plomby nowe");
    return int(QDialog::Accepted);
  });
  window_->EditGroupClick();
  EXPECT_EQ(item, 4);
  EXPECT_FALSE(modeEnabled);
  EXPECT_EQ(Text("select g_nazwa || '/' || g_tryb from grupa where grupa_id = 7"), "Plomby nowe/5");
}

TEST_F(GroupsWindowTest, TheLastTheCurrentAndAGroupWithDevicesAreNotDeleted) {
  AddGroup(7, "A", 0);
  dm->tbGRUPYCZ.Open();
  Responder r;
  r.QueueAnswer(platform::ui::Answer::Yes);
  window_->DeleteGroupClick();
  AddGroup(8, "B", 0, {101});
  AddGroup(9, "C", 1);
  data::SetCurrentGroup(9);
  AddPoint(7, 999, 30, "P");
  AddPoint(7, 0, 3, "S");
  dm->tbGRUPYCZ.Reopen();
  for (int id : {9, 8, 7}) {
    ASSERT_TRUE(dm->tbGRUPYCZ.Locate("GRUPA_ID", id));
    r.QueueAnswer(platform::ui::Answer::Yes);
    window_->DeleteGroupClick();
  }
  const QStringList texts = r.Texts();
  ASSERT_EQ(texts.size(), 7) << texts.join("|").toStdString();
  EXPECT_EQ(texts[1], "Nie można skasować ostatniej grupy !!!");
  EXPECT_EQ(texts[3], "Nie można skasować aktywnej grupy !!!\nZmień aktywną grupę.");
  EXPECT_EQ(texts[5], "Nie można skasować grupy w której są rejestratory !!!");
  EXPECT_EQ(Count("select count(*) from grupa"), 2);
  EXPECT_EQ(Count("select count(*) from info where i_grupa = 7 and i_wersja <> 0"), 0);
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 0"), 1);
}

TEST_F(GroupsWindowTest, ADeviceNumberBelongsToOneGroupOnly) {
  AddGroup(7, "A", 0, {101});
  AddGroup(8, "B", 0);
  dm->tbGRUPYCZ.Open();
  Responder r;
  auto device = [&r](int number, const QString& name) {
    r.QueueDialog([number, name](QDialog* d) {
      auto* dialog = static_cast<TformDECZYTNIKI*>(d);
      dialog->edNR->setValue(number);
      dialog->edNCZYTNIKA->setText(name);
      return int(QDialog::Accepted);
    });
  };
  for (int id : {7, 8}) {
    ASSERT_TRUE(dm->tbGRUPYCZ.Locate("GRUPA_ID", id));
    device(101, "Again");
    window_->AddDeviceClick();
  }
  ASSERT_EQ(r.Texts(), QStringList({"Podany rejestrator jest już w innej grupie. Wybierz inny numer.",
                                    "Podany rejestrator jest już w innej grupie. Wybierz inny numer."}));
  device(102, "  Brama  ");
  window_->AddDeviceClick();
  EXPECT_EQ(Text("select gs_grupa || '/' || gs_nazwa from grupa_szcz where gs_czytnik = 102"),
            "8/Brama");
  EXPECT_EQ(dm->tbGRUPYCZ_SZCZ.RecordCount(), 1);
  r.QueueAnswer(platform::ui::Answer::Yes);
  window_->RemoveDeviceClick();
  EXPECT_EQ(Count("select count(*) from grupa_szcz"), 1);
}

TEST_F(GroupsWindowTest, ChangesNeedTheAdministratorOrConfiguratorRight) {
  session_.user.rights = "S";
  Responder r;
  window_->AddGroupClick();
  EXPECT_EQ(r.DialogCount(), 0);
  EXPECT_EQ(r.Texts(), QStringList({"Brak praw administracyjnych"}));
  session_.user.rights = "K";
  QueueGroupDialog(r, "K-grupa");
  window_->AddGroupClick();
  EXPECT_EQ(Count("select count(*) from grupa"), 1);
}

// Every way of closing a group dialog puts the shared group query back on
// every group, also when a choice had filtered it.
TEST_F(GroupsWindowTest, EveryGroupDialogLeavesTheGroupQueryUnfiltered) {
  AddGroup(7, "A", 0);
  AddGroup(8, "B", 5);
  const QString filtered = "select * from grupa where g_tryb in (5) order by g_nazwa";
  std::vector<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
      {"formKTGRUPA", [] { return static_cast<QDialog*>(formKTGRUPA); }},
      {"formDEGRUPA", [] { return static_cast<QDialog*>(formDEGRUPA); }},
      {"formDECZYTNIKI", [] { return static_cast<QDialog*>(formDECZYTNIKI); }},
      {"formGRUPYCZ", [this] { return static_cast<QDialog*>(window_.get()); }},
  };
  const std::pair<const char*, std::function<void(QDialog*)>> closings[] = {
      {"OK", [](QDialog* d) { d->accept(); }},
      {"Cancel", [](QDialog* d) { d->reject(); }},
      {"Esc", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
  };
  for (const auto& [name, dialog] : dialogs) {
    for (const auto& [how, close] : closings) {
      SCOPED_TRACE(std::string(name) + " " + how);
      Responder r;
      dm->tbGRUPYCZ.Close();
      dm->tbGRUPYCZ.SetSql(filtered);
      dm->tbGRUPYCZ.Open();
      r.QueueDialog([close = close](QDialog* d) {
        close(d);
        return d->result();
      });
      platform::ui::ExecDialog(dialog());
      EXPECT_EQ(dm->tbGRUPYCZ.Sql(), data::GroupQueryText());
      EXPECT_EQ(dm->tbGRUPYCZ.RecordCount(), 2);
    }
  }
  for (const auto& [how, close] : closings) {
    SCOPED_TRACE(std::string("ChooseSourceGroup ") + how);
    Responder r;
    dm->tbGRUPYCZ.Close();
    dm->tbGRUPYCZ.SetSql(filtered);
    r.QueueDialog([close = close](QDialog* d) {
      close(d);
      return d->result();
    });
    ChooseSourceGroup(nullptr);
    EXPECT_EQ(dm->tbGRUPYCZ.Sql(), data::GroupQueryText());
  }
}

TEST_F(GroupsWindowTest, TheCurrentGroupChoiceSelectsTheCurrentGroup) {
  AddGroup(7, "Alfa", 0);
  AddGroup(8, "Beta", 3);
  data::SetCurrentGroup(8);
  Responder r;
  QStringList entries;
  r.QueueDialog([&](QDialog* d) {
    auto* c = static_cast<TformKTGRUPA*>(d);
    for (int i = 0; i < c->edGRUPA->count(); ++i) entries << c->edGRUPA->item(i)->text();
    QTest::keyClick(c->edGRUPA, Qt::Key_Return);
    return c->result();
  });
  EXPECT_EQ(platform::ui::ExecDialog(formKTGRUPA), QDialog::Accepted);
  EXPECT_EQ(entries, QStringList({"Alfa", "Beta"}));
  EXPECT_EQ(formKTGRUPA->SelectedGroup(), 8);
  EXPECT_EQ(formKTGRUPA->SelectedGroupText(), "Beta");
}

// A report's group choice shows its report label instead of the heading,
// is back in its normal form however it closes, and gives a group on OK only.
TEST_F(GroupsWindowTest, TheReportGroupChoiceShowsItsLabelAndGivesAGroupOnlyOnOk) {
  AddGroup(7, "Alfa", 0);
  AddGroup(8, "Beta", 3);
  data::SetCurrentGroup(7);
  struct Case {
    const char* how;
    std::function<void(TformKTGRUPA*)> close;
    std::optional<int> id;
    QString name;
  };
  const Case cases[] = {
      {"OK on another group",
       [](TformKTGRUPA* c) {
         c->edGRUPA->setCurrentRow(1);
         c->btOK->click();
       },
       8, "Beta"},
      {"Enter", [](TformKTGRUPA* c) { QTest::keyClick(c->edGRUPA, Qt::Key_Return); }, 7, "Alfa"},
      {"Cancel", [](TformKTGRUPA* c) { c->btANULUJ->click(); }, std::nullopt, ""},
      {"Esc", [](TformKTGRUPA* c) { QTest::keyClick(c, Qt::Key_Escape); }, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Responder r;
    bool heading = true;
    bool label = false;
    r.QueueDialog([&](QDialog* d) {
      auto* dialog = static_cast<TformKTGRUPA*>(d);
      heading = dialog->lblHeader->isVisible();
      label = dialog->lblHarmon->isVisible();
      c.close(dialog);
      return dialog->result();
    });
    const std::optional<ReportGroup> chosen = ChooseReportGroup();
    EXPECT_FALSE(heading);
    EXPECT_TRUE(label);
    EXPECT_EQ(chosen ? std::optional<int>(chosen->id) : std::nullopt, c.id);
    if (chosen) EXPECT_EQ(chosen->name, c.name);
    EXPECT_TRUE(formKTGRUPA->lblHeader->isVisibleTo(formKTGRUPA));
    EXPECT_FALSE(formKTGRUPA->lblHarmon->isVisibleTo(formKTGRUPA));
    EXPECT_EQ(dm->tbGRUPYCZ.Sql(), data::GroupQueryText());
  }
  // The next current-group choice has its heading.
  Responder r;
  bool heading = false;
  r.QueueDialog([&](QDialog* d) {
    heading = static_cast<TformKTGRUPA*>(d)->lblHeader->isVisible();
    return int(QDialog::Rejected);
  });
  platform::ui::ExecDialog(formKTGRUPA);
  EXPECT_TRUE(heading);
}

TEST_F(GroupsWindowTest, TheMemoryBankChoiceOffersNoGroupTwiceThenTheRecorderGroups) {
  AddGroup(7, "Rejestratory", 0);
  AddGroup(8, "Dowolne", 1);
  Responder r;
  QStringList entries;
  QList<int> ids;
  auto pick = [&](int row) {
    r.QueueDialog([&, row](QDialog* d) {
      auto* c = static_cast<TformZKTGRUPY*>(d);
      entries.clear();
      ids.clear();
      for (int i = 0; i < c->edGRUPA->count(); ++i) {
        entries << c->edGRUPA->item(i)->text();
        ids << c->edGRUPA->item(i)->data(Qt::UserRole).toInt();
      }
      c->edGRUPA->setCurrentRow(row);
      return int(QDialog::Accepted);
    });
  };
  pick(0);
  EXPECT_EQ(ChooseSourceGroup(nullptr), -1);
  EXPECT_EQ(entries, QStringList({"[niewybrana]", "[niewybrana]", "Rejestratory"}));
  EXPECT_EQ(ids, QList<int>({-1, -2, 7}));
  pick(1);
  const int chosen = ChooseSourceGroup(nullptr);
  EXPECT_EQ(chosen, -2);
  EXPECT_FALSE(data::IsGroupId(chosen));
  pick(2);
  EXPECT_EQ(ChooseSourceGroup(nullptr), 7);
}

// The seal template (group -2) and the staging group are no groups: a
// blank set is never made for them, so nothing is written under them.
TEST_F(GroupsWindowTest, NoDescriptionsAreMadeUnderAnIdAtOrBelowZero) {
  AddPoint(-2, 1, 40, "Szablon");
  for (int id : {-2, -1, 0}) {
    data::SetCurrentGroup(id);
    data::CreateBlankDescriptions();
  }
  EXPECT_EQ(Count("select count(*) from info"), 1);
  EXPECT_EQ(Count("select count(*) from konfiguracja"), 0);
}

}  // namespace
