#include "window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#if FORM_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include "accessibility.h"
#include "form/controls.h"
#include "form/detail/session.h"
#include "frame.h"
#include "qt_util.h"
#include "screen_writer.h"
#include "widgets.h"

namespace form {

namespace {

constexpr long long kScreenRectCost = 256;  // pixels
constexpr int kPaintBand = 64;              // rows
// Asks for the pending rectangles to be sent straight to the screen, once the handler is done.
const QEvent::Type kSendPending = QEvent::Type(QEvent::User + 1);

int ShiftBits(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
         (m & Qt::AltModifier ? kAltMask : 0);
}

int ButtonBits(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
         (b & Qt::MiddleButton ? kMiddleButton : 0);
}

int KeyShift(const QKeyEvent* e, int vk, bool down) {
  int bits = ShiftBits(e->modifiers());
  const int own = vk == 16 ? kShiftMask : vk == 17 ? kCtrlMask : vk == 18 ? kAltMask : 0;
  // The classic key events count a modifier key in its own press and not in its release.
  return down ? bits | own : bits & ~own;
}

}  // namespace

int VirtualKey(int k, quint32 native, bool keypad) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Meta:
      return 91;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    case Qt::Key_Asterisk:
      return keypad ? 106 : 56;
    case Qt::Key_Plus:
      return keypad ? 107 : 187;
    case Qt::Key_Minus:
      return keypad ? 109 : 189;
    case Qt::Key_Period:
      return keypad ? 110 : 190;
    case Qt::Key_Slash:
      return keypad ? 111 : 191;
    case Qt::Key_Equal:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      break;
  }
  (void)native;
  return 0;
}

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
    if (e->type() == QEvent::UpdateRequest) win_.PushPending();
    if (e->type() == kSendPending) {
      win_.PushPending();
      return true;
    }
    return QWidget::event(e);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    // The window shows again what was covered: from the backing store, so that must be fresh.
    if (e->type() == QEvent::Expose && o == windowHandle()) win_.RepaintStale();
    return false;
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (win_.centre_pending_) win_.CentreOnWorkArea();
    win_.NoteMargins();
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    win_.form_.CloseRequested();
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
    win_.form_.InputKey(down, vk, KeyShift(e, vk, down), e->isAutoRepeat());
  }
  Window& win_;
};

// The client area: shows the surface and takes the mouse for the form and its light controls.
class ClientWidget : public QWidget {
 public:
  ClientWidget(Window& w, QWidget* parent) : QWidget(parent), win_(w) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    win_.form_.Flush();
    // Any paint (an uncovered window too) clears the way: a request the toolkit dropped, for a
    // window it was not showing, must not hold the next changes back.
    win_.requested_ = false;
    // What this paint covers is fresh in the backing store now; the rest of what went straight to
    // the screen is not (the paint's bounding box may hold it, its region need not).
    if (!win_.stale_.isEmpty()) win_.stale_ = QRegion(win_.stale_).subtracted(e->region()).boundingRect();
    // Only the changed rectangles: their bounding box can be most of the window.
    QPainter p(this);
    const QImage& image = win_.form_.image();
    for (const QRect& r : e->region())
      // In bands: the toolkit hands a taller copy to worker threads, whose waking up costs more
      // than the copy itself.
      for (int y = r.top(); y <= r.bottom(); y += kPaintBand) {
        const QRect band(r.left(), y, r.width(), std::min(kPaintBand, r.bottom() + 1 - y));
        p.drawImage(band, image, band);
      }
    win_.on_screen_.Painted(image, e->region());
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 1); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, 2); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 3); }

 public:
  Form& form() const { return win_.form_; }
  // Input that waited through a hold, for `light` (the form itself when null): the control that lay
  // under the pointer when it was made. A press on one that no longer shows goes nowhere.
  void Deliver(const QMouseEvent& e, VisualControl* light) {
    const int kind = Kind(e.type());
    if ((kind == 0 || kind == 3) && light && !win_.form_.Shows(light)) return;
    const QPoint p = e.position().toPoint();
    win_.form_.InputMouseOn(light, kind, Button(e, kind), ShiftBits(e.modifiers()), p.x(), p.y());
  }

 private:
  static int Kind(QEvent::Type t) {
    return t == QEvent::MouseButtonPress ? 0 : t == QEvent::MouseButtonRelease ? 1 : t == QEvent::MouseMove ? 2 : 3;
  }
  static int Button(const QMouseEvent& e, int kind) {
    return kind == 2 ? ButtonBits(e.buttons()) : ButtonBits(e.button());
  }
  void Mouse(QMouseEvent* e, int kind) {
    const QPoint p = e->position().toPoint();
    win_.form_.InputMouse(kind, Button(*e, kind), ShiftBits(e->modifiers()), p.x(), p.y());
  }
  Window& win_;
};

namespace {

constexpr int kVerifyMs = 100;   // a window manager answers a resize well within this
constexpr int kUndoMs = 2000;    // and the undoing of a state within this
constexpr int kMaxRefusals = 6;  // then the window keeps the size it was given

#if FORM_HAVE_XCB
// The size of the window as the X server has it, in the toolkit's pixels.
std::optional<QSize> ServerSize(QWidget* top) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !top->windowHandle()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(top->winId())), nullptr);
  if (!g) return std::nullopt;
  const qreal ratio = top->devicePixelRatioF();
  const QSize size(qRound(g->width / ratio), qRound(g->height / ratio));
  std::free(g);
  return size;
}
bool CanAskServer() { return QGuiApplication::platformName() == "xcb"; }
#else
std::optional<QSize> ServerSize(QWidget*) { return std::nullopt; }
bool CanAskServer() { return false; }
#endif

}  // namespace

Window::Window(Form& form) : form_(form) {
  top_ = new TopWidget(*this);
  client_ = new ClientWidget(*this, top_);
  top_->resize(form_.client_width(), form_.client_height());
  if (CanAskServer()) {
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
  form_.ClientResized(inside.width(), std::max(1, inside.height() - form_.menu_bar_height()));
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
  top_->setAccessibleName(accessibility::WindowName(title));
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
  if (const auto real = ServerSize(top_)) TakeRealSize(*real);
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
  Form::Margins m{};
  const bool real = RealMargins(m);
  if (!real) m = form_.margins();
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
  Form::Margins m{};
  if (!RealMargins(m)) return;
  const Form::Margins before = told_margins_ ? *told_margins_ : form_.DefaultMargins();
  told_margins_ = m;
  // The window's outer size, as the program reads it, changed with the frame: a program that keeps
  // its outer shape (a square clock) hears of it as of any other change of size.
  if (m != before) form_.FrameChanged();
}

bool Window::RealMargins(Form::Margins& m) const {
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

void Window::Update(const PixelRect& r) {
  // The first rectangle asks the toolkit for a paint; the others are gathered here and join it in
  // one region just before it: adding them one by one to its region costs more than painting them.
  const PixelRect u = pending_.Add(r);
  if (u.empty() || requested_) return;
  if (!client_->isVisible()) return pending_.Clear();  // showing it paints everything
  requested_ = true;
  if (Writer())
    QCoreApplication::postEvent(top_, new QEvent(kSendPending), Qt::LowEventPriority);
  else
    client_->update(QRect(u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0));
}

detail::ScreenWriter* Window::Writer() {
  // Only while the window shows, at one screen pixel to a form pixel or a whole number of them.
  if (!top_->isVisible()) return nullptr;
  QWindow* handle = top_->windowHandle();
  if (!handle || !handle->isExposed()) return nullptr;
  const qreal ratio = top_->devicePixelRatioF();
  const int scale = qRound(ratio);
  if (scale < 1 || ratio != scale) return nullptr;
  // A new X window (the toolkit makes one when the border changes), or a new scale.
  if (writer_for_ != handle->winId() || writer_scale_ != scale) {
    writer_for_ = handle->winId();
    writer_scale_ = scale;
    static const bool off = qEnvironmentVariableIntValue("FORM_NO_SCREEN_WRITES") != 0;
    const auto& stand_in = detail::Session::Current().screen_writer;
    writer_ = stand_in                 ? stand_in(uintptr_t(writer_for_))
              : off || !CanAskServer() ? nullptr
                                       : detail::XScreenWriter(uintptr_t(writer_for_), scale);
    stale_ = {};
    on_screen_.Forget();
  }
  if (writer_ && watched_ != handle) {
    handle->installEventFilter(top_);
    watched_ = handle;
  }
  return writer_.get();
}

void Window::RepaintStale() {
  if (stale_.isEmpty()) return;
  client_->update(stale_);
  stale_ = {};
}

void Window::PushPending() {
  requested_ = false;
  if (pending_.empty()) return;
  form_.Flush();  // the repaints asked for, so that the paint finds them done
  // Each rectangle goes to the window system as a request of its own, which costs about as much
  // as sending a few hundred pixels: near ones travel as one. A looser merge (a couple of thousand
  // pixels) cost the X server more, not less: it copies every pixel sent.
  pending_.Coalesce(kScreenRectCost);
  std::vector<QRegion> parts;  // for the toolkit to paint
  parts.reserve(pending_.rects().size());
  detail::ScreenWriter* x = Writer();
  // The toolkit paints its heavy controls over the surface: under one, it paints the surface too.
  std::vector<QRect> heavy;
  if (x)
    for (QObject* o : client_->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !w->isWindow()) heavy.push_back(w->geometry());
  // The surface may have shrunk since a rectangle was marked: only what it still holds is sent.
  const QImage& image = form_.image();
  const PixelRect surface{0, 0, image.width(), image.height()};
  std::vector<PixelRect> direct;
  long long direct_pixels = 0;
  for (const PixelRect& whole : pending_.rects()) {
    const PixelRect p = whole.intersected(surface);
    if (p.empty()) continue;
    const QRect r(p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    if (!x || std::any_of(heavy.begin(), heavy.end(), [&](const QRect& h) { return h.intersects(r); })) {
      parts.emplace_back(r);
      continue;
    }
    direct.push_back(p);
    direct_pixels += p.area();
  }
  pending_.Clear();
  // Pixels the window need not be sent again count only where they are dear.
  const long long dear = x && x->PixelsAreDear() ? direct_pixels : 0;
  if (auto* clock = detail::Session::Current().clock) on_screen_.Sending(dear, image.size(), clock->Now());
  // Of each rectangle, only what differs from what the window shows goes; a rectangle that holds
  // nothing new sends nothing, and a round with nothing new never wakes the X server.
  std::vector<PixelRect> changed;
  for (const PixelRect& p : direct) on_screen_.Changes(image, p, kScreenRectCost, changed);
  for (const PixelRect& c : changed) {
    const QRect r(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    x->Put(image, r, client_->pos() + r.topLeft());
    stale_ |= r;
  }
  if (!changed.empty()) x->Flush();
  if (parts.empty()) return;
  // United in pairs, then pairs of pairs: each union stays small, where adding the rectangles one
  // by one to a growing region costs the square of their number.
  for (size_t step = 1; step < parts.size(); step *= 2)
    for (size_t i = 0; i + step < parts.size(); i += 2 * step) parts[i] = parts[i].united(parts[i + step]);
  client_->update(parts.front());
}

void Window::RepaintNow(const PixelRect& r) {
  PushPending();  // what else is waiting is still shown, at the next paint
  if (r.empty() || !client_->isVisible()) return;
  client_->repaint(QRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0));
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
      const float upp = box ? box->Owner().units_per_pixel() : 1.0f;
      c_->RaiseMouse(e->type() == QEvent::MouseButtonRelease ? 1 : 0, ButtonBits(m->button()),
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

// QEvent lets this one class mark an event as the window system's own (the toolkit's test library
// does the same): input handed on after a hold must act as it would have at once, a press giving
// the focus to what it lands on.
class QSpontaneKeyEvent {
 public:
  static void setSpontaneous(QEvent* e) { e->setSpontaneous(); }
};

namespace form::detail {

namespace {

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The user's input that reaches a window while a handler holds waits here, and is handed on in
// order once the handler has returned, as the window system's own queue would hand it on. Only the
// input waits: the window manager's close, resizes and painting go through, so the window stays
// alive and can be closed during any hold.
//
// A click goes where it was made: the widget under the pointer (and, on a form's client area, the
// light control there) is found when the press arrives, and the press, its moves and its release
// go to that one thing, with the positions they were made at. If it has gone, hidden or been
// disabled by the time they are handed on, they go nowhere; a control that appeared there since
// never gets them. Keys go to whatever has the focus when they are handed on.
class HeldInput : public QObject {
 public:
  static HeldInput& get() {
    static QPointer<HeldInput> instance;
    if (!instance) {
      instance = new HeldInput(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(instance);
    }
    return *instance;
  }
  bool holding{false};

  void Release() {
    if (queue_.empty() || scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { HandOnNext(); }, Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e == handing_on_ || (!holding && queue_.empty())) return false;
    // Once input waits, later input waits behind it; a dialog that a handed-on click opens takes
    // its own input at once.
    if (!holding && QApplication::activeModalWidget()) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // no shortcut now: the key goes on as a key, to wait below
      return true;
    }
    if (!o->isWindowType() || !IsUserInput(e->type())) return false;
    auto* window = static_cast<QWindow*>(o);
    // The window's own frame is the window system's part, as a window manager's frame is: it is
    // moved, resized and closed during a hold too.
    if (IsMouse(e->type()) && OnOwnFrame(window, *static_cast<QMouseEvent*>(e))) return false;
    if (IsMouse(e->type()))
      Hold(window, *static_cast<QMouseEvent*>(e));
    else
      queue_.push_back({window, std::unique_ptr<QEvent>(e->clone())});
    return true;
  }

 private:
  explicit HeldInput(QObject* parent) : QObject(parent) {}

  static bool IsMouse(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
           t == QEvent::MouseMove;
  }

  // What a mouse event was made on, found when it arrived.
  struct Aim {
    QPointer<QWidget> widget;  // none: the window's own routing, as for a press made before the hold
    QPointF local;             // in `widget`
    // On a form's client area: the light control there (null: the form itself).
    VisualControl* light{nullptr};
    bool on_client{false};
  };
  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;  // a copy made from the values, so it keeps where it was made
    Aim aim{};
  };

  static QWidget* TopWidgetOf(QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == window) return w;
    return nullptr;
  }

  Aim AimAt(QWindow* window, QPointF scene) {
    Aim aim;
    QWidget* top = TopWidgetOf(window);
    if (!top) return aim;
    QWidget* hit = top->childAt(scene.toPoint());
    aim.widget = hit ? hit : top;
    aim.local = aim.widget->mapFrom(top, scene);
    if (auto* client = dynamic_cast<ClientWidget*>(hit)) {
      aim.on_client = true;
      aim.light = client->form().LightControlAt(aim.local.toPoint().x(), aim.local.toPoint().y());
    }
    return aim;
  }

  void Hold(QWindow* window, const QMouseEvent& e) {
    const QEvent::Type t = e.type();
    const QPointF scene = e.scenePosition(), global = e.globalPosition();
    Aim aim;
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
      aim = AimAt(window, scene);
      pressed_[window] = aim;
    } else if (auto it = pressed_.find(window); it != pressed_.end()) {
      // The press was held: what took it takes the moves and the release, wherever they are.
      aim = it->second;
      if (aim.widget) aim.local = aim.widget->mapFromGlobal(global);
      if (auto* client = dynamic_cast<ClientWidget*>(aim.widget.data()))
        aim.light = client->form().LightControlAt(aim.local.toPoint().x(), aim.local.toPoint().y());
      if (t == QEvent::MouseButtonRelease && e.buttons() == Qt::NoButton) pressed_.erase(it);
    } else if (t == QEvent::MouseMove && e.buttons() == Qt::NoButton) {
      aim = AimAt(window, scene);  // a plain move over the window
    }
    const QPointF local = aim.widget ? aim.local : scene;
    auto copy = std::make_unique<QMouseEvent>(t, local, scene, global, e.button(), e.buttons(), e.modifiers(),
                                              e.pointingDevice());
    // Moves in a row with the same buttons, to the same place: the last one stands for them.
    if (t == QEvent::MouseMove && !queue_.empty() && queue_.back().window == window &&
        queue_.back().event->type() == QEvent::MouseMove) {
      const auto* last = static_cast<const QMouseEvent*>(queue_.back().event.get());
      const Aim& a = queue_.back().aim;
      if (last->buttons() == e.buttons() && last->modifiers() == e.modifiers() && a.widget == aim.widget &&
          a.light == aim.light) {
        queue_.back().event = std::move(copy);
        queue_.back().aim = aim;
        return;
      }
    }
    queue_.push_back({window, std::move(copy), aim});
  }

  static bool StillThere(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

  static bool OnOwnFrame(QWindow* window, const QMouseEvent& e) {
    QWidget* top = TopWidgetOf(window);
    return top && qobject_cast<OwnFrame*>(top->childAt(e.scenePosition().toPoint()));
  }

  void HandOnNext() {
    scheduled_ = false;
    // The program ended: what waited goes nowhere (with no session, it has ended altogether).
    if (!Session::Exists() || Session::Current().ended) queue_.clear();
    if (queue_.empty()) return;
    auto& rt = Session::Current();
    if (queue_.empty() || rt.depth > 0 || holding) return;  // Release comes again when the handler returns
    Held next = std::move(queue_.front());
    queue_.pop_front();
    if (queue_.empty()) pressed_.clear();
    QSpontaneKeyEvent::setSpontaneous(next.event.get());
    handing_on_ = next.event.get();
    if (next.aim.on_client) {
      // The form routes it to the light control found when it was made, if that still shows.
      if (auto* client = dynamic_cast<ClientWidget*>(next.aim.widget.data()); client && StillThere(client))
        client->Deliver(*static_cast<QMouseEvent*>(next.event.get()), next.aim.light);
    } else if (next.aim.widget) {
      if (StillThere(next.aim.widget)) QCoreApplication::sendEvent(next.aim.widget, next.event.get());
    } else if (next.window) {
      QCoreApplication::sendEvent(next.window, next.event.get());
    }
    handing_on_ = nullptr;
    Release();
  }

  std::deque<Held> queue_;
  std::map<QWindow*, Aim> pressed_;  // a held press whose release has not come yet
  bool scheduled_{false};
  QEvent* handing_on_{nullptr};
};

}  // namespace

void ProcessEventsDuringHold(bool wait) {
  HeldInput& held = HeldInput::get();
  const bool was = held.holding;
  held.holding = true;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  held.holding = was;
}

void ReleaseHeldInput() {
  if (QCoreApplication::instance()) HeldInput::get().Release();
}

}  // namespace form::detail
