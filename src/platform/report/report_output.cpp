/*
 * Sends a prepared report to a PDF file, to PNG files or to a printer. Each target sets up its
 * device and then hands every page to PaintPage or RenderPage with a pixels-per-millimetre scale.
 * Page sizes and orientation come from the page's own millimetre size through PageLayoutOf, so
 * pages of different sizes can share one document. Files are written through QSaveFile, and
 * failures are reported as text through an optional error pointer.
 */
#include "platform/report/report_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QBuffer>


namespace platform::report {

namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

// QPageSize is given the portrait size and the orientation carries any swap: a 297 × 210 mm page
// becomes size 210 × 297 with Landscape. Margins are zero because page coordinates start at the
// edge of the sheet.
QPageLayout PageLayoutOf(const PreparedPage& page) {
  const bool landscape = page.width > page.height;
  const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool WritePdf(const PreparedReport& report, const QString& path, QString* error) {
  // Into memory first, so that a failure leaves no half-written file.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The PDF resolution matches the layout DPI. The scale is dots per inch over 25.4 mm per inch,
    // so 96 dpi gives about 3.78 dots per mm.
    writer.setResolution(static_cast<int>(kLayoutDpi));
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Tormic"));
    // The first page's layout must be set before painting begins; each later page sets its own
    // layout before newPage().
    if (!report.pages.empty()) writer.setPageLayout(PageLayoutOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) {
      SetError(error, QStringLiteral("Cannot start the PDF document"));
      return false;
    }
    const double pixelsPerMm = writer.resolution() / 25.4;
    for (size_t i = 0; i < report.pages.size(); ++i) {
      if (i > 0) {
        writer.setPageLayout(PageLayoutOf(report.pages[i]));
        writer.newPage();
      }
      PaintPage(painter, report.pages[i], pixelsPerMm);
    }
    painter.end();
  }
  // commit() replaces the target only once every byte is written; any failed step leaves the old
  // file in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    SetError(error, file.errorString());
    return false;
  }
  return true;
}

QStringList WritePng(const PreparedReport& report, const QString& path, double dpi, QString* error) {
  QStringList written;
  const QFileInfo info(path);
  const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
  for (int i = 0; i < report.PageCount(); ++i) {
    // One page uses the path as given. Several pages get numbered names from the base: "out/r.png"
    // with 3 pages gives out/r_1.png, out/r_2.png and out/r_3.png.
    const QString name = report.PageCount() == 1 ? path : QStringLiteral("%1_%2.png").arg(base).arg(i + 1);
    const QImage image = RenderPage(report.pages[i], dpi);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
      SetError(error, QStringLiteral("%1: %2").arg(name, file.errorString()));
      // The files written before the failure are still returned, so the caller can see what
      // exists.
      return written;
    }
    written << name;
  }
  return written;
}

bool PrintPages(const PreparedReport& report, QPrinter& printer, int fromPage, int toPage, QString* error) {
  if (report.pages.empty()) return true;
  // Page numbers start at 1; zero or less means the first or last page, and larger values are
  // clamped. For 5 pages, from 0 to 9 prints 1 to 5.
  const int first = fromPage <= 0 ? 1 : std::min(fromPage, report.PageCount());
  const int last = toPage <= 0 ? report.PageCount() : std::min(toPage, report.PageCount());
  // The full sheet is addressed, so the printer's margins do not shift the zero-margin page
  // coordinates.
  printer.setFullPage(true);
  printer.setPageLayout(PageLayoutOf(report.pages[first - 1]));
  QPainter painter;
  if (!painter.begin(&printer)) {
    SetError(error, QStringLiteral("Cannot start printing"));
    return false;
  }
  const double pixelsPerMm = printer.resolution() / 25.4;
  for (int page = first; page <= last; ++page) {
    if (page > first) {
      printer.setPageLayout(PageLayoutOf(report.pages[page - 1]));
      printer.newPage();
    }
    PaintPage(painter, report.pages[page - 1], pixelsPerMm);
  }
  painter.end();
  return true;
}

}  // namespace platform::report
