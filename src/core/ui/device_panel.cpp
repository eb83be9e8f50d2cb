#include "core/ui/device_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "devices/device_state.h"
#include "platform/lang/lang.h"
#include "platform/ui/window_texts.h"

TformCZYTNIKDANE* formCZYTNIKDANE = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, bool value) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Device texts are shown as they stand: a device name is no markup.
  label->setTextFormat(Qt::PlainText);
  if (value) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
  }
  return label;
}

// Placeholders of the main window's table: no serial number or version
// read, and a device without a name.
constexpr const char* kNoReading = "IDS_295";
constexpr const char* kNoName = "IDS_57";

const platform::lang::Table& MainWindowTexts() {
  return platform::lang::Table::Get(QString::fromLatin1(core::kMainWindowTable));
}

// Whether text is the key's text in one of the languages (blanks around it
// aside, as a hand-edited settings file may have them).
bool IsTextOfKey(const QString& text, const char* key) {
  const QString trimmed = text.trimmed();
  for (int number = 1; number <= platform::lang::kLanguageCount; ++number) {
    const auto language = platform::lang::LanguageFromNumber(number);
    const QString candidate = MainWindowTexts().Text(QString::fromLatin1(key), language).trimmed();
    if (!candidate.isEmpty() && candidate == trimmed) return true;
  }
  return false;
}

void ShowPlaceholder(QLabel* label, const char* key) {
  if (IsTextOfKey(label->text(), key)) label->setText(MainWindowTexts().Text(QString::fromLatin1(key)));
}

}  // namespace

TformCZYTNIKDANE::TformCZYTNIKDANE(QWidget* parent) : QFrame(parent) {
  setObjectName("formCZYTNIKDANE");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setFrameShape(QFrame::NoFrame);

  gbCZYTNIK = new QGroupBox(this);
  gbCZYTNIK->setObjectName("gbCZYTNIK");
  auto* grid = new QGridLayout(gbCZYTNIK);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(1);

  Label1 = MakeLabel(gbCZYTNIK, "Label1", false);
  Label2 = MakeLabel(gbCZYTNIK, "Label2", false);
  Label3 = MakeLabel(gbCZYTNIK, "Label3", false);
  Label4 = MakeLabel(gbCZYTNIK, "Label4", false);
  lbNRSER = MakeLabel(gbCZYTNIK, "lbNRSER", true);
  lbWERSJA = MakeLabel(gbCZYTNIK, "lbWERSJA", true);
  lbNUMER = MakeLabel(gbCZYTNIK, "lbNUMER", true);
  lbNAZWA = MakeLabel(gbCZYTNIK, "lbNAZWA", true);
  Napiecie = MakeLabel(gbCZYTNIK, "Napiecie", false);
  Temperatura = MakeLabel(gbCZYTNIK, "Temperatura", false);
  Label5 = MakeLabel(gbCZYTNIK, "Label5", false);
  labTryb = MakeLabel(gbCZYTNIK, "labTryb", false);
  labTryb->setWordWrap(true);

  int row = 0;
  for (auto [caption, value] : {std::pair{Label1, lbNRSER}, {Label2, lbWERSJA}, {Label3, lbNUMER}, {Label4, lbNAZWA}}) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
  grid->addWidget(Napiecie, row++, 0, 1, 2);
  grid->addWidget(Temperatura, row++, 0, 1, 2);
  grid->addWidget(Label5, row, 0);
  grid->addWidget(labTryb, row, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row + 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->addWidget(gbCZYTNIK);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformCZYTNIKDANE::Retranslate);
}

TformCZYTNIKDANE::~TformCZYTNIKDANE() {
  if (formCZYTNIKDANE == this) formCZYTNIKDANE = nullptr;
}

void TformCZYTNIKDANE::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get("device_panel"));
  ShowPlaceholders();
}

void TformCZYTNIKDANE::ShowPlaceholders() {
  ShowPlaceholder(lbNRSER, kNoReading);
  ShowPlaceholder(lbWERSJA, kNoReading);
  ShowPlaceholder(lbNAZWA, kNoName);
}

void TformCZYTNIKDANE::ShowTexts(const devices::DevicePanelTexts& t) {
  lbNRSER->setText(t.serial);
  lbWERSJA->setText(t.version);
  lbNAZWA->setText(t.name);
  lbNAZWA->setVisible(true);
  lbNUMER->setText(t.number);
  Napiecie->setText(t.battery);
  Temperatura->setText(t.temperature);
  labTryb->setText(t.readingMode);
  QPalette battery = Napiecie->palette();
  battery.setColor(QPalette::WindowText, t.batteryRed ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  Napiecie->setPalette(battery);
  gbCZYTNIK->setAutoFillBackground(true);
  QPalette box = gbCZYTNIK->palette();
  box.setColor(QPalette::Window, t.read ? QColor(0, 255, 0) : QColor(Qt::yellow));
  gbCZYTNIK->setPalette(box);
  if (!t.caption.isEmpty()) gbCZYTNIK->setTitle(t.caption);
  Temperatura->setVisible(t.temperatureAndModeVisible);
  labTryb->setVisible(t.temperatureAndModeVisible);
  Label5->setVisible(t.temperatureAndModeVisible);
}
