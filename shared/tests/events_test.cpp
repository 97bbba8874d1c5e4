// Nested events, routing of clicks and keys, holds, the end of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "form/detail/form_internals.h"
#include "form/system.h"
#include "test_form.h"
#include "wav.h"

using form::RGB;
using form_test::TestForm;

namespace {

struct Events : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();
  std::vector<std::string> log;
};

TEST_F(Events, SettingTheSizeRaisesResizeInsideTheStatement) {
  f.on_resize = [&] { log.push_back("resize " + std::to_string(int(f.ScaleWidth))); };
  f.on_click = [&] {
    log.push_back("before");
    f.Width = (120 + 6) * 15;
    log.push_back("after");
  };
  h.ClickAt(5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "resize 120", "after"}));
  EXPECT_EQ(f.Width, 126.0f * 15);
}

TEST_F(Events, NewTextRaisesChangeAndANewValueRaisesClickNested) {
  form::TextBox t(f, "t");
  form::CheckBox c(f, "c");
  t.on_change = [&] { log.push_back("change " + std::string(t.Text)); };
  c.on_click = [&] {
    log.push_back("click " + std::to_string(int(c.Value)));
    if (c.Value == 1) c.Value = 0;  // nests once more, then stops: the value no longer changes
  };
  t.Text = "abc";
  t.Text = "abc";
  c.Value = 1;
  c.Value = 0;
  EXPECT_EQ(log, (std::vector<std::string>{"change abc", "click 1", "click 0"}));
}

TEST_F(Events, UserEditsAndClicksReachTheirHandlers) {
  form::TextBox t(f, "t");
  form::CheckBox c(f, "c");
  t.Move(10, 10, 60, 20);
  c.Move(10, 40, 20, 20);
  t.on_change = [&] { log.push_back(t.Text); };
  c.on_click = [&] { log.push_back("value " + std::to_string(int(c.Value))); };
  h.Type(t, "ab");
  h.Paste(t, "xyz");
  h.Click(c);
  h.Click(c);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "ab", "xyz", "value 1", "value 0"}));
}

TEST_F(Events, LabelsAndImagesTakeTheirClicksShapesAndLinesDoNot) {
  form::Label l(f, "l");
  form::Shape s(f, "s");
  form::Line ln(f, "ln");
  l.Move(10, 10, 30, 20);
  s.Move(60, 10, 30, 20);
  ln.X1 = 100, ln.Y1 = 10, ln.X2 = 140, ln.Y2 = 10;
  l.on_click = [&] { log.push_back("label"); };
  f.on_click = [&] { log.push_back("form"); };
  h.Click(l);
  h.Click(s);
  h.ClickAt(120, 10);
  l.Visible = false;
  h.ClickAt(15, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"label", "form", "form", "form"}));
}

TEST_F(Events, HiddenOrDisabledButtonsTakeNoClick) {
  form::CommandButton b(f, "b");
  b.Move(10, 10, 60, 25);
  b.on_click = [&] { log.push_back("b"); };
  h.Click(b);
  b.Enabled = false;
  h.Click(b);
  b.Enabled = true;
  b.Visible = false;
  h.Click(b);
  EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(Events, AButtonCoveredByAnotherGivesItTheClick) {
  form::CommandButton over(f, "over"), under(f, "under");
  over.Move(0, 0, 100, 40);
  under.Move(10, 10, 20, 20);
  over.on_click = [&] { log.push_back("over"); };
  under.on_click = [&] { log.push_back("under"); };
  h.Click(under);
  f.SetStackingOrder({&under, &over});
  h.Click(under);
  EXPECT_EQ(log, (std::vector<std::string>{"over", "under"}));
}

TEST_F(Events, KeysCarryShiftBitsAndAHeldModifierRepeats) {
  f.on_key_down = [&](int k, int s) { log.push_back("down " + std::to_string(k) + "/" + std::to_string(s)); };
  f.on_key_up = [&](int k, int s) { log.push_back("up " + std::to_string(k) + "/" + std::to_string(s)); };
  h.KeyDown(37);
  h.KeyUp(37);
  h.KeyDown(16, form::kShiftMask);
  h.Advance(499);
  EXPECT_EQ(log.size(), 3u) << "no repeat before half a second";
  h.Advance(100);  // 500, 533, 566, 599
  h.KeyUp(16);
  h.Advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"down 37/0", "up 37/0", "down 16/1", "down 16/1", "down 16/1", "down 16/1",
                                           "down 16/1", "up 16/0"}));
}

TEST_F(Events, InputDuringAHoldIsHandledAfterItInOrder) {
  form::Timer t(f, "t");
  t.Interval = 100;
  t.on_timer = [&] { log.push_back("tick"); };
  f.on_click = [&] {
    log.push_back("hold from " + std::to_string(int(h.Now())));
    form::Hold(1000);
    log.push_back("held to " + std::to_string(int(h.Now())));
  };
  f.on_key_down = [&](int k, int) {
    log.push_back("key " + std::to_string(k) + " at " + std::to_string(int(h.Now())));
  };
  h.At(50, [&] { h.ClickAt(1, 1); });
  h.At(300, [&] { h.KeyDown(65); });
  h.At(400, [&] { h.KeyDown(66); });
  h.Advance(1090);
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "hold from 50");
  EXPECT_EQ(log[1], "held to 1050");
  EXPECT_EQ(log[2], "key 65 at 1050");
  EXPECT_EQ(log[3], "key 66 at 1050");
  EXPECT_EQ(log[4], "tick") << "the overdue timer fires once, after the waiting input";
  EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 1) << "ticks missed during the hold are lost";
}

// The harness sees every hold as its clock does, and a watcher sees each as it begins: a pause, a
// synchronous sound's, a Sleep.
TEST_F(Events, EveryHoldIsSeenWithItsStartAndLengthAndWatchedAsItBegins) {
  const std::string wave = h.program_folder() + "/tick.wav";
  art::WriteWav(wave, art::Tone(440, 440, 0.1));  // 100 ms
  int step = 0;
  f.on_click = [&] {
    step = 1;
    form::Hold(40);
    step = 2;
    form::PlayWaveFile(wave, false);
    step = 3;
    form::Sleep(60);
  };
  std::vector<std::string> watched;
  h.WatchHolds([&](double ms) { watched.push_back(std::to_string(step) + ": " + std::to_string(int(ms))); });
  h.ClickAt(1, 1);
  h.WatchHolds(nullptr);
  h.ClickAt(1, 1);
  EXPECT_EQ(watched, (std::vector<std::string>{"1: 40", "2: 100", "3: 60"}));
  std::vector<std::pair<double, double>> seen;
  for (const form::testing::HoldSeen& hold : h.holds()) seen.emplace_back(hold.at, std::round(hold.ms));
  EXPECT_EQ(seen,
            (std::vector<std::pair<double, double>>{{0, 40}, {40, 100}, {140, 60}, {200, 40}, {240, 100}, {340, 60}}));
  EXPECT_FALSE(h.holding());
  EXPECT_EQ(h.SoundFiles(), (std::vector<std::string>{"tick.wav", "tick.wav"}));
  EXPECT_EQ(h.SoundsOf("tick.wav"), 2);
  EXPECT_EQ(h.SoundsOf("tock.wav"), 0);
  EXPECT_FALSE(h.sounds()[0].async);
}

TEST_F(Events, EndStopsTheProgramAtOnce) {
  form::CommandButton b(f, "b");
  b.Move(10, 10, 60, 25);
  b.on_click = [&] {
    log.push_back("before");
    form::End();
    log.push_back("after");
  };
  h.Click(b);
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(log, std::vector<std::string>{"before"});
}

TEST(Close, ClosingTheWindowDuringAnyHoldEndsTheProgramThere) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> holds = {
      {"a glide's pause", [](const std::string&) { form::Hold(100); }},
      {"Sleep", [](const std::string&) { form::Sleep(100); }},
      {"a synchronous sound", [](const std::string& wave) { form::PlayWaveFile(wave, false); }},
  };
  for (const auto& [kind, hold] : holds) {
    SCOPED_TRACE(kind);
    form::testing::Harness h;
    TestForm& f = h.Start<TestForm>();
    const std::string wave = h.program_folder() + "/tick.wav";
    art::WriteWav(wave, art::Tone(440, 440, 0.1));  // 100 ms
    int steps = 0;
    f.on_click = [&] {
      for (int i = 0; i < 10; ++i, ++steps) hold(wave);
    };
    h.CloseAt(250);
    h.ClickAt(1, 1);
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(h.Now(), 250, 0.5);
  }
}

TEST_F(Events, RightAndMiddlePressesOnAButtonOrCheckBoxAreTheControlsAlone) {
  form::CommandButton b(f, "b");
  form::CheckBox c(f, "c");
  b.Move(10, 10, 60, 25);
  c.Move(10, 50, 60, 20);
  auto note = [&](const char* what) {
    return [this, what](int button, int shift, float, float) {
      log.push_back(std::string(what) + " " + std::to_string(button) + "/" + std::to_string(shift));
    };
  };
  b.on_mouse_down = note("b down");
  b.on_mouse_up = note("b up");
  b.on_click = [&] { log.push_back("b click"); };
  c.on_click = [&] { log.push_back("c click"); };
  f.on_mouse_down = note("form down");
  f.on_mouse_up = note("form up");
  f.on_click = [&] { log.push_back("form click"); };
  h.PressAndRelease(b, form::kRightButton);
  h.PressAndRelease(b, form::kMiddleButton, form::kShiftMask);
  h.PressAndRelease(c, form::kRightButton);
  h.PressAndRelease(c, form::kMiddleButton);
  EXPECT_EQ(log, (std::vector<std::string>{"b down 2/0", "b up 2/0", "b down 4/1", "b up 4/1"}));
  EXPECT_EQ(c.Value, form::kUnchecked);
  h.PressAndRelease(b);
  EXPECT_EQ(log.back(), "b click") << "the left button still clicks";
}

// A press alone is MouseDown alone; its release brings MouseUp and then, for the left button, the
// click, on a button's widget as on a light control.
TEST_F(Events, APressAndItsReleaseComeApartAndTheReleaseClicks) {
  form::CommandButton b(f, "b");
  form::Label l(f, "l");
  b.Move(10, 10, 60, 25);
  l.Move(10, 50, 60, 20);
  const auto check = [&](auto& c) {
    SCOPED_TRACE(c.Name());
    log.clear();
    const auto note = [&](const char* what) {
      return [this, what](int button, int, float, float) { log.push_back(what + std::to_string(button)); };
    };
    c.on_mouse_down = note("down ");
    c.on_mouse_up = note("up ");
    c.on_click = [&] { log.push_back("click"); };
    h.Press(c);
    EXPECT_EQ(log, std::vector<std::string>{"down 1"});
    h.Release(c);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1", "click"}));
    h.Press(c, form::kRightButton);
    h.Release(c, form::kRightButton);
    EXPECT_EQ(log.size(), 5u) << "the right button does not click";
    EXPECT_EQ(log.back(), "up 2");
  };
  check(b);
  check(l);
}

TEST_F(Events, EnterPressesTheFocusedButtonAsSpaceDoes) {
  form::CommandButton b(f, "b");
  b.Move(10, 10, 60, 25);
  b.on_click = [&] { log.push_back("click"); };
  f.on_key_down = [&](int k, int) { log.push_back("form key " + std::to_string(k)); };
  b.SetFocus();
  h.PressKey(13);
  h.PressKey(32);
  EXPECT_EQ(log, (std::vector<std::string>{"click", "click"}));
}

TEST(TabOrder, GivesTheFirstControlTheFocus) {
  form::testing::Harness h2;
  struct Two : TestForm {
    form::CommandButton a{*this, "a"}, b{*this, "b"};
    Two() {
      a.Move(10, 10, 50, 20);
      b.Move(10, 40, 50, 20);
      SetTabOrder({&b, &a});
    }
  };
  auto& two = h2.Start<Two>();
  EXPECT_EQ(two.ActiveControl(), &two.b);
}

// One session of the runtime at a time: a second harness fails at once, and the first one goes on.
TEST(Session, ASecondOneWhileOneLivesFailsAndLeavesTheFirst) {
  form::testing::Harness h;
  auto& f = h.Start<TestForm>();
  int clicks = 0;
  f.on_click = [&] { ++clicks; };
  EXPECT_THROW(form::testing::Harness second, std::logic_error);
  h.ClickAt(10, 10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form::detail::Session::Current().main_form, &f);
}

TEST(Session, NoneLivingIsAClearFailure) {
  { form::testing::Harness h; }
  EXPECT_THROW(form::detail::Session::Current(), std::logic_error);
}

TEST(Load, AHoldDuringLoadShowsTheWindowFirst) {
  form::testing::Harness h;
  struct Pausing : TestForm {
    bool visible_during_hold{false}, visible_before{true};
    Pausing() {
      on_load = [this] {
        visible_before = form::detail::Internals(*this).client_widget()->isVisible();
        form::Hold(1500);
        visible_during_hold = form::detail::Internals(*this).client_widget()->isVisible();
      };
    }
  };
  auto& f = h.Start<Pausing>();
  EXPECT_FALSE(f.visible_before);
  EXPECT_TRUE(f.visible_during_hold);
  EXPECT_EQ(h.Now(), 1500);
}

TEST_F(Events, AHiddenFocusedControlPassesTheFocusOnWithoutSelectingText) {
  form::CommandButton b(f, "b");
  form::TextBox t(f, "t");
  b.Move(10, 10, 50, 20);
  t.Move(10, 40, 50, 20);
  t.Text = "18.00";
  f.SetTabOrder({&b, &t});
  b.SetFocus();
  b.Visible = false;
  EXPECT_EQ(f.ActiveControl(), &t);
  EXPECT_FALSE(static_cast<QLineEdit*>(t.widget())->hasSelectedText()) << "the next key must not replace the text";
  t.Visible = false;
  EXPECT_EQ(f.ActiveControl(), nullptr) << "nothing left to take it: the form has the keys";
}

TEST_F(Events, AChangedLightControlReachesTheScreenWithoutAnyDrawing) {
  form::Label l(f, "l");
  l.Move(10, 10, 60, 20);
  l.BackColor = RGB(255, 0, 0);
  QCoreApplication::processEvents();
  f.on_click = [&] { l.BackColor = RGB(0, 255, 0); };
  h.ClickAt(150, 100);
  QCoreApplication::processEvents();  // the window's paint, as the event loop would run it
  EXPECT_EQ(QColor(form::detail::Internals(f).image().pixel(12, 12)), QColor(0, 255, 0))
      << "the change was left pending, never painted";
}

TEST_F(Events, ADisabledFocusedButtonPassesTheFocusOnInTabOrder) {
  form::CommandButton a(f, "a"), b(f, "b"), c(f, "c");
  a.Move(10, 10, 50, 20);
  b.Move(10, 40, 50, 20);
  c.Move(10, 70, 50, 20);
  f.SetTabOrder({&a, &b, &c});
  b.SetFocus();
  b.Enabled = false;
  EXPECT_EQ(f.ActiveControl(), &c);
}

TEST_F(Events, MessageAndInputBoxesAreScriptedAndSeen) {
  h.AnswerInputBox("Bob");
  h.CancelInputBox();
  std::string first, second;
  int ok = 0;
  f.on_click = [&] {
    first = form::InputBox("Name?", "Title");
    second = form::InputBox("Again?");
    ok = form::MsgBox("OK?");
  };
  h.ClickAt(1, 1);
  EXPECT_EQ(first, "Bob");
  EXPECT_EQ(second, "");
  EXPECT_EQ(ok, form::vbOK);
  ASSERT_EQ(h.dialogs().size(), 3u);
  EXPECT_EQ(h.dialogs()[0].prompt, "Name?");
  EXPECT_EQ(h.dialogs()[2].title, "Program") << "the program's title by default";
}

TEST_F(Events, MenusKeepTheCheckTheProgramSetsAndHideTheBarWhenAllAreHidden) {
  form::Menu game(f, "mnuGame"), start(f, "mnuStart", form::Control::kNoIndex, &game);
  game.Caption = "Game";
  start.Caption = "Start";
  start.on_click = [&] { log.push_back("start"); };
  const float client_with_bar = f.ScaleHeight;
  const float outer = f.Height;
  h.Choose(start);
  EXPECT_FALSE(start.Checked);
  game.Visible = false;
  EXPECT_EQ(f.Height, outer) << "the outer window keeps its size";
  EXPECT_EQ(f.ScaleHeight, client_with_bar + 20) << "the client area takes the bar's place";
  EXPECT_EQ(log, std::vector<std::string>{"start"});
}

// A menu bar costs the program no picture decoders: the chevron it shows when too narrow for its
// menus is drawn, where the toolkit's own would be read from a file through every decoder it has.
TEST_F(Events, AMenuBarLoadsNoPictureDecoderAndDrawsItsChevron) {
  form::Menu game(f, "mnuGame");
  game.Caption = "Game";
  std::ifstream maps("/proc/self/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), {});
  EXPECT_EQ(mapped.find("imageformats/"), std::string::npos) << "a decoder was loaded";
  const QIcon chevron = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QImage drawn = chevron.pixmap(16, 16).toImage();
  ASSERT_FALSE(drawn.isNull());
  int inked = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 128;
  EXPECT_GT(inked, 8);
}

}  // namespace
