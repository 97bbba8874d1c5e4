// A form: one window of a program. A program derives its window class from Form and declares its
// controls as members, in the order of its stored layout.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/basics.h"
#include "form/controls.h"
#include "form/detail/pixel_region.h"
#include "form/property.h"

class QWidget;
class QImage;

namespace form {

class Window;  // the Qt side of a form
class Surface;
namespace detail {
template <class F>
class FormInternals;
// Frame margins in pixels.
struct Margins {
  int left, top, right, bottom;
  bool operator==(const Margins&) const = default;
};
}  // namespace detail

enum class LineMode { Line, Box, BoxFilled };  // the drawing method's plain, B and BF forms
constexpr LineMode B = LineMode::Box, BF = LineMode::BoxFilled;

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }

  Property<std::string> Caption;
  Property<Colour> BackColor;
  Property<Colour> ForeColor;       // default colour of the drawing methods
  Property<Colour> FillColor;       // stored with the layout; the drawing methods take their colours as arguments
  Property<form::Picture> Picture;  // drawn unscaled at the top left, under everything else
  Property<form::Picture> Icon;
  Property<WindowBorder> BorderStyle;
  Property<bool> MaxButton, MinButton;
  Property<Placement> StartUpPosition;
  Property<Scale> ScaleMode;
  // Outer size and place of the window in twips: the client area plus the frame's margins and the
  // menu bar. Setting the size raises Resize at once, nested.
  Property<float> Width, Height, Left, Top;
  // The client area in the form's units.
  Property<float> ScaleWidth, ScaleHeight;
  // The client area as a stored layout gives it, in twips whatever the ScaleMode: the outer size
  // follows from the frame and the menu bar. Raises Resize once loaded, like any change of size.
  void SetClientArea(float width_twips, float height_twips);

  // Drawing on the surface, in the form's units. Nothing keeps these: a repaint under a light
  // control, Cls or Refresh wipes them.
  void Line(float x1, float y1, float x2, float y2, Colour colour, LineMode mode = LineMode::Line);
  void PSet(float x, float y, Colour colour);
  void Circle(float x, float y, float radius, Colour colour);
  void Cls();
  void Refresh();
  // The colour shown at (x, y): picture, drawings and light controls; -1 outside the client area.
  Colour Point(float x, float y);

  // Stacking order, top first; controls not named keep their layout order below those named.
  // Heavy controls always lie above light ones, whatever the order says.
  void SetStackingOrder(const std::vector<VisualControl*>& top_first);
  // Keyboard focus order; the first control that can take the focus has it when the window opens.
  void SetTabOrder(const std::vector<WidgetControl*>& order);
  WidgetControl* ActiveControl() const;

  std::function<void()> on_load, on_click, on_dblclick, on_resize;
  std::function<void(int keycode, int shift)> on_key_down, on_key_up;
  MouseHandler on_mouse_down, on_mouse_up, on_mouse_move;

 private:
  // The runtime's side: the window glue, the scheduler, the compositor and the test harness reach
  // it through detail::FormInternals (form/detail/form_internals.h).
  template <class F>
  friend class detail::FormInternals;

  void Show();  // raises Load (first time), shows the window, raises Resize
  bool loaded() const { return loaded_; }
  // Shows the window without waiting for Load to end: a hold inside Load is seen as it happens.
  void ShowWindow();

  // Input at client pixel coordinates, routed to the light control under it or to the form.
  void InputMouse(MouseKind kind, int button, int shift, int px, int py);
  // The same for input made over `hit` (a light control, or the form itself when null): input that
  // waited through a hold goes to what lay under the pointer when it was made.
  void InputMouseOn(VisualControl* hit, MouseKind kind, int button, int shift, int px, int py);
  bool Shows(const VisualControl* c) const;  // one of this form's controls, and visible
  void InputClick(int px, int py);
  void InputDblClick(int px, int py);
  void InputKey(bool down, int keycode, int shift, bool auto_repeat = false);
  // A held Shift, Ctrl or Alt repeats as a keyboard repeats other keys, where the window system
  // does not repeat it: after 500 ms, then about 30 times a second.
  double key_repeat_due() const;
  void FireKeyRepeat();
  // The window system resized the client area (pixels).
  void ClientResized(int w, int h);
  // The window system's side, for the harness, in pixels with the menu bar: the user drags the
  // frame to this size; the window manager keeps the window at this size without a word, whatever
  // it was asked.
  void WindowResizedByFrame(int w, int h);
  void WindowKeptAt(int w, int h);
  void CloseRequested();

  // The focused control is hiding or being disabled: the focus goes to the next control in tab
  // order that can take it, or to the form itself.
  void MoveFocusFrom(WidgetControl* leaving);

  // Unit conversion: form units <-> pixels (nearest whole pixel, the same for painting and Point).
  float units_per_pixel() const { return scale_ == Scale::Twips ? 15.0f : 1.0f; }
  int ToPixel(float units) const;
  float ToUnits(int px) const { return float(px) * units_per_pixel(); }

  Surface& surface() { return *surface_; }
  const Surface& surface() const { return *surface_; }
  Window& window() { return *window_; }
  QWidget* client_widget() const;
  int client_width() const { return client_w_; }   // pixels
  int client_height() const { return client_h_; }  // pixels
  // Pending repaints are done before any drawing, Point or screen update.
  void Flush();
  void Invalidate(const PixelRect& r);    // repaint this area from the back layer and light controls
  void ScreenUpdate(const PixelRect& r);  // surface pixels changed; show them
  const QImage& image() const;

  // Registry kept by the controls themselves.
  void Register(VisualControl* c);
  void Register(class Timer* t);
  void Register(class Menu* m);
  void Unregister(VisualControl* c);
  void Unregister(class Timer* t);
  void Unregister(class Menu* m);
  const std::vector<VisualControl*>& stacking() const { return stacking_; }
  const std::vector<class Timer*>& timers() const { return timers_; }
  const std::vector<class Menu*>& menus() const { return menus_; }
  void MenusChanged();
  void UnitsChanged();
  VisualControl* LightControlAt(int px, int py) const;

  // Frame margins in pixels: the window system's once known, a fixed default before and where no
  // window manager frames the window.
  detail::Margins margins() const;
  // The window system has told the frame's real margins, or new ones: the outer size changed.
  void FrameChanged();
  int menu_bar_height() const;

  void SetClientSize(int w, int h, bool raise);
  void SetOuterSize(float w_twips, float h_twips);
  void RaiseResize();

  std::string name_;
  std::string caption_;
  Colour back_{colours::ButtonFace}, fore_{colours::Black}, fill_{colours::Black};
  form::Picture picture_{}, icon_{};
  WindowBorder border_{WindowBorder::Sizable};
  bool max_button_{true}, min_button_{true};
  Placement placement_{Placement::WindowsDefault};
  Scale scale_{Scale::Twips};
  int client_w_{320}, client_h_{240};
  bool loaded_{false}, shown_{false}, resized_{false};

  std::unique_ptr<Surface> surface_;
  std::unique_ptr<Window> window_;
  std::vector<VisualControl*> stacking_;  // top first
  std::vector<WidgetControl*> tab_order_;
  std::vector<class Timer*> timers_;
  std::vector<class Menu*> menus_;
  detail::PixelRegion dirty_;
  std::vector<std::pair<VisualControl*, PixelRect>> painted_;  // Flush's list of the controls it paints
  VisualControl* press_target_{nullptr};
  bool press_on_form_{false}, double_press_{false}, pressed_{false};
  int press_button_{0};
  int repeat_key_{0}, repeat_shift_{0};
  double repeat_due_{0};
};

}  // namespace form
