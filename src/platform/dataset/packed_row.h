#pragma once
// The values of one dataset row packed into one block of memory: a grid of
// 150 000 events then costs about a hundred bytes a row instead of a
// QVariant (and often a heap string) per field.
//
// Every value comes back exactly as it went in, type and null-ness kept
// (an invalid QVariant, a null of a type, a null or an empty string ...),
// with one exception the dataset asks for: a QByteArray given for a text
// field is cp1250 text from the server, kept as its bytes and returned as
// the QString they spell.
//
// Layout: a 16-bit field count (top bit: 32-bit offsets), the end offset of
// each value, then each value as a type tag and its bytes.

#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform::dataset {

class PackedRow {
 public:
  // Packs a row value by value, reading the values where they are; it keeps
  // its buffers from row to row.
  class Builder {
   public:
    // textField: see above. mayBeTypedNull false: the caller knows the
    // value is no null of a type (QVariant(QMetaType)), which spares the test.
    void Add(const QVariant& value, bool textField, bool mayBeTypedNull = true);
    // The row of the values added since the last Finish().
    PackedRow Finish();

   private:
    char* Grow(size_t bytes) {
      if (used_ + bytes > payload_.size()) Reserve(used_ + bytes);
      char* at = payload_.data() + used_;
      used_ += bytes;
      return at;
    }
    void Reserve(size_t bytes);
    std::vector<char> payload_;
    size_t used_ = 0;
    std::vector<size_t> ends_;
  };

  PackedRow() = default;
  // textFields[i]: field i is a text field (see above); may be shorter.
  PackedRow(const QVariantList& values, const std::vector<bool>& textFields);
  PackedRow(const PackedRow& other);
  PackedRow& operator=(const PackedRow& other);
  PackedRow(PackedRow&&) noexcept = default;
  PackedRow& operator=(PackedRow&&) noexcept = default;

  int size() const;
  // An invalid QVariant for an index out of range.
  QVariant at(int index) const;
  QVariantList Unpacked() const;

 private:
  size_t ByteSize() const;
  size_t Begin(int index) const;
  size_t End(int index) const;

  std::unique_ptr<char[]> bytes_;
};

}  // namespace platform::dataset
