// Widgets of our own where Qt's differ from the classic controls.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace form {

class VisualControl;

// A check box that draws the classic sunken box at whatever size the layout gives it, down to the
// few pixels a box-only check box has. The runtime owns its state.
class ClassicCheckBox : public QAbstractButton {
 public:
  ClassicCheckBox();
  int state{0};  // 0 clear, 1 ticked, 2 greyed
  // The box's side at this size of the control, and whether the caption has room beside it.
  static int BoxSide(QSize size);
  static bool ShowsCaption(QSize size);

 protected:
  void paintEvent(QPaintEvent*) override;
  QSize sizeHint() const override { return {13, 13}; }
};

// A command button that Enter presses too, as on the classic desktop (Space presses any button).
class ClassicButton : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// A one-line text box with the classic inset: one pixel between the frame and the first character,
// and the column after the last one (where the cursor stands) may touch the frame. Qt keeps two
// pixels inside the frame on each side, so a short text that fills a small box would show scrolled to
// its end, its first character cut by the frame. The frame is drawn over the text, so text scrolled past either edge
// stops at the frame.
class ClassicLineEdit : public QLineEdit {
 public:
  ClassicLineEdit();

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A multi-line text box. A paste of nothing does nothing: with no owner of the clipboard or of the
// selection (as just after logging in) the window system gives data in no format at all, which the
// toolkit's own text box does not expect.
class ClassicTextEdit : public QPlainTextEdit {
 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// Reports every mouse press and release on a widget to its control, whatever the button.
void InstallMouseFilter(QWidget* w, VisualControl* c);

}  // namespace form
