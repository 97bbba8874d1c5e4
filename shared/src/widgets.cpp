// Widgets of our own where Qt's differ from the classic controls.
#include "widgets.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/form.h"
#include "keys.h"

namespace form {

// Qt puts its own two pixels inside these margins on each side; the negative margins take them back
// to one on the left and none on the right.
ClassicLineEdit::ClassicLineEdit() { setTextMargins(-1, 0, -2, 0); }

void ClassicLineEdit::paintEvent(QPaintEvent* e) {
  QLineEdit::paintEvent(e);
  QPainter p(this);
  // The toolkit draws no text cursor in a read-only box; the classic one still shows where the
  // focus is.
  if (hasFocus() && isReadOnly()) {
    const QRect c = cursorRect();
    p.fillRect(QRect(c.center().x(), c.top(), 1, c.height()), palette().color(QPalette::Text));
  }
  if (!hasFrame()) return;
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &p, this);
}

ClassicCheckBox::ClassicCheckBox() {
  setCheckable(false);
  setBackgroundRole(QPalette::Window);  // the control's BackColor, not the button face
  setAutoFillBackground(true);
}

int ClassicCheckBox::BoxSide(QSize size) { return std::max(5, std::min({13, size.width(), size.height()})); }

bool ClassicCheckBox::ShowsCaption(QSize size) { return size.width() > BoxSide(size) + 4; }

void ClassicCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int s = BoxSide(size());
  const int y = (height() - s) / 2;
  const QRect box(0, y, s, s);
  // With no caption to frame, the focus shows in the box itself: its face takes the selection's
  // colour and the tick the selected text's.
  const bool focus_in_box = hasFocus() && !ShowsCaption(size());
  const QColor face = focus_in_box                ? palette().color(QPalette::Highlight)
                      : isEnabled() && state != 2 ? QColor(255, 255, 255)
                                                  : QColor(212, 208, 200);
  p.fillRect(box, face);
  // The classic two-pixel sunken edge.
  p.setPen(QColor(128, 128, 128));
  p.drawLine(box.left(), box.top(), box.right() - 1, box.top());
  p.drawLine(box.left(), box.top(), box.left(), box.bottom() - 1);
  p.setPen(QColor(64, 64, 64));
  p.drawLine(box.left() + 1, box.top() + 1, box.right() - 2, box.top() + 1);
  p.drawLine(box.left() + 1, box.top() + 1, box.left() + 1, box.bottom() - 2);
  p.setPen(QColor(255, 255, 255));
  p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
  p.drawLine(box.right(), box.top(), box.right(), box.bottom());
  p.setPen(QColor(212, 208, 200));
  p.drawLine(box.left() + 1, box.bottom() - 1, box.right() - 1, box.bottom() - 1);
  p.drawLine(box.right() - 1, box.top() + 1, box.right() - 1, box.bottom() - 1);
  if (state != 0) {
    // A tick scaled to the box.
    const QColor tick = state == 2     ? QColor(128, 128, 128)
                        : focus_in_box ? palette().color(QPalette::HighlightedText)
                                       : QColor(0, 0, 0);
    p.setPen(QPen(tick, s >= 11 ? 2 : 1));
    const double u = (s - 4) / 9.0;
    const QPointF o(box.left() + 2, box.top() + 2);
    p.drawPolyline(
        QPolygonF{o + QPointF(1.5 * u, 4.0 * u), o + QPointF(3.5 * u, 6.5 * u), o + QPointF(7.5 * u, 1.5 * u)});
  }
  if (!ShowsCaption(size())) return;
  if (!text().isEmpty()) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(s + 4, 0, width() - s - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(s + 2, 0, width() - s - 3, height() - 1);
  }
}

// Data in no format at all is nothing to paste.
bool ClassicTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

void ClassicTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source && !source->formats().isEmpty()) QPlainTextEdit::insertFromMimeData(source);
}

namespace {
class MouseFilter : public QObject {
 public:
  MouseFilter(QObject* parent, VisualControl* c) : QObject(parent), c_(c) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
        e->type() == QEvent::MouseButtonDblClick) {
      auto* m = static_cast<QMouseEvent*>(e);
      auto* box = dynamic_cast<BoxControl*>(c_);
      const float upp = box ? detail::Internals(box->Owner()).units_per_pixel() : 1.0f;
      c_->RaiseMouse(e->type() == QEvent::MouseButtonRelease ? MouseKind::Up : MouseKind::Down, ButtonBits(m->button()),
                     ShiftBits(m->modifiers()), float(m->position().x()) * upp, float(m->position().y()) * upp);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  VisualControl* c_;
};
}  // namespace

void InstallMouseFilter(QWidget* w, VisualControl* c) { w->installEventFilter(new MouseFilter(w, c)); }

void ClassicButton::keyPressEvent(QKeyEvent* e) {
  // Enter presses the focused button as Space does (once, however long it is held).
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!e->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(e);
}

}  // namespace form
