/*
 * Builds the modal about dialog: a logo, the product name in a larger bold font, a version line, a
 * word-wrapped description and two link-styled contact labels next to a caption, above a
 * right-aligned close button that accepts the dialog. The texts come from the "about_box"
 * translation table through Retranslate. Retranslate runs once in the constructor and again on
 * each LanguageChanged signal of the language dispatcher. The dialog filters its own contact
 * labels' events, so a left click on either one opens the table's IDS_1 text as a URL.
 */
#include "core/ui/about_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ui/shell_icons.h"
#include "platform/ui/window_texts.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

const char* kTable = "about_box";

// Gives a label the look of a link: blue text, underlined, with a hand cursor. The caller still
// has to install the event filter that makes it react to clicks.
QLabel* ContactLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setCursor(Qt::PointingHandCursor);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(20, 80, 170));
  label->setPalette(palette);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  return label;
}

}  // namespace

TformHELP::TformHELP(QWidget* owner) : QDialog(owner) {
  setObjectName("formHELP");
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  imLogo = new QLabel(this);
  imLogo->setObjectName("imLogo");
  // The pixmap is requested at this widget's device pixel ratio, with 300 by 84 as its logical
  // size.
  imLogo->setPixmap(core::MakeLogoPixmap(QSize(300, 84), devicePixelRatioF()));

  lbNazwa = new QLabel(this);
  lbNazwa->setObjectName("lbNazwa");
  QFont big = lbNazwa->font();
  // The font is 1.4 times the default size, so a 9 pt default becomes 12.6 pt.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  lbNazwa->setFont(big);

  lbWersja = new QLabel(this);
  lbWersja->setObjectName("lbWersja");
  lbOpis = new QLabel(this);
  lbOpis->setObjectName("lbOpis");
  lbOpis->setWordWrap(true);

  auto* contact = new QLabel(this);
  contact->setObjectName("lbKontakt");
  lbKontakt1 = ContactLabel(this, "lbKontakt1");
  lbKontakt2 = ContactLabel(this, "lbKontakt2");
  lbKontakt1->installEventFilter(this);
  lbKontakt2->installEventFilter(this);

  btZamknij = new QPushButton(this);
  btZamknij->setObjectName("btZamknij");
  btZamknij->setDefault(true);
  connect(btZamknij, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 14);
  layout->setSpacing(8);
  layout->addWidget(imLogo, 0, Qt::AlignHCenter);
  layout->addWidget(lbNazwa, 0, Qt::AlignHCenter);
  layout->addWidget(lbWersja, 0, Qt::AlignHCenter);
  layout->addSpacing(6);
  layout->addWidget(lbOpis);
  layout->addSpacing(6);
  auto* contacts = new QGridLayout;
  // The caption spans both contact rows and sits at their top. Column 1 stretches so that the
  // links take the spare width.
  contacts->addWidget(contact, 0, 0, 2, 1, Qt::AlignTop);
  contacts->addWidget(lbKontakt1, 0, 1);
  contacts->addWidget(lbKontakt2, 1, 1);
  contacts->setColumnStretch(1, 1);
  layout->addLayout(contacts);
  layout->addSpacing(8);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btZamknij);
  layout->addLayout(buttons);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformHELP::Retranslate);
  setFixedWidth(460);
}

void TformHELP::Retranslate() {
  const auto& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  // The name is set after ApplyWindowTexts, so no table entry can replace it.
  lbNazwa->setText(QStringLiteral("Tormic"));
  const QString version = QCoreApplication::applicationVersion();
  // The version line is IDS_2 followed by a blank and the application version. With no version
  // set, only IDS_2 is shown, with no trailing blank.
  lbWersja->setText(table.Text("IDS_2") + (version.isEmpty() ? QString() : QStringLiteral(" ") + version));
}

// The link is read from the table on each call, so it follows the current language.
QString TformHELP::ContactLink() const { return platform::lang::Table::Get(kTable).Text("IDS_1"); }

void TformHELP::OpenContactLink() { QDesktopServices::openUrl(QUrl(ContactLink())); }

bool TformHELP::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on one of the two contact labels opens the link. Returning true
  // stops the label from handling that event any further.
  if ((watched == lbKontakt1 || watched == lbKontakt2) && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenContactLink();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The dialog lives on the stack, so it is freed when the modal run returns.
void ShowAboutBox(QWidget* owner) {
  TformHELP box(owner);
  platform::ui::ExecDialog(&box);
}
