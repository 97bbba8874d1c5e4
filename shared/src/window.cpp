#include "window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "accessibility.h"
#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "frame.h"
#include "keys.h"
#include "qt_util.h"
#include "x11.h"

namespace form {

// The top-level window: frame, menu bar, keys and closing.
class TopWidget : public QWidget {
 public:
  explicit TopWidget(Window& w) : win_(w) { setAttribute(Qt::WA_DeleteOnClose, false); }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    win_.confirmed_ = {};
    // The window system may give a size just ahead of the state that brings it (maximised, say):
    // the form hears of it once that state has had its chance to arrive.
    if (e->spontaneous()) return win_.TakeSizeSoon();
    win_.TakeSize();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) win_.StateChanged(e->spontaneous());
    // The toolkit is about to paint what it was asked to: the rest of the changes join in.
    if (e->type() == QEvent::UpdateRequest) win_.presenter().Send();
    return QWidget::event(e);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    // The window shows again what was covered: from the backing store, so that must be fresh.
    if (e->type() == QEvent::Expose && o == windowHandle()) win_.presenter().Exposed();
    return false;
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (win_.centre_pending_) win_.CentreOnWorkArea();
    win_.NoteMargins();
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    detail::Internals(win_.form_).CloseRequested();
  }
  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

 private:
  void Key(QKeyEvent* e, bool down) {
    // The form hears the keys only while none of its controls has the focus. The menu bar is none:
    // it takes no keys of its own (Alt does not lead into it), so a focus left on it is the form's.
    QWidget* f = focusWidget();
    if (f && f != this && f != win_.client_ && f != win_.bar_) return QWidget::keyPressEvent(e);
    const int vk = VirtualKey(e->key(), e->nativeVirtualKey(), e->modifiers() & Qt::KeypadModifier);
    if (vk == 0) return;
    if (!down && e->isAutoRepeat()) return;
    detail::Internals(win_.form_).InputKey(down, vk, KeyShift(e, vk, down), e->isAutoRepeat());
  }
  Window& win_;
};

ClientWidget::ClientWidget(Window& w, QWidget* parent) : QWidget(parent), win_(w) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void ClientWidget::paintEvent(QPaintEvent* e) { win_.presenter().Paint(*this, e->region()); }

namespace {
MouseKind Kind(QEvent::Type t) {
  return t == QEvent::MouseButtonPress     ? MouseKind::Down
         : t == QEvent::MouseButtonRelease ? MouseKind::Up
         : t == QEvent::MouseMove          ? MouseKind::Move
                                           : MouseKind::DoubleDown;
}
int Button(const QMouseEvent& e, MouseKind kind) {
  return kind == MouseKind::Move ? ButtonBits(e.buttons()) : ButtonBits(e.button());
}
}  // namespace

void ClientWidget::Deliver(const QMouseEvent& e, VisualControl* light) {
  const MouseKind kind = Kind(e.type());
  if ((kind == MouseKind::Down || kind == MouseKind::DoubleDown) && light &&
      !detail::Internals(win_.form_).Shows(light))
    return;
  const QPoint p = e.position().toPoint();
  detail::Internals(win_.form_).InputMouseOn(light, kind, Button(e, kind), ShiftBits(e.modifiers()), p.x(), p.y());
}

void ClientWidget::Mouse(QMouseEvent* e, MouseKind kind) {
  const QPoint p = e->position().toPoint();
  detail::Internals(win_.form_).InputMouse(kind, Button(*e, kind), ShiftBits(e->modifiers()), p.x(), p.y());
}

namespace {
constexpr int kVerifyMs = 100;   // a window manager answers a resize well within this
constexpr int kUndoMs = 2000;    // and the undoing of a state within this
constexpr int kMaxRefusals = 6;  // then the window keeps the size it was given
}  // namespace

Window::Window(Form& form)
    : form_(form),
      top_(new TopWidget(*this)),
      client_(new ClientWidget(*this, top_)),
      presenter_(form_, top_, client_) {
  top_->resize(detail::Internals(form_).client_width(), detail::Internals(form_).client_height());
  if (detail::CanAskServer()) {
    verify_ = new QTimer(top_);
    verify_->setSingleShot(true);
    QObject::connect(verify_, &QTimer::timeout, [this] { VerifySize(); });
  }
}

Window::~Window() { delete top_; }

QMenuBar* Window::menu_bar() {
  if (!bar_) {
    bar_ = new QMenuBar(top_);
    bar_->setNativeMenuBar(false);
    bar_->setGeometry(0, 0, top_->width(), kMenuBarHeight);
    bar_->hide();
  }
  return bar_;
}

bool Window::menu_bar_visible() const { return bar_ && !bar_->isHidden(); }

void Window::SetMenuBarVisible(bool visible) {
  if (!bar_ || menu_bar_visible() == visible) return;
  bar_->setVisible(visible);
  // The window keeps its size: the bar and the client area share it anew.
  LayOut();
}

void Window::EnterMenuBar() {
  if (!menu_bar_visible()) return;
  bar_->setActiveAction(nullptr);  // from the start again, whatever the bar last had open
  for (QAction* a : bar_->actions())
    if (a->isVisible() && a->isEnabled()) return bar_->setActiveAction(a);
}

void Window::LayOut() {
  const int bar = menu_bar_visible() ? kMenuBarHeight : 0;
  const QMargins in = Inset();
  const QSize inside = Inside(top_->size());
  if (bar_) bar_->setGeometry(in.left(), in.top(), inside.width(), kMenuBarHeight);
  client_->setGeometry(in.left(), in.top() + bar, inside.width(), std::max(1, inside.height() - bar));
}

// --- the window's own frame and the states it does not take (frame.h) ----------------------------
QMargins Window::Inset() const { return frame_ ? frame_->margins() : QMargins(); }

QSize Window::Inside(QSize outer) const {
  const QMargins in = Inset();
  return {outer.width() - in.left() - in.right(), outer.height() - in.top() - in.bottom()};
}

QSize Window::Outer(int w, int h) const {
  const QMargins in = Inset();
  return {w + in.left() + in.right(), h + (menu_bar_visible() ? kMenuBarHeight : 0) + in.top() + in.bottom()};
}

bool Window::Refusing() const { return undoing_ || (top_->windowState() & detail::RefusedStates(maximisable_)); }

void Window::StateChanged(bool from_window_system) {
  if (top_->windowState() & detail::RefusedStates(maximisable_)) {
    undoing_ = true;
    detail::UndoStates(top_, detail::RefusedStates(maximisable_));
    // Should the window system never say it has undone the state, the form goes on with the size
    // the window has by then.
    QTimer::singleShot(kUndoMs, top_, [this] {
      if (std::exchange(undoing_, false)) TakeSize();
    });
  } else if (from_window_system && undoing_) {
    // The window system has undone it: the size that comes with that is the form's again.
    undoing_ = false;
  }
}

void Window::TakeSize() {
  // The size of a state the window does not take is the form's business only once undone.
  if (Refusing() || KeepsFixedSize()) return;
  LayOut();
  if (centre_pending_) CentreOnWorkArea();
  const QSize inside = Inside(top_->size());
  detail::Internals(form_).ClientResized(inside.width(),
                                         std::max(1, inside.height() - detail::Internals(form_).menu_bar_height()));
  NoteMargins();
}

void Window::TakeSizeSoon() {
  if (std::exchange(size_soon_, true)) return;
  QTimer::singleShot(0, top_, [this] {
    size_soon_ = false;
    TakeSize();
  });
}

bool Window::KeepsFixedSize() {
  // Bounded from below only, a fixed window given another size takes its own again.
  if (!detail::OwnFrames() || border_ == WindowBorder::Sizable || top_->size() == top_->minimumSize()) return false;
  top_->resize(top_->minimumSize());
  return true;
}

void Window::ResizedByFrame(int w, int h) {
  const QMargins in = Inset();
  top_->resize(w + in.left() + in.right(), h + in.top() + in.bottom());
}

void Window::SetTitle(const std::string& title) {
  top_->setWindowTitle(Q(title));
  // The name a screen reader gives the window. Naming a widget wakes the toolkit's accessibility,
  // which waits for the desktop's message bus to answer: a window not yet shown is named as it
  // shows, when the bus has had the time to.
  accessible_name_ = accessibility::WindowName(title);
  if (shown_) top_->setAccessibleName(accessible_name_);
}

void Window::SetIcon(const Picture& icon) {
  // Every size the icon comes in, so the window manager picks a drawn one rather than scaling.
  QIcon qicon;
  for (const QImage* size : icon.sizes()) qicon.addPixmap(QPixmap::fromImage(*size));
  top_->setWindowIcon(qicon);
}

void Window::ApplyBorder(WindowBorder border, bool max_button, bool min_button) {
  border_ = border;
  maximisable_ = max_button && border == WindowBorder::Sizable;
  confirmed_ = {};
  Qt::WindowFlags f = Qt::Window;
  if (detail::OwnFrames()) {
    // The window draws its frame itself (frame.h).
    f |= Qt::FramelessWindowHint;
    if (border == WindowBorder::None) {
      delete frame_;
      frame_ = nullptr;
    } else {
      if (!frame_) frame_ = new detail::OwnFrame(top_);
      frame_->Set(border == WindowBorder::Sizable, min_button, max_button);
    }
  } else if (border == WindowBorder::None) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (max_button && border == WindowBorder::Sizable) f |= Qt::WindowMaximizeButtonHint;
    if (min_button) f |= Qt::WindowMinimizeButtonHint;
  }
  const bool was_visible = top_->isVisible();
  top_->setWindowFlags(f);
  if (was_visible) top_->show();
}

void Window::SetClientSize(int w, int h) {
  const QSize outer = Outer(w, h);
  if (border_ != WindowBorder::Sizable && detail::OwnFrames())
    top_->setMinimumSize(outer), top_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // see frame.h
  else if (border_ != WindowBorder::Sizable)
    top_->setFixedSize(outer);
  else
    top_->setMinimumSize(Outer(1, 1)), top_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  top_->resize(outer);
  LayOut();
}

bool Window::AskClientSize(int w, int h) {
  if (Refusing()) return false;  // undone at once; until then the window keeps the size it has
  const QSize outer = Outer(w, h);
  // A program that asks for its size again and again (a clock keeping itself square every
  // second) costs the window system nothing while that is the size it was seen to keep.
  if (outer == confirmed_ && top_->size() == outer) return true;
  confirmed_ = {};
  if (outer != refused_) {
    refused_ = {};
    refusals_ = 0;
  } else if (refusals_ >= kMaxRefusals) {
    return false;
  }
  SetClientSize(w, h);
  // A window manager may ignore the request without a word (while it drags the frame, say): look
  // again once it has had time to answer, later each time it has refused this size.
  if (verify_ && top_->isVisible()) verify_->start(kVerifyMs << std::min(refusals_, 4));
  return true;
}

void Window::VerifySize() {
  if (const auto real = detail::ServerSize(top_)) TakeRealSize(*real);
}

void Window::TakeRealSize(QSize real) {
  const QSize believed = top_->size();
  if (real == believed) confirmed_ = real;
  if (real == believed || real.isEmpty()) return;
  refusals_ = believed == refused_ ? refusals_ + 1 : 1;
  refused_ = believed;
  // The toolkit learns the real size (and the window system gets a request it has already met);
  // the resize reaches the form as any other.
  if (border_ != WindowBorder::Sizable)
    top_->setFixedSize(real);
  else
    top_->resize(real);
}

void Window::CentreOnWorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return;
  // The toolkit places a top-level window by its frame's corner. Until the window system has told
  // us the frame's margins the default ones stand in, and the window is centred again once it has.
  detail::Margins m{};
  const bool real = RealMargins(m);
  if (!real) m = DefaultMargins();
  centre_pending_ = !real && detail::Session::Current().window_manager;
  const QRect avail = s->availableGeometry();
  const QSize outer(top_->width() + m.left + m.right, top_->height() + m.top + m.bottom);
  const QPoint corner(avail.x() + (avail.width() - outer.width()) / 2,
                      avail.y() + (avail.height() - outer.height()) / 2);
  if (!real || top_->frameGeometry().topLeft() != corner) top_->move(corner);
}

void Window::Show(Placement placement) {
  shown_ = true;
  if (placement == Placement::CenterScreen) CentreOnWorkArea();
  top_->setAccessibleName(accessible_name_);
  top_->show();
  // A window without a frame has its margins as soon as it shows: centred now, it is left where
  // the user moves it (the move events that came within show() found it not yet shown).
  if (centre_pending_) CentreOnWorkArea();
  if (detail::Session::Current().window_manager) {
    top_->raise();
    top_->activateWindow();
  }
}

void Window::Hide() { top_->hide(); }

void Window::NoteMargins() {
  detail::Margins m{};
  if (!RealMargins(m)) return;
  const detail::Margins before = told_margins_ ? *told_margins_ : DefaultMargins();
  told_margins_ = m;
  // The window's outer size, as the program reads it, changed with the frame: a program that keeps
  // its outer shape (a square clock) hears of it as of any other change of size.
  if (m != before) detail::Internals(form_).FrameChanged();
}

bool Window::RealMargins(detail::Margins& m) const {
  if (frame_) {  // the window's own
    const QMargins in = Inset();
    m = {in.left(), in.top(), in.right(), in.bottom()};
    return true;
  }
  if (!top_->isVisible() || !detail::Session::Current().window_manager) return false;
  const QRect g = top_->geometry(), f = top_->frameGeometry();
  if (g == f && border_ != WindowBorder::None) return false;  // the window system has not told us yet
  m = {g.x() - f.x(), g.y() - f.y(), f.right() - g.right(), f.bottom() - g.bottom()};
  return true;
}

detail::Margins Window::margins() const {
  detail::Margins m{};
  if (RealMargins(m)) return m;
  return DefaultMargins();
}

detail::Margins Window::DefaultMargins() const {
  switch (border_) {
    case WindowBorder::None:
      return {0, 0, 0, 0};
    case WindowBorder::FixedSingle:
      return {3, 22, 3, 3};
    case WindowBorder::Sizable:
      return {4, 23, 4, 4};
  }
  return {};
}

}  // namespace form
