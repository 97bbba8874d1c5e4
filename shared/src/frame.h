// Window frames where the window system draws none. On Wayland the toolkit's own title bar offers a
// maximise and a minimise button to every window, whatever its layout gives, and cuts a narrow
// dialog's title; so there the runtime's windows draw their frames themselves, with the buttons
// their layouts give and the whole title.
//
// A window the toolkit holds to a fixed size cannot take the maximised or full-screen state that a
// Wayland compositor may send it (a key of the desktop's, a window menu): the toolkit agrees to the
// state, keeps its own size, and the compositor ends the program for the mismatch. So on Wayland
// the runtime bounds no window's size from above: the window takes the size the state brings, and
// the state is undone at once (RefusedStates).
#pragma once

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QWidget>

class QDialog;

namespace form::detail {

// Whether windows draw their own frames: on Wayland.
bool OwnFrames();

// The window states a window of the runtime's undoes as soon as it finds itself in them: full
// screen always, maximised unless its layout gives it a maximise button.
Qt::WindowStates RefusedStates(bool maximisable);
// Undoes `refused` states of `window`, once the window system has finished telling it of them.
void UndoStates(QWidget* window, Qt::WindowStates refused);

// A frame a window draws itself, under its contents: a raised border and a title bar with the
// window's icon, its whole title and the buttons its layout gives (close always). The title bar
// moves the window and a sizable border resizes it, both through the window system; a double click
// on the title maximises only a window that may be.
class OwnFrame : public QWidget {
  Q_OBJECT

 public:
  enum Button { kMinimise, kMaximise, kClose };
  explicit OwnFrame(QWidget* window);
  void Set(bool sizable, bool minimise, bool maximise);
  // Around the window's contents: the border and, at the top, the title bar.
  QMargins margins() const;
  QRect ButtonRect(Button b) const;  // empty for a button the layout does not give
  QRect TitleRect() const;           // where the title is written

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int Border() const { return sizable_ ? 4 : 3; }
  bool Shown(Button b) const { return b == kClose || (b == kMinimise ? minimise_ : maximise_); }
  Qt::Edges EdgesAt(QPoint p) const;
  bool InTitleBar(QPoint p) const;
  void Act(Button b);
  bool sizable_{false}, minimise_{false}, maximise_{false};
  int pressed_{-1};  // the button held down, if any
  bool pressed_inside_{false};
};

// A dialog of the runtime's (message box, input box, run-time error) on Wayland: its own frame
// and no maximised or full-screen state kept.
void FrameDialog(QDialog& dialog);
// Takes away a window's size bound from above (and its layout's, which would set it again).
void LiftBound(QWidget* window);

// A dialog of the toolkit's that bounds its own size as it lays itself out (a message box sets its
// fixed size as it shows): on Wayland the bound from above goes again each time.
template <class Dialog>
class Unbounded : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  bool event(QEvent* e) override {
    const bool taken = Dialog::event(e);
    if (OwnFrames() && (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest)) LiftBound(this);
    return taken;
  }
};

}  // namespace form::detail
