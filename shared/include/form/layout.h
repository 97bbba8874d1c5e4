// A form's stored layout as tables: one record a control, in the order of the layout, giving its
// place, caption, flags, colours and handler. The control itself carries its name, its index in a
// control array and (a menu item) its parent, as the form declares it. What a record leaves out
// keeps the control's own value.
#pragma once

#include <functional>
#include <initializer_list>

#include "form/basics.h"
#include "form/controls.h"

namespace form::layout {

// Left, top, width and height in the form's scale; without a size the control keeps its own (an
// image sized to its picture). For a line: its two ends, X1, Y1, X2, Y2.
struct Place {
  float left{0}, top{0}, width{-1}, height{-1};
};

enum Flag : unsigned {
  kHidden = 1u << 0,          // not visible at load
  kChecked = 1u << 1,         // a menu item's check mark
  kDisabled = 1u << 2,        // a menu item greyed, a timer stopped
  kWordWrap = 1u << 3,        // a label's caption wraps
  kCentred = 1u << 4,         // a label's caption centred
  kTransparent = 1u << 5,     // a label shows what lies behind it
  kBorder = 1u << 6,          // a label's single border
  kDisplayOnly = 1u << 7,     // a text box the user can neither type into nor tab to
  kMultiLine = 1u << 8,       // a text box of several lines
  kVerticalScroll = 1u << 9,  // a text box's vertical scroll bar
  kStretch = 1u << 10,        // an image stretched to its size
  kCircle = 1u << 11,         // a shape drawn as a circle
};

// A colour and a font that a record leaves as the control has them.
inline constexpr Colour kKeep = -1;
inline const Font kKeepFont{""};

// Colours, font and border width; the ones left out keep the control's own.
struct Look {
  Colour back{kKeep};   // back colour; a shape's fill, which makes it solid
  Colour fore{kKeep};   // text colour; a shape's or a line's border colour
  Font font{""};        // a font of no name keeps the control's own
  int border_width{0};  // a shape's or a line's, in pixels; 0 keeps it
};

struct Record {
  VisualControl& control;
  Place place;
  const char* caption{nullptr};  // a label's, button's or check box's Caption, a text box's Text
  unsigned flags{0};
  Look look{};
  const char* reader_name{nullptr};  // what a screen reader calls it, where its caption does not say
  Picture picture{};                 // an image's
  std::function<void()> handler{};   // Click; a text box's Change
};

struct MenuRecord {
  Menu& menu;
  const char* caption;
  unsigned flags{0};
  std::function<void()> handler{};  // Click
};

struct TimerRecord {
  Timer& timer;
  int interval;  // ms
  unsigned flags{0};
  std::function<void()> handler{};  // Timer
};

void Controls(std::initializer_list<Record> records);
void Menus(std::initializer_list<MenuRecord> records);
void Timers(std::initializer_list<TimerRecord> records);

}  // namespace form::layout
