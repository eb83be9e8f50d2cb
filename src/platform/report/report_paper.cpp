/*
 * Keeps the fixed list of paper sizes and the small functions that put a page setup on a paper,
 * turn it, find its paper and check its limits. Each takes the setup by value or const reference
 * and returns a new setup or an answer, so only the static list lives beyond a call.
 */
#include "platform/report/report_paper.h"

#include <cmath>
#include <utility>

namespace platform::report {

namespace {

// Half a millimetre of slack, so Letter typed as 216 by 279 still matches 215.9 by 279.4.
bool Same(double a, double b) { return std::abs(a - b) < 0.5; }

}  // namespace

const std::vector<PaperSize>& PaperSizes() {
  static const std::vector<PaperSize> sizes = {
      {QStringLiteral("A3"), 297, 420},   {QStringLiteral("A4"), 210, 297},     {QStringLiteral("A5"), 148, 210},
      {QStringLiteral("B5"), 176, 250},   {QStringLiteral("Letter"), 215.9, 279.4},
      {QStringLiteral("Legal"), 215.9, 355.6},
  };
  return sizes;
}

PageSetup WithPaper(PageSetup page, const PaperSize& paper, bool landscape) {
  page.width = landscape ? paper.height : paper.width;
  page.height = landscape ? paper.width : paper.height;
  return page;
}

PageSetup WithOrientation(PageSetup page, bool landscape) {
  // A square page has the same sides either way, so nothing is swapped.
  if (IsLandscape(page) != landscape && page.width != page.height) std::swap(page.width, page.height);
  return page;
}

int PaperIndexOf(const PageSetup& page) {
  const std::vector<PaperSize>& sizes = PaperSizes();
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PaperSize& p = sizes[i];
    if ((Same(page.width, p.width) && Same(page.height, p.height)) ||
        (Same(page.width, p.height) && Same(page.height, p.width)))
      return static_cast<int>(i);
  }
  return -1;
}

bool PageSetupFits(const PageSetup& page) {
  for (double side : {page.width, page.height})
    if (!(side >= kMinPageSide && side <= kMaxPageSide)) return false;
  for (double margin : {page.left, page.top, page.right, page.bottom})
    if (!(margin >= 0)) return false;
  return page.width - page.left - page.right >= kMinPrintArea &&
         page.height - page.top - page.bottom >= kMinPrintArea;
}

}  // namespace platform::report
