// Timers: restarts, dropped ticks, nothing between handlers.
#include <gtest/gtest.h>

#include <vector>

#include "test_form.h"

using form_test::TestForm;

namespace {

struct Timers : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();
  form::Timer t{f, "t"};
  std::vector<int> ticks;  // when it fired, ms
  void SetUp() override {
    t.Interval = 100;
    t.on_timer = [this] { ticks.push_back(int(h.Now())); };
  }
};

TEST_F(Timers, FiresEveryIntervalWhileEnabled) {
  h.Advance(350);
  EXPECT_EQ(ticks, (std::vector<int>{100, 200, 300}));
  t.Enabled = false;
  h.Advance(500);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Timers, SwitchingOnOrANewIntervalRestartsTheCount) {
  h.Advance(50);
  t.Enabled = false;
  t.Enabled = true;  // at 50: next at 150
  h.Advance(120);    // 170
  t.Interval = 200;  // restart: next at 370
  h.Advance(250);
  EXPECT_EQ(ticks, (std::vector<int>{150, 370}));
}

TEST_F(Timers, EnabledSetToItsOwnValueChangesNothing) {
  h.Advance(50);
  t.Enabled = true;
  t.Interval = 100;
  h.Advance(60);
  EXPECT_EQ(ticks, std::vector<int>{100});
}

TEST_F(Timers, AnOverdueTimerFiresOnceThenKeepsItsPeriod) {
  form::Timer slow(f, "slow");
  slow.Interval = 30;
  slow.on_timer = [&] {
    slow.Enabled = false;
    form::Hold(250);  // holds past two of t's ticks
  };
  h.Advance(420);
  // slow at 30 holds to 280: t (due 100) fires once at 280, then at 300, 400
  EXPECT_EQ(ticks, (std::vector<int>{280, 300, 400}));
}

TEST_F(Timers, NothingFiresWhileAHandlerHoldsOrADialogIsOpen) {
  f.on_click = [&] {
    form::Hold(1000);
    form::MsgBox("open");
  };
  h.At(10, [&] { h.ClickAt(1, 1); });
  h.Advance(1050);
  EXPECT_EQ(ticks, std::vector<int>{1010});
}

TEST_F(Timers, DueTimersFireInDueOrder) {
  std::vector<std::string> order;
  form::Timer a(f, "a"), b(f, "b");
  a.Interval = 70;
  b.Interval = 50;
  a.on_timer = [&] { order.push_back("a"); };
  b.on_timer = [&] { order.push_back("b"); };
  t.Enabled = false;
  h.Advance(150);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "a", "b"}));
}

}  // namespace
