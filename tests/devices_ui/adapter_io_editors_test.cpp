// The adapter inputs and outputs editors on an adapter group of a database
// of the test's own: the rows show the stored bytes, edits are stored
// exactly, Cancel changes nothing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/adapter_io.h"
#include "devices/ui/adapter_io_commands.h"
#include "devices/ui/adapter_io_editors.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

constexpr int kGroup = 7;

QString OutputsText(const char* key) {
  return platform::lang::Table::Get(QStringLiteral("adapter_outputs_editor")).Text(QLatin1String(key));
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b += static_cast<char>(v);
  return b;
}

// An output block: the type, then the given reactions for events 1.., the
// rest 0 up to 96 bytes.
QByteArray OutputBlock(int type, std::initializer_list<int> reactions) {
  QByteArray b = Bytes({type}) + Bytes(reactions);
  return b + QByteArray(96 - b.size(), '\0');
}

// The reaction list's texts by item.
const char* const kReactionKeys[] = {"IDS_0", "IDS_2", "IDS_3", "IDS_4", "IDS_7"};

class AdapterIoEditorsTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(kGroup, QStringLiteral("VXA"), data::kModeAdapter);
    data::SetCurrentGroup(kGroup);
    db().Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (3, 'Alarm', 0, 2)");
    db().Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (21, 'Brama', 999, 7)");
    db().Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa) values (21, 'Stara', 1, 7)");
  }
  void StoreBlock(int entry, const QByteArray& bytes) {
    data::SetConfigValue(devices::AdapterBlockText(bytes), entry, kGroup);
  }
  QByteArray StoredBlock(int entry) { return devices::AdapterBlockBytes(data::GetConfigValue(entry, kGroup)); }
  QStringList StoredOutputs() {
    QStringList out;
    for (int n = 67; n <= 74; ++n) out << data::GetConfigValue(n, kGroup);
    return out;
  }
  // Runs a command with one action on its window, then closes it with the
  // button.
  template <typename Editor>
  void Run(void (*command)(QWidget*), const std::function<void(Editor*)>& action, bool ok) {
    Responder answers;
    answers.QueueDialog([&](QDialog* d) -> int {
      auto* editor = qobject_cast<Editor*>(d);
      EXPECT_NE(editor, nullptr);
      if (!editor) return QDialog::Rejected;
      action(editor);
      (ok ? editor->btOK : editor->btANULUJ)->click();
      return d->result();
    });
    command(nullptr);
    EXPECT_EQ(answers.DialogCount(), 1);
  }
};

TEST_F(AdapterIoEditorsTest, InputsShowTheStoredBytesAndTheEditsAreStoredExactly) {
  StoreBlock(66, Bytes({0, 0x05, 1, 0x85, 255, 0, 9, 0x83, 1, 120, 0, 0xF8}));
  Run<TformKonfigWejVXA>(devices::ui::EditAdapterInputsCommand, [](TformKonfigWejVXA* e) {
    const int types[] = {0, 1, 2, 2, 1, 0, 0, 0};
    const int times[] = {5, 5, 0, 3, 120, 120, 1, 1};
    const int units[] = {0, 1, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(e->edTyp[i]->currentIndex(), types[i]);
      EXPECT_EQ(e->edCzas[i]->value(), times[i]);
      EXPECT_EQ(e->edJedn[i]->currentIndex(), units[i]);
      EXPECT_EQ(e->edCzas[i]->isEnabled(), types[i] != 2);
      EXPECT_EQ(e->edJedn[i]->isEnabled(), types[i] != 2);
    }
    // A type change applies the rule at once.
    e->edTyp[0]->setCurrentIndex(2);
    EXPECT_FALSE(e->edCzas[0]->isEnabled());
    e->edTyp[2]->setCurrentIndex(1);
    EXPECT_TRUE(e->edJedn[2]->isEnabled());
    e->edCzas[2]->setValue(30);
    e->edJedn[2]->setCurrentIndex(1);
    e->edCzas[7]->setValue(45);
  }, true);
  EXPECT_EQ(StoredBlock(66), Bytes({255, 0, 1, 0x85, 1, 0x9E, 255, 0, 1, 120, 0, 0xF8, 0, 1, 0, 45}));
}

TEST_F(AdapterIoEditorsTest, AnEmptyInputsEntryIsConfirmedAsGroundAndOneSecond) {
  Run<TformKonfigWejVXA>(devices::ui::EditAdapterInputsCommand, [](TformKonfigWejVXA*) {}, true);
  EXPECT_EQ(data::GetConfigValue(66, kGroup), QStringLiteral("\\x00\\x01").repeated(8));
}

TEST_F(AdapterIoEditorsTest, CancellingTheInputsChangesNothing) {
  StoreBlock(66, Bytes({1, 0x85}));
  const QString before = data::GetConfigValue(66, kGroup);
  Run<TformKonfigWejVXA>(devices::ui::EditAdapterInputsCommand, [](TformKonfigWejVXA* e) {
    e->edTyp[0]->setCurrentIndex(2);
  }, false);
  EXPECT_EQ(data::GetConfigValue(66, kGroup), before);
}

TEST_F(AdapterIoEditorsTest, OutputsShowTheFirstTabOnlyWithItsSpecialValuesAndNames) {
  StoreBlock(67, OutputBlock(1, {0, 250, 251, 255, 0x85, 121, 0x80}));
  Run<TformKonfigWyjVXA>(devices::ui::EditAdapterOutputsCommand, [](TformKonfigWyjVXA* e) {
    EXPECT_EQ(e->page->currentIndex(), 0);
    EXPECT_EQ(e->page->count(), 8);
    EXPECT_EQ(e->page->tabText(4), OutputsText("Wy").arg(5));
    EXPECT_TRUE(e->PageFilled(1));
    for (int k = 2; k <= 8; ++k) {
      EXPECT_FALSE(e->PageFilled(k)) << k;
      EXPECT_FALSE(e->lbWczytywanie[k - 1]->isHidden()) << k;
    }
    EXPECT_TRUE(e->lbWczytywanie[0]->isHidden());
    EXPECT_EQ(e->edTyp[0]->currentIndex(), 1);
    EXPECT_EQ(e->Row(1, 3).label->text(), QStringLiteral("3-Alarm"));
    EXPECT_EQ(e->Row(1, 21).label->text(), QStringLiteral("21-Brama"));
    EXPECT_EQ(e->Row(1, 95).label->text(), QStringLiteral("95-"));
    const int reactions[] = {devices::kBistable, devices::kOn,         devices::kOff,       devices::kNoReaction,
                             devices::kMonostable, devices::kMonostable, devices::kMonostable, devices::kBistable};
    const int times[] = {1, 1, 1, 1, 5, 1, 1, 1};
    const int units[] = {0, 0, 0, 0, 1, 0, 1, 0};
    for (int n = 1; n <= 8; ++n) {
      SCOPED_TRACE(n);
      const auto& row = e->Row(1, n);
      EXPECT_EQ(row.reaction->currentIndex(), reactions[n - 1]);
      EXPECT_EQ(row.reaction->currentText(), OutputsText(kReactionKeys[reactions[n - 1]]));
      EXPECT_EQ(row.time->value(), times[n - 1]);
      EXPECT_EQ(row.unit->currentIndex(), units[n - 1]);
      const bool monostable = reactions[n - 1] == devices::kMonostable;
      EXPECT_EQ(row.time->isHidden(), !monostable);
      EXPECT_EQ(row.unit->isHidden(), !monostable);
    }
    // The time shows while the reaction is monostable.
    e->Row(1, 1).reaction->setCurrentIndex(devices::kMonostable);
    EXPECT_FALSE(e->Row(1, 1).time->isHidden());
    e->Row(1, 5).reaction->setCurrentIndex(devices::kOff);
    EXPECT_TRUE(e->Row(1, 5).unit->isHidden());
  }, false);
}

TEST_F(AdapterIoEditorsTest, OutputsEditedOnTwoTabsStoreThoseAndLeaveTheOthersAsTheyWere) {
  // Output 2 holds bytes no row can show exactly; never opened, it stays.
  StoreBlock(67, OutputBlock(0, {250, 121}));
  StoreBlock(68, OutputBlock(7, {121, 3, 253}));
  StoreBlock(70, OutputBlock(1, {0x85}));
  const QStringList before = StoredOutputs();
  Run<TformKonfigWyjVXA>(devices::ui::EditAdapterOutputsCommand, [](TformKonfigWyjVXA* e) {
    e->page->setCurrentIndex(3);  // output 4
    EXPECT_TRUE(e->PageFilled(4));
    EXPECT_EQ(e->edTyp[3]->currentIndex(), 1);
    EXPECT_EQ(e->Row(4, 1).reaction->currentIndex(), devices::kMonostable);
    EXPECT_EQ(e->Row(4, 2).reaction->currentIndex(), devices::kBistable);
    e->Row(4, 95).reaction->setCurrentIndex(devices::kNoReaction);
    e->edTyp[3]->setCurrentIndex(0);
    e->Row(1, 3).reaction->setCurrentIndex(devices::kMonostable);
    e->Row(1, 3).time->setValue(120);
    e->Row(1, 3).unit->setCurrentIndex(1);
  }, true);
  const QStringList after = StoredOutputs();
  EXPECT_EQ(StoredBlock(67), OutputBlock(0, {250, 0x01, 0xF8}));
  EXPECT_EQ(StoredBlock(70), OutputBlock(0, {0x85}).left(95) + Bytes({255}));
  for (int k : {2, 3, 5, 6, 7, 8}) EXPECT_EQ(after[k - 1], before[k - 1]) << "output " << k;
  EXPECT_EQ(after[1], devices::AdapterBlockText(OutputBlock(7, {121, 3, 253})));
}

TEST_F(AdapterIoEditorsTest, ConfirmingAfterLookingAtTheFirstTabChangesItsItemAlone) {
  TStringArray array(8);
  for (int k = 1; k <= 8; ++k) array.SetItem(k, QStringLiteral("item %1").arg(k));
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    static_cast<TformKonfigWyjVXA*>(d)->btOK->click();
    return d->result();
  });
  ASSERT_TRUE(AdapterOutputsEditor(nullptr, array));
  QString first;
  array.GetItem(1, first);
  // The characters of "item 1" read as type NO and five monostable times.
  EXPECT_EQ(devices::AdapterBlockBytes(first), OutputBlock(0, {'t', 'e', 'm', ' ', '1'}));
  for (int k = 2; k <= 8; ++k) {
    QString item;
    array.GetItem(k, item);
    EXPECT_EQ(item, QStringLiteral("item %1").arg(k));
  }
}

TEST_F(AdapterIoEditorsTest, CancellingTheOutputsChangesNothing) {
  StoreBlock(67, OutputBlock(1, {0x85, 250}));
  StoreBlock(74, OutputBlock(0, {251}));
  const QStringList before = StoredOutputs();
  Run<TformKonfigWyjVXA>(devices::ui::EditAdapterOutputsCommand, [](TformKonfigWyjVXA* e) {
    e->page->setCurrentIndex(7);
    e->Row(8, 1).reaction->setCurrentIndex(devices::kOn);
    e->Row(1, 1).reaction->setCurrentIndex(devices::kOn);
  }, false);
  EXPECT_EQ(StoredOutputs(), before);
  EXPECT_EQ(db().Value("select count(*) from konfiguracja where kon_grupa = 7 and kon_pole between 66 and 73").toInt(),
            2);
}

}  // namespace
