#include "platform/ui/window_placement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::ui {

namespace {

// Room a window manager's frame takes around a window's contents.
QSize FrameExtra(const QWidget* window) { return window->frameGeometry().size() - window->size(); }

QRect ScreenArea(const QWidget* owner) {
  const QScreen* screen = owner->screen();
  return screen ? screen->availableGeometry() : QRect(owner->frameGeometry());
}

// Moves (and when needed shrinks) window so that its frame has its top left
// corner at `at` and lies within area.
void PlaceFrame(QWidget* window, QPoint at, const QRect& area) {
  const QSize extra = FrameExtra(window);
  QSize frame = window->size() + extra;
  frame = frame.boundedTo(area.size());
  window->resize((frame - extra).expandedTo(window->minimumSize()));
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
  window->move(at);
}

// The global y below the owner's menu bar (its top when it has none).
int BelowMenus(const QWidget* owner) {
  if (const auto* main = qobject_cast<const QMainWindow*>(owner))
    if (const QWidget* menus = main->menuWidget(); menus && menus->isVisible())
      return menus->mapToGlobal(QPoint(0, menus->height())).y();
  return owner->mapToGlobal(QPoint(0, 0)).y();
}

}  // namespace

void CentreOn(QWidget* window, const QWidget* owner) {
  const QSize frame = window->size() + FrameExtra(window);
  const QPoint centre = owner->frameGeometry().center();
  PlaceFrame(window, centre - QPoint(frame.width() / 2, frame.height() / 2), ScreenArea(owner));
}

void PlaceBeside(QWidget* window, const QWidget* owner) {
  const QRect area = ScreenArea(owner);
  const QRect beside = owner->frameGeometry();
  const QSize frame = window->size() + FrameExtra(window);
  constexpr int kGap = 8;
  if (area.right() - beside.right() >= frame.width()) {
    PlaceFrame(window, QPoint(beside.right() + 1, beside.top()), area);
  } else if (beside.left() - area.left() >= frame.width()) {
    PlaceFrame(window, QPoint(beside.left() - frame.width(), beside.top()), area);
  } else {
    const int top = BelowMenus(owner) + kGap;
    const int right = std::min(beside.right(), area.right()) - kGap;
    PlaceFrame(window, QPoint(right + 1 - frame.width(), top),
               QRect(QPoint(area.left(), top), area.bottomRight()));
  }
}

}  // namespace platform::ui
