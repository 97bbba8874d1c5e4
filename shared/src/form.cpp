#include "form/form.h"

#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "accessibility.h"
#include "form/detail/session.h"
#include "form/services.h"
#include "surface.h"
#include "window.h"

namespace form {

using detail::Session;

namespace {
constexpr float kFar = 1.0e6f;  // drawing far outside any window is clipped, never overflowed
constexpr int kF10 = 121;
}  // namespace

Form::Form(std::string name)
    : Caption([this] { return caption_; },
              [this](const std::string& v) {
                if (v == caption_) return;  // a clock rewrites it 40 times a second
                caption_ = v;
                window_->SetTitle(v);
              }),
      BackColor([this] { return back_; },
                [this](const Colour& v) {
                  back_ = v;
                  Invalidate(surface_->rect());
                }),
      ForeColor([this] { return fore_; }, [this](const Colour& v) { fore_ = v; }),
      FillColor([this] { return fill_; }, [this](const Colour& v) { fill_ = v; }),
      Picture([this] { return picture_; },
              [this](const form::Picture& v) {
                picture_ = v;
                Invalidate(surface_->rect());
              }),
      Icon([this] { return icon_; },
           [this](const form::Picture& v) {
             icon_ = v;
             window_->SetIcon(v);
           }),
      BorderStyle([this] { return border_; },
                  [this](const WindowBorder& v) {
                    border_ = v;
                    window_->ApplyBorder(border_, max_button_, min_button_);
                    window_->SetClientSize(client_w_, client_h_);
                  }),
      MaxButton([this] { return max_button_; },
                [this](const bool& v) {
                  max_button_ = v;
                  window_->ApplyBorder(border_, max_button_, min_button_);
                }),
      MinButton([this] { return min_button_; },
                [this](const bool& v) {
                  min_button_ = v;
                  window_->ApplyBorder(border_, max_button_, min_button_);
                }),
      StartUpPosition([this] { return placement_; }, [this](const Placement& v) { placement_ = v; }),
      ScaleMode([this] { return scale_; },
                [this](const Scale& v) {
                  if (v == scale_) return;
                  scale_ = v;
                  UnitsChanged();
                }),
      Width(
          [this] {
            const detail::Margins m = margins();
            return float(client_w_ + m.left + m.right) * 15.0f;
          },
          [this](const float& v) { SetOuterSize(v, Height); }),
      Height(
          [this] {
            const detail::Margins m = margins();
            return float(client_h_ + menu_bar_height() + m.top + m.bottom) * 15.0f;
          },
          [this](const float& v) { SetOuterSize(Width, v); }),
      Left([this] { return float(window_->top()->frameGeometry().x()) * 15.0f; },
           [this](const float& v) { window_->top()->move(int(std::lround(v / 15.0f)), window_->top()->y()); }),
      Top([this] { return float(window_->top()->frameGeometry().y()) * 15.0f; },
          [this](const float& v) { window_->top()->move(window_->top()->x(), int(std::lround(v / 15.0f))); }),
      ScaleWidth([this] { return ToUnits(client_w_); }, [](const float&) {}),
      ScaleHeight([this] { return ToUnits(client_h_); }, [](const float&) {}),
      name_(std::move(name)),
      surface_(std::make_unique<Surface>(client_w_, client_h_)),
      window_(std::make_unique<Window>(*this)) {
  if (auto& session = Session::Current(); !session.main_form) session.main_form = this;
  accessibility::FormMade(*this);
  window_->ApplyBorder(border_, max_button_, min_button_);
  window_->SetClientSize(client_w_, client_h_);
  Invalidate(surface_->rect());
}

Form::~Form() {
  // A form that outlives its session (a test's, ended first) has nothing to leave.
  if (Session::Exists() && Session::Current().main_form == this) Session::Current().main_form = nullptr;
  accessibility::FormGone(*this);
  // The controls (members of the program's class) are gone by now; the window goes with us.
}

int Form::ToPixel(float units) const {
  const float v = std::clamp(units / units_per_pixel(), -kFar, kFar);
  return int(std::floor(v + 0.5f));
}

QWidget* Form::client_widget() const { return window_->client(); }
const QImage& Form::image() const { return surface_->image(); }

// --- registry ---------------------------------------------------------------------------------
void Form::Register(VisualControl* c) { stacking_.push_back(c); }
void Form::Register(Timer* t) { timers_.push_back(t); }
void Form::Register(Menu* m) {
  menus_.push_back(m);
  if (!m->parent()) MenusChanged();
}
void Form::Unregister(VisualControl* c) {
  std::erase(stacking_, c);
  std::erase(tab_order_, c);
  if (press_target_ == c) press_target_ = nullptr;
}
void Form::Unregister(Timer* t) { std::erase(timers_, t); }
void Form::Unregister(Menu* m) { std::erase(menus_, m); }

void Form::SetStackingOrder(const std::vector<VisualControl*>& top_first) {
  std::vector<VisualControl*> order;
  for (VisualControl* c : top_first)
    if (std::find(stacking_.begin(), stacking_.end(), c) != stacking_.end() &&
        std::find(order.begin(), order.end(), c) == order.end())
      order.push_back(c);
  for (VisualControl* c : stacking_)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  stacking_ = std::move(order);
  // Heavy widgets: raise from the bottom up, so the first named ends on top.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
    if ((*it)->IsHeavy())
      if (QWidget* w = static_cast<WidgetControl*>(*it)->widget()) w->raise();
  Invalidate(surface_->rect());
}

void Form::SetTabOrder(const std::vector<WidgetControl*>& order) {
  tab_order_ = order;
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i - 1]->widget() && order[i]->widget()) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

WidgetControl* Form::ActiveControl() const {
  QWidget* f = window_->top()->focusWidget();
  if (!f) return nullptr;
  for (VisualControl* c : stacking_)
    if (c->IsHeavy() && static_cast<WidgetControl*>(c)->widget() == f) return static_cast<WidgetControl*>(c);
  return nullptr;
}

void Form::MoveFocusFrom(WidgetControl* leaving) {
  const auto it = std::find(tab_order_.begin(), tab_order_.end(), leaving);
  const size_t n = tab_order_.size();
  const size_t start = it == tab_order_.end() ? 0 : size_t(it - tab_order_.begin()) + 1;
  for (size_t i = 0; i < n; ++i) {
    WidgetControl* c = tab_order_[(start + i) % n];
    if (c != leaving && c->visible() && c->enabled() && c->widget()) {
      c->SetFocus();
      return;
    }
  }
  window_->top()->setFocus(Qt::OtherFocusReason);
}

void Form::MenusChanged() {
  bool any = false;
  for (Menu* m : menus_)
    if (!m->parent() && m->visible()) any = true;
  if (window_->menu_bar_visible() == any) return;
  // The outer window keeps its size; the client area gives or takes the bar's height.
  const int bar = Window::kMenuBarHeight;
  window_->SetMenuBarVisible(any);
  SetClientSize(client_w_, std::max(1, client_h_ + (any ? -bar : bar)), false);
}

void Form::UnitsChanged() {
  for (VisualControl* c : stacking_)
    if (auto* b = dynamic_cast<BoxControl*>(c)) b->GeometryChanged();
  Invalidate(surface_->rect());
}

// --- size and frame ---------------------------------------------------------------------------
detail::Margins Form::margins() const { return window_->margins(); }

void Form::FrameChanged() {
  if (loaded_ && resized_) RaiseResize();
}

int Form::menu_bar_height() const { return window_->menu_bar_visible() ? Window::kMenuBarHeight : 0; }

void Form::SetOuterSize(float w_twips, float h_twips) {
  const detail::Margins m = margins();
  const int w = int(std::lround(w_twips / 15.0f)) - m.left - m.right;
  const int h = int(std::lround(h_twips / 15.0f)) - m.top - m.bottom - menu_bar_height();
  SetClientSize(std::max(1, w), std::max(1, h), false);
}

void Form::SetClientArea(float width_twips, float height_twips) {
  SetClientSize(std::max(1, int(std::lround(width_twips / 15.0f))), std::max(1, int(std::lround(height_twips / 15.0f))),
                false);
}

void Form::WindowResizedByFrame(int w, int h) { window_->ResizedByFrame(w, h); }
void Form::WindowKeptAt(int w, int h) { window_->TakeRealSize({w, h}); }

void Form::ClientResized(int w, int h) {
  if (w == client_w_ && h == client_h_) return;
  SetClientSize(w, h, true);
}

void Form::SetClientSize(int w, int h, bool from_window) {
  // The form's size is the window's: a shown window answers the request at once through
  // ClientResized (nested, so Resize is raised inside the statement that set the size), and a
  // window manager that later gives another size is heard the same way. A hidden window takes
  // any size, and one the window system keeps refusing is not asked for again.
  if (!from_window && !window_->AskClientSize(w, h)) return;
  if (w == client_w_ && h == client_h_) return;
  const int old_w = client_w_, old_h = client_h_;
  client_w_ = w;
  client_h_ = h;
  surface_->Resize(w, h);
  if (w > old_w) Invalidate({old_w, 0, w, h});
  if (h > old_h) Invalidate({0, old_h, w, h});
  RaiseResize();
}

void Form::RaiseResize() {
  if (loaded_) Session::Current().Dispatch(on_resize);
}

void Form::Show() {
  auto& rt = Session::Current();
  if (!loaded_) {
    loaded_ = true;
    rt.Dispatch(on_load);
    if (rt.ended || rt.escaped) return;
  }
  if (resized_) return;
  ShowWindow();
  resized_ = true;
  RaiseResize();
}

void Form::ShowWindow() {
  if (shown_) return;
  shown_ = true;
  accessibility::NameWidgets(*this);  // every label stands where the layout put it
  window_->Show(placement_);
  for (WidgetControl* c : tab_order_)
    if (c->visible() && c->enabled() && c->widget()) {
      c->SetFocus();
      break;
    }
}

void Form::CloseRequested() { Session::Current().RequestEnd(0); }

// --- painting ---------------------------------------------------------------------------------
void Form::Invalidate(const PixelRect& area) {
  const PixelRect r = dirty_.Add(area.intersected(surface_->rect()));
  ScreenUpdate(r);  // the paint that shows it does the repaint, if nothing else asks first
}

void Form::Flush() {
  if (dirty_.empty()) return;
  // The light controls that show, bottom first, with their boxes worked out once for all the
  // rectangles to repaint (kept from one flush to the next: a game flushes at every step).
  std::vector<std::pair<VisualControl*, PixelRect>>& shown = painted_;
  shown.clear();
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
    if (!(*it)->IsHeavy() && (*it)->visible()) shown.emplace_back(*it, (*it)->Bounds());
  while (!dirty_.empty()) {
    const PixelRect r = dirty_.TakeLast();
    surface_->Overwritten(r);
    const PixelRect picture{0, 0, picture_.width(), picture_.height()};
    if (!picture.contains(r)) surface_->Fill(r, back_);  // where the picture does not cover it
    if (!picture_.empty()) surface_->Blit(*picture_.image(), picture, r);
    for (const auto& [c, bounds] : shown)
      if (bounds.intersects(r)) c->Paint(*surface_, r);
    // The window was told of r when it became dirty.
  }
}

void Form::ScreenUpdate(const PixelRect& r) { window_->presenter().Mark(r); }

void Form::Cls() { Invalidate(surface_->rect()); }

void Form::Refresh() {
  Invalidate(surface_->rect());
  Flush();
  window_->presenter().ShowNow(surface_->rect());
}

void Form::Line(float x1, float y1, float x2, float y2, Colour colour, LineMode mode) {
  Flush();
  int ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  const PixelRect box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
  switch (mode) {
    case LineMode::Line:
      // A line redrawn over itself (a dial's marks every tick) changes no pixel: nothing to show anew.
      if (surface_->LineShows(ax, ay, bx, by, colour)) return;
      surface_->PlainLine(ax, ay, bx, by, colour);
      break;
    case LineMode::Box:
      surface_->Overwritten(box, colour);
      surface_->BoxOutline(box, colour);
      break;
    case LineMode::BoxFilled:
      surface_->Overwritten(box, colour);
      surface_->Fill(box, colour);
      break;
  }
  ScreenUpdate(box.intersected(surface_->rect()));
}

void Form::PSet(float x, float y, Colour colour) {
  Flush();
  const int px = ToPixel(x), py = ToPixel(y);
  surface_->Overwritten({px, py, px + 1, py + 1}, colour);
  surface_->SetPixel(px, py, colour);
  ScreenUpdate(PixelRect{px, py, px + 1, py + 1}.intersected(surface_->rect()));
}

void Form::Circle(float x, float y, float radius, Colour colour) {
  Flush();
  const int cx = ToPixel(x), cy = ToPixel(y);
  const int r = int(std::floor(std::clamp(std::fabs(radius) / units_per_pixel(), 0.0f, kFar) + 0.5f));
  surface_->Overwritten({cx - r, cy - r, cx + r + 1, cy + r + 1}, colour);
  surface_->CircleOutline(cx, cy, r, colour);
  ScreenUpdate(PixelRect{cx - r, cy - r, cx + r + 1, cy + r + 1}.intersected(surface_->rect()));
}

Colour Form::Point(float x, float y) {
  Flush();
  return surface_->Pixel(ToPixel(x), ToPixel(y));
}

// --- input ------------------------------------------------------------------------------------
VisualControl* Form::LightControlAt(int px, int py) const {
  for (VisualControl* c : stacking_) {
    if (c->IsHeavy() || !c->visible() || !c->TakesMouse()) continue;
    const PixelRect b = c->Bounds();
    if (px >= b.x0 && px < b.x1 && py >= b.y0 && py < b.y1) return c;
  }
  return nullptr;
}

bool Form::Shows(const VisualControl* c) const {
  return std::find(stacking_.begin(), stacking_.end(), c) != stacking_.end() && c->visible();
}

void Form::InputMouse(MouseKind kind, int button, int shift, int px, int py) {
  InputMouseOn(LightControlAt(px, py), kind, button, shift, px, py);
}

void Form::InputMouseOn(VisualControl* hit, MouseKind kind, int button, int shift, int px, int py) {
  auto& rt = Session::Current();
  if (rt.ended) return;
  VisualControl* target = hit;
  bool on_form = hit == nullptr;
  if (pressed_ && kind != MouseKind::Down &&
      kind != MouseKind::DoubleDown) {  // the control that took the press keeps the mouse
    target = press_target_;
    on_form = press_on_form_;
  }
  const float x = ToUnits(px), y = ToUnits(py);
  auto raise = [&](VisualControl* c, bool form, MouseKind k) {
    if (form) {
      const MouseHandler& h = k == MouseKind::Down ? on_mouse_down : k == MouseKind::Up ? on_mouse_up : on_mouse_move;
      if (h) rt.Dispatch([&] { h(button, shift, x, y); });
    } else if (c) {
      float cx = x, cy = y;
      if (auto* b = dynamic_cast<BoxControl*>(c)) cx -= b->Left, cy -= b->Top;
      c->RaiseMouse(k, button, shift, cx, cy);
    }
  };
  switch (kind) {
    case MouseKind::Down:
    case MouseKind::DoubleDown:
      pressed_ = true;
      double_press_ = kind == MouseKind::DoubleDown;
      press_button_ = button;
      press_target_ = target;
      press_on_form_ = on_form;
      raise(target, on_form, MouseKind::Down);
      break;
    case MouseKind::Up: {
      const bool was_pressed = pressed_;
      pressed_ = false;
      raise(target, on_form, MouseKind::Up);
      if (!was_pressed || rt.ended) break;
      // A click is a press and a release of the left button on the same thing; the other buttons
      // raise MouseDown and MouseUp only.
      const bool left = press_button_ == kLeftButton && button == kLeftButton;
      if (left && (hit == nullptr) == press_on_form_ && (press_on_form_ || hit == press_target_)) {
        if (press_on_form_) {
          rt.Dispatch(double_press_ ? on_dblclick : on_click);
        } else if (press_target_) {
          if (double_press_)
            press_target_->RaiseDblClick();
          else
            press_target_->RaiseClick();
        }
      }
      double_press_ = false;
      break;
    }
    case MouseKind::Move:
      raise(target, on_form, MouseKind::Move);
      break;
  }
}

void Form::InputClick(int px, int py) {
  InputMouse(MouseKind::Down, kLeftButton, 0, px, py);
  InputMouse(MouseKind::Up, kLeftButton, 0, px, py);
}

void Form::InputDblClick(int px, int py) {
  InputClick(px, py);
  InputMouse(MouseKind::DoubleDown, kLeftButton, 0, px, py);
  InputMouse(MouseKind::Up, kLeftButton, 0, px, py);
}

void Form::InputKey(bool down, int keycode, int shift, bool auto_repeat) {
  auto& rt = Session::Current();
  if (rt.ended) return;
  const bool modifier = keycode == 16 || keycode == 17 || keycode == 18;
  if (down) {
    if (modifier && !auto_repeat) {
      repeat_key_ = keycode;
      repeat_shift_ = shift;
      repeat_due_ = rt.clock->Now() + 500;
    } else if (auto_repeat && keycode == repeat_key_) {
      repeat_key_ = 0;  // the window system repeats this one itself
    } else if (!modifier) {
      repeat_key_ = 0;
    }
    if (on_key_down) rt.Dispatch([&] { on_key_down(keycode, shift); });
    // F10 then enters the menu bar while it shows, as the desktop's own programs have it.
    if (keycode == kF10 && shift == 0 && !auto_repeat && !rt.ended) window_->EnterMenuBar();
  } else {
    if (keycode == repeat_key_) repeat_key_ = 0;
    if (on_key_up) rt.Dispatch([&] { on_key_up(keycode, shift); });
  }
  rt.TimersChanged();
}

double Form::key_repeat_due() const { return repeat_key_ ? repeat_due_ : HUGE_VAL; }

void Form::FireKeyRepeat() {
  auto& rt = Session::Current();
  const double now = rt.clock->Now();
  repeat_due_ = std::max(repeat_due_ + 33, now + 1);
  const int key = repeat_key_, shift = repeat_shift_;
  if (on_key_down) rt.Dispatch([&] { on_key_down(key, shift); });
}

}  // namespace form
