// The parameters, settings and advanced settings editors on a database of
// the test's own, driven on the offscreen platform; files through the real
// ".dnk" layer.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "core/application.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/advanced_settings.h"
#include "devices/config_editing.h"
#include "devices/dnk_file.h"
#include "devices/ui/advanced_settings_editor.h"
#include "core/ui/command_registry.h"
#include "devices/ui/device_config_commands.h"
#include "devices/ui/entry_box.h"
#include "devices/ui/parameters_editor.h"
#include "devices/ui/settings_editor.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"
#include "support/data_module_fixture.h"
#include "support/program_folder.h"

namespace {

using platform::ui::Responder;

constexpr int kGroup = 7;

QString ParamText(const char* key) {
  return platform::lang::Table::Get(QStringLiteral("parameters_editor")).Text(QLatin1String(key));
}
QString SettingsText(const char* key) {
  return platform::lang::Table::Get(QStringLiteral("settings_editor")).Text(QLatin1String(key));
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Every byte value but NUL and the line breaks in the escaped form that
// entries are stored in, with blanks at both ends (which a trim would lose).
QString RawEntryText() {
  QByteArray bytes(" ");
  for (int b = 1; b < 96; ++b) bytes += static_cast<char>(b * 5 % 256 == 0 ? 1 : b * 5 % 256);
  bytes += "  ";
  return platform::text::EscapeControlChars(platform::text::FromCp1250(bytes));
}

class ConfigEditorsTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    core::SetProgramFolder(dir_.path() + u'/');
  }
  void TearDown() override {
    platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
    DataModuleTest::TearDown();
  }
  void UseGroup(int mode) {
    AddGroup(kGroup, QStringLiteral("G"), mode);
    data::SetCurrentGroup(kGroup);
  }
  QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  QTemporaryDir dir_;
};

// Runs the editor with one action on it; the editor stores when it closes.
template <typename Editor>
void RunParameters(const std::function<void(Editor*)>& action, Responder* answers = nullptr) {
  std::unique_ptr<Responder> own;
  if (!answers) answers = (own = std::make_unique<Responder>()).get();
  answers->QueueDialog([&](QDialog* d) {
    action(qobject_cast<Editor*>(d));
    d->accept();
    return d->result();
  });
  ShowParametersEditor(nullptr);
}

TEST_F(ConfigEditorsTest, ParametersAreShownAndAllFiftyStoredTrimmedOnClosing) {
  UseGroup(data::kModeProgrammedPoints);
  data::SetConfigValue(QStringLiteral("first"), 1, kGroup);
  data::SetConfigValue(QStringLiteral("a\rb"), 2, kGroup);
  QString shown1, shown2;
  RunParameters<TformKONFIG1>([&](TformKONFIG1* e) {
    shown1 = e->Memo[0]->Text();
    shown2 = e->Memo[1]->Text();
    EXPECT_EQ(e->Label[49]->text(), ParamText("IDS_3") + u'\n' + QStringLiteral("50"));
    e->Memo[4]->SetText(QStringLiteral("  new text \t"));
    e->Memo[49]->SetText(QStringLiteral("x\r\ny"));
  });
  EXPECT_EQ(shown1, QStringLiteral("first"));
  EXPECT_EQ(shown2, QStringLiteral("a\\x0Db"));
  EXPECT_EQ(data::GetConfigValue(5, kGroup), QStringLiteral("new text"));
  EXPECT_EQ(data::GetConfigValue(50, kGroup), QStringLiteral("x\\x0D\\x0Ay"));
  EXPECT_EQ(data::GetConfigValue(1, kGroup), QStringLiteral("first"));
  EXPECT_EQ(data::GetConfigValue(2, kGroup), QStringLiteral("a\\x0Db"));
  EXPECT_EQ(db().Value("select count(*) from konfiguracja where kon_grupa = 7 and kon_ktorek = 'K1'").toInt(), 50);
}

TEST_F(ConfigEditorsTest, ParametersFileRoundTripsByteForByteWithAnEmptyBox) {
  UseGroup(data::kModeProgrammedPoints);
  for (int n = 1; n <= 50; ++n)
    if (n != 7) data::SetConfigValue(QStringLiteral("P%1 \\x01z").arg(n), n, kGroup);
  const QString first = Path("first.dnk"), second = Path("second.dnk");
  RunParameters<TformKONFIG1>([&](TformKONFIG1* e) { e->ExportFile(first); });
  const QByteArray bytes = ReadBytes(first);
  const QStringList lines = devices::DnkLines(bytes);
  ASSERT_EQ(lines.size(), 50);
  EXPECT_EQ(lines[6], devices::EmptyBoxLine());
  EXPECT_EQ(lines[7], QStringLiteral("P8 \\x01z"));
  EXPECT_TRUE(bytes.endsWith("P50 \\x01z\r\n"));
  // Imported into another group and exported again.
  AddGroup(8, QStringLiteral("H"), data::kModeProgrammedPoints);
  data::SetCurrentGroup(8);
  RunParameters<TformKONFIG1>([&](TformKONFIG1* e) {
    e->ImportFile(first);
    e->ExportFile(second);
  });
  EXPECT_EQ(ReadBytes(second), bytes);
  EXPECT_EQ(data::GetConfigValue(7, 8), QString());
  EXPECT_EQ(data::GetConfigValue(8, 8), QStringLiteral("P8 \\x01z"));
}

TEST_F(ConfigEditorsTest, AParametersFileOfFortyNineLinesChangesNothing) {
  UseGroup(data::kModeProgrammedPoints);
  QByteArray file;
  for (int n = 1; n <= 49; ++n) file += "new " + QByteArray::number(n) + "\r\n";
  WriteBytes(Path("short.dnk"), file);
  data::SetConfigValue(QStringLiteral("old 1"), 1, kGroup);
  Responder answers;
  QStringList boxes;
  answers.QueueDialog([&](QDialog* d) {
    auto* e = qobject_cast<TformKONFIG1*>(d);
    e->ImportFile(Path("short.dnk"));
    for (const TEntryBox* b : e->Memo) boxes << b->Text();
    d->accept();
    return d->result();
  });
  ShowParametersEditor(nullptr);
  EXPECT_EQ(answers.Texts(), QStringList{ParamText("IDS_5")});
  EXPECT_EQ(boxes[0], QStringLiteral("old 1"));
  EXPECT_EQ(boxes.mid(1), QStringList(49, QString()));
  EXPECT_EQ(data::GetConfigValue(1, kGroup), QStringLiteral("old 1"));
}

TEST_F(ConfigEditorsTest, ParameterDefaultsComeFromTheFileOfTheActiveLanguage) {
  UseGroup(data::kModeProgrammedPoints);
  QByteArray polish, german;
  for (int n = 1; n <= 50; ++n) {
    polish += "pl " + QByteArray::number(n) + "\r\n";
    german += "de " + QByteArray::number(n) + "\r\n";
  }
  WriteBytes(Path("domyslneK1.txt"), polish);
  WriteBytes(Path("domyslneK1_ge.txt"), german);
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::German);
  Responder answers;
  answers.QueueAnswer(platform::ui::Answer::Yes);
  RunParameters<TformKONFIG1>([](TformKONFIG1* e) { e->btDOMYSLNE->click(); }, &answers);
  EXPECT_EQ(data::GetConfigValue(1, kGroup), QStringLiteral("de 1"));
  EXPECT_EQ(data::GetConfigValue(50, kGroup), QStringLiteral("de 50"));
}

TEST_F(ConfigEditorsTest, AMissingDefaultFileEmptiesTheFirstBoxOnly) {
  UseGroup(data::kModeProgrammedPoints);
  data::SetConfigValue(QStringLiteral("one"), 1, kGroup);
  data::SetConfigValue(QStringLiteral("two"), 2, kGroup);
  Responder answers;
  answers.QueueAnswer(platform::ui::Answer::Yes);
  RunParameters<TformKONFIG1>([](TformKONFIG1* e) { e->btDOMYSLNE->click(); }, &answers);
  ASSERT_EQ(answers.Texts().size(), 3);
  EXPECT_EQ(answers.Texts()[1], ParamText("IDS_8"));
  EXPECT_EQ(answers.Texts()[2], ParamText("IDS_11") + QStringLiteral("0-. 073"));
  EXPECT_EQ(data::GetConfigValue(1, kGroup), QString());
  EXPECT_EQ(data::GetConfigValue(2, kGroup), QStringLiteral("two"));
}

// --- Settings editor ---------------------------------------------------

void RunSettings(int mode, const std::function<void(TformKONFIG2*)>& action, Responder* answers = nullptr) {
  std::unique_ptr<Responder> own;
  if (!answers) answers = (own = std::make_unique<Responder>()).get();
  answers->QueueDialog([&](QDialog* d) {
    action(qobject_cast<TformKONFIG2*>(d));
    d->accept();
    return d->result();
  });
  ShowSettingsEditor(nullptr, mode);
}

TEST_F(ConfigEditorsTest, TheProgramsDefaultFilesLoadInEveryLanguage) {
  UseGroup(data::kModeProgrammedPoints);
  AddGroup(9, QStringLiteral("S"), data::kModeSeal);
  core::SetProgramFolder(test_support::ProgramFolder::BuildProgramDir());
  using platform::lang::Language;
  struct Case {
    Language language;
    const char* recorder;
    const char* seal;
  };
  const Case cases[] = {{Language::Polish, "Rejestrator", "Plomba"},
                        {Language::German, "Kontrollgerät", "Plombe"},
                        {Language::English, "Checker", "Seal"},
                        {Language::Russian, "Registrator", "Plomba"},
                        {Language::Italian, "Registratore", "Sigillo"}};
  for (const Case& c : cases) {
    platform::lang::Dispatcher::Instance().SetActiveLanguage(c.language);
    data::SetConfigValue(QStringLiteral("old"), 50, kGroup);
    Responder answers;
    answers.QueueAnswer(platform::ui::Answer::Yes);
    RunParameters<TformKONFIG1>([](TformKONFIG1* e) { e->btDOMYSLNE->click(); }, &answers);
    EXPECT_EQ(answers.Texts().size(), 1) << "no message but the question";
    EXPECT_EQ(data::GetConfigValue(50, kGroup), QString());
    for (const int group : {kGroup, 9}) {
      data::SetCurrentGroup(group);
      const int mode = group == kGroup ? data::kModeProgrammedPoints : data::kModeSeal;
      Responder settingsAnswers;
      settingsAnswers.QueueAnswer(platform::ui::Answer::Yes);
      RunSettings(mode, [](TformKONFIG2* e) { e->btDOMYSLNE->click(); }, &settingsAnswers);
      EXPECT_EQ(settingsAnswers.Texts().size(), 1) << "no message but the question";
      const QString name = devices::NameBlockName(data::GetConfigValue(63, group));
      EXPECT_EQ(name, QString::fromUtf8(group == kGroup ? c.recorder : c.seal));
      EXPECT_EQ(data::GetConfigValue(80, group), QStringLiteral("#1#\\x0D"));
    }
    data::SetCurrentGroup(kGroup);
  }
  EXPECT_EQ(data::GetConfigValue(62, kGroup), QStringLiteral("5"));
  EXPECT_EQ(devices::AdvancedBlockOfText(data::GetConfigValue(79, 9))[9], 0x10);
}

TEST_F(ConfigEditorsTest, AdapterSettingsKeepRawEntriesByteForByteAndComposeTheNameBlock) {
  UseGroup(data::kModeAdapter);
  const QString raw = RawEntryText();
  data::SetConfigValue(raw, 67, kGroup);
  data::SetConfigValue(QStringLiteral("#5#\\x0D"), 80, kGroup);
  data::SetConfigValue(QStringLiteral("10"), 62, kGroup);
  QString caption, label67;
  bool outputsReadOnly = false;
  RunSettings(data::kModeAdapter, [&](TformKONFIG2* e) {
    caption = e->windowTitle();
    label67 = e->Label[66 - TformKONFIG2::kFirstBox]->text();
    outputsReadOnly = e->BoxOfEntry(67)->isReadOnly();
    e->BoxOfEntry(63)->SetText(QStringLiteral("ABC"));
    e->BoxOfEntry(61)->SetText(QStringLiteral(" -5 "));
    e->Memo80->SetText(QStringLiteral("1234567890123456"));
  });
  EXPECT_EQ(caption, SettingsText("IDS_14") + SettingsText("IDS_15"));
  EXPECT_EQ(label67, SettingsText("IDS_21"));
  EXPECT_TRUE(outputsReadOnly);
  EXPECT_EQ(data::GetConfigValue(67, kGroup), raw);
  EXPECT_EQ(data::GetConfigValue(61, kGroup), QStringLiteral("-5"));
  EXPECT_EQ(data::GetConfigValue(62, kGroup), QStringLiteral("10"));
  EXPECT_EQ(data::GetConfigValue(80, kGroup), QStringLiteral("#5#\\x0D"));
  QString block = QStringLiteral("ABC\\x0D\\x0A");
  for (int i = 0; i < 59; ++i) block += QStringLiteral("\\x00");
  block += QStringLiteral("1234567890123456");
  for (int i = 0; i < 16; ++i) block += QStringLiteral("\\x00");
  EXPECT_EQ(data::GetConfigValue(63, kGroup), block);
  EXPECT_EQ(db().Value("select count(*) from konfiguracja where kon_grupa = 7 and kon_ktorek = 'K2'").toInt(), 20);
  // Opened again: the name alone and the code restored.
  QString name, code;
  RunSettings(data::kModeAdapter, [&](TformKONFIG2* e) {
    name = e->BoxOfEntry(63)->Text();
    code = e->Memo80->Text();
  });
  EXPECT_EQ(name, QStringLiteral("ABC"));
  EXPECT_EQ(code, QStringLiteral("1234567890123456"));
  EXPECT_EQ(data::GetConfigValue(63, kGroup), block);
}

TEST_F(ConfigEditorsTest, ATolerenceOutsideItsRangeIsStoredAsZeroWithTheWarning) {
  UseGroup(data::kModeProgrammedPoints);
  Responder answers;
  RunSettings(data::kModeProgrammedPoints, [](TformKONFIG2*) {}, &answers);
  EXPECT_EQ(answers.Texts(), QStringList{SettingsText("IDS_19") + u'\n' + SettingsText("IDS_20")});
  EXPECT_EQ(data::GetConfigValue(62, kGroup), QStringLiteral("0"));
}

TEST_F(ConfigEditorsTest, ASealGroupStoresTheNameAloneAndNoToleranceOrRandomSchedules) {
  UseGroup(data::kModeSeal);
  data::SetConfigValue(QStringLiteral("15"), 62, kGroup);
  data::SetConfigValue(QStringLiteral("0101"), 64, kGroup);
  Responder answers;
  QString caption;
  RunSettings(data::kModeSeal, [&](TformKONFIG2* e) {
    caption = e->windowTitle();
    e->BoxOfEntry(63)->SetText(QStringLiteral(" Seal 1 "));
  }, &answers);
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(caption, SettingsText("SealCaption"));
  EXPECT_EQ(data::GetConfigValue(63, kGroup), QStringLiteral("Seal 1"));
  EXPECT_EQ(data::GetConfigValue(62, kGroup), QString());
  EXPECT_EQ(data::GetConfigValue(64, kGroup), QString());
}

TEST_F(ConfigEditorsTest, SettingsFileHoldsTheNameAloneOnLineThreeAndRoundTrips) {
  UseGroup(data::kModeCollector);
  data::SetConfigValue(QStringLiteral("20"), 62, kGroup);
  data::SetConfigValue(devices::ComposeNameBlock(QStringLiteral("Name"), QStringLiteral("1111222233334444")), 63, kGroup);
  data::SetConfigValue(QStringLiteral("#12#\\x0D"), 80, kGroup);
  const QString first = Path("s1.dnk"), second = Path("s2.dnk");
  RunSettings(data::kModeCollector, [&](TformKONFIG2* e) { e->ExportFile(first); });
  const QByteArray bytes = ReadBytes(first);
  const QStringList lines = devices::DnkLines(bytes);
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines[1], QStringLiteral("20"));
  EXPECT_EQ(lines[2], QStringLiteral("Name"));
  EXPECT_EQ(lines[0], devices::EmptyBoxLine());
  EXPECT_EQ(lines[19], QStringLiteral("#12#\\x0D"));
  // A 21st line is the extra text of the name block.
  WriteBytes(first, bytes + "9999888877776666\r\n");
  AddGroup(8, QStringLiteral("H"), data::kModeCollector);
  data::SetCurrentGroup(8);
  RunSettings(data::kModeCollector, [&](TformKONFIG2* e) {
    e->ImportFile(first);
    e->ExportFile(second);
  });
  EXPECT_EQ(ReadBytes(second), bytes);
  EXPECT_EQ(devices::NameBlockExtraText(data::GetConfigValue(63, 8)), QStringLiteral("9999888877776666"));
  EXPECT_EQ(data::GetConfigValue(61, 8), QString());
}

TEST_F(ConfigEditorsTest, TheAdvancedSettingsEditorWritesTheTickedBoxesAsClearedBits) {
  UseGroup(data::kModeAnyPoints);
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    auto* e = qobject_cast<TformKONFIG2*>(d);
    e->btnZaawansow->click();
    d->accept();
    return d->result();
  });
  answers.QueueDialog([](QDialog* d) {
    auto* a = qobject_cast<TformUstawieniaZaawansow*>(d);
    EXPECT_FALSE(a->PageControl1->isTabVisible(TformUstawieniaZaawansow::kNrUrzadzenia));
    EXPECT_TRUE(a->PageControl1->isTabVisible(TformUstawieniaZaawansow::kObslPunkty));
    a->cb2->setChecked(false);
    a->cb2_3->setChecked(false);
    a->ComboBox1->setCurrentIndex(devices::kPointsVariableCode);
    a->MaskEdit1->setText(QStringLiteral("1234567812345678"));
    a->MaskEdit2->setText(QStringLiteral("1234567812345678"));
    a->btOK->click();
    return d->result();
  });
  ShowSettingsEditor(nullptr, data::kModeAnyPoints);
  devices::TAdvancedBlock expected{};
  expected[1] = 0x02;
  expected[2] = 0x04;
  expected[5] = 0x01;
  EXPECT_EQ(data::GetConfigValue(79, kGroup), devices::AdvancedBlockText(expected));
  EXPECT_EQ(devices::NameBlockExtraText(data::GetConfigValue(63, kGroup)), QStringLiteral("1234567812345678"));
  // The warning of older recorders, then the tolerance warning on closing.
  EXPECT_EQ(answers.Texts().first(), SettingsText("IDS_12"));
}

TEST(AdvancedSettingsEditor, ConfirmationChecksKeepTheWindowOpen) {
  struct Case {
    const char* name;
    QString code1, code2;
    int contact, proximity;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"short code", "123", "123", 1, 0, "Za krótki kod!"},
      {"different codes", "1234567812345678", "1234567812345679", 2, 0, "Różne kody!"},
      {"different codes, fixed points", "1", "2", 0, 0, "Różne kody!"},
      {"both not read", "", "", 3, 3, "Punkty stykowe i Punkty zbliżeniowe \nnie mogą być ustawione jednocześnie jako: \"Nieodczytujące\""},
      {"accepted", "", "", 0, 3, nullptr},
  };
  for (const Case& c : cases) {
    Responder answers;
    TformUstawieniaZaawansow editor(data::kModeProgrammedPoints);
    editor.Load(QString());
    editor.ComboBox1->setCurrentIndex(c.contact);
    editor.ComboBox2->setCurrentIndex(c.proximity);
    editor.MaskEdit1->setText(c.code1);
    editor.MaskEdit2->setText(c.code2);
    editor.btOKClick();
    if (c.message) {
      EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
      EXPECT_EQ(editor.result(), 0) << c.name;
      EXPECT_EQ(editor.PageControl1->currentIndex(), TformUstawieniaZaawansow::kObslPunkty) << c.name;
    } else {
      EXPECT_TRUE(answers.Texts().isEmpty()) << c.name;
      EXPECT_EQ(editor.result(), QDialog::Accepted) << c.name;
    }
  }
}

TEST(AdvancedSettingsEditor, SealBlockingOpensAndWritesItsLimit) {
  devices::TAdvancedBlock block{};
  block[9] = 0x10;
  block[10] = 30;
  block[11] = 20;
  block[12] = 75;
  TformUstawieniaZaawansow editor(data::kModeSeal);
  editor.Load(devices::AdvancedBlockText(block));
  EXPECT_EQ(editor.PageControl1->currentIndex(), TformUstawieniaZaawansow::kTP);
  EXPECT_FALSE(editor.PointsTabShown());
  EXPECT_TRUE(editor.CheckBox11->isChecked());
  EXPECT_TRUE(editor.CheckBox12->isChecked());
  EXPECT_EQ(editor.SpinEdit5->value(), 12);
  EXPECT_EQ(editor.SpinEdit6->value(), 30);
  EXPECT_TRUE(editor.SpinEdit5->isEnabled());
  EXPECT_EQ(editor.BuildSettingsText(), devices::AdvancedBlockText(block));
  // Clearing the blocking clears the limit.
  editor.CheckBox11->click();
  EXPECT_FALSE(editor.CheckBox12->isChecked());
  EXPECT_FALSE(editor.CheckBox12->isEnabled());
  EXPECT_FALSE(editor.SpinEdit5->isEnabled());
  block[12] = 0;
  EXPECT_EQ(editor.BuildSettingsText(), devices::AdvancedBlockText(block));
}

TEST(AdvancedSettingsEditor, SealsReturnAnEmptyCode) {
  Responder answers;
  answers.QueueDialog([](QDialog* d) {
    qobject_cast<TformUstawieniaZaawansow*>(d)->btOK->click();
    return d->result();
  });
  QString block, code = QStringLiteral("1234567812345678");
  EXPECT_TRUE(EditAdvancedSettings(nullptr, data::kModeSeal, block, code));
  EXPECT_EQ(code, QString());
  EXPECT_EQ(devices::AdvancedBlockOfText(block)[9], 0x10);
}

}  // namespace

namespace {

TEST_F(ConfigEditorsTest, TheMainWindowsCommandsOpenTheEditorsOfTheCurrentGroup) {
  UseGroup(data::kModeCollector);
  devices::ui::InstallDeviceConfigCommands();
  Responder answers;
  QString caption;
  answers.QueueDialog([&](QDialog* d) {
    caption = d->windowTitle();
    return QDialog::Accepted;
  });
  answers.QueueDialog([](QDialog* d) { return qobject_cast<TformKONFIG1*>(d) ? 1 : 0; });
  EXPECT_TRUE(core::RunCommand(core::MainCommand::EditDeviceSettings));
  EXPECT_TRUE(core::RunCommand(core::MainCommand::EditDeviceParameters));
  devices::ui::RemoveDeviceConfigCommands();
  EXPECT_FALSE(core::RunCommand(core::MainCommand::EditDeviceParameters));
  EXPECT_EQ(answers.DialogCount(), 2);
  EXPECT_EQ(caption, SettingsText("IDS_14") + SettingsText("IDS_16"));
  // Both stored their entries on closing.
  EXPECT_EQ(db().Value("select count(*) from konfiguracja where kon_grupa = 7").toInt(), 70);
}

}  // namespace
