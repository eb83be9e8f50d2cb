#pragma once
// Paper sizes and the checks of a page setup, for the preview's page setup:
// the report is prepared again on the paper and margins chosen there.

#include <QString>
#include <vector>

#include "platform/report/report_template.h"

namespace platform::report {

struct PaperSize {
  QString name;
  double width, height;  // mm, portrait
};
// A3, A4, A5, B5, Letter, Legal.
const std::vector<PaperSize>& PaperSizes();

inline bool IsLandscape(const PageSetup& page) { return page.width > page.height; }
// The page on the paper given (portrait sizes) in the orientation given; margins kept.
PageSetup WithPaper(PageSetup page, const PaperSize& paper, bool landscape);
// The page turned to the orientation given (its sides swapped when it is not in it).
PageSetup WithOrientation(PageSetup page, bool landscape);
// The index in PaperSizes of the page's paper in either orientation, -1 for another size.
int PaperIndexOf(const PageSetup& page);

// Limits of a page: sides from kMinPageSide to kMaxPageSide, margins not
// negative, and at least kMinPrintArea left between them each way.
constexpr double kMinPageSide = 50, kMaxPageSide = 2000, kMinPrintArea = 20;
bool PageSetupFits(const PageSetup& page);

}  // namespace platform::report
