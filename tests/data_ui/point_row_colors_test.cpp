// Row colours of point grids by role, from the colours of the settings.
#include "data/ui/point_row_colors.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/settings.h"

namespace {

TEST(PointRowColor, TheFirstRoleFlagChoosesTheSettingsColour) {
  core::Session session;
  auto& o = session.settings.options;
  o.colorPersonal = "clBlue";
  o.colorRound = "clGreen";
  o.colorInitiating = "clYellow";
  o.colorLoan = "clAqua";
  o.colorIncident = "clFuchsia";
  core::SessionScope scope(session);
  struct Case {
    const char *personal, *patrol, *initiating, *loan, *incident;
    const char* colour;  // "" none
  } cases[] = {
      {"T", "T", "N", "N", "N", "clBlue"},   {"N", "T ", "N", "N", "T", "clGreen"},
      {"N", "N", "T", "N", "N", "clYellow"}, {"N", "N", "N", "T", "T", "clAqua"},
      {"N", "N", "N", "N", "T", "clFuchsia"}, {"N", "N", "N", "N", "N", ""},
      {"", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const QColor got = PointRowColor(c.personal, c.patrol, c.initiating, c.loan, c.incident);
    if (QByteArray(c.colour).isEmpty()) {
      EXPECT_FALSE(got.isValid());
    } else {
      EXPECT_EQ(got, core::ColorFromName(c.colour)) << c.colour;
    }
  }
}

}  // namespace
