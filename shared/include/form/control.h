// The base classes of the controls a form is built from: every control has a name, an index in its
// control array and an owning form; a visual one shows on the form, a box one has a place and size
// in the owning form's units, kept exactly as written.
#pragma once

#include <functional>
#include <string>

#include "form/basics.h"
#include "form/property.h"

namespace form {

class Form;
class Surface;

using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

// What the mouse did, as the runtime hands it on: a press, a release, a move, or the press that
// makes a double click (the toolkit's double-click event, raised as MouseDown).
enum class MouseKind { Down, Up, Move, DoubleDown };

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
  virtual void RaiseMouse(MouseKind /*kind*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}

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

}  // namespace form
