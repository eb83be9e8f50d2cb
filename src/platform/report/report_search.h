#pragma once
// Text search in prepared pages: the texts in the order they were placed,
// page after page.

#include <QString>
#include <optional>

#include "platform/report/report_pages.h"

namespace platform::report {

struct TextMatch {
  int page = 0;  // 0 first
  int item = 0;  // index in the page's items
  bool operator==(const TextMatch&) const = default;
};

// The first text item after `after` (from the first item of the first page
// when none is given) that contains the text; nothing when no later item
// does or the text is empty.
std::optional<TextMatch> FindText(const PreparedReport& report, const QString& text,
                                  std::optional<TextMatch> after = std::nullopt,
                                  Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

}  // namespace platform::report
