// The pieces of the configuration read that need no device: the number of
// entry 80, the battery labels and the device and group check.
#include "devices/device_configuration.h"

#include <gtest/gtest.h>

#include "data/kinds.h"
#include "devices/device_model_file.h"

using namespace devices;

namespace {

TEST(DeviceConfiguration, TheDeviceNumberOfEntry80) {
  struct Case {
    QByteArray entry;
    QString text;
    int number;
  };
  const Case cases[] = {
      {"#5#\r", "5", 5},      {"#5", "21", 21},      {"", "21", 21},
      {"#12#\r", "12", 12},   {"#abc#", "abc", 0},   {"#<b>7</b>#", "<b>7</b>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    int number = -1;
    EXPECT_EQ(DeviceNumberText(c.entry, &number), c.text);
    EXPECT_EQ(number, c.number);
  }
}

TEST(DeviceConfiguration, BatteryLabelsAtTheEdgesOfTheTable) {
  struct Case {
    int reading;
    QString label;
    bool red;
  };
  const Case cases[] = {
      {0, "0-10%  0 [V]", true},        {34, "0-10%  3.4 [V]", true},     {35, "10-20%  3.5 [V]", false},
      {36, "10-20%  3.6 [V]", false},   {37, "20-30%  3.7 [V]", false},   {38, "30-50%  3.8 [V]", false},
      {39, "50-80%  3.9 [V]", false},   {40, "80-90%  4 [V]", false},     {41, "100%  4.1 [V]", false},
      {120, "100%  12 [V]", false},     {239, "100%  23.9 [V]", false},   {240, "0%", false},
      {241, "0-10%", false},            {245, "40-50%", false},           {250, "90-100%", false},
      {251, "100%", false},             {252, "100%", false},             {255, "100%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    bool red = !c.red;
    EXPECT_EQ(BatteryLabel(c.reading, &red), c.label);
    EXPECT_EQ(red, c.red);
  }
}

TEST(DeviceConfiguration, SealBatteryCodes) {
  const std::pair<int, QString> cases[] = {
      {0, "Brak pomiaru"}, {1, "słaba"},   {2, "średnia"}, {3, "dobra"},    {4, "brak..."}, {7, "brak..."},
      {239, "brak..."},    {240, "0%"},     {245, "40-50%"}, {250, "90%-100"}, {251, "100%"},  {252, "brak..."},
  };
  for (const auto& [code, label] : cases) EXPECT_EQ(SealBatteryLabel(code), label) << code;
}

TEST(DeviceConfiguration, TheDeviceAndGroupCheckReportsTheFirstFailingTest) {
  const QString head = "Niezgodność urządzenia i grupy!\n";
  struct Case {
    int kind;
    bool anyPoints;
    int mode;
    QString text;  // empty: they fit
  };
  const Case cases[] = {
      {kKindRecorder, false, data::kModeProgrammedPoints, ""},
      {kKindRecorder, true, data::kModeAnyPoints, ""},
      {kKindAdapter, false, data::kModeAdapter, ""},
      {kKindCollector, false, data::kModeCollector, ""},
      {kKindSeal, false, data::kModeSeal, ""},
      {kKindRecorder, false, data::kModeAdapter,
       head + "Odczytywane urządzenie rozpoznano jako: rejestrator.\n"
              "Grupa do której zostało przypisane zawiera: przystawki VXA.\n"
              "Przypisz urządzenie do odpowiedniej grupy!"},
      {kKindAdapter, false, data::kModeSeal,
       head + "Odczytywane urządzenie rozpoznano jako: przystawka VXA.\nPLOMBA\n"
              "Przypisz urządzenie do odpowiedniej grupy!"},
      {kKindSeal, false, data::kModeCollector,
       head + "Odczytywane urządzenie rozpoznano jako: plomba.\n"
              "Grupa do której zostało przypisane zawiera: kolektory VXC.\n"
              "Przypisz urządzenie do odpowiedniej grupy!"},
      {kKindCollector, true, data::kModeProgrammedPoints,
       head + "Odczytywane urządzenie rozpoznano jako: kolektor VXC.\n"
              "Grupa do której zostało przypisane zawiera: rejestratory.\n"
              "Przypisz urządzenie do odpowiedniej grupy!"},
      {kKindRecorder, true, data::kModeProgrammedPoints,
       head + "W grupie do której należy rejestrator odczytywane są tylko punkty zaprogramowane.\n"
              "Rejestrator pracuje w trybie odczytu wszystkich punktów.\n"
              "Zmień konfigurację rejestratora lub przypisz go do odpowiedniej grupy!"},
      {kKindRecorder, false, data::kModeAnyPoints,
       head + "W grupie do której należy rejestrator odczytywane są wszystkie punkty.\n"
              "Rejestrator pracuje w trybie odczytu punktów zaprogramowanych.\n"
              "Zmień konfigurację rejestratora lub przypisz go do odpowiedniej grupy!"},
      // Any other kind skips the kind test; the reading-mode tests still run.
      {0, false, data::kModeSeal, ""},
      {0, false, data::kModeAnyPoints,
       head + "W grupie do której należy rejestrator odczytywane są wszystkie punkty.\n"
              "Rejestrator pracuje w trybie odczytu punktów zaprogramowanych.\n"
              "Zmień konfigurację rejestratora lub przypisz go do odpowiedniej grupy!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const auto text = DeviceGroupMismatchText(c.kind, c.anyPoints, c.mode);
    EXPECT_EQ(text.value_or(QString()), c.text);
  }
}

}  // namespace
