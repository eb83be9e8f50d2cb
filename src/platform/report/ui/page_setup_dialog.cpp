/*
 * Shows a PageSetup in a paper list, orientation radios and millimetre boxes, and keeps them in
 * step: choosing a paper, flipping orientation or typing a size reads the controls back through
 * Page(), adjusts the setup and redisplays it with Show. The showing_ flag is up while Show writes
 * the controls, so the change signals those writes emit return early instead of recursing. The
 * signals are connected only after the first Show. OK closes the dialog only when PageSetupFits
 * accepts the result.
 */
#include "platform/report/ui/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/report/report_paper.h"
#include "platform/ui/message_box.h"

namespace platform::report {

namespace {

QString Text(const char* key) { return lang::Tr(QStringLiteral("report_preview"), QLatin1String(key)); }

// Millimetre editor with one decimal, from 0 up to max; the paper sides and the margins all use
// kMaxPageSide as that cap.
QDoubleSpinBox* MmBox(QWidget* parent, const char* name, double max) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setDecimals(1);
  box->setRange(0, max);
  box->setSuffix(QStringLiteral(" mm"));
  return box;
}

}  // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& page, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPageSetup"));
  setWindowTitle(Text("PageSetupCaption"));

  auto* paper = new QGroupBox(Text("PageSetupPaper"), this);
  auto* paperForm = new QFormLayout(paper);
  cbPaper = new QComboBox(paper);
  cbPaper->setObjectName(QStringLiteral("cbPaper"));
  // The list sizes come first, in PaperSizes order, so a combo index below PaperSizes().size() is
  // also an index into that list; the own-size entry is the last item.
  for (const PaperSize& size : PaperSizes()) cbPaper->addItem(size.name);
  cbPaper->addItem(Text("PageSetupOwnSize"));
  edWidth = MmBox(paper, "edWidth", kMaxPageSide);
  edHeight = MmBox(paper, "edHeight", kMaxPageSide);
  paperForm->addRow(Text("PageSetupSize"), cbPaper);
  paperForm->addRow(Text("PageSetupWidth"), edWidth);
  paperForm->addRow(Text("PageSetupHeight"), edHeight);

  auto* orientation = new QGroupBox(Text("PageSetupOrientation"), this);
  auto* orientationRow = new QHBoxLayout(orientation);
  rbPortrait = new QRadioButton(Text("PageSetupPortrait"), orientation);
  rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
  rbLandscape = new QRadioButton(Text("PageSetupLandscape"), orientation);
  rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
  orientationRow->addWidget(rbPortrait);
  orientationRow->addWidget(rbLandscape);

  auto* margins = new QGroupBox(Text("PageSetupMargins"), this);
  auto* marginForm = new QFormLayout(margins);
  edLeft = MmBox(margins, "edLeft", kMaxPageSide);
  edTop = MmBox(margins, "edTop", kMaxPageSide);
  edRight = MmBox(margins, "edRight", kMaxPageSide);
  edBottom = MmBox(margins, "edBottom", kMaxPageSide);
  marginForm->addRow(Text("PageSetupLeft"), edLeft);
  marginForm->addRow(Text("PageSetupTop"), edTop);
  marginForm->addRow(Text("PageSetupRight"), edRight);
  marginForm->addRow(Text("PageSetupBottom"), edBottom);

  auto* buttons = new QDialogButtonBox(this);
  btOK = buttons->addButton(Text("PageSetupOK"), QDialogButtonBox::AcceptRole);
  btOK->setObjectName(QStringLiteral("btOK"));
  btCancel = buttons->addButton(Text("PageSetupCancel"), QDialogButtonBox::RejectRole);
  btCancel->setObjectName(QStringLiteral("btCancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(paper);
  layout->addWidget(orientation);
  layout->addWidget(margins);
  layout->addWidget(buttons);

  Show(page);
  connect(cbPaper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::PaperChosen);
  // Only the portrait button is connected: the two radios share a parent and exclude each other,
  // so an orientation change toggles it once, and OrientationChosen reads the landscape button for
  // the new state.
  connect(rbPortrait, &QRadioButton::toggled, this, &PageSetupDialog::OrientationChosen);
  connect(edWidth, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::SizeEdited);
  connect(edHeight, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::SizeEdited);
  connect(btOK, &QPushButton::clicked, this, &PageSetupDialog::btOKClick);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Orientation is not read separately; it follows from width and height. Only these six values are
// set, so anything else PageSetup holds stays at its default.
PageSetup PageSetupDialog::Page() const {
  PageSetup page;
  page.width = edWidth->value();
  page.height = edHeight->value();
  page.left = edLeft->value();
  page.top = edTop->value();
  page.right = edRight->value();
  page.bottom = edBottom->value();
  return page;
}

void PageSetupDialog::Show(const PageSetup& page) {
  showing_ = true;
  edWidth->setValue(page.width);
  edHeight->setValue(page.height);
  edLeft->setValue(page.left);
  edTop->setValue(page.top);
  edRight->setValue(page.right);
  edBottom->setValue(page.bottom);
  // A setup that PaperIndexOf matches to no listed size gives a negative index and selects the
  // own-size entry at the end.
  const int paper = PaperIndexOf(page);
  cbPaper->setCurrentIndex(paper < 0 ? cbPaper->count() - 1 : paper);
  (IsLandscape(page) ? rbLandscape : rbPortrait)->setChecked(true);
  showing_ = false;
}

void PageSetupDialog::PaperChosen(int index) {
  // The own-size entry, whose index equals the list size, and the -1 of an emptied combo change
  // nothing; a listed paper replaces width and height while the current orientation is kept.
  if (showing_ || index < 0 || index >= static_cast<int>(PaperSizes().size())) return;
  Show(WithPaper(Page(), PaperSizes()[index], rbLandscape->isChecked()));
}

void PageSetupDialog::OrientationChosen() {
  if (showing_) return;
  Show(WithOrientation(Page(), rbLandscape->isChecked()));
}

// Redisplaying the typed size lets the paper combo and the radios follow it; for example, a width
// that PaperIndexOf no longer matches selects the own-size entry.
void PageSetupDialog::SizeEdited() {
  if (showing_) return;
  Show(Page());
}

void PageSetupDialog::btOKClick() {
  // On refusal the dialog stays open with the values as typed; only a fitting setup reaches
  // accept().
  if (!PageSetupFits(Page())) {
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("PageSetupNoRoom"), platform::ui::Icon::Warning,
                              platform::ui::Buttons::Ok);
    return;
  }
  accept();
}

}  // namespace platform::report
