// The Qt side of a form: a top-level widget holding an optional menu bar and the client widget
// that shows the surface and takes the mouse and keyboard for the form and its light controls.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "form/basics.h"
#include "form/form.h"
#include "presenter.h"

class QMenuBar;
class QMouseEvent;

namespace form {

class Form;
class VisualControl;
namespace detail {
class OwnFrame;
}  // namespace detail

class Window {
 public:
  explicit Window(Form& form);
  ~Window();

  QWidget* top() const { return top_; }
  QWidget* client() const { return client_; }
  QMenuBar* menu_bar();  // made on first use
  bool menu_bar_visible() const;
  void SetMenuBarVisible(bool visible);
  // The keyboard goes into the menu bar, if it shows: its first menu opens.
  void EnterMenuBar();
  static constexpr int kMenuBarHeight = 20;

  void SetTitle(const std::string& title);
  void SetIcon(const Picture& icon);
  void ApplyBorder(WindowBorder border, bool max_button, bool min_button);
  void SetClientSize(int w, int h);  // pixels; the top-level grows by the menu bar
  // The program asks for a client size. False when the window system has refused that very size
  // over and over (a window manager that keeps the window within the screen): the form then keeps
  // the size it has rather than fight the window manager.
  bool AskClientSize(int w, int h);
  // The window system says the window really is `real` pixels (menu bar included), whatever the
  // toolkit believes: a window manager may ignore a resize, and the toolkit is never told. The
  // form takes the real size and raises Resize.
  void TakeRealSize(QSize real);
  void Show(Placement placement);
  void Hide();
  bool shown() const { return shown_; }
  // The frame's margins: the window system's once it has told them (or the window's own frame's),
  // a fixed default for the border before and where no window manager frames the window.
  detail::Margins margins() const;
  // The user dragged the frame to this size (pixels, the menu bar included, the frame not).
  void ResizedByFrame(int w, int h);

  Presenter& presenter() { return presenter_; }

 private:
  Form& form_;
  QWidget* top_;
  QWidget* client_;
  QMenuBar* bar_{nullptr};
  bool shown_{false};
  QString accessible_name_;  // given to the window as it shows
  WindowBorder border_{WindowBorder::Sizable};
  Presenter presenter_;                        // the screen path, onto top_ and client_
  bool RealMargins(detail::Margins& m) const;  // when the window system has told them
  detail::Margins DefaultMargins() const;      // what stands in until it tells
  // A size the window manager left unanswered or refused, and how often in a row.
  class QTimer* verify_{nullptr};
  QSize refused_{};
  int refusals_{0};
  QSize confirmed_{};           // the size the window system was last seen to agree on, with no resize since
  bool centre_pending_{false};  // centred on the work area once the frame's margins are known
  void VerifySize();
  void CentreOnWorkArea();
  void LayOut();  // the menu bar and the client area in the window as it is
  // The frame's margins may be known now, or have changed: the form hears of a change.
  void NoteMargins();
  std::optional<detail::Margins> told_margins_;
  // On Wayland the window draws its own frame (none when borderless), and undoes a maximised or
  // full-screen state it does not take before the form hears of its size (frame.h).
  detail::OwnFrame* frame_{nullptr};
  bool maximisable_{false};
  QMargins Inset() const;           // the own frame's margins, around the menu bar and client area
  QSize Inside(QSize outer) const;  // the window's size less its own frame
  QSize Outer(int w, int h) const;  // the window's size for a client area of w x h pixels
  // In a state the window does not take, or waiting for the window system to have undone it.
  bool Refusing() const;
  void StateChanged(bool from_window_system);
  bool undoing_{false};
  bool KeepsFixedSize();
  // The window's size reaches the form: now, or after the window system's news that came with it.
  void TakeSize();
  void TakeSizeSoon();
  bool size_soon_{false};
  friend class ClientWidget;
  friend class TopWidget;
};

// The client area: shows the surface and takes the mouse for the form and its light controls.
class ClientWidget : public QWidget {
 public:
  ClientWidget(Window& w, QWidget* parent);
  Form& form() const { return win_.form_; }
  // Input that waited through a hold, for `light` (the form itself when null): the control that lay
  // under the pointer when it was made. A press on one that no longer shows goes nowhere.
  void Deliver(const QMouseEvent& e, VisualControl* light);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, MouseKind::Down); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, MouseKind::Up); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, MouseKind::Move); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, MouseKind::DoubleDown); }

 private:
  void Mouse(QMouseEvent* e, MouseKind kind);
  Window& win_;
};

}  // namespace form
