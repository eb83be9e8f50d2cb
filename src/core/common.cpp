/*
 * Defines the global Common pointer, which the program block fills, and three helpers that keep no
 * state.
 */
#include "core/common.h"

TCommon* Common = nullptr;

TCommon::TCommon(QObject* parent) : QObject(parent) { setObjectName("Common"); }

void FloatToFixedText(int width, int decimals, QString& text, double value) {
  // Negative decimals count as 0, and rightJustified pads without ever cutting, so 12.5 with width
  // 3 and 2 decimals gives "12.50".
  text = QString::number(value, 'f', decimals < 0 ? 0 : decimals).rightJustified(width, ' ');
}

void ReplaceLineBreaks(const QString& text, const QString& replacement, QString& result) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'\r' || c == u'\n')
      out += replacement;
    else
      out += c;
  }
  result = out;
}

int VarArrayLength(const QVariant& value, int dimension) {
  if (dimension < 1) return 0;
  QVariant level = value;
  // Each level down follows only the first element, so dimension 2 of [[1,2],[3]] is 2.
  for (int d = 1;; ++d) {
    if (level.typeId() != QMetaType::QVariantList) return 0;
    const QVariantList list = level.toList();
    if (d == dimension) return static_cast<int>(list.size());
    if (list.isEmpty()) return 0;
    level = list.first();
  }
}
