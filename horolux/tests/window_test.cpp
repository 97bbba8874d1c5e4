#include <QAccessible>
#include <QImage>
#include <QWidget>
#include <algorithm>

#include "clock_test_support.h"

namespace {

std::vector<form::VisualControl*> SideControls(frmClock& f) {
  return {&f.lblOnOff, &f.chkOnOff, &f.lblTimer, &f.cmdTimer,  &f.Label2, &f.chkS,
          &f.chkM,     &f.chkH,     &f.lblHMS,   &f.lblChimes, &f.Label1, &f.txtAlarmTime};
}

int VisibleSideControls(frmClock& f) {
  int n = 0;
  for (auto* c : SideControls(f)) n += c->Visible.get();
  return n;
}

TEST_F(ClockTest, StartsSquareWithAllTwelveSideControlsShown) {
  frmClock& f = StartAt(14, 5, 9);
  EXPECT_EQ(VisibleSideControls(f), 12);  // including chkOnOff and txtAlarmTime, stored hidden
  EXPECT_TRUE(f.blnShowControls);
  EXPECT_FLOAT_EQ(f.Width, f.Height);
  EXPECT_FALSE(f.shpCircle3.Visible);
  EXPECT_FALSE(f.shpCircle4.Visible);
  EXPECT_EQ(f.txtAlarmTime.Text.get(), "18.00");
  EXPECT_EQ(f.ActiveControl(), &f.cmdTimer);
}

TEST_F(ClockTest, CaptionShowsTimeDateAndDayFromTheFirstTicks) {
  frmClock& f = StartAt(14, 5, 9);
  EXPECT_EQ(f.Caption.get(), "HOROLUX");
  h.Advance(25);
  // The day name arrives with the first 50 ms tick; until then the caption ends in a blank.
  EXPECT_EQ(f.Caption.get(), "14:05:09 " + form::DateText() + " ");
  h.Advance(50);
  EXPECT_EQ(f.Caption.get(), "14:05:09 " + form::DateText() + " SUNDAY");
}

TEST_F(ClockTest, BackgroundClickTogglesSideControlsButLabelClickDoesNot) {
  frmClock& f = StartAt(10, 0, 0);
  h.Advance(100);
  // The hub and the hands are a shape and lines: a click there is a click on the background.
  h.ClickAt(f.intCentreX, f.intCentreY);
  EXPECT_EQ(VisibleSideControls(f), 0);
  EXPECT_FALSE(f.blnShowControls);
  EXPECT_TRUE(f.shpCircle1.Visible);
  EXPECT_TRUE(f.lblNum(11).Visible);

  h.Click(f.lblNum(11));  // a numeral takes its own clicks
  EXPECT_EQ(VisibleSideControls(f), 0);

  h.ClickAt(f.intCentreX, f.intCentreY);
  EXPECT_EQ(VisibleSideControls(f), 12);
  h.Click(f.lblTimer);
  EXPECT_EQ(VisibleSideControls(f), 12);
}

struct ResizeCase {
  float width, height;  // as dragged, outer twips
  float expected;       // outer size afterwards, square
  int visible_side_controls;
};

TEST_F(ClockTest, ResizeSnapsSquareKeepsTheMinimumAndFitsSideControls) {
  frmClock& f = StartAt(10, 0, 0);
  const ResizeCase cases[] = {
      {6000, 3000, 3000, 0},   // wide and flat: square at its height, too short for the side controls
      {3000, 3015, 3015, 12},  // 3015 twips is tall enough
      {4000, 3000, 3000, 0},   // a pixel short
      {4995, 4995, 4995, 12}, {900, 1000, 1395, 0},  // below the minimum
      {1395, 1380, 1395, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    h.ResizeWindow(c.width, c.height);
    EXPECT_FLOAT_EQ(f.Height, c.expected);
    EXPECT_FLOAT_EQ(f.Width, c.expected);
    EXPECT_EQ(VisibleSideControls(f), c.visible_side_controls);
  }
}

TEST_F(ClockTest, ResizeShowsSideControlsHiddenByAClickWhenTheWindowIsTallEnough) {
  frmClock& f = StartAt(10, 0, 0);
  h.ClickAt(f.intCentreX, f.intCentreY);
  ASSERT_EQ(VisibleSideControls(f), 0);
  h.ResizeWindow(4500, 4500);
  EXPECT_EQ(VisibleSideControls(f), 12);
}

// The alarm time fills its small box: it must show whole, from its first character, not scrolled
// to its end with the "1" cut by the frame.
TEST_F(ClockTest, AlarmTimeShowsWholeInItsBoxFromTheFirstPaint) {
  frmClock& f = StartAt(10, 0, 0);
  const QImage shown = f.txtAlarmTime.widget()->grab().toImage();
  int first = shown.width(), last = -1;
  for (int y = 2; y < shown.height() - 2; ++y)
    for (int x = 2; x < shown.width() - 2; ++x)
      if (shown.pixelColor(x, y) != Qt::white) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  EXPECT_GT(first, 2) << "the first character stands clear of the frame";
  EXPECT_LT(last, shown.width() - 3) << "and so does the last";
}

}  // namespace

// Every control as a screen reader finds it: the box-only check boxes and the alarm time by the
// names the layout gives them, the painted captions and numerals by their captions.
TEST_F(ClockTest, AScreenReaderFindsEveryControlByRoleNameAndState) {
  frmClock& f = StartAt(10, 0, 0);
  h.Advance(100);
  std::vector<std::pair<QAccessible::Role, std::string>> controls = {
      {QAccessible::StaticText, "24HR ALARM"},  {QAccessible::StaticText, "ALARM OFF"},
      {QAccessible::CheckBox, "Alarm on"},      {QAccessible::EditableText, "Alarm time"},
      {QAccessible::StaticText, "TIMER"},       {QAccessible::Button, "START"},
      {QAccessible::StaticText, "CHIMES"},      {QAccessible::StaticText, "H M S"},
      {QAccessible::CheckBox, "Chime hours"},   {QAccessible::CheckBox, "Chime minutes"},
      {QAccessible::CheckBox, "Chime seconds"}, {QAccessible::StaticText, ""},  // the stop-watch reading
  };
  for (int n = 1; n <= 12; ++n) controls.emplace_back(QAccessible::StaticText, std::to_string(n));
  for (const auto& [role, name] : controls) {
    QAccessibleInterface* o = h.Accessible(role, name);
    EXPECT_TRUE(o && !o->state().invisible) << name;
  }
  QAccessibleInterface* time = h.Accessible(QAccessible::EditableText, "Alarm time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->text(QAccessible::Value).toStdString(), "18.00");
  EXPECT_EQ(h.AccessibleTree().front()->text(QAccessible::Name).toStdString(), f.Caption.get());

  // The reader's toggle is the user's click: the alarm is armed, and both the box and the label say so.
  QAccessibleInterface* on = h.Accessible(QAccessible::CheckBox, "Alarm on");
  ASSERT_TRUE(on);
  EXPECT_FALSE(on->state().checked);
  h.AccessibleAction(on, "Toggle");
  EXPECT_TRUE(on->state().checked);
  EXPECT_TRUE(Armed(f));
  EXPECT_TRUE(h.Accessible(QAccessible::StaticText, "ALARM ON"));
}
