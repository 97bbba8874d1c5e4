// The heavy controls: CommandButton, TextBox and CheckBox, real widgets above the form's surface.
#pragma once

#include <functional>
#include <string>

#include "form/control.h"

class QWidget;

namespace form {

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
  void RaiseMouse(MouseKind kind, int button, int shift, float x, float y) override;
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

}  // namespace form
