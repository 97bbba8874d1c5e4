// The controls: properties, painting of the light ones, the widgets of the heavy ones.
#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>

#include "accessibility.h"
#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/form.h"
#include "qt_util.h"
#include "surface.h"
#include "widgets.h"
#include "window.h"

namespace form {

using detail::Session;

namespace {
void Raise(const std::function<void()>& h) { Session::Current().Dispatch(h); }
}  // namespace

// ---------------------------------------------------------------------------------------------
Control::Control(Form& owner, std::string name, int index) : owner_(owner), name_(std::move(name)), index_(index) {}
Control::~Control() = default;

// ---------------------------------------------------------------------------------------------
VisualControl::VisualControl(Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index),
      Visible([this] { return visible_; },
              [this](const bool& v) {
                if (v == visible_) return;
                BeginChange();
                visible_ = v;
                EndChange();
                VisibilityChanged();
                accessibility::VisibilityChanged(*this);
              }),
      AccessibleName([this] { return accessible_name_; },
                     [this](const std::string& v) {
                       if (v == accessible_name_) return;
                       accessible_name_ = v;
                       accessibility::NameChanged(*this);
                     }) {
  detail::Internals(owner_).Register(this);
  accessibility::ControlMade(*this);
}

VisualControl::~VisualControl() {
  accessibility::ControlGone(*this);
  detail::Internals(owner_).Unregister(this);
}

void VisualControl::BeginChange() {
  if (changing_++ == 0) before_ = (!IsHeavy() && visible_) ? Bounds() : PixelRect{};
}

void VisualControl::EndChange() {
  if (--changing_ != 0 || IsHeavy()) return;
  const PixelRect after = visible_ ? Bounds() : PixelRect{};
  if (before_.intersects(after)) {
    detail::Internals(owner_).Invalidate(before_.united(after));
  } else {
    detail::Internals(owner_).Invalidate(before_);
    detail::Internals(owner_).Invalidate(after);
  }
}

void VisualControl::Refresh() {
  if (IsHeavy()) {
    detail::Internals(owner_).Flush();
    if (auto* w = static_cast<WidgetControl*>(this)->widget()) w->repaint();
    return;
  }
  // A light control repaints its area anew (over any drawing there) and shows it at once.
  if (visible_) detail::Internals(owner_).Invalidate(Bounds());
  detail::Internals(owner_).Flush();
  detail::Internals(owner_).window().presenter().ShowNow(Bounds());
}

// ---------------------------------------------------------------------------------------------
BoxControl::BoxControl(Form& owner, std::string name, int index)
    : VisualControl(owner, std::move(name), index),
      Left([this] { return left_; }, [this](const float& v) { SetBox(v, top_, width_, height_); }),
      Top([this] { return top_; }, [this](const float& v) { SetBox(left_, v, width_, height_); }),
      Width([this] { return width_; }, [this](const float& v) { SetBox(left_, top_, v, height_); }),
      Height([this] { return height_; }, [this](const float& v) { SetBox(left_, top_, width_, v); }) {}

void BoxControl::Move(float left, float top) { SetBox(left, top, width_, height_); }
void BoxControl::Move(float left, float top, float width, float height) { SetBox(left, top, width, height); }

void BoxControl::SetBox(float left, float top, float width, float height) {
  width = std::max(0.0f, width);
  height = std::max(0.0f, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const auto place = [&](float l, float t, float w, float h) { left_ = l, top_ = t, width_ = w, height_ = h; };
  const float from[] = {left_, top_, width_, height_};
  const PixelRect was = Bounds();
  place(left, top, width, height);
  // A move by less than a pixel that leaves the control on the same pixels changes nothing on the
  // screen (a formation marching by fractions of a pixel a tick): nothing is drawn anew.
  if (Bounds() == was) return;
  place(from[0], from[1], from[2], from[3]);
  BeginChange();
  place(left, top, width, height);
  EndChange();
  GeometryChanged();
}

PixelRect BoxControl::Bounds() const {
  const auto form = detail::Internals(owner_);
  return {form.ToPixel(left_), form.ToPixel(top_), form.ToPixel(left_ + width_), form.ToPixel(top_ + height_)};
}

// A property of a widget whose setter hands the new look to the widget.
#define WIDGET_PROPERTY(field)                      \
  [this] { return field; }, [this](const auto& v) { \
    field = v;                                      \
    ApplyLook();                                    \
  }

// A property whose setter repaints the control when the value changes.
#define LOOK_PROPERTY(field)                        \
  [this] { return field; }, [this](const auto& v) { \
    if (v == field) return;                         \
    BeginChange();                                  \
    field = v;                                      \
    EndChange();                                    \
  }

// ---------------------------------------------------------------------------------------------
MouseBox::MouseBox(Form& owner, std::string name, int index) : BoxControl(owner, std::move(name), index) {}

void MouseBox::RaiseClick() { Raise(on_click); }
void MouseBox::RaiseDblClick() { Raise(on_dblclick); }
void MouseBox::RaiseMouse(MouseKind kind, int button, int shift, float x, float y) {
  const MouseHandler& h = kind == MouseKind::Down ? on_mouse_down : kind == MouseKind::Up ? on_mouse_up : on_mouse_move;
  if (h) Raise([&] { h(button, shift, x, y); });
}

void MouseBox::PressCentre(int button, int shift) {
  const float x = width_ / 2, y = height_ / 2;
  RaiseMouse(MouseKind::Down, button, shift, x, y);
  RaiseMouse(MouseKind::Up, button, shift, x, y);
  if (button == kLeftButton) RaiseClick();
}

// ---------------------------------------------------------------------------------------------
Label::Label(Form& owner, std::string name, int index)
    : MouseBox(owner, std::move(name), index),
      Caption([this] { return caption_; },
              [this](const std::string& v) {
                if (v == caption_) return;
                BeginChange();
                caption_ = v;
                if (auto_size_) FitToText();
                EndChange();
                accessibility::NameChanged(*this);
              }),
      BackColor(LOOK_PROPERTY(back_)),
      ForeColor(LOOK_PROPERTY(fore_)),
      BackStyle(LOOK_PROPERTY(back_style_)),
      BorderStyle(LOOK_PROPERTY(border_style_)),
      Alignment(LOOK_PROPERTY(alignment_)),
      WordWrap(LOOK_PROPERTY(word_wrap_)),
      AutoSize([this] { return auto_size_; },
               [this](const bool& v) {
                 auto_size_ = v;
                 if (v) FitToText();
               }),
      Font([this] { return font_; },
           [this](const form::Font& v) {
             if (v == font_) return;
             BeginChange();
             font_ = v;
             if (auto_size_) FitToText();
             EndChange();
           }) {}

void Label::FitToText() {
  const QFontMetrics fm(ToQFont(font_));
  const int border = border_style_ ? 2 : 0;
  const auto form = detail::Internals(owner_);
  QRect r;
  if (word_wrap_) {
    const int w = std::max(1, form.ToPixel(left_ + width_) - form.ToPixel(left_) - border);
    r = fm.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, Q(caption_));
    SetBox(left_, top_, width_, form.ToUnits(r.height() + border));
  } else {
    r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, Q(caption_));
    SetBox(left_, top_, form.ToUnits(r.width() + border), form.ToUnits(r.height() + border));
  }
}

// A caption rendered once. The strokes are crisp (a pixel is the ForeColor or left alone), as the
// classic screen drew small text, so the colour shows exactly; the layout is the toolkit's, as
// measured for AutoSize.
struct Label::Text {
  std::string caption;
  form::Font font;
  int width, height, alignment;
  Ink ink;  // from the text box's top left

  bool Fits(const Label& l, int w, int h) const {
    return w == width && h == height && l.alignment_ == alignment && l.font_ == font && l.caption_ == caption;
  }
};

void Label::Paint(Surface& s, const PixelRect& clip) const {
  const PixelRect b = Bounds();
  const PixelRect c = b.intersected(clip);
  if (c.empty()) return;
  if (back_style_ == kOpaque) s.Fill(c, back_);
  int inset = 0;
  if (border_style_ == kFixedSingle) {
    // A thin sunken edge, as the classic look draws a bordered label.
    s.Fill(PixelRect{b.x0, b.y0, b.x1, b.y0 + 1}.intersected(c), RGB(128, 128, 128));
    s.Fill(PixelRect{b.x0, b.y0, b.x0 + 1, b.y1}.intersected(c), RGB(128, 128, 128));
    s.Fill(PixelRect{b.x0, b.y1 - 1, b.x1, b.y1}.intersected(c), RGB(255, 255, 255));
    s.Fill(PixelRect{b.x1 - 1, b.y0, b.x1, b.y1}.intersected(c), RGB(255, 255, 255));
    inset = 1;
  }
  if (caption_.empty()) return;
  const PixelRect box{b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset};
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  if (w <= 0 || h <= 0) return;
  if (!text_ || !text_->Fits(*this, w, h)) text_ = RenderText(w, h);
  text_->ink.Paint(s, box.x0, box.y0, c.intersected(box), fore_);
}

std::shared_ptr<const Label::Text> Label::RenderText(int w, int h) const {
  auto text = std::make_shared<Text>(Text{caption_, font_, w, h, alignment_, {}});
  const QFont font = ToQFont(font_);
  const QString caption = Q(caption_);
  int flags = Qt::AlignTop | Qt::TextWordWrap;
  flags |= alignment_ == kCenter ? Qt::AlignHCenter : alignment_ == kRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  // Only the part of the box that the text can reach is rendered, so a huge label costs no more
  // than its text; the margin takes in strokes that reach past their advance (italics, accents).
  const QRect laid = QFontMetrics(font).boundingRect(QRect(0, 0, w, h), flags, caption);
  const int margin = font.pixelSize() / 2 + 2;
  const QRect area = laid.adjusted(-margin, -margin, margin, margin).intersected(QRect(0, 0, w, h));
  if (area.isEmpty()) return text;
  QImage picture(area.size(), QImage::Format_RGB32);
  if (picture.isNull()) return text;  // beyond what memory allows: the label shows no text
  picture.fill(0xFF000000u);
  {
    QPainter p(&picture);
    p.translate(-area.topLeft());
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, w, h), flags, caption);
  }
  // White on black: the green is the stroke's coverage. Half a pixel or more takes the pixel.
  text->ink = Ink(picture, {0, 0, picture.width(), picture.height()}, area.x(), area.y(),
                  [](QRgb p) { return qGreen(p) >= 128; });
  return text;
}

// ---------------------------------------------------------------------------------------------
Image::Image(Form& owner, std::string name, int index)
    : MouseBox(owner, std::move(name), index),
      Picture([this] { return picture_; },
              [this](const form::Picture& v) {
                if (v == picture_) return;
                BeginChange();
                picture_ = v;
                if (!stretch_) FitToPicture();
                EndChange();
              }),
      Stretch([this] { return stretch_; },
              [this](const bool& v) {
                if (v == stretch_) return;
                BeginChange();
                stretch_ = v;
                if (!stretch_) FitToPicture();
                EndChange();
              }) {}

void Image::FitToPicture() {
  if (picture_.empty()) return;
  const auto form = detail::Internals(owner_);
  SetBox(left_, top_, form.ToUnits(picture_.width()), form.ToUnits(picture_.height()));
}

void Image::Paint(Surface& s, const PixelRect& clip) const {
  if (picture_.empty()) return;
  const PixelRect b = Bounds();
  const PixelRect dst = stretch_ ? b : PixelRect{b.x0, b.y0, b.x0 + picture_.width(), b.y0 + picture_.height()};
  s.Blit(*picture_.image(), dst, clip.intersected(b));
}

// ---------------------------------------------------------------------------------------------
Shape::Shape(Form& owner, std::string name, int index)
    : BoxControl(owner, std::move(name), index),
      Kind(LOOK_PROPERTY(shape_)),
      FillColor(LOOK_PROPERTY(fill_)),
      BackColor(LOOK_PROPERTY(back_)),
      BorderColor(LOOK_PROPERTY(border_)),
      FillStyle(LOOK_PROPERTY(fill_style_)),
      BackStyle(LOOK_PROPERTY(back_style_)),
      BorderWidth([this] { return border_width_; },
                  [this](const int& v) {
                    const int w = std::clamp(v, 1, 8192);
                    if (w == border_width_) return;
                    BeginChange();
                    border_width_ = w;
                    EndChange();
                  }),
      BorderStyle(LOOK_PROPERTY(border_style_)) {}

// What a shape or line was last drawn from, wherever it stands: its kind or its ends' offsets, its
// size and its look.
using OutlineKey = std::array<int, 7>;

// A shape or line as the toolkit drew it: its face and its border, as runs from the corner `at` it
// was drawn at. Drawn whole, it serves at any place a whole-pixel shift away (the toolkit rasterises
// a shifted drawing exactly as it was: a moving ball is drawn once); cut by the surface's edge, only
// where it was drawn, on a surface of the same size.
struct detail::Outline {
  OutlineKey key;
  int at_x, at_y;
  bool whole;
  QSize surface;
  Ink face, border;

  bool Serves(const OutlineKey& k, int x, int y, const Surface& s) const {
    return key == k && (whole || (x == at_x && y == at_y && surface == QSize(s.width(), s.height())));
  }
};
using detail::Outline;

namespace {
// The colours an outline is sketched in, to tell its face from its border.
const QColor kSketchFace(0, 0, 255), kSketchBorder(255, 0, 0);

// `area` is what the sketch was asked to cover, (x, y) the corner its drawing is measured from.
std::shared_ptr<const Outline> MakeOutline(const OutlineKey& key, int x, int y, const PixelRect& area, const Surface& s,
                                           const Surface::Sketched& sketch) {
  const QRgb face = kSketchFace.rgb(), border = kSketchBorder.rgb();
  const QImage& pic = sketch.picture;
  const PixelRect all{0, 0, pic.width(), pic.height()};
  const int dx = sketch.area.x0 - x, dy = sketch.area.y0 - y;
  return std::make_shared<const Outline>(Outline{key, x, y, sketch.area == area, QSize(s.width(), s.height()),
                                                 Ink(pic, all, dx, dy, [&](QRgb p) { return p == face; }),
                                                 Ink(pic, all, dx, dy, [&](QRgb p) { return p == border; })});
}
}  // namespace

namespace {
// How far a border of width w reaches outside the outline, and how far inside.
int Outside(int w) { return w / 2; }
int Inside(int w) { return w - w / 2; }
}  // namespace

PixelRect Shape::Bounds() const {
  PixelRect b = BoxControl::Bounds();
  const int e = border_style_ ? Outside(border_width_) + 1 : 0;
  return {b.x0 - e, b.y0 - e, b.x1 + e, b.y1 + e};
}

void Shape::Paint(Surface& s, const PixelRect& clip) const {
  PixelRect b = BoxControl::Bounds();
  const bool square = shape_ == kSquare || shape_ == kCircle || shape_ == kRoundedSquare;
  if (square) {
    const int side = std::min(b.x1 - b.x0, b.y1 - b.y0);
    const int x = b.x0 + (b.x1 - b.x0 - side) / 2, y = b.y0 + (b.y1 - b.y0 - side) / 2;
    b = {x, y, x + side, y + side};
  }
  if (b.empty()) return;
  const bool filled = fill_style_ == kFillSolid || back_style_ == kOpaque;
  const Colour face = fill_style_ == kFillSolid ? fill_ : back_;
  const bool bordered = border_style_ != 0;
  const int w = border_width_;
  if (shape_ == kRectangle || shape_ == kSquare) {
    if (filled) s.Fill(b.intersected(clip), face);
    if (bordered) {
      const PixelRect outer{b.x0 - Outside(w), b.y0 - Outside(w), b.x1 + Outside(w), b.y1 + Outside(w)};
      const PixelRect inner{b.x0 + Inside(w), b.y0 + Inside(w), b.x1 - Inside(w), b.y1 - Inside(w)};
      if (inner.empty()) {
        s.Fill(outer.intersected(clip), border_);
      } else {
        s.Fill(PixelRect{outer.x0, outer.y0, outer.x1, inner.y0}.intersected(clip), border_);
        s.Fill(PixelRect{outer.x0, inner.y1, outer.x1, outer.y1}.intersected(clip), border_);
        s.Fill(PixelRect{outer.x0, inner.y0, inner.x0, inner.y1}.intersected(clip), border_);
        s.Fill(PixelRect{inner.x1, inner.y0, outer.x1, inner.y1}.intersected(clip), border_);
      }
    }
    return;
  }
  if (!filled && !bordered) return;
  // Ovals and rounded boxes are drawn once by the toolkit and kept until the shape changes, so a
  // repaint of a small area no longer traces the whole outline.
  const OutlineKey key{shape_, b.x1 - b.x0, b.y1 - b.y0, filled, bordered, w, 0};
  if (!outline_ || !outline_->Serves(key, b.x0, b.y0, s)) {
    const PixelRect area{b.x0 - w / 2 - 2, b.y0 - w / 2 - 2, b.x1 + w / 2 + 2, b.y1 + w / 2 + 2};
    const Surface::Sketched sketch = s.Sketch(area, [&](QPainter& p) {
      p.setBrush(filled ? QBrush(kSketchFace) : QBrush(Qt::NoBrush));
      if (bordered) {
        QPen pen(kSketchBorder);
        pen.setWidth(w);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
      } else {
        p.setPen(Qt::NoPen);
      }
      const QRectF r(b.x0, b.y0, b.x1 - b.x0 - 1, b.y1 - b.y0 - 1);
      if (shape_ == kOval || shape_ == kCircle) {
        p.drawEllipse(r);
      } else {
        const double radius = std::min(r.width(), r.height()) / 6.0;
        p.drawRoundedRect(r, radius, radius);
      }
    });
    outline_ = MakeOutline(key, b.x0, b.y0, area, s, sketch);
  }
  outline_->face.Paint(s, b.x0, b.y0, clip, face);
  outline_->border.Paint(s, b.x0, b.y0, clip, border_);
}

// ---------------------------------------------------------------------------------------------
Line::Line(Form& owner, std::string name, int index)
    : VisualControl(owner, std::move(name), index),
      X1([this] { return x1_; }, [this](const float& v) { SetEnd(x1_, v); }),
      Y1([this] { return y1_; }, [this](const float& v) { SetEnd(y1_, v); }),
      X2([this] { return x2_; }, [this](const float& v) { SetEnd(x2_, v); }),
      Y2([this] { return y2_; }, [this](const float& v) { SetEnd(y2_, v); }),
      BorderColor(LOOK_PROPERTY(colour_)),
      BorderWidth([this] { return width_; },
                  [this](const int& v) {
                    const int w = std::clamp(v, 1, 8192);
                    if (w == width_) return;
                    BeginChange();
                    width_ = w;
                    EndChange();
                  }),
      BorderStyle(LOOK_PROPERTY(style_)) {}

void Line::SetEnd(float& field, float v) {
  if (v == field) return;
  BeginChange();
  field = v;
  EndChange();
}

PixelRect Line::Bounds() const {
  const auto form = detail::Internals(owner_);
  const int ax = form.ToPixel(x1_), ay = form.ToPixel(y1_), bx = form.ToPixel(x2_), by = form.ToPixel(y2_);
  const int e = width_ / 2 + 1;
  return {std::min(ax, bx) - e, std::min(ay, by) - e, std::max(ax, bx) + e + 1, std::max(ay, by) + e + 1};
}

void Line::Paint(Surface& s, const PixelRect& clip) const {
  if (style_ == 0) return;
  const auto form = detail::Internals(owner_);
  const int ax = form.ToPixel(x1_), ay = form.ToPixel(y1_), bx = form.ToPixel(x2_), by = form.ToPixel(y2_);
  // Drawn once by the toolkit and kept until the line moves: a clock's hands cross many repaints.
  const OutlineKey key{bx - ax, by - ay, width_, 0, 0, 0, 0};
  if (!outline_ || !outline_->Serves(key, ax, ay, s)) {
    const PixelRect area = Bounds();
    const Surface::Sketched sketch = s.Sketch(area, [&](QPainter& p) {
      QPen pen(kSketchBorder);
      pen.setWidth(width_);
      pen.setCapStyle(width_ > 1 ? Qt::RoundCap : Qt::SquareCap);
      p.setPen(pen);
      p.drawLine(ax, ay, bx, by);
    });
    outline_ = MakeOutline(key, ax, ay, area, s, sketch);
  }
  outline_->border.Paint(s, ax, ay, clip, colour_);
}

// ---------------------------------------------------------------------------------------------
WidgetControl::WidgetControl(Form& owner, std::string name, int index)
    : BoxControl(owner, std::move(name), index),
      Enabled([this] { return enabled_; },
              [this](const bool& v) {
                if (!v && HasFocus()) detail::Internals(owner_).MoveFocusFrom(this);
                enabled_ = v;
                if (widget_) widget_->setEnabled(v);
              }),
      Font([this] { return has_font_ ? font_ : form::Font{}; },
           [this](const form::Font& v) {
             font_ = v;
             has_font_ = true;
             if (widget_) widget_->setFont(ToQFont(v));
           }),
      TabStop([this] { return tab_stop_; },
              [this](const bool& v) {
                tab_stop_ = v;
                if (widget_) widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
              }) {}

WidgetControl::~WidgetControl() { delete widget_; }

void WidgetControl::Adopt(QWidget* w) {
  delete widget_;
  widget_ = w;
  w->setParent(detail::Internals(owner_).client_widget());
  w->setFont(has_font_ ? ToQFont(font_) : DefaultControlFont());
  w->setEnabled(enabled_);
  w->setFocusPolicy(tab_stop_ ? Qt::StrongFocus : Qt::ClickFocus);
  // A press with any button belongs to the control alone, even one it ignores (a right click on a
  // button): it never reaches the form underneath.
  w->setAttribute(Qt::WA_NoMousePropagation);
  GeometryChanged();
  ApplyLook();
  w->setVisible(visible_);
  accessibility::NameChanged(*this);
}

void WidgetControl::GeometryChanged() {
  if (!widget_) return;
  const PixelRect b = Bounds();
  widget_->setGeometry(b.x0, b.y0, std::max(0, b.x1 - b.x0), std::max(0, b.y1 - b.y0));
}

void WidgetControl::VisibilityChanged() {
  if (!widget_) return;
  // A focused control that hides (or is disabled, above) hands the focus on itself, as a plain
  // move: the toolkit would move it as a Tab, which selects a text box's whole text for the next
  // key to replace.
  if (!visible_ && HasFocus()) detail::Internals(owner_).MoveFocusFrom(this);
  widget_->setVisible(visible_);
}

void WidgetControl::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool WidgetControl::HasFocus() const {
  return widget_ && detail::Internals(owner_).window().top()->focusWidget() == widget_;
}

// ---------------------------------------------------------------------------------------------
CommandButton::CommandButton(Form& owner, std::string name, int index)
    : WidgetControl(owner, std::move(name), index),
      Caption([this] { return caption_; },
              [this](const std::string& v) {
                caption_ = v;
                if (widget_) static_cast<QPushButton*>(widget_)->setText(Q(v));
              }) {
  auto* b = new ClassicButton();
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, [this] { RaiseClick(); });
  InstallMouseFilter(b, this);
  Adopt(b);
}

void CommandButton::RaiseClick() { Raise(on_click); }
void CommandButton::RaiseMouse(MouseKind kind, int button, int shift, float x, float y) {
  const MouseHandler& h = kind == MouseKind::Down ? on_mouse_down
                          : kind == MouseKind::Up ? on_mouse_up
                                                  : MouseHandler{};
  if (h) Raise([&] { h(button, shift, x, y); });
}

// ---------------------------------------------------------------------------------------------
TextBox::TextBox(Form& owner, std::string name, int index)
    : WidgetControl(owner, std::move(name), index),
      Text([this] { return text_; }, [this](const std::string& v) { SetTextFromCode(v); }),
      MultiLine([this] { return multi_line_; },
                [this](const bool& v) {
                  if (v == multi_line_) return;
                  multi_line_ = v;
                  Rebuild();
                }),
      ScrollBars(WIDGET_PROPERTY(scroll_bars_)),
      BackColor(WIDGET_PROPERTY(back_)),
      ForeColor(WIDGET_PROPERTY(fore_)),
      Locked(WIDGET_PROPERTY(locked_)),
      Alignment(WIDGET_PROPERTY(alignment_)),
      BorderStyle(WIDGET_PROPERTY(border_style_)) {
  Rebuild();
}

void TextBox::Rebuild() {
  const bool focused = HasFocus();
  ++quiet_;
  if (multi_line_) {
    auto* e = new ClassicTextEdit();
    e->setPlainText(Q(text_));
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setTabChangesFocus(true);  // Tab moves on to the next control, as in any classic text box
    QObject::connect(e, &QPlainTextEdit::textChanged, [this, e] {
      if (!quiet_) UserEdit(S(e->toPlainText()));
    });
    Adopt(e);
  } else {
    auto* e = new ClassicLineEdit();
    e->setText(Q(text_));
    QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) {
      if (!quiet_) UserEdit(S(t));
    });
    Adopt(e);
  }
  --quiet_;
  if (focused) SetFocus();
}

void TextBox::ApplyLook() {
  if (!widget_) return;
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Base, ToQColor(back_));
  pal.setColor(QPalette::Text, ToQColor(fore_));
  widget_->setPalette(pal);
  const Qt::Alignment a = alignment_ == kCenter         ? Qt::AlignHCenter
                          : alignment_ == kRightJustify ? Qt::AlignRight
                                                        : Qt::AlignLeft;
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    e->setReadOnly(locked_);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setFrame(border_style_ != kNoBorder);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    e->setReadOnly(locked_);
    // Read-only, it still shows its text cursor while it has the focus.
    if (locked_) e->setTextInteractionFlags(e->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    e->setFrameShape(border_style_ != kNoBorder ? QFrame::StyledPanel : QFrame::NoFrame);
    const bool v = scroll_bars_ == kScrollVertical || scroll_bars_ == kScrollBoth;
    const bool h = scroll_bars_ == kScrollHorizontal || scroll_bars_ == kScrollBoth;
    e->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  }
}

void TextBox::SetTextFromCode(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++quiet_;
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) e->setText(Q(text));
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setPlainText(Q(text));
  --quiet_;
  Raise(on_change);
}

void TextBox::UserEdit(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++quiet_;
  if (auto* e = qobject_cast<QLineEdit*>(widget_); e && S(e->text()) != text) e->setText(Q(text));
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_); e && S(e->toPlainText()) != text) e->setPlainText(Q(text));
  --quiet_;
  Raise(on_change);
}

// ---------------------------------------------------------------------------------------------
CheckBox::CheckBox(Form& owner, std::string name, int index)
    : WidgetControl(owner, std::move(name), index),
      Caption(WIDGET_PROPERTY(caption_)),
      Value([this] { return value_; }, [this](const int& v) { SetValue(v); }),
      BackColor(WIDGET_PROPERTY(back_)),
      ForeColor(WIDGET_PROPERTY(fore_)) {
  auto* b = new ClassicCheckBox();
  QObject::connect(b, &QAbstractButton::clicked, [this] { RaiseClick(); });
  Adopt(b);
}

void CheckBox::ApplyLook() {
  auto* b = static_cast<ClassicCheckBox*>(widget_);
  if (!b) return;
  b->setText(Q(caption_));
  b->state = value_;
  QPalette pal = b->palette();
  pal.setColor(QPalette::Window, ToQColor(back_));
  pal.setColor(QPalette::WindowText, ToQColor(fore_));
  b->setPalette(pal);
  b->update();
}

void CheckBox::RaiseClick() {
  value_ = value_ == kChecked ? kUnchecked : kChecked;
  ApplyLook();
  accessibility::StateChanged(*this);
  Raise(on_click);
}

void CheckBox::SetValue(int v) {
  if (v < kUnchecked || v > kGrayed) RuntimeError(errors::kInvalidPropertyValue);
  if (v == value_) return;
  value_ = v;
  ApplyLook();
  accessibility::StateChanged(*this);
  Raise(on_click);
}

std::string CheckBox::ShownCaption() const {
  // A box-only check box (the caption's room taken by the box) shows no caption.
  return widget_ && ClassicCheckBox::ShowsCaption(widget_->size()) ? caption_ : std::string();
}

// ---------------------------------------------------------------------------------------------
Timer::Timer(Form& owner, std::string name, int index)
    : Control(owner, std::move(name), index),
      Interval([this] { return interval_; },
               [this](const int& v) {
                 if (v < 0 || v > 65535) RuntimeError(errors::kInvalidPropertyValue);
                 if (v == interval_) return;
                 interval_ = v;
                 Restart();
               }),
      Enabled([this] { return enabled_; },
              [this](const bool& v) {
                if (v == enabled_) return;
                enabled_ = v;
                Restart();
              }) {
  detail::Internals(owner_).Register(this);
  Restart();
}

Timer::~Timer() { detail::Internals(owner_).Unregister(this); }

void Timer::Restart() {
  auto& rt = Session::Current();
  due_ = (rt.clock ? rt.clock->Now() : 0.0) + interval_;
  rt.TimersChanged();
}

void Timer::Fire(double now) {
  // The next tick keeps the period; ticks missed while handlers ran are dropped.
  if (interval_ > 0) {
    const double k = std::floor((now - due_) / interval_) + 1;
    due_ += std::max(1.0, k) * interval_;
  }
  Raise(on_timer);
}

// ---------------------------------------------------------------------------------------------
Menu::Menu(Form& owner, std::string name, int index, Menu* parent)
    : Control(owner, std::move(name), index),
      Caption([this] { return caption_; },
              [this](const std::string& v) {
                caption_ = v;
                Apply();
              }),
      Checked([this] { return checked_; },
              [this](const bool& v) {
                checked_ = v;
                Apply();
              }),
      Enabled([this] { return enabled_; },
              [this](const bool& v) {
                enabled_ = v;
                Apply();
              }),
      Visible([this] { return visible_; },
              [this](const bool& v) {
                if (v == visible_) return;
                visible_ = v;
                Apply();
                if (!parent_) detail::Internals(owner_).MenusChanged();
              }),
      parent_(parent) {
  QMenuBar* bar = detail::Internals(owner_).window().menu_bar();
  if (!parent_) {
    menu_ = new QMenu(bar);
    action_ = menu_->menuAction();
    bar->addAction(action_);
  } else {
    if (!parent_->menu_) {
      parent_->menu_ = new QMenu(bar);
      parent_->action_->setMenu(parent_->menu_);
    }
    action_ = new QAction(parent_->menu_);
    action_->setCheckable(true);
    parent_->menu_->addAction(action_);
    QObject::connect(action_, &QAction::triggered, [this] {
      action_->setChecked(checked_);  // the program decides the check mark, not the click
      RaiseClick();
    });
  }
  detail::Internals(owner_).Register(this);
  Apply();
}

Menu::~Menu() { detail::Internals(owner_).Unregister(this); }

void Menu::Apply() {
  if (!action_) return;
  action_->setText(Q(caption_));
  action_->setSeparator(parent_ && caption_ == "-");
  action_->setChecked(checked_);
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
}

void Menu::RaiseClick() { Raise(on_click); }

}  // namespace form
