// Widgets of our own where Qt's differ from the classic controls.
#include "widgets.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace form {

// Qt puts its own two pixels inside these margins on each side; the negative margins take them back
// to one on the left and none on the right.
ClassicLineEdit::ClassicLineEdit() { setTextMargins(-1, 0, -2, 0); }

void ClassicLineEdit::paintEvent(QPaintEvent* e) {
  QLineEdit::paintEvent(e);
  if (!hasFrame()) return;
  QPainter p(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &p, this);
}

}  // namespace form
