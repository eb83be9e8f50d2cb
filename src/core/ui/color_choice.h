#pragma once
// A colour choice: a combo box of the standard colours, each with a swatch,
// holding a colour name of the settings file ("clRed", "$00BBGGRR", ...).
// A name that is not in the list (a system colour, a number) is added as an
// item of its own, so that every stored value is kept as it is. The last
// item opens a colour dialog for any other colour.

#include <QComboBox>
#include <QString>

namespace platform::lang {
enum class Language;
}

class ColorChoice : public QComboBox {
  Q_OBJECT
 public:
  explicit ColorChoice(QWidget* parent = nullptr);

  // The chosen colour's name.
  QString ColorName() const;
  // Chooses the colour; a name that is no colour name chooses "clRed".
  void SetColorName(const QString& name);

  // Texts of the items in the active language (or the one given), from the
  // settings dialog's table ("Color.clRed" ..., "Color.Other").
  void Retranslate();
  void Retranslate(platform::lang::Language language);

 signals:
  void ColorNameChanged(const QString& name);

 private:
  int IndexOfName(const QString& name) const;
  int AddNamedItem(const QString& name, const QString& text);
  void ItemActivated(int index);
  void ChooseOtherColor();

  int otherIndex_ = -1;
  int lastIndex_ = -1;
};
