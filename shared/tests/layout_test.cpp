// Layouts as tables of records: what a record gives is set, what it leaves out keeps the control's own.
#include "form/layout.h"

#include <gtest/gtest.h>

#include "test_form.h"

using namespace form::layout;
using form::RGB;
using form_test::TestForm;

namespace {

struct Layout : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();
};

TEST_F(Layout, ARecordSetsWhatItGivesAndKeepsTheRest) {
  form::Label given(f, "given"), bare(f, "bare");
  form::Shape ring(f, "ring");
  form::Line hand(f, "hand");
  form::TextBox shown(f, "shown");
  form::Image picture(f, "picture");
  picture.Picture = form::LoadPicture(form_test::WritePicture(h, "p.bmp", 17, 9, qRgb(0, 0, 255)));
  int clicks = 0;
  Controls({
      {given,
       {10, 20, 30, 40},
       "Given",
       kTransparent | kBorder | kCentred | kWordWrap | kHidden,
       {RGB(1, 2, 3), RGB(4, 5, 6), form::Font{"Arial", 12, true}},
       "Reader name",
       {},
       [&] { ++clicks; }},
      {bare, {1, 2, 3, 4}},
      {ring, {5, 6, 7, 8}, nullptr, kCircle, {kKeep, RGB(0, 0, 255), kKeepFont, 3}},
      {hand, {1, 2, 30, 40}, nullptr, 0, {RGB(9, 9, 9), RGB(0, 255, 0)}},
      {shown, {0, 0, 50, 20}, "text", kDisplayOnly | kMultiLine | kVerticalScroll},
      {picture, {7, 8}},
  });

  EXPECT_EQ(given.Caption.get(), "Given");
  EXPECT_EQ(given.Left.get() + given.Top.get() + given.Width.get() + given.Height.get(), 100.0f);
  EXPECT_EQ(given.BackStyle.get(), form::kTransparent);
  EXPECT_EQ(given.BorderStyle.get(), form::kFixedSingle);
  EXPECT_EQ(given.Alignment.get(), form::kCenter);
  EXPECT_TRUE(given.WordWrap.get());
  EXPECT_FALSE(given.Visible.get());
  EXPECT_EQ(given.BackColor.get(), RGB(1, 2, 3));
  EXPECT_EQ(given.ForeColor.get(), RGB(4, 5, 6));
  EXPECT_EQ(given.Font.get(), (form::Font{"Arial", 12, true}));
  EXPECT_EQ(given.AccessibleName.get(), "Reader name");
  given.RaiseClick();
  EXPECT_EQ(clicks, 1);

  const form::Label plain(f, "plain");
  EXPECT_EQ(bare.Caption.get(), plain.Caption.get());
  EXPECT_EQ(bare.BackColor.get(), plain.BackColor.get());
  EXPECT_EQ(bare.ForeColor.get(), plain.ForeColor.get());
  EXPECT_EQ(bare.Font.get(), plain.Font.get());
  EXPECT_EQ(bare.BackStyle.get(), plain.BackStyle.get());
  EXPECT_TRUE(bare.Visible.get());

  EXPECT_EQ(ring.Kind.get(), form::kCircle);
  EXPECT_EQ(ring.FillStyle.get(), form::kFillTransparent) << "no fill given: the ring stays hollow";
  EXPECT_EQ(ring.BorderColor.get(), RGB(0, 0, 255));
  EXPECT_EQ(ring.BorderWidth.get(), 3);

  EXPECT_EQ(hand.X1.get() + hand.Y1.get(), 3.0f);
  EXPECT_EQ(hand.X2.get() + hand.Y2.get(), 70.0f);
  EXPECT_EQ(hand.BorderColor.get(), RGB(0, 255, 0));
  EXPECT_EQ(hand.BorderWidth.get(), form::Line(f, "other").BorderWidth.get());

  EXPECT_EQ(shown.Text.get(), "text");
  EXPECT_TRUE(shown.Locked.get() && shown.MultiLine.get());
  EXPECT_FALSE(shown.TabStop.get());
  EXPECT_EQ(shown.ScrollBars.get(), form::kScrollVertical);

  EXPECT_EQ(picture.Width.get(), 17.0f) << "no size given: the image keeps its picture's";
  EXPECT_EQ(picture.Height.get(), 9.0f);
  EXPECT_EQ(picture.Left.get(), 7.0f);
}

TEST_F(Layout, MenuAndTimerRecordsGiveTheirFlagsAndHandlers) {
  form::Menu bar(f, "bar"), item(f, "item", form::Control::kNoIndex, &bar),
      off(f, "off", form::Control::kNoIndex, &bar);
  form::Timer beat(f, "beat"), idle(f, "idle");
  int chosen = 0, ticks = 0;
  Menus({{bar, "Bar"}, {item, "Item", kChecked, [&] { ++chosen; }}, {off, "Off", kDisabled | kHidden}});
  Timers({{beat, 100, 0, [&] { ++ticks; }}, {idle, 50, kDisabled}});
  EXPECT_EQ(item.Caption.get(), "Item");
  EXPECT_TRUE(item.checked() && item.enabled());
  EXPECT_FALSE(off.enabled() || off.visible() || off.checked());
  item.RaiseClick();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(beat.Interval.get(), 100);
  EXPECT_TRUE(beat.Enabled.get());
  EXPECT_FALSE(idle.Enabled.get());
  h.Advance(250);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
