#pragma once
// A one-based array of texts of a fixed size; reads and writes outside its
// bounds are ignored (the adapter outputs keep their eight texts in one).

#include <QString>
#include <QStringList>

class TStringArray {
 public:
  // count empty texts.
  explicit TStringArray(int count);

  int Count() const { return static_cast<int>(items_.size()); }
  // The element at index (from 1); text stays as it is when index is out of range.
  void GetItem(int index, QString& text) const;
  // Ignored when index is out of range.
  void SetItem(int index, const QString& text);

 private:
  QStringList items_;
};
