/*
 * Walks the prepared pages in order, resuming one item past a previous match, and returns the
 * first text item whose text contains the search string, so repeated calls fed their own result
 * step through every match.
 */
#include "platform/report/report_search.h"

namespace platform::report {

std::optional<TextMatch> FindText(const PreparedReport& report, const QString& text, std::optional<TextMatch> after,
                                  Qt::CaseSensitivity sensitivity) {
  if (text.isEmpty()) return std::nullopt;
  int page = after ? after->page : 0;
  int item = after ? after->item + 1 : 0;
  // item goes back to 0 only when moving to the next page, so the resume index applies to the
  // starting page alone; an index past that page's end simply moves the search on to the next
  // page.
  for (; page < report.PageCount(); ++page, item = 0) {
    const std::vector<DisplayItem>& items = report.pages[page].items;
    for (; item < static_cast<int>(items.size()); ++item)
      if (items[item].kind == DisplayItem::Kind::Text && items[item].text.contains(text, sensitivity))
        return TextMatch{page, item};
  }
  return std::nullopt;
}

}  // namespace platform::report
