#include "frame.h"

#include <QDialog>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "form/detail/session.h"
#include "form/detail/toolkit.h"

namespace form::detail {

namespace {

constexpr int kCaption = 18;  // the title bar's height, under a line of the face
constexpr int kButtonWidth = 16, kButtonHeight = 14;
constexpr int kIcon = 16;
constexpr int kGrip = 16;  // how far a corner reaches along its edges

const QColor kFace(212, 208, 200), kLight(255, 255, 255), kShadow(128, 128, 128), kDark(64, 64, 64);
const QColor kActiveLeft(10, 36, 106), kActiveRight(166, 202, 240);
const QColor kInactiveLeft(128, 128, 128), kInactiveRight(192, 192, 192);

// The classic two-line edge of a raised (or, pressed, sunken) surface.
void Edge(QPainter& p, const QRect& r, bool sunken) {
  const QColor outer_lit = sunken ? kDark : kFace, outer_dark = sunken ? kLight : kDark;
  const QColor inner_lit = sunken ? kShadow : kLight, inner_dark = sunken ? kFace : kShadow;
  p.setPen(outer_lit);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(outer_dark);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.setPen(inner_lit);
  p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
  p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
  p.setPen(inner_dark);
  p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
  p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

void DrawButton(QPainter& p, const QRect& r, OwnFrame::Button b, bool sunken) {
  p.fillRect(r, kFace);
  Edge(p, r, sunken);
  const QPoint c = r.center() + (sunken ? QPoint(1, 1) : QPoint(0, 0));
  p.setPen(QPen(Qt::black, 1));
  switch (b) {
    case OwnFrame::kClose:
      for (int dx : {0, 1}) {
        p.drawLine(c.x() - 4 + dx, c.y() - 3, c.x() + 2 + dx, c.y() + 3);
        p.drawLine(c.x() + 2 + dx, c.y() - 3, c.x() - 4 + dx, c.y() + 3);
      }
      break;
    case OwnFrame::kMaximise:
      p.drawRect(c.x() - 5, c.y() - 4, 8, 7);
      p.drawLine(c.x() - 5, c.y() - 3, c.x() + 3, c.y() - 3);
      break;
    case OwnFrame::kMinimise:
      p.fillRect(c.x() - 4, c.y() + 2, 6, 2, Qt::black);
      break;
  }
}

// A dialog is never maximised or full screen.
class DialogStates : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* dialog = static_cast<QWidget*>(o);
    if (e->type() == QEvent::WindowStateChange && (dialog->windowState() & RefusedStates(false)))
      UndoStates(dialog, RefusedStates(false));
    return false;
  }
};

}  // namespace

bool OwnFrames() { return Session::Current().own_frames; }

Qt::WindowStates RefusedStates(bool maximisable) {
  return maximisable ? Qt::WindowStates(Qt::WindowFullScreen) : Qt::WindowFullScreen | Qt::WindowMaximized;
}

void UndoStates(QWidget* window, Qt::WindowStates refused) {
  // The window system tells of a new state in parts (the state, then the size that comes with it):
  // undone before all of it has arrived, the undoing would be lost.
  QTimer::singleShot(0, window, [window, refused] {
    if (window->windowState() & refused) window->setWindowState(window->windowState() & ~refused);
  });
}

OwnFrame::OwnFrame(QWidget* window) : QWidget(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoMousePropagation);
  window->installEventFilter(this);
  setGeometry(window->rect());
  lower();
  show();
}

void OwnFrame::Set(bool sizable, bool minimise, bool maximise) {
  sizable_ = sizable;
  minimise_ = minimise;
  maximise_ = maximise && sizable;
  update();
}

QMargins OwnFrame::margins() const {
  const int b = Border();
  return {b, b + kCaption + 1, b, b};
}

QRect OwnFrame::ButtonRect(Button which) const {
  if (!Shown(which)) return {};
  // From the right: close, a gap, then maximise and minimise side by side.
  int right = width() - Border() - 2;
  for (Button b : {kClose, kMaximise, kMinimise}) {
    if (!Shown(b)) continue;
    const QRect r(right - kButtonWidth, Border() + 2, kButtonWidth, kButtonHeight);
    if (b == which) return r;
    right -= kButtonWidth + (b == kClose ? 2 : 0);
  }
  return {};
}

QRect OwnFrame::TitleRect() const {
  const int b = Border();
  int left = b + 3;
  if (!window()->windowIcon().isNull()) left += kIcon + 3;
  int right = width() - b - 2;
  for (Button k : {kClose, kMaximise, kMinimise})
    if (Shown(k)) right = std::min(right, ButtonRect(k).left() - 3);
  return {left, b, std::max(0, right - left), kCaption};
}

bool OwnFrame::InTitleBar(QPoint p) const {
  const int b = Border();
  return QRect(b, b, width() - 2 * b, kCaption).contains(p);
}

Qt::Edges OwnFrame::EdgesAt(QPoint p) const {
  if (!sizable_) return {};
  const int b = Border();
  const bool left = p.x() < b, right = p.x() >= width() - b, top = p.y() < b, bottom = p.y() >= height() - b;
  const bool across = top || bottom, along = left || right;
  Qt::Edges e;
  if (left || (across && p.x() < kGrip)) e |= Qt::LeftEdge;
  if (right || (across && p.x() >= width() - kGrip)) e |= Qt::RightEdge;
  if (top || (along && p.y() < kGrip)) e |= Qt::TopEdge;
  if (bottom || (along && p.y() >= height() - kGrip)) e |= Qt::BottomEdge;
  return (left || right || top || bottom) ? e : Qt::Edges();
}

bool OwnFrame::eventFilter(QObject* o, QEvent* e) {
  if (o != parent()) return false;
  switch (e->type()) {
    case QEvent::Resize:
      setGeometry(window()->rect());
      lower();
      break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
      update();
      break;
    default:
      break;
  }
  return false;
}

void OwnFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect all = rect();
  const QMargins m = margins();
  // Only the frame: the window's contents paint themselves.
  p.setClipRegion(QRegion(all).subtracted(all.marginsRemoved(m)));
  p.fillRect(all, kFace);
  Edge(p, all, false);
  const bool active = window()->isActiveWindow();
  const int b = Border();
  const QRect caption(b, b, width() - 2 * b, kCaption);
  QLinearGradient shade(caption.topLeft(), caption.topRight());
  shade.setColorAt(0, active ? kActiveLeft : kInactiveLeft);
  shade.setColorAt(1, active ? kActiveRight : kInactiveRight);
  p.fillRect(caption, shade);
  const QIcon icon = window()->windowIcon();
  if (!icon.isNull()) icon.paint(&p, QRect(b + 2, b + 1, kIcon, kIcon));
  const QRect title = TitleRect();
  p.setFont(TitleBarFont());
  p.setPen(active ? kLight : kFace);
  p.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
             p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, title.width()));
  for (Button k : {kClose, kMaximise, kMinimise})
    if (Shown(k)) DrawButton(p, ButtonRect(k), k, pressed_ == k && pressed_inside_);
}

void OwnFrame::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (rect().marginsRemoved(margins()).contains(at)) return e->ignore();  // the contents' own
  if (e->button() != Qt::LeftButton) return;
  for (Button k : {kClose, kMaximise, kMinimise})
    if (Shown(k) && ButtonRect(k).contains(at)) {
      pressed_ = k;
      pressed_inside_ = true;
      update();
      return;
    }
  QWindow* w = window()->windowHandle();
  if (!w) return;
  if (const Qt::Edges edges = EdgesAt(at))
    w->startSystemResize(edges);
  else if (InTitleBar(at))
    w->startSystemMove();
}

void OwnFrame::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (pressed_ >= 0) {
    const bool inside = ButtonRect(Button(pressed_)).contains(at);
    if (inside != pressed_inside_) pressed_inside_ = inside, update();
    return;
  }
  const Qt::Edges edges = EdgesAt(at);
  const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
  const bool rising = edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge);
  if (!edges)
    unsetCursor();
  else
    setCursor(falling                                  ? Qt::SizeFDiagCursor
              : rising                                 ? Qt::SizeBDiagCursor
              : edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor
                                                       : Qt::SizeVerCursor);
}

void OwnFrame::mouseReleaseEvent(QMouseEvent* e) {
  if (pressed_ < 0 || e->button() != Qt::LeftButton) return;
  const Button b = Button(pressed_);
  const bool inside = ButtonRect(b).contains(e->position().toPoint());
  pressed_ = -1;
  update();
  if (inside) Act(b);
}

void OwnFrame::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  for (Button k : {kClose, kMaximise, kMinimise})
    if (Shown(k) && ButtonRect(k).contains(at)) return mousePressEvent(e);  // a second click on it
  if (e->button() == Qt::LeftButton && InTitleBar(at) && maximise_) Act(kMaximise);
}

void OwnFrame::Act(Button b) {
  QWidget* w = window();
  switch (b) {
    case kClose:
      w->close();
      break;
    case kMinimise:
      w->showMinimized();
      break;
    case kMaximise:
      if (w->isMaximized())
        w->showNormal();
      else
        w->showMaximized();
      break;
  }
}

void FrameDialog(QDialog& dialog) {
  if (!OwnFrames()) return;
  dialog.setWindowFlags(dialog.windowFlags() | Qt::FramelessWindowHint);
  auto* frame = new OwnFrame(&dialog);
  frame->Set(false, false, false);
  dialog.setContentsMargins(frame->margins());
  dialog.installEventFilter(new DialogStates(&dialog));
}

void LiftBound(QWidget* window) {
  if (QLayout* l = window->layout();
      l && (l->sizeConstraint() == QLayout::SetFixedSize || l->sizeConstraint() == QLayout::SetMinAndMaxSize))
    l->setSizeConstraint(QLayout::SetMinimumSize);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace form::detail
