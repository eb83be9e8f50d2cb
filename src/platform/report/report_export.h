#pragma once
// Prepared pages to the formats of the preview's export besides PDF: HTML,
// plain text, RTF, images (PNG, JPEG, TIFF, BMP) and an XLSX spreadsheet
// (the XML of the pages is the prepared-report file, report_prepared.h). Every
// file is written whole or not at all.
//
// Errors: false (or the files written so far) with the message in *error.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/report/report_pages.h"

namespace platform::report {

// One HTML document: each page a box of its size, its items placed in
// millimetres, pictures inline.
QString ReportHtml(const PreparedReport& report);
bool WriteHtml(const PreparedReport& report, const QString& path, QString* error = nullptr);

// The pages as plain text: the lines of text in the order of their
// baselines, each at the character column (kTextColumnMm wide) where it
// stands; a gap between lines keeps a blank line per kTextRowMm; pages
// separated by a form feed. Written as UTF-8.
constexpr double kTextColumnMm = 2.0, kTextRowMm = 4.2;
QString ReportText(const PreparedReport& report);
bool WriteText(const PreparedReport& report, const QString& path, QString* error = nullptr);

// A simple RTF document: each page on its own (\page between pages), its
// text items in reading order (rows by their top edge, then from the left),
// a row one paragraph indented to its first item, the next items of the row
// at tab stops where they stand, each run in its item's font, size, style
// and colour, the item's lines kept (\line). Paper size from the first page.
QString ReportRtf(const PreparedReport& report);
bool WriteRtf(const PreparedReport& report, const QString& path, QString* error = nullptr);

enum class ImageFormat { Png, Jpeg, Tiff, Bmp };
// The format a file name's suffix names ("png", "jpg"/"jpeg", "tif"/"tiff",
// "bmp", any case); PNG for any other.
ImageFormat ImageFormatOfPath(const QString& path);
// One image per page: the path as given for a single page, otherwise
// "<name>_<n>.<suffix>" beside it. Returns the files written.
QStringList WriteImages(const PreparedReport& report, const QString& path, ImageFormat format, double dpi = 150,
                        QString* error = nullptr);
// A baseline TIFF: uncompressed 8-bit RGB in one strip, little-endian,
// with its resolution in dots per inch.
QByteArray EncodeTiff(const QImage& image, double dpi);

// One worksheet: the texts of every page, page after page, in rows by their
// top edge and columns by their left edge; numbers written as numbers.
bool WriteXlsx(const PreparedReport& report, const QString& path, QString* error = nullptr);

// The cells of the worksheet (row, column from 0) as WriteXlsx lays them out.
struct SheetCell {
  int row = 0, column = 0;
  QString text;
  bool bold = false;
  bool operator==(const SheetCell&) const = default;
};
struct SheetLayout {
  std::vector<SheetCell> cells;
  std::vector<double> columnWidthsMm;
};
SheetLayout LayOutSheet(const PreparedReport& report);

}  // namespace platform::report
