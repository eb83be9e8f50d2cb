#pragma once
// The pictures of the main window's tool buttons and its logo, drawn in code
// so that they stay sharp at every size and need no image files.

#include <QIcon>
#include <QPixmap>

namespace core {

enum class ShellIcon {
  ReadDescriptions,  // recorder with a list: read point descriptions
  ReadEvents,        // recorder with an arrow: read the new events
  ReportReadings,    // report with ticks: checkpoint readings
  ReportAll,         // stack of reports: all events
  ReportShifts,      // two guards and turning arrows: shift changes
  ReportErrors,      // report with a red cross: schedule mismatches
  ReportLendings,    // key on a tag: lendings
  ReportSeals,       // seal: the lendings button in seal groups
  ReportIncidents,   // warning sign: incidents
  SendMail,          // envelope
  IdentifyDevice,    // recorder under a magnifier
  Exit,              // door with an arrow
  ScheduleErrors,    // calendar with a red cross
  Application,       // the window icon
};

QIcon MakeShellIcon(ShellIcon icon);

// The logo of the main window: emblem and name on a transparent ground.
QPixmap MakeLogoPixmap(const QSize& size, qreal devicePixelRatio = 1.0);

}  // namespace core
