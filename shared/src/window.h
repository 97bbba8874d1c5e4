// The Qt side of a form: a top-level widget holding an optional menu bar and the client widget
// that shows the surface and takes the mouse and keyboard for the form and its light controls.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "form/basics.h"
#include "form/form.h"
#include "screen_writer.h"

class QMenuBar;
class QWindow;

namespace form {

class Form;
namespace detail {
class ScreenWriter;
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
  // The window system's frame margins, when it has told us them (or the window's own frame's).
  bool RealMargins(Form::Margins& m) const;
  // The user dragged the frame to this size (pixels, the menu bar included, the frame not).
  void ResizedByFrame(int w, int h);

  void Update(const PixelRect& r);      // show these surface pixels at the next paint
  void RepaintNow(const PixelRect& r);  // show them now

 private:
  Form& form_;
  QWidget* top_;
  QWidget* client_;
  QMenuBar* bar_{nullptr};
  bool shown_{false};
  WindowBorder border_{WindowBorder::Sizable};
  void PushPending();      // sends the pending rectangles to the screen, or to the toolkit to paint
  PixelRegion pending_;    // changed since they were last sent
  bool requested_{false};  // a paint, or a sending, has been asked for
  // Pixels go straight to the X window where no heavy control lies over them; the toolkit's
  // backing store then holds older pixels there, which it must paint anew before it shows them.
  detail::ScreenWriter* Writer();
  void RepaintStale();
  std::unique_ptr<detail::ScreenWriter> writer_;
  WId writer_for_{0};
  int writer_scale_{0};
  detail::ShownPixels on_screen_;  // what the window shows, while keeping it pays
  QRect stale_;
  QPointer<QWindow> watched_;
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
  std::optional<Form::Margins> told_margins_;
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

// Classic virtual-key code of a Qt key event (0 when it has none).
int VirtualKey(int qt_key, quint32 native_virtual_key, bool keypad);

}  // namespace form
