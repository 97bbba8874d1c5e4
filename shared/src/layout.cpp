#include "form/layout.h"

namespace form::layout {
namespace {

template <class T>
T* As(VisualControl& c) {
  return dynamic_cast<T*>(&c);
}

void Apply(const Record& r) {
  const unsigned f = r.flags;
  VisualControl& c = r.control;
  if (auto* image = As<Image>(c)) {
    if (f & kStretch) image->Stretch = true;
    if (!r.picture.empty()) image->Picture = r.picture;
  }
  if (auto* box = As<BoxControl>(c)) {
    const Place& p = r.place;
    if (p.width < 0 || p.height < 0) {
      box->Move(p.left, p.top);
    } else {
      box->Move(p.left, p.top, p.width, p.height);
    }
  } else if (auto* line = As<Line>(c)) {
    line->X1 = r.place.left;
    line->Y1 = r.place.top;
    line->X2 = r.place.width;
    line->Y2 = r.place.height;
  }
  if (r.reader_name) c.AccessibleName = r.reader_name;

  const Look& look = r.look;
  if (auto* label = As<Label>(c)) {
    if (r.caption) label->Caption = r.caption;
    if (f & kTransparent) label->BackStyle = form::kTransparent;
    if (look.back != kKeep) label->BackColor = look.back;
    if (look.fore != kKeep) label->ForeColor = look.fore;
    if (!look.font.name.empty()) label->Font = look.font;
    if (f & kBorder) label->BorderStyle = form::kFixedSingle;
    if (f & kCentred) label->Alignment = form::kCenter;
    if (f & kWordWrap) label->WordWrap = true;
    if (r.handler) label->on_click = r.handler;
  } else if (auto* image = As<Image>(c)) {
    if (r.handler) image->on_click = r.handler;
  } else if (auto* shape = As<Shape>(c)) {
    if (f & kCircle) shape->Kind = form::kCircle;
    if (look.back != kKeep) {
      shape->FillStyle = form::kFillSolid;
      shape->FillColor = look.back;
    }
    if (look.fore != kKeep) shape->BorderColor = look.fore;
    if (look.border_width) shape->BorderWidth = look.border_width;
  } else if (auto* line = As<Line>(c)) {
    if (look.fore != kKeep) line->BorderColor = look.fore;
    if (look.border_width) line->BorderWidth = look.border_width;
  }
  if (auto* widget = As<WidgetControl>(c)) {
    if (!look.font.name.empty()) widget->Font = look.font;
    if (auto* button = As<CommandButton>(c)) {
      if (r.caption) button->Caption = r.caption;
      if (r.handler) button->on_click = r.handler;
    } else if (auto* text = As<TextBox>(c)) {
      if (f & kMultiLine) text->MultiLine = true;
      if (f & kVerticalScroll) text->ScrollBars = form::kScrollVertical;
      if (look.back != kKeep) text->BackColor = look.back;
      if (look.fore != kKeep) text->ForeColor = look.fore;
      if (r.caption) text->Text = r.caption;
      if (f & kDisplayOnly) {
        text->Locked = true;
        text->TabStop = false;
      }
      if (r.handler) text->on_change = r.handler;
    } else if (auto* check = As<CheckBox>(c)) {
      if (r.caption) check->Caption = r.caption;
      if (look.back != kKeep) check->BackColor = look.back;
      if (look.fore != kKeep) check->ForeColor = look.fore;
      if (r.handler) check->on_click = r.handler;
    }
  }
  if (f & kHidden) c.Visible = false;
}

}  // namespace

void Controls(std::initializer_list<Record> records) {
  for (const Record& r : records) Apply(r);
}

void Menus(std::initializer_list<MenuRecord> records) {
  for (const MenuRecord& r : records) {
    r.menu.Caption = r.caption;
    if (r.flags & kChecked) r.menu.Checked = true;
    if (r.flags & kDisabled) r.menu.Enabled = false;
    if (r.flags & kHidden) r.menu.Visible = false;
    if (r.handler) r.menu.on_click = r.handler;
  }
}

void Timers(std::initializer_list<TimerRecord> records) {
  for (const TimerRecord& r : records) {
    r.timer.Interval = r.interval;
    r.timer.Enabled = !(r.flags & kDisabled);
    if (r.handler) r.timer.on_timer = r.handler;
  }
}

}  // namespace form::layout
