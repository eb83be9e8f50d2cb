#pragma once
// The common data module: created at start and kept for the run. It holds no
// components; its unit carries three small helpers that several windows use.

#include <QObject>
#include <QString>
#include <QVariant>

class TCommon : public QObject {
  Q_OBJECT
 public:
  explicit TCommon(QObject* parent = nullptr);
};

// The one instance, created by the program block.
extern TCommon* Common;

// The value right-aligned in a field of `width` characters with `decimals`
// decimals; a wider value is not cut (width 0 gives the bare number).
void FloatToFixedText(int width, int decimals, QString& text, double value);

// Every carriage return and every line feed replaced by `replacement`, one
// for one (so CR LF becomes two replacements).
void ReplaceLineBreaks(const QString& text, const QString& replacement, QString& result);

// Number of elements of a variant array in dimension `dimension` (1 = the
// outer one). A variant array is a QVariantList whose elements are lists for
// the further dimensions. 0 when the value is not an array or has fewer
// dimensions.
int VarArrayLength(const QVariant& value, int dimension);
