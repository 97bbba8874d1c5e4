// The controls a form is built from. Light controls (Label, Image, Shape, Line) are painted by the
// form's compositor into its surface; heavy controls (CommandButton, TextBox, CheckBox) are real
// widgets above it. Positions and sizes are in the owning form's units, kept exactly as written.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/array.h"
#include "form/basics.h"
#include "form/errors.h"
#include "form/property.h"

class QWidget;
class QAction;
class QMenu;

namespace form {

class Form;
class Surface;

using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

class Control {
 public:
  static constexpr int kNoIndex = -1;
  Control(Form& owner, std::string name, int index);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // kNoIndex outside a control array
  Form& Owner() const { return owner_; }

 protected:
  Form& owner_;

 private:
  std::string name_;
  int index_;
};

// Anything that shows on the form.
class VisualControl : public Control {
 public:
  VisualControl(Form& owner, std::string name, int index);
  ~VisualControl() override;

  Property<bool> Visible;
  // What a screen reader calls the control, where its caption does not say it (a box-only check
  // box, a text box, a picture); empty: the caption, else the label beside it.
  Property<std::string> AccessibleName;

  // Repaints the control on screen now, even in the middle of a handler.
  void Refresh();

  // For the compositor and the window glue.
  virtual bool IsHeavy() const = 0;
  virtual PixelRect Bounds() const = 0;  // the pixels it may paint or cover
  virtual void Paint(Surface&, const PixelRect& /*clip*/) const {}
  virtual bool TakesMouse() const { return false; }  // Label and Image take clicks over their area
  bool visible() const { return visible_; }
  // The caption as the user sees it on the control (none for a picture, a text box or a check box
  // too small to show its caption).
  virtual std::string ShownCaption() const { return {}; }
  const std::string& accessible_name() const { return accessible_name_; }

  // Input entry points, used by the window glue and the test harness alike.
  virtual void RaiseClick() {}
  virtual void RaiseDblClick() {}
  virtual void RaiseMouse(int /*kind*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  }  // kind: 0 down, 1 up, 2 move

 protected:
  // The control's look or place is about to change / has changed: repaint what it covered and covers.
  void BeginChange();
  void EndChange();
  virtual void VisibilityChanged() {}
  bool visible_{true};

 private:
  std::string accessible_name_;
  PixelRect before_{};
  int changing_{0};
};

// A control with a box: Left, Top, Width, Height.
class BoxControl : public VisualControl {
 public:
  BoxControl(Form& owner, std::string name, int index);

  Property<float> Left, Top, Width, Height;
  void Move(float left, float top);
  void Move(float left, float top, float width, float height);

  PixelRect Bounds() const override;  // the box in pixels
  virtual void GeometryChanged() {}   // the form's units or this box moved

 protected:
  void SetBox(float left, float top, float width, float height);
  float left_{0}, top_{0}, width_{0}, height_{0};
};

// A light control that takes the mouse over its box: Label and Image.
class MouseBox : public BoxControl {
 public:
  MouseBox(Form& owner, std::string name, int index);

  std::function<void()> on_click, on_dblclick;
  MouseHandler on_mouse_down, on_mouse_up, on_mouse_move;

  bool IsHeavy() const override { return false; }
  bool TakesMouse() const override { return true; }
  void RaiseClick() override;
  void RaiseDblClick() override;
  void RaiseMouse(int kind, int button, int shift, float x, float y) override;
  // The program handles clicks on it: a reader offers it as something to press.
  bool Clickable() const { return on_click || on_dblclick || on_mouse_down || on_mouse_up; }
  // A press and release of `button` on its centre, as the mouse makes them (Click for the left one).
  void PressCentre(int button, int shift);
};

class Label : public MouseBox {
 public:
  Label(Form& owner, std::string name, int index = kNoIndex);

  Property<std::string> Caption;
  Property<Colour> BackColor, ForeColor;
  Property<int> BackStyle;    // kTransparent, kOpaque
  Property<int> BorderStyle;  // kNoBorder, kFixedSingle
  Property<int> Alignment;    // kLeftJustify, kRightJustify, kCenter
  Property<bool> WordWrap;    // with AutoSize: grow downwards rather than sideways
  Property<bool> AutoSize;
  Property<form::Font> Font;

  void Paint(Surface&, const PixelRect& clip) const override;
  std::string ShownCaption() const override { return caption_; }

 private:
  void FitToText();
  std::string caption_;
  Colour back_{colours::ButtonFace}, fore_{colours::WindowText};
  int back_style_{kOpaque}, border_style_{kNoBorder}, alignment_{kLeftJustify};
  bool word_wrap_{false}, auto_size_{false};
  form::Font font_{};
  // The caption's pixels, laid out once and kept until the caption, font, size or alignment
  // changes: a repaint only copies them.
  struct Text;
  std::shared_ptr<const Text> RenderText(int width, int height) const;
  mutable std::shared_ptr<const Text> text_;
};

class Image : public MouseBox {
 public:
  Image(Form& owner, std::string name, int index = kNoIndex);

  // Without Stretch the image takes its picture's size; with Stretch the picture fills the box.
  Property<form::Picture> Picture;
  Property<bool> Stretch;

  void Paint(Surface&, const PixelRect& clip) const override;

 private:
  void FitToPicture();
  form::Picture picture_{};
  bool stretch_{false};
};

// What a shape or line was last drawn from, and the pixels it gave (kept by the compositor).
using OutlineKey = std::array<int, 10>;
struct Outline;

// Rectangle, square, oval, circle (and rounded forms). Takes no mouse events.
// The border is BorderWidth pixels wide, centred on the outline.
class Shape : public BoxControl {
 public:
  Shape(Form& owner, std::string name, int index = kNoIndex);

  Property<int> Kind;  // the Shape property: kRectangle, kSquare, kOval, kCircle, kRoundedRectangle, kRoundedSquare
  Property<Colour> FillColor, BackColor, BorderColor;
  Property<int> FillStyle;    // kFillSolid, kFillTransparent
  Property<int> BackStyle;    // kTransparent, kOpaque
  Property<int> BorderWidth;  // pixels
  Property<int> BorderStyle;  // 0 no border, 1 solid

  bool IsHeavy() const override { return false; }
  PixelRect Bounds() const override;
  void Paint(Surface&, const PixelRect& clip) const override;

 private:
  int shape_{kRectangle};
  Colour fill_{colours::Black}, back_{colours::White}, border_{colours::Black};
  int fill_style_{kFillTransparent}, back_style_{kTransparent}, border_width_{1}, border_style_{1};
  mutable std::shared_ptr<const Outline> outline_;
};

// A straight line from (X1, Y1) to (X2, Y2). Takes no mouse events.
class Line : public VisualControl {
 public:
  Line(Form& owner, std::string name, int index = kNoIndex);

  Property<float> X1, Y1, X2, Y2;
  Property<Colour> BorderColor;
  Property<int> BorderWidth;  // pixels
  Property<int> BorderStyle;  // 0 transparent, 1 solid

  bool IsHeavy() const override { return false; }
  PixelRect Bounds() const override;
  void Paint(Surface&, const PixelRect& clip) const override;

 private:
  void SetEnd(float& field, float v);
  float x1_{0}, y1_{0}, x2_{0}, y2_{0};
  Colour colour_{colours::Black};
  int width_{1}, style_{1};
  mutable std::shared_ptr<const Outline> outline_;
};

// Base of the real widgets: buttons, text boxes, check boxes.
class WidgetControl : public BoxControl {
 public:
  WidgetControl(Form& owner, std::string name, int index);
  ~WidgetControl() override;

  Property<bool> Enabled;
  Property<form::Font> Font;  // by default the platform's control font
  Property<bool> TabStop;

  void SetFocus();
  bool HasFocus() const;
  bool enabled() const { return enabled_; }

  bool IsHeavy() const override { return true; }
  void GeometryChanged() override;
  QWidget* widget() const { return widget_; }

 protected:
  void Adopt(QWidget* w);  // takes the widget, applies box, visibility, font and enabled state
  void VisibilityChanged() override;
  virtual void ApplyLook() {}
  QWidget* widget_{nullptr};
  bool enabled_{true}, tab_stop_{true}, has_font_{false};
  form::Font font_{};
};

class CommandButton : public WidgetControl {
 public:
  CommandButton(Form& owner, std::string name, int index = kNoIndex);

  Property<std::string> Caption;

  std::function<void()> on_click;
  MouseHandler on_mouse_down, on_mouse_up;

  void RaiseClick() override;
  void RaiseMouse(int kind, int button, int shift, float x, float y) override;
  std::string ShownCaption() const override { return caption_; }

 private:
  std::string caption_;
};

class TextBox : public WidgetControl {
 public:
  TextBox(Form& owner, std::string name, int index = kNoIndex);

  // Setting Text to a new value raises Change at once, inside the statement that set it.
  Property<std::string> Text;
  Property<bool> MultiLine;
  Property<int> ScrollBars;  // kScrollNone .. kScrollBoth
  Property<Colour> BackColor, ForeColor;
  Property<bool> Locked;      // read-only for the user
  Property<int> Alignment;    // kLeftJustify, kRightJustify, kCenter
  Property<int> BorderStyle;  // kNoBorder, kFixedSingle

  std::function<void()> on_change;

  // The user's edit: the whole new text (typing one key, a paste, a deletion).
  void UserEdit(const std::string& text);

 private:
  void Rebuild();
  void ApplyLook() override;
  void SetTextFromCode(const std::string& text);
  std::string text_;
  bool multi_line_{false}, locked_{false};
  int scroll_bars_{kScrollNone}, alignment_{kLeftJustify}, border_style_{kFixedSingle};
  Colour back_{colours::White}, fore_{colours::WindowText};
  int quiet_{0};
};

class CheckBox : public WidgetControl {
 public:
  CheckBox(Form& owner, std::string name, int index = kNoIndex);

  Property<std::string> Caption;
  // Setting a new Value raises Click at once, as a click by the user does.
  Property<int> Value;  // kUnchecked, kChecked, kGrayed
  Property<Colour> BackColor, ForeColor;

  std::function<void()> on_click;

  void RaiseClick() override;  // the user's click: flips the box, then raises Click
  std::string ShownCaption() const override;

 private:
  void ApplyLook() override;
  void SetValue(int v);
  std::string caption_;
  int value_{kUnchecked};
  Colour back_{colours::ButtonFace}, fore_{colours::WindowText};
};

// Fires `on_timer` every Interval ms while Enabled, only between handlers.
// Switching it on or giving it a new Interval restarts its count; setting Enabled to the value it
// has changes nothing. Ticks missed while a handler ran are lost.
class Timer : public Control {
 public:
  Timer(Form& owner, std::string name, int index = kNoIndex);
  ~Timer() override;

  Property<int> Interval;
  Property<bool> Enabled;

  std::function<void()> on_timer;

  // For the scheduler.
  bool running() const { return enabled_ && interval_ > 0; }
  double due() const { return due_; }
  void Fire(double now);

 private:
  void Restart();
  int interval_{0};
  bool enabled_{true};
  double due_{0};
};

// A menu on the bar (no parent) or an item in a menu. A caption of "-" is a separator.
class Menu : public Control {
 public:
  Menu(Form& owner, std::string name, int index = kNoIndex, Menu* parent = nullptr);
  ~Menu() override;

  Property<std::string> Caption;
  Property<bool> Checked, Enabled, Visible;

  std::function<void()> on_click;

  Menu* parent() const { return parent_; }
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  bool checked() const { return checked_; }
  // The user chose it (the harness checks that it can be reached first).
  void RaiseClick();
  QAction* action() const { return action_; }

 private:
  void Apply();
  Menu* parent_;
  std::string caption_;
  bool checked_{false}, enabled_{true}, visible_{true};
  QAction* action_{nullptr};
  QMenu* menu_{nullptr};  // for a menu with items
  friend class Form;
};

// Controls of one kind sharing a name, with their declared index bounds.
// `img_Rune(7)` is a member; an index outside the bounds is a run-time error.
template <class T>
class ControlArray {
 public:
  template <class... Args>
  ControlArray(Form& owner, const std::string& name, int lower, int upper, Args&&... args) : lower_(lower) {
    for (int i = lower; i <= upper; ++i) members_.push_back(std::make_unique<T>(owner, name, i, args...));
  }

  T& operator()(int i) const {
    CheckSubscript(i, lower_, UBound());
    return *members_[size_t(i - lower_)];
  }
  T& operator[](int i) const { return (*this)(i); }
  int LBound() const { return lower_; }
  int UBound() const { return lower_ + int(members_.size()) - 1; }
  int Count() const { return int(members_.size()); }

  // Gives every member a handler that receives the member's index.
  template <class Bind>
  void Each(Bind bind) {
    for (auto& m : members_) bind(*m, m->Index());
  }

 private:
  int lower_;
  std::vector<std::unique_ptr<T>> members_;
};

}  // namespace form
