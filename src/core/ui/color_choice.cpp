#include "core/ui/color_choice.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "core/settings.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

// The standard colours of the list, in the window library's order.
const char* const kStandardColors[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy",   "clPurple",
                                       "clTeal",  "clGray",   "clSilver", "clRed",  "clLime",   "clYellow",
                                       "clBlue",  "clFuchsia", "clAqua",  "clWhite", "clMoneyGreen",
                                       "clSkyBlue", "clCream", "clMedGray"};

constexpr int kNameRole = Qt::UserRole;

QIcon Swatch(const QString& name) {
  QPixmap pixmap(16, 12);
  const QColor color = core::ColorFromName(name);
  pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  return QIcon(pixmap);
}

const platform::lang::Table& Texts() { return platform::lang::Table::Get(QStringLiteral("settings_dialog")); }

}  // namespace

ColorChoice::ColorChoice(QWidget* parent) : QComboBox(parent) {
  for (const char* name : kStandardColors) AddNamedItem(QString::fromLatin1(name), QString());
  addItem(QString());
  otherIndex_ = count() - 1;
  Retranslate();
  SetColorName(QStringLiteral("clRed"));
  connect(this, &QComboBox::activated, this, &ColorChoice::ItemActivated);
}

int ColorChoice::AddNamedItem(const QString& name, const QString& text) {
  const int index = otherIndex_ < 0 ? count() : otherIndex_;
  insertItem(index, Swatch(name), text.isEmpty() ? name : text, name);
  if (otherIndex_ >= 0) ++otherIndex_;
  return index;
}

int ColorChoice::IndexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (i != otherIndex_ && itemData(i, kNameRole).toString().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString ColorChoice::ColorName() const { return itemData(currentIndex(), kNameRole).toString(); }

void ColorChoice::SetColorName(const QString& name) {
  const QString stored = core::IsColorName(name) ? name : QStringLiteral("clRed");
  int index = IndexOfName(stored);
  if (index < 0) index = AddNamedItem(stored, QString());
  const bool changed = index != currentIndex();
  setCurrentIndex(index);
  lastIndex_ = index;
  if (changed) emit ColorNameChanged(ColorName());
}

void ColorChoice::Retranslate() { Retranslate(platform::lang::Dispatcher::Instance().ActiveLanguage()); }

void ColorChoice::Retranslate(platform::lang::Language language) {
  const auto& table = Texts();
  for (int i = 0; i < count(); ++i) {
    if (i == otherIndex_) {
      setItemText(i, table.Text(QStringLiteral("Color.Other"), language));
      continue;
    }
    const QString name = itemData(i, kNameRole).toString();
    const QString key = QStringLiteral("Color.") + name;
    setItemText(i, table.Contains(key) ? table.Text(key, language) : name);
  }
}

void ColorChoice::ItemActivated(int index) {
  if (index == otherIndex_) {
    ChooseOtherColor();
    return;
  }
  lastIndex_ = index;
  emit ColorNameChanged(ColorName());
}

void ColorChoice::ChooseOtherColor() {
  const int previous = lastIndex_;
  QColorDialog dialog(core::ColorFromName(itemData(previous, kNameRole).toString()), this);
  if (platform::ui::ExecDialog(&dialog) == QDialog::Accepted && dialog.selectedColor().isValid()) {
    SetColorName(core::ColorName(dialog.selectedColor()));
    return;
  }
  setCurrentIndex(previous);
}
