// The adapter conditions window and the condition editor on the offscreen
// platform against a real database and an adapter played by devsim; the
// window from the main window's adapter menu. Dialogs and boxes are
// answered by the scripted responder.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

#include "core/ui/main_window.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/datapacket/datapacket.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"
#include "schedules/conditions.h"
#include "schedules/hourly_schedules.h"
#include "schedules/patrol_schedules.h"
#include "schedules/ui/condition_editor.h"
#include "schedules/ui/conditions_window.h"
#include "support/adapter_fixture.h"
#include "support/main_window_fixture.h"

namespace {

using platform::ui::Responder;
using schedules::ConditionValues;
using schedules::DayMode;

ConditionValues Condition(int startDay, QTime start, int endDay, QTime end, int roundType = 0,
                          const QByteArray& rounds = {}) {
  ConditionValues v;
  v.startDay = startDay;
  v.startTime = start;
  v.endDay = endDay;
  v.endTime = end;
  v.roundType = roundType;
  v.rounds = platform::text::EscapeControlChars(rounds);
  return v;
}

void Shot(QWidget* w, const char* name) {
  const QString folder = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
  if (!folder.isEmpty()) w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Answers the next editor by acting on it and pressing Confirm.
void Edit(Responder& answers, std::function<void(TformEdytujWarunek*)> act) {
  answers.QueueDialog([act](QDialog* d) {
    auto* editor = qobject_cast<TformEdytujWarunek*>(d);
    EXPECT_NE(editor, nullptr);
    if (!editor) return 0;
    act(editor);
    editor->btOK->click();
    return editor->result();
  });
}

void ChooseFile(Responder& answers, const QString& path) {
  answers.QueueDialog([path](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) dialog->selectFile(path);
    return int(QDialog::Accepted);
  });
}

class ConditionsWindow : public testsupport::AdapterTest {
 protected:
  QStringList Rows(int group = kGroup) {
    QStringList out;
    for (const auto& c : schedules::GroupConditions(group))
      out << QStringLiteral("%1 %2 %3 %4 r%5 %6")
                 .arg(c.values.startDay)
                 .arg(c.values.startTime.toString(QStringLiteral("hh:mm")))
                 .arg(c.values.endDay)
                 .arg(c.values.endTime.toString(QStringLiteral("hh:mm")))
                 .arg(c.values.roundType)
                 .arg(QString::fromLatin1(c.values.rounds.toHex()));
    return out;
  }
};

// --- The editor -----------------------------------------------------------------------------

TEST_F(ConditionsWindow, TheEditorWritesRoundsAndTimesAsTheirBytes) {
  devices::TWarunek record;
  TformEdytujWarunek editor(nullptr, 0, true, DayMode::Both, record, kGroup);
  editor.pageTypObch->setCurrentIndex(2);
  editor.edLosNr[0]->setValue(3);
  editor.edLosCzas[0]->setValue(20);
  editor.edLosNr[2]->setValue(9);
  editor.edLosCzas[2]->setValue(1);
  editor.edLosJedn[2]->setCurrentIndex(1);
  editor.pgTypCzas->setCurrentIndex(2);
  editor.edCzasMin->setValue(5);
  editor.edCzasLosMaxJedn->setCurrentIndex(1);  // both units follow
  editor.edCzasMax->setValue(7);
  Shot(&editor, "condition_editor_random");
  editor.StoreToCondition(record);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.Bytes().data()) + 7, 4), QByteArray::fromHex("03140981"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.Bytes().data()) + 39, 2), QByteArray::fromHex("8587"));
  EXPECT_EQ(record.Bytes()[6], 0x22);

  editor.pageTypObch->setCurrentIndex(1);
  editor.edWybrNr->setValue(12);
  editor.edWybrCzas->setValue(2);
  editor.cmbWybrJedn->setCurrentIndex(1);
  editor.StoreToCondition(record);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record.Bytes().data()) + 7, 3), QByteArray::fromHex("0c8200"));

  // Return times of unused random rows are off.
  EXPECT_TRUE(editor.edLosCzas[0]->isEnabled());
  EXPECT_FALSE(editor.edLosCzas[1]->isEnabled());
  editor.edLosNr[1]->setValue(4);
  EXPECT_TRUE(editor.edLosJedn[1]->isEnabled());
}

TEST_F(ConditionsWindow, TheEditorRefusesWhatCannotBeAConditionInOrder) {
  schedules::ChangeGroupTolerance(15, kGroup);
  schedules::InsertCondition(Condition(3, QTime(8, 0), 3, QTime(9, 0), 1, QByteArray::fromHex("051e")), kGroup);
  struct Case {
    const char* name;
    std::function<void(TformEdytujWarunek*)> set;
    const char* warning;  // "" when it passes
  };
  const auto month = [](TformEdytujWarunek* e, int from, QTime start, int to, QTime end) {
    e->edMiesDzienOd->setValue(from);
    e->edMiesCzasOd->setTime(start);
    e->edMiesDzienDo->setValue(to);
    e->edMiesCzasDo->setTime(end);
  };
  const std::vector<Case> cases = {
      {"unchanged", [](TformEdytujWarunek*) {}, "Początek warunku musi poprzedzać jego koniec!"},
      {"over midnight", [&](TformEdytujWarunek* e) { month(e, 5, QTime(22, 0), 6, QTime(6, 0)); }, ""},
      {"Saturday to Sunday unchecked",
       [](TformEdytujWarunek* e) {
         e->pgJednDni->setCurrentWidget(e->tsTydzien);
         e->edTydzDzienOd->setCurrentIndex(6);
         e->edTydzDzienDo->setCurrentIndex(0);
         e->edTydzCzasOd->setTime(QTime(22, 0));
       },
       ""},
      {"rounds 7, 0, 7 with any round",
       [&](TformEdytujWarunek* e) {
         month(e, 5, QTime(1, 0), 5, QTime(2, 0));
         e->edLosNr[0]->setValue(7);
         e->edLosNr[2]->setValue(7);
       },
       "Numery losowanych obchodów nie mogą sie powtarzać!"},
      {"rounds 7, 0, 0",
       [&](TformEdytujWarunek* e) {
         month(e, 5, QTime(1, 0), 5, QTime(2, 0));
         e->edLosNr[0]->setValue(7);
       },
       ""},
      {"maximum below minimum",
       [&](TformEdytujWarunek* e) {
         month(e, 5, QTime(1, 0), 5, QTime(2, 0));
         e->pgTypCzas->setCurrentIndex(2);
         e->edCzasMin->setValue(10);
         e->edCzasMax->setValue(9);
       },
       "Maksymalny czas obchodu nie może być mniejszy od czasu minimalnego!"},
      {"sixteen rounds too long to store",
       [&](TformEdytujWarunek* e) {
         month(e, 5, QTime(1, 0), 5, QTime(2, 0));
         e->pageTypObch->setCurrentIndex(2);
         for (int i = 0; i < 16; ++i) {
           e->edLosNr[i]->setValue(i + 1);
           e->edLosCzas[i]->setValue(5);
         }
       },
       "Lista losowanych obchodów nie zmieści się w bazie danych: numery i czasy powrotu poniżej 32 zajmują "
       "po cztery znaki. Usuń część obchodów."},
      {"starting at 09:44 on day 3", [&](TformEdytujWarunek* e) { month(e, 3, QTime(9, 44), 3, QTime(10, 0)); },
       "Dodanie tego warunku doprowadzi do kolizji z pozostałymi : \n"
       "Początek jednego warunku: dzień: 03; godzina: 09:44:00\n"
       "Najpóźniejsze zakończenie innego: dzień: 03; godzina: 09:45:00"},
      {"starting at 09:46 on day 3", [&](TformEdytujWarunek* e) { month(e, 3, QTime(9, 46), 3, QTime(10, 0)); },
       ""},
  };
  for (const Case& c : cases) {
    Responder answers;
    devices::TWarunek record;
    TformEdytujWarunek editor(nullptr, 0, true, DayMode::Both, record, kGroup);
    c.set(&editor);
    EXPECT_EQ(editor.ValidateCondition(), !*c.warning) << c.name;
    const QStringList texts = answers.Texts();
    if (*c.warning) {
      ASSERT_EQ(texts.size(), 1) << c.name;
      EXPECT_EQ(texts[0], QString::fromUtf8(c.warning)) << c.name;
    } else {
      EXPECT_TRUE(texts.isEmpty()) << c.name << " " << texts.join(QLatin1Char('|')).toStdString();
    }
  }
}

TEST_F(ConditionsWindow, TheEditorOpensOnThePageOfTheConditionsOwnKind) {
  // A weekday group: Tuesday, on the weekday page only.
  devices::TWarunek tuesday;
  tuesday.SetValues(Condition(34, QTime(8, 0), 34, QTime(9, 0)));
  TformEdytujWarunek weekly(nullptr, 5, false, DayMode::Weekdays, tuesday, kGroup);
  EXPECT_EQ(weekly.pgJednDni->currentWidget(), weekly.tsTydzien);
  EXPECT_FALSE(weekly.pgJednDni->isTabVisible(weekly.pgJednDni->indexOf(weekly.tsMiesiac)));
  EXPECT_EQ(weekly.edTydzDzienOd->currentText(), QStringLiteral("wtorek"));
  Shot(&weekly, "condition_editor_weekdays");

  // A group that mixes kinds: a day of the month stays one when saved.
  const int id = schedules::InsertCondition(Condition(3, QTime(8, 0), 3, QTime(9, 0)), kGroup);
  schedules::InsertCondition(Condition(36, QTime(8, 0), 36, QTime(9, 0)), kGroup);
  ASSERT_EQ(schedules::GroupDayMode(kGroup), DayMode::Both);
  devices::TWarunek third;
  third.SetValues(schedules::LoadCondition(id));
  TformEdytujWarunek mixed(nullptr, id, false, schedules::GroupDayMode(kGroup), third, kGroup);
  EXPECT_EQ(mixed.pgJednDni->currentWidget(), mixed.tsMiesiac);
  EXPECT_TRUE(mixed.pgJednDni->isTabVisible(mixed.pgJednDni->indexOf(mixed.tsTydzien)));
  mixed.edMiesCzasDo->setTime(QTime(9, 30));
  Responder answers;
  ASSERT_TRUE(mixed.ValidateCondition()) << answers.Texts().join(QLatin1Char('|')).toStdString();
  mixed.StoreToCondition(third);
  EXPECT_EQ(third.GetValues().startDay, 3);
  EXPECT_EQ(third.GetValues().endTime, QTime(9, 30));
}

// --- The window -------------------------------------------------------------------------------

TEST_F(ConditionsWindow, ConditionsAreAddedEditedAndDeletedAndTheToleranceChanged) {
  TformWarunki w(nullptr, kGroup);
  Responder answers;
  EXPECT_EQ(w.labTolerancja->text(), QStringLiteral("0"));
  Edit(answers, [](TformEdytujWarunek* e) {
    EXPECT_TRUE(e->pgJednDni->isTabVisible(0) && e->pgJednDni->isTabVisible(1));
    e->pgJednDni->setCurrentWidget(e->tsTydzien);
    e->edTydzDzienOd->setCurrentIndex(2);
    e->edTydzCzasOd->setTime(QTime(8, 0));
    e->edTydzDzienDo->setCurrentIndex(2);
    e->edTydzCzasDo->setTime(QTime(10, 0));
    e->pageTypObch->setCurrentIndex(1);
    e->edWybrNr->setValue(12);
    e->edWybrCzas->setValue(2);
    e->cmbWybrJedn->setCurrentIndex(1);
  });
  w.btnAddHarmonClick();
  ASSERT_EQ(Rows(), QStringList{"34 08:00 34 10:00 r1 5c78304382"});
  EXPECT_EQ(dm->tbWarunki.RecordCount(), 1);
  EXPECT_EQ(dm->tbWarunki.FieldByName("W_DZIENOD_CALC").AsString(), QStringLiteral("Wtorek"));

  // A second one on the weekday page (the group holds weekdays now).
  Edit(answers, [](TformEdytujWarunek* e) {
    EXPECT_FALSE(e->pgJednDni->isTabVisible(e->pgJednDni->indexOf(e->tsMiesiac)));
    e->edTydzDzienOd->setCurrentIndex(5);
    e->edTydzDzienDo->setCurrentIndex(5);
    e->edTydzCzasDo->setTime(QTime(1, 0));
  });
  w.btnAddHarmonClick();
  EXPECT_EQ(dm->tbWarunki.RecordCount(), 2);
  Shot(&w, "conditions_window");

  // Edit the first row (Tuesday): the editor shows what it holds.
  dm->tbWarunki.First();
  Edit(answers, [](TformEdytujWarunek* e) {
    EXPECT_EQ(e->edWybrNr->value(), 12);
    EXPECT_EQ(e->cmbWybrJedn->currentIndex(), 1);
    e->edTydzCzasDo->setTime(QTime(11, 0));
  });
  w.btnEdHarmonClick();
  EXPECT_EQ(Rows().first(), QStringLiteral("34 08:00 34 11:00 r1 5c78304382"));

  // Delete asks first.
  answers.QueueAnswer(platform::ui::Answer::No);
  w.btnDelHarmonClick();
  EXPECT_EQ(Rows().size(), 2);
  answers.QueueAnswer(platform::ui::Answer::Yes);
  w.btnDelHarmonClick();
  EXPECT_EQ(Rows().size(), 1);
  EXPECT_EQ(answers.Texts().back(), QStringLiteral("Czy na pewno usunąć wybrany warunek?"));

  // The tolerance: at most 60 minutes.
  answers.QueueDialog([](QDialog* d) {
    auto* field = d->findChild<QLineEdit*>("edNrObchodu");
    EXPECT_NE(field, nullptr);
    if (field) field->setText(QStringLiteral("75"));
    return int(QDialog::Accepted);
  });
  w.btnZmienTolerancjeClick();
  EXPECT_EQ(w.labTolerancja->text(), QStringLiteral("60"));
  EXPECT_EQ(data::GetConfigValue(62, kGroup), QStringLiteral("60"));
}

TEST_F(ConditionsWindow, AGroupOf340TakesNoMore) {
  for (int i = 0; i < schedules::kMaxConditions; ++i)
    schedules::InsertCondition(Condition(i % 31 + 1, QTime(i / 31, 0), i % 31 + 1, QTime(i / 31, 30)), kGroup);
  TformWarunki w(nullptr, kGroup);
  Responder answers;
  w.btnAddHarmonClick();
  EXPECT_EQ(answers.DialogCount(), 0);
  EXPECT_EQ(answers.Texts(), QStringList{"Maksymalna liczba warunków wynosi 340!"});
}

TEST_F(ConditionsWindow, TheAdapterTakesTheConditionsAndGivesThemBack) {
  Start(QStringLiteral("device adapter\n"));
  schedules::InsertCondition(Condition(3, QTime(8, 0), 3, QTime(9, 0), 1, QByteArray::fromHex("051e")), kGroup);
  schedules::InsertCondition(Condition(38, QTime(22, 0), 32, QTime(6, 0)), kGroup);
  const QStringList rows = Rows();
  TformWarunki w(nullptr, kGroup);
  Responder answers;
  w.btnZapiszDoCzytnika->click();
  EXPECT_EQ(answers.Texts(), QStringList{"Pomyślnie zapisano warunki do przystawki."});
  EXPECT_EQ(w.progress->value(), 340);
  EXPECT_TRUE(w.btnReadHarmon->isEnabled());

  schedules::DeleteCondition(schedules::GroupConditions(kGroup).front().id);
  w.btnReadHarmon->click();
  EXPECT_EQ(answers.Texts().back(), QStringLiteral("Pomyślnie odczytano warunki z urządzenia"));
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(dm->tbWarunki.RecordCount(), 2);
}

TEST_F(ConditionsWindow, ARecorderIsNoAdapter) {
  Start(QStringLiteral("device recorder\n"));
  schedules::InsertCondition(Condition(3, QTime(8, 0), 3, QTime(9, 0)), kGroup);
  TformWarunki w(nullptr, kGroup);
  Responder answers;
  w.btnZapiszDoCzytnikaClick();
  w.btnReadHarmonClick();
  EXPECT_EQ(answers.Texts(), QStringList(2, "Warunki obsługiwane są tylko przez przystawki alarmowe VXA!"));
  EXPECT_EQ(Rows().size(), 1);
}

TEST_F(ConditionsWindow, ExportAndImportThroughTheFileDialogs) {
  schedules::InsertCondition(Condition(3, QTime(8, 0), 3, QTime(9, 0), 2, QByteArray::fromHex("0314" "0981")),
                             kGroup);
  schedules::InsertCondition(Condition(5, QTime(8, 0), 5, QTime(9, 0)), kGroup);
  const QStringList rows = Rows();
  TformWarunki w(nullptr, kGroup);
  Responder answers;
  ChooseFile(answers, dir_.filePath(QStringLiteral("warunki")));
  w.btnExportClick();
  EXPECT_EQ(answers.Texts().back(), QStringLiteral("Pomyślnie exportowano warunki do pliku."));
  ASSERT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("warunki.xml"))));

  schedules::InsertCondition(Condition(9, QTime(8, 0), 9, QTime(9, 0)), kGroup);
  ChooseFile(answers, dir_.filePath(QStringLiteral("warunki.xml")));
  w.btnImportClick();
  EXPECT_EQ(answers.Texts().back(), QStringLiteral("Pomyślnie dokonano importu warunków z pliku."));
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(dm->tbWarunki.RecordCount(), 2);

  // A file of another structure is refused whole.
  platform::datapacket::Packet hourly;
  hourly.fields = schedules::HourlyPacketFields();
  ASSERT_TRUE(platform::datapacket::SavePacketFile(dir_.filePath(QStringLiteral("godzinowe.xml")), hourly));
  ChooseFile(answers, dir_.filePath(QStringLiteral("godzinowe.xml")));
  w.btnImportClick();
  EXPECT_EQ(answers.Texts().back(), QStringLiteral("Błąd importu warunków.\nPrawdopodobnie będna struktura pliku!"));
  EXPECT_EQ(Rows(), rows);
}

// --- From the main window ---------------------------------------------------------------------

TEST(ConditionsMenu, TheAdapterMenuOpensTheWindowOnTheCurrentGroup) {
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* main = windows.CreateAndShow();
  ASSERT_TRUE(main);
  data::ExecSql("insert into grupa (grupa_id, g_nazwa, g_tryb) values (4, 'Bramy', 2)");
  data::SetCurrentGroup(4);
  schedules::InsertCondition(Condition(34, QTime(8, 0), 34, QTime(9, 0)), 4);
  schedules::InsertCondition(Condition(35, QTime(8, 0), 35, QTime(9, 0)), 9);
  int group = 0;
  int rows = -1;
  QString caption;
  windows.Answers().QueueDialog([&](QDialog* d) {
    auto* w = qobject_cast<TformWarunki*>(d);
    EXPECT_NE(w, nullptr);
    if (!w) return 0;
    group = w->Group();
    rows = w->dbgRAPORT->model()->rowCount();
    caption = w->windowTitle();
    Shot(w, "conditions_window_from_menu");
    return 0;
  });
  ASSERT_TRUE(main->Warunki1);
  main->Warunki1->trigger();
  EXPECT_EQ(group, 4);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(caption, QStringLiteral("Warunki  VXA"));
  EXPECT_FALSE(dm->tbWarunki.Active());
}

}  // namespace
