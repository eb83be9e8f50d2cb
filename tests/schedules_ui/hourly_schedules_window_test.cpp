// The hourly schedules window against a real database on the offscreen
// platform: schedules, entries, bulk copy and change, sorting, export and
// import. Dialogs are answered by the scripted responder.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "platform/ui/message_box.h"
#include "schedules/ui/hourly_change_dialogs.h"
#include "schedules/ui/hourly_entry_dialog.h"
#include "schedules/ui/hourly_schedules_window.h"
#include "support/data_module_fixture.h"

namespace {

using platform::ui::Responder;

// Answers the next dialog by acting on it and confirming.
template <typename Dialog, typename F>
void Confirm(Responder& answers, F&& act) {
  answers.QueueDialog([act](QDialog* d) {
    auto* dialog = qobject_cast<Dialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) act(dialog);
    return int(QDialog::Accepted);
  });
}

void ChooseFile(Responder& answers, const QString& path) {
  Confirm<QFileDialog>(answers, [path](QFileDialog* d) { d->selectFile(path); });
}

// The number dialogs: their one text field.
void EnterNumber(Responder& answers, int number) {
  Confirm<QDialog>(answers, [number](QDialog* d) {
    auto* field = d->findChild<QLineEdit*>("edNrObchodu");
    if (!field) field = d->findChild<QLineEdit*>("edNr");
    ASSERT_NE(field, nullptr);
    field->setText(QString::number(number));
  });
}

class HourlyWindow : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Obiekt", data::kModeProgrammedPoints);
    AddGroup(8, "Drugi", data::kModeProgrammedPoints);
    for (int code : {40, 41, 42}) AddPoint(7, data::kWorkingVersion, code, QStringLiteral("P%1").arg(code));
    AddPoint(7, data::kWorkingVersion, 50, "Kowalski", "P");
    data::SetCurrentGroup(7);
  }

  // Opens the window for the current group; the showing itself returns at once.
  std::unique_ptr<TformHarmonGodzin> Open() {
    auto window = std::make_unique<TformHarmonGodzin>();
    Responder answers;
    answers.QueueDialog([](QDialog*) { return int(QDialog::Rejected); });
    window->ShowForCurrentGroup();
    return window;
  }

  void AddSchedule(TformHarmonGodzin& w, const QString& name, Responder& answers) {
    Confirm<TformHarmGodzEdycja>(answers, [name](TformHarmGodzEdycja* d) { d->edNazwa->setText(name); });
    w.btnAddHarmonClick();
  }

  void AddEntry(TformHarmonGodzin& w, Responder& answers, int point, QTime time, int day = 0) {
    Confirm<TformHarmGodzinowyPkt>(answers, [=](TformHarmGodzinowyPkt* d) {
      d->edNrPunktu->setValue(point);
      d->edCzas->setTime(time);
      d->SetDayCode(day);
      d->edTolerancja->setValue(10);
    });
    w.btnDodajPunktClick();
  }

  // Entries of a group's schedules as comparable text, ids left out.
  QStringList GroupRows(int group) {
    QStringList rows;
    for (const auto& r : db().Select(
             "select hg.hg_numer, hg.hg_nazwa, hp.hgp_aktywny, hp.hgp_numerpunktu, hp.hgp_dzien, "
             "hp.hgp_czas, hp.hgp_tolerancja, hp.hgp_osoba from harmon_godzin hg left join "
             "harmon_godzin_pkty hp on hp.hgp_harmonogramid = hg.harmon_godzin_id where "
             "hg.hg_grupa = :P0 order by 1, 2, 4, 6",
             {group})) {
      QStringList cells;
      for (int i = 0; i < r.size(); ++i) cells.append(r.value(i).toString());
      rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
  }

  QTemporaryDir dir_;
};

TEST_F(HourlyWindow, SchedulesAndEntriesAreAddedEditedChangedCopiedAndDeleted) {
  auto w = Open();
  Responder answers;
  // A group without schedules: an entry needs a schedule first.
  w->btnDodajPunktClick();
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_EQ(answers.Texts()[0], QString::fromUtf8("Przed dodaniem punktu należy dodać harmonogram!"));

  answers.QueueDialog([](QDialog* d) {
    auto* dialog = qobject_cast<TformHarmGodzEdycja*>(d);
    EXPECT_EQ(dialog->edNumer->value(), 1);  // proposed
    dialog->edNazwa->setText("Dzienny");
    return int(QDialog::Accepted);
  });
  w->btnAddHarmonClick();
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin where hg_grupa = 7").toInt(), 1);

  AddEntry(*w, answers, 40, QTime(14, 30), 33);
  AddEntry(*w, answers, 41, QTime(23, 40));
  ASSERT_EQ(dm->tbHarmGodzPkty.RecordCount(), 2);
  EXPECT_EQ(GroupRows(7), (QStringList{"1|Dzienny|1|40|33|14:30:00.000|10|0",
                                       "1|Dzienny|1|41|0|23:40:00.000|10|0"}));

  // Edit the first entry: the person and the tolerance.
  dm->tbHarmGodzPkty.First();
  Confirm<TformHarmGodzinowyPkt>(answers, [](TformHarmGodzinowyPkt* d) {
    d->cmbWartownicy->setCurrentIndex(1);
    d->edTolerancja->setValue(5);
  });
  w->btnEdytujPunktClick();
  EXPECT_EQ(db().Value("select hgp_osoba from harmon_godzin_pkty where hgp_numerpunktu = 40").toInt(), 50);

  // Both marked: 30 minutes later, the second past midnight.
  w->gridHarmonPkt->selectAll();
  ASSERT_EQ(w->MarkedEntryRows().size(), 2u);
  Confirm<TformZmienCzasOdczytu>(answers, [](TformZmienCzasOdczytu* d) {
    d->rbOffset->click();
    d->edVal->setValue(30);
  });
  w->mnZmienNumerClick(w->mnZmienPore);
  EXPECT_EQ(GroupRows(7), (QStringList{"1|Dzienny|1|40|33|15:00:00.000|5|50",
                                       "1|Dzienny|1|41|0|00:10:00.000|10|0"}));

  // Copies of both at 08:00.
  w->gridHarmonPkt->selectAll();
  Confirm<TformZmienCzasOdczytu>(answers, [](TformZmienCzasOdczytu* d) { d->edCzas->setTime(QTime(8, 0)); });
  w->Zmieniajcnumerpunktuna1Click(w->Zmieniajcporodczytunao1);
  EXPECT_EQ(dm->tbHarmGodzPkty.RecordCount(), 4);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty where hgp_czas = '08:00'").toInt(), 2);

  // Renumber the marked ones, then make them inactive.
  w->gridHarmonPkt->selectAll();
  EnterNumber(answers, 42);
  w->mnZmienNumerClick(w->mnZmienNumer);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty where hgp_numerpunktu = 42").toInt(), 4);
  w->gridHarmonPkt->selectAll();
  answers.QueueAnswer(platform::ui::Answer::No);
  w->mnZmienNumerClick(w->mnZmienAktywny);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty where hgp_aktywny = 0").toInt(), 4);
  EXPECT_EQ(dm->tbHarmGodzPkty.FieldByName("HGP_AKTYWNY_CALC").AsString(), "NIE");

  // Nothing marked: nothing copied.
  w->gridHarmonPkt->clearSelection();
  const int before = static_cast<int>(answers.Texts().size());
  w->Zmieniajcnumerpunktuna1Click(w->Zmieniajcnumerpunktuna1);
  ASSERT_EQ(answers.Texts().size(), before + 1);
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Brak zaznaczonych punktów do skopiowania!"));

  // Delete one entry, then the schedule with the rest.
  dm->tbHarmGodzPkty.First();
  answers.QueueAnswer(platform::ui::Answer::Yes);
  w->btnUsunPunktClick();
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty").toInt(), 3);
  answers.QueueAnswer(platform::ui::Answer::Yes);
  w->btnDelHarmonClick();
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin").toInt(), 0);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty").toInt(), 0);
}

TEST_F(HourlyWindow, APointInAnotherScheduleOfTheGroupIsAskedAbout) {
  auto w = Open();
  Responder answers;
  AddSchedule(*w, "A", answers);
  AddEntry(*w, answers, 40, QTime(10, 0));
  AddSchedule(*w, "B", answers);
  ASSERT_TRUE(dm->tbHarmonGdzinowe.Locate("HG_NAZWA", "B"));
  answers.QueueAnswer(platform::ui::Answer::No);
  AddEntry(*w, answers, 40, QTime(11, 0));
  EXPECT_TRUE(answers.Texts().last().startsWith(
      QString::fromUtf8("Wybrany punkt jest już w innym harmonogramie godzinowym w tej grupie!\r")));
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty").toInt(), 1);
  const int asked = static_cast<int>(answers.Texts().size());
  AddEntry(*w, answers, 41, QTime(11, 0));
  EXPECT_EQ(answers.Texts().size(), asked);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin_pkty").toInt(), 2);
}

TEST_F(HourlyWindow, SortingTakesTheStoredColumnOfTheClickedTitle) {
  auto w = Open();
  Responder answers;
  AddSchedule(*w, "A", answers);
  db().Exec("update info set i_personal = 'T' where i_kodkarty = 41 and i_grupa = 7");
  const int schedule = dm->tbHarmonGdzinowe.FieldByName("HARMON_GODZIN_ID").AsInteger();
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, "
            "hgp_dzien, hgp_czas, hgp_tolerancja, hgp_osoba) values (:P0, 1, 40, 0, '10:00', 1, 50)",
            {schedule});
  db().Exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, "
            "hgp_dzien, hgp_czas, hgp_tolerancja, hgp_osoba) values (:P0, 1, 42, 0, '09:00', 1, 41)",
            {schedule});
  // "Osoba" sorts by the code (41 before 50), not by the name shown (P41 after Kowalski).
  w->gridHarmonPktTitleClick(5);
  EXPECT_EQ(w->SortField(), "HGP_OSOBA_CALC");
  EXPECT_TRUE(dm->tbHarmGodzPkty.Sql().contains("ORDER BY HGP_OSOBA, HARMON_GODZIN_PKTY_ID"));
  dm->tbHarmGodzPkty.First();
  EXPECT_EQ(dm->tbHarmGodzPkty.FieldByName("HGP_NUMERPUNKTU").AsInteger(), 42);
  EXPECT_EQ(w->gridHarmonPkt->horizontalHeader()->sortIndicatorSection(), 5);
  w->gridHarmonPktTitleClick(0);
  dm->tbHarmGodzPkty.First();
  EXPECT_EQ(dm->tbHarmGodzPkty.FieldByName("HGP_NUMERPUNKTU").AsInteger(), 40);
  // A name from anywhere but the grid's columns never reaches the SQL.
  w->SortEntries("HGP_CZAS; delete from info");
  EXPECT_TRUE(dm->tbHarmGodzPkty.Sql().endsWith("ORDER BY HGP_NUMERPUNKTU, HARMON_GODZIN_PKTY_ID"));
}

TEST_F(HourlyWindow, ExportedSchedulesImportIntoAnotherGroupAsEqualRows) {
  auto w = Open();
  Responder answers;
  AddSchedule(*w, QString::fromUtf8("Nocny – łąka"), answers);
  AddEntry(*w, answers, 40, QTime(22, 15), 38);
  AddEntry(*w, answers, 41, QTime(23, 45), 12);
  AddSchedule(*w, "Pusty", answers);
  const QStringList expected = GroupRows(7);
  ASSERT_EQ(expected.size(), 3);

  const QString all = dir_.filePath("wszystkie");  // ".xml" is added
  ChooseFile(answers, all);
  w->btnExportClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Pomyślnie exportowano harmonogramy do pliku."));
  ASSERT_TRUE(QFile::exists(all + ".xml"));
  ASSERT_TRUE(dm->tbHarmonGdzinowe.Locate("HG_NAZWA", "Pusty"));
  w->rbSelected->setChecked(true);
  ChooseFile(answers, dir_.filePath("jeden.XML"));
  w->btnExportClick();
  ASSERT_TRUE(QFile::exists(dir_.filePath("jeden.XML")));

  // Into group 8, which has a schedule of its own that the import replaces.
  db().Exec("insert into harmon_godzin (hg_numer, hg_grupa, hg_nazwa) values (9, 8, 'Stary')");
  data::SetCurrentGroup(8);
  w = Open();
  ChooseFile(answers, all + ".xml");
  w->btnImportClick();
  EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Pomyślnie dokonano importu harmonogramów z pliku."));
  EXPECT_EQ(GroupRows(8), expected);
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin where hg_grupa = -1").toInt(), 1);
  // New ids.
  EXPECT_EQ(db().Value("select count(*) from harmon_godzin where hg_grupa = 8 and harmon_godzin_id in "
                       "(select harmon_godzin_id from harmon_godzin where hg_grupa = 7)")
                .toInt(),
            0);

  // The single schedule under a number of the group's: it replaces that one.
  ChooseFile(answers, dir_.filePath("jeden.XML"));
  EnterNumber(answers, 1);
  w->btnImportClick();
  EXPECT_EQ(GroupRows(8), (QStringList{"1|Pusty||||||", "2|Pusty||||||"}));
}

TEST_F(HourlyWindow, AFailingImportLeavesTheGroupAsItWas) {
  auto w = Open();
  Responder answers;
  AddSchedule(*w, "A", answers);
  AddEntry(*w, answers, 40, QTime(6, 0));
  const QStringList before = GroupRows(7);
  const QByteArray head =
      "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"HARMON_GODZIN_ID\" fieldtype=\"i4\" required=\"true\"/>"
      "<FIELD attrname=\"HG_NUMER\" fieldtype=\"i4\"/><FIELD attrname=\"HG_GRUPA\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"HG_NAZWA\" fieldtype=\"string\" WIDTH=\"200\"/>"
      "<FIELD attrname=\"HARMON_GODZIN_PKTY_ID\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"HGP_HARMONOGRAMID\" fieldtype=\"i4\"/><FIELD attrname=\"HGP_AKTYWNY\" fieldtype=\"i2\"/>"
      "<FIELD attrname=\"HGP_NUMERPUNKTU\" fieldtype=\"i4\"/><FIELD attrname=\"HGP_DZIEN\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"HGP_CZAS\" fieldtype=\"time\"/><FIELD attrname=\"HGP_TOLERANCJA\" fieldtype=\"i4\"/>"
      "<FIELD attrname=\"HGP_OSOBA\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";
  // The file's name field is wider than the column, and the second
  // schedule's name too long for it: its copy fails.
  const QByteArray tooLong = QByteArray(150, 'x');
  const QByteArray several = head +
      "<ROW HARMON_GODZIN_ID=\"1\" HG_NUMER=\"1\" HG_NAZWA=\"ok\" HARMON_GODZIN_PKTY_ID=\"5\" "
      "HGP_AKTYWNY=\"1\" HGP_NUMERPUNKTU=\"41\" HGP_DZIEN=\"0\" HGP_CZAS=\"07:00:00000\" "
      "HGP_TOLERANCJA=\"1\" HGP_OSOBA=\"0\"/>"
      "<ROW HARMON_GODZIN_ID=\"2\" HG_NUMER=\"2\" HG_NAZWA=\"" + tooLong + "\"/></ROWDATA></DATAPACKET>";
  const QByteArray single = head + "<ROW HARMON_GODZIN_ID=\"2\" HG_NUMER=\"1\" HG_NAZWA=\"" + tooLong +
                            "\"/></ROWDATA></DATAPACKET>";
  for (const QByteArray& bytes : {several, single}) {
    const QString path = dir_.filePath("zly.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ChooseFile(answers, path);
    if (&bytes == &single) EnterNumber(answers, 1);
    w->btnImportClick();
    EXPECT_EQ(answers.Texts().last(), QString::fromUtf8("Błąd przy imporcie harmonogramów z pliku!"));
    EXPECT_EQ(GroupRows(7), before);
    // Nothing stays pending for the next commit to store.
    dm->trDORNIK.CommitRetaining();
    EXPECT_EQ(GroupRows(7), before);
  }

  // A file that is no packet of hourly schedules changes nothing either.
  const QString other = dir_.filePath("inny.xml");
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("HARM_ALL\r\n1;2;3\r\n");
  file.close();
  ChooseFile(answers, other);
  w->btnImportClick();
  EXPECT_EQ(answers.Texts().last(),
            QString::fromUtf8("Błąd importu harmonogramów.\rPrawdopodobnie będna struktura pliku!"));
  EXPECT_EQ(GroupRows(7), before);
}

}  // namespace
