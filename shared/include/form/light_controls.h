// The light controls: Label, Image, Shape and Line. The form's compositor paints them into its
// surface, under the heavy controls.
#pragma once

#include <memory>
#include <string>

#include "form/control.h"

namespace form {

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
  void RaiseMouse(MouseKind kind, int button, int shift, float x, float y) override;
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

namespace detail {
struct Outline;  // what a shape or line was last drawn from, and the pixels it gave
}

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
  mutable std::shared_ptr<const detail::Outline> outline_;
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
  mutable std::shared_ptr<const detail::Outline> outline_;
};

}  // namespace form
