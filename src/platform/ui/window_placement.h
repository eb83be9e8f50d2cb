#pragma once
// Where a window of the program opens relative to the window it belongs to.
// Both keep the window on the owner's screen (shrinking it when it is larger
// than the free room), so that no part of it opens out of reach.

class QWidget;

namespace platform::ui {

// Centres window on owner.
void CentreOn(QWidget* window, const QWidget* owner);

// Puts window beside owner: to its right when the screen has room there,
// else to its left, else over the right part of owner below its menu bar,
// so that the owner's menus stay in sight.
void PlaceBeside(QWidget* window, const QWidget* owner);

}  // namespace platform::ui
