#include "window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "form/controls.h"
#include "form/detail/runtime.h"
#include "qt_util.h"
#include "widgets.h"

namespace form {

namespace {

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
    const int bar = win_.menu_bar_visible() ? Window::kMenuBarHeight : 0;
    if (win_.bar_) win_.bar_->setGeometry(0, 0, width(), Window::kMenuBarHeight);
    win_.client_->setGeometry(0, bar, width(), std::max(1, height() - bar));
    win_.form_.ClientResized(width(), std::max(1, height() - bar));
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    win_.form_.CloseRequested();
  }
  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

 private:
  void Key(QKeyEvent* e, bool down) {
    // The form hears the keys only while none of its controls has the focus.
    QWidget* f = focusWidget();
    if (f && f != this && f != win_.client_) return QWidget::keyPressEvent(e);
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
    win_.pending_ = {};
    QPainter p(this);
    const QRect r = e->rect();
    p.drawImage(r, win_.form_.image(), r);
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 1); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, 2); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 3); }

 private:
  void Mouse(QMouseEvent* e, int kind) {
    const QPoint p = e->position().toPoint();
    const int button = kind == 2 ? ButtonBits(e->buttons()) : ButtonBits(e->button());
    win_.form_.InputMouse(kind, button, ShiftBits(e->modifiers()), p.x(), p.y());
  }
  Window& win_;
};

Window::Window(Form& form) : form_(form) {
  top_ = new TopWidget(*this);
  client_ = new ClientWidget(*this, top_);
  top_->resize(form_.client_width(), form_.client_height());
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
}

void Window::SetTitle(const std::string& title) { top_->setWindowTitle(Q(title)); }

void Window::SetIcon(const Picture& icon) {
  // Every size the icon comes in, so the window manager picks a drawn one rather than scaling.
  QIcon qicon;
  for (const QImage* size : icon.sizes()) qicon.addPixmap(QPixmap::fromImage(*size));
  top_->setWindowIcon(qicon);
}

void Window::ApplyBorder(WindowBorder border, bool max_button, bool min_button) {
  border_ = border;
  Qt::WindowFlags f = Qt::Window;
  if (border == WindowBorder::None) {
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
  const int bar = menu_bar_visible() ? kMenuBarHeight : 0;
  const QSize outer(w, h + bar);
  if (border_ != WindowBorder::Sizable)
    top_->setFixedSize(outer);
  else
    top_->setMinimumSize(1, 1 + bar), top_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  top_->resize(outer);
  if (bar_) bar_->setGeometry(0, 0, w, kMenuBarHeight);
  client_->setGeometry(0, bar, w, h);
}

void Window::Show(Placement placement) {
  shown_ = true;
  if (placement == Placement::CenterScreen) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect avail = s->availableGeometry();
      const Form::Margins m = form_.margins();
      const QSize outer(top_->width() + m.left + m.right, top_->height() + m.top + m.bottom);
      top_->move(avail.x() + (avail.width() - outer.width()) / 2 + m.left,
                 avail.y() + (avail.height() - outer.height()) / 2 + m.top);
    }
  }
  top_->show();
  if (QGuiApplication::platformName() != "offscreen") {
    top_->raise();
    top_->activateWindow();
  }
}

void Window::Hide() { top_->hide(); }

bool Window::RealMargins(Form::Margins& m) const {
  if (!top_->isVisible() || QGuiApplication::platformName() == "offscreen") return false;
  const QRect g = top_->geometry(), f = top_->frameGeometry();
  if (g == f && border_ != WindowBorder::None) return false;  // the window system has not told us yet
  m = {g.x() - f.x(), g.y() - f.y(), f.right() - g.right(), f.bottom() - g.bottom()};
  return true;
}

void Window::Update(const PixelRect& r) {
  if (r.empty()) return;
  const PixelRect u = pending_.united(r);
  if (u == pending_) return;
  pending_ = u;
  client_->update(QRect(u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0));
}

void Window::RepaintNow(const PixelRect& r) {
  if (r.empty() || !client_->isVisible()) return;
  client_->repaint(QRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0));
}

// ---------------------------------------------------------------------------------------------
ClassicCheckBox::ClassicCheckBox() {
  setCheckable(false);
  setBackgroundRole(QPalette::Window);  // the control's BackColor, not the button face
  setAutoFillBackground(true);
}

void ClassicCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int s = std::max(5, std::min({13, width(), height()}));
  const int y = (height() - s) / 2;
  const QRect box(0, y, s, s);
  p.fillRect(box, isEnabled() && state != 2 ? QColor(255, 255, 255) : QColor(212, 208, 200));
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
    p.setPen(QPen(state == 2 ? QColor(128, 128, 128) : QColor(0, 0, 0), s >= 11 ? 2 : 1));
    const double u = (s - 4) / 9.0;
    const QPointF o(box.left() + 2, box.top() + 2);
    p.drawPolyline(
        QPolygonF{o + QPointF(1.5 * u, 4.0 * u), o + QPointF(3.5 * u, 6.5 * u), o + QPointF(7.5 * u, 1.5 * u)});
  }
  if (!text().isEmpty() && width() > s + 4) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(s + 4, 0, width() - s - 4, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }
  if (hasFocus() && width() > s + 4) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(s + 2, 0, width() - s - 3, height() - 1);
  }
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

}  // namespace form
