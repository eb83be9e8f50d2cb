#include "data/current_group.h"

#include "core/application.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/fbclient/firebird_setup.h"
#include "platform/lang/lang.h"

namespace data {

namespace {

GroupUi*& Ui() {
  static GroupUi* ui = nullptr;
  return ui;
}

QString& ConnectError() {
  static QString error;
  return error;
}

// Table of the description editor window, which holds the current group.
constexpr const char* kEditorTable = "opis_edit";

}  // namespace

bool MenuItemState::operator==(const MenuItemState& o) const {
  return QLatin1String(item) == QLatin1String(o.item) && property == o.property &&
         value == o.value;
}

std::vector<MenuItemState> MenuStatesOfMode(int m) {
  using P = MenuProperty;
  return {
      {"Opisw1", P::Enabled, m != kModeAnyPoints},
      {"Zapisopisw1", P::Enabled, m != kModeAnyPoints},
      {"Funkcje1", P::Visible, m == kModeProgrammedPoints || m == kModeAnyPoints},
      {"Przystawka1", P::Visible, m == kModeAdapter},
      {"Kolektor1", P::Visible, m == kModeCollector},
      {"Rejestrator1", P::Visible, m == kModeCollector},
      {"mPLOMBA", P::Visible, m == kModeSeal},
      {"a11", P::Visible, m != kModeSeal},
      {"Harmonogramy2", P::Visible, m == kModeProgrammedPoints || m == kModeAnyPoints || m == kModeSeal},
      {"Harmonogramyobchodowe1", P::Enabled, m != kModeSeal},
      {"Harmonogramywypoyczeniowe2", P::Enabled, m != kModeSeal},
  };
}

int GroupTypeOfMode(int mode) {
  if (mode == -1) mode = ProgramCurrentGroup().GetMode();
  switch (mode) {
    case kModeProgrammedPoints: return kTypeProgrammedPoints;
    case kModeAnyPoints: return kTypeAnyPoints;
    case kModeCollector: return kTypeCollector;
    case kModeSeal: return kTypeSeal;
    default: return kTypeAdapter;
  }
}

namespace {
std::function<std::optional<GroupChoice>()>& InstalledChoice() {
  static std::function<std::optional<GroupChoice>()> choice;
  return choice;
}
}  // namespace

void SetGroupChoice(std::function<std::optional<GroupChoice>()> choice) { InstalledChoice() = std::move(choice); }

std::optional<GroupChoice> RunGroupChoice() {
  if (!InstalledChoice()) return std::nullopt;
  return InstalledChoice()();
}

void SetGroupUi(GroupUi* ui) { Ui() = ui; }

GroupUi* InstalledGroupUi() { return Ui(); }

int ReadGroupMode(int group) {
  const QString text = SelectValue(QStringLiteral("SELECT G_TRYB FROM GRUPA WHERE GRUPA_ID = :P0"),
                                   {QString::number(group)});
  bool ok = false;
  const int mode = text.trimmed().toInt(&ok);
  return ok ? mode : 0;
}

void CurrentGroup::SetGroup(int group) {
  if (group == FCurrentGroup) return;
  FCurrentGroup = group;
  FCurrentMode = static_cast<quint8>(ReadGroupMode(group));
  if (GroupUi* ui = Ui()) {
    ui->ApplyMenuStates(MenuStatesOfMode(FCurrentMode));
    ui->ResetMemoryGroup();
  }
}

int CurrentGroup::EnsureCurrentGroup() {
  if (FCurrentGroup == kNoGroup) {
    const int device = ReaderNumberOrAskGroup();
    SetGroup(SelectGroupOfReader(device));
  }
  return FCurrentGroup;
}

void CurrentGroup::AskGroup() {
  GroupUi* ui = Ui();
  if (!ui) return;
  if (const std::optional<int> chosen = ui->ChooseGroup()) SetGroup(*chosen);
  ui->UpdateTitle();
}

int CurrentGroup::ReaderNumberOrAskGroup() {
  const QString text = Ui() ? Ui()->DeviceNumberText().trimmed() : QString();
  if (!text.isEmpty()) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok) return number;
    core::ShowPlainMessage(nullptr, platform::lang::Tr(QString::fromLatin1(kEditorTable),
                                                       QStringLiteral("IDS_0")));
    return 0;
  }
  AskGroup();
  return 0;
}

int CurrentGroup::SelectGroupOfReader(int deviceNumber) {
  auto& query = dm->tbCZYTNIK_GRUPA;
  query.Close();
  // The device number is the program's own integer.
  query.SetSql(QStringLiteral("SELECT GRUPA_SZCZ.GS_GRUPA, GRUPA.G_NAZWA AS GS_NAZWAGR ") +
               QStringLiteral("FROM GRUPA_SZCZ, GRUPA WHERE GRUPA.GRUPA_ID = GRUPA_SZCZ.GS_GRUPA "
                              "AND GS_CZYTNIK = ") +
               QString::number(deviceNumber));
  query.Open();
  if (!query.IsEmpty()) {
    SetGroup(query.FieldByName(QStringLiteral("GS_GRUPA")).AsInteger());
    if (Ui()) Ui()->UpdateTitle();
    return FCurrentGroup;
  }
  if (FCurrentGroup == kNoGroup) AskGroup();
  return FCurrentGroup;
}

CurrentGroup& ProgramCurrentGroup() {
  static CurrentGroup group;
  return group;
}

int GetCurrentGroup() { return ProgramCurrentGroup().GetGroup(); }

void SetCurrentGroup(int group) { ProgramCurrentGroup().SetGroup(group); }

QString CurrentGroupText() { return QString::number(GetCurrentGroup()); }

quint8 GetCurrentGroupMode() {
  const quint8 mode = ProgramCurrentGroup().GetMode();
  if (GroupUi* ui = Ui()) ui->SetReadDescriptionsEnabled(mode != kModeAnyPoints);
  return mode;
}

bool IsAnyPointsGroup() { return GetCurrentGroupMode() == kModeAnyPoints; }

bool ConnectDatabaseAtStart(const QString& programDir, QString* error) {
  QString setupError;
  if (!platform::fbclient::SetUpFirebird(programDir, &setupError)) {
    ConnectError() = setupError;
    if (error) *error = setupError;
    return false;
  }
  try {
    dm->dbDORNIK.Connect();
    dm->tbCONFIG.Close();
    dm->tbCONFIG.Open();
  } catch (const platform::db::DbError& e) {
    ConnectError() = e.message();
    if (error) *error = e.message();
    return false;
  }
  ConnectError().clear();
  return true;
}

QString LastConnectError() { return ConnectError(); }

void RestoreCurrentGroupAtStart(int storedGroup) {
  SetCurrentGroup(GroupExists(storedGroup) ? storedGroup : -1);
  if (GetCurrentGroup() != -1) return;
  ReopenQuery(dm->tbGRUPYCZ);
  dm->tbGRUPYCZ.First();
  SetCurrentGroup(dm->tbGRUPYCZ.FieldByName(QStringLiteral("GRUPA_ID")).AsInteger());
}

QString InstallationName() {
  ReopenQuery(dm->tbCONFIG);
  return dm->tbCONFIG.FieldByName(QStringLiteral("C_NAZWA")).AsString();
}

QString CurrentGroupName() {
  auto& groups = dm->tbGRUPYCZ;
  try {
    ReopenQuery(groups);
    if (!groups.Locate(QStringLiteral("GRUPA_ID"), GetCurrentGroup())) return QString();
    return groups.FieldByName(QStringLiteral("G_NAZWA")).AsString();
  } catch (const platform::db::DbError&) {
    ReopenQuery(groups);
    groups.First();
    SetCurrentGroup(groups.FieldByName(QStringLiteral("GRUPA_ID")).AsInteger());
    return groups.FieldByName(QStringLiteral("G_NAZWA")).AsString();
  }
}

}  // namespace data
