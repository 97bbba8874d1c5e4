// The runtime's side of a form: what the window glue, the scheduler, the compositor and the test
// harness ask of it, and a program never needs. `Internals(form).Flush()`; a const form gives the
// const side only.
#pragma once

#include <vector>

#include "form/form.h"

class QImage;
class QWidget;

namespace form::detail {

template <class F>
class FormInternals {
 public:
  using Margins = detail::Margins;
  explicit FormInternals(F& form) : f_(form) {}

  // Showing: Show raises Load (the first time), shows the window and raises Resize; ShowWindow shows
  // it without waiting for Load to end, so a hold inside Load is seen as it happens.
  void Show() const { f_.Show(); }
  void ShowWindow() const { f_.ShowWindow(); }
  bool loaded() const { return f_.loaded(); }

  // Input at client pixel coordinates, routed to the light control under it or to the form; or
  // made over `hit` (a light control, or the form itself when null): input that waited through a
  // hold goes to what lay under the pointer when it was made.
  void InputMouse(MouseKind kind, int button, int shift, int px, int py) const {
    f_.InputMouse(kind, button, shift, px, py);
  }
  void InputMouseOn(VisualControl* hit, MouseKind kind, int button, int shift, int px, int py) const {
    f_.InputMouseOn(hit, kind, button, shift, px, py);
  }
  bool Shows(const VisualControl* c) const { return f_.Shows(c); }  // one of its controls, and visible
  void InputClick(int px, int py) const { f_.InputClick(px, py); }
  void InputDblClick(int px, int py) const { f_.InputDblClick(px, py); }
  void InputKey(bool down, int keycode, int shift, bool auto_repeat = false) const {
    f_.InputKey(down, keycode, shift, auto_repeat);
  }
  // A held Shift, Ctrl or Alt repeats where the window system does not repeat it.
  double key_repeat_due() const { return f_.key_repeat_due(); }
  void FireKeyRepeat() const { f_.FireKeyRepeat(); }
  void MoveFocusFrom(WidgetControl* leaving) const { f_.MoveFocusFrom(leaving); }

  // The window system's side: the client area was resized (pixels); the user drags the frame to
  // this size, or the window manager keeps the window at it without a word (pixels with the menu
  // bar); the user closes the window; the frame's margins are known or changed.
  void ClientResized(int w, int h) const { f_.ClientResized(w, h); }
  void WindowResizedByFrame(int w, int h) const { f_.WindowResizedByFrame(w, h); }
  void WindowKeptAt(int w, int h) const { f_.WindowKeptAt(w, h); }
  void CloseRequested() const { f_.CloseRequested(); }
  void FrameChanged() const { f_.FrameChanged(); }
  Margins margins() const { return f_.margins(); }
  int menu_bar_height() const { return f_.menu_bar_height(); }

  // Units and pixels.
  float units_per_pixel() const { return f_.units_per_pixel(); }
  int ToPixel(float units) const { return f_.ToPixel(units); }
  float ToUnits(int px) const { return f_.ToUnits(px); }

  // The surface, the window and the screen path.
  decltype(auto) surface() const { return f_.surface(); }
  Window& window() const { return f_.window(); }
  QWidget* client_widget() const { return f_.client_widget(); }
  int client_width() const { return f_.client_width(); }    // pixels
  int client_height() const { return f_.client_height(); }  // pixels
  const QImage& image() const { return f_.image(); }
  void Flush() const { f_.Flush(); }
  void Invalidate(const PixelRect& r) const { f_.Invalidate(r); }
  void ScreenUpdate(const PixelRect& r) const { f_.ScreenUpdate(r); }

  // The registry the controls keep.
  template <class C>
  void Register(C* c) const {
    f_.Register(c);
  }
  template <class C>
  void Unregister(C* c) const {
    f_.Unregister(c);
  }
  const std::vector<VisualControl*>& stacking() const { return f_.stacking(); }
  const std::vector<Timer*>& timers() const { return f_.timers(); }
  const std::vector<Menu*>& menus() const { return f_.menus(); }
  void MenusChanged() const { f_.MenusChanged(); }
  void UnitsChanged() const { f_.UnitsChanged(); }
  VisualControl* LightControlAt(int px, int py) const { return f_.LightControlAt(px, py); }

 private:
  F& f_;
};

inline FormInternals<Form> Internals(Form& form) { return FormInternals<Form>(form); }
inline FormInternals<const Form> Internals(const Form& form) { return FormInternals<const Form>(form); }

}  // namespace form::detail
