#include "data/string_array.h"

TStringArray::TStringArray(int count) {
  for (int i = 0; i < count; ++i) items_.append(QString());
}

void TStringArray::GetItem(int index, QString& text) const {
  if (index >= 1 && index <= Count()) text = items_.at(index - 1);
}

void TStringArray::SetItem(int index, const QString& text) {
  if (index >= 1 && index <= Count()) items_[index - 1] = text;
}
