// Widgets of our own where Qt's differ from the classic controls.
#include "widgets.h"

#include <QMimeData>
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

// Data in no format at all is nothing to paste.
bool ClassicTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
}

void ClassicTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source && !source->formats().isEmpty()) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace form
