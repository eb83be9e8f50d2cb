#pragma once
// The default description files beside the program ("domysop" and its
// variants per group type, with the language suffix and ".txt"): one line
// per description, the code, a tab and the name, in cp1250.
//
// Reading never throws: a file that cannot be read gives false.

#include <QByteArray>
#include <QString>
#include <vector>

namespace data {

struct DefaultDescription {
  int code = 0;
  QString name;
};

// The name a code-0 line always takes: twenty full stops.
QString EmptySlotName();

// The lines of a file's contents. Each line is trimmed; the code is the
// text before the first tab as a number, the name the trimmed text after
// it; a line without a tab or whose code is no number (an empty line too)
// counts as code 0, which takes EmptySlotName(). The line end after the
// last line starts no line of its own.
std::vector<DefaultDescription> ParseDefaultDescriptions(const QByteArray& contents);

// Reads and parses the file; false when it cannot be read.
bool ReadDefaultDescriptions(const QString& path, std::vector<DefaultDescription>* lines);

}  // namespace data
