#include <QImage>

#include "radud_test_support.h"

using Reading = RadudTest;

namespace {
struct Box {
  float left, top, width, height;
  bool visible;
  bool operator==(const Box&) const = default;
};
Box BoxOf(form::BoxControl& c) { return {c.Left, c.Top, c.Width, c.Height, c.Visible}; }
}  // namespace

TEST_F(Reading, SlotQuestionBeforeAnyCastCyclesThroughThreeBlanks) {
  std::vector<std::string> texts;
  Record(f.Text1, texts);
  for (int i = 0; i < 3; ++i) h.Click(f.cmd_PastInt);
  EXPECT_EQ(f.Past_Kind, 1);
  EXPECT_EQ(f.Text1.Text.get(), " ");
  EXPECT_EQ(texts, (std::vector<std::string>{" "})) << "the same blank each time raises no further change";
}

TEST_F(Reading, EachSlotKeepsItsOwnKindThroughCastsUntilAboutOrReset) {
  h.Click(f.cmd_Cast_Past_Rune);
  h.Click(f.cmd_Cast_Future_Rune);
  h.Click(f.cmd_PastInt);
  EXPECT_EQ(f.Text1.Text.get(), f.Rune_Text(f.Past_Rune, 2));
  h.Click(f.cmd_PastInt);
  EXPECT_EQ(f.Text1.Text.get(), f.Rune_Text(f.Past_Rune, 0));
  h.Click(f.cmd_FutureInt);
  EXPECT_EQ(f.Text3.Text.get(), f.Rune_Text(f.Future_Rune, 2));
  EXPECT_EQ(f.Present_Kind, 1);
  h.Click(f.cmd_Cast_Past_Rune);  // a new cast keeps the kind
  EXPECT_EQ(f.Past_Kind, 0);
  EXPECT_EQ(f.Text1.Text.get(), f.Rune_Text(f.Past_Rune, 0));

  // RESET: kinds back to 1 without a word written into the boxes beyond the return's blank.
  h.Click(f.cmd_Reset);
  EXPECT_EQ(f.Past_Kind, 1);
  EXPECT_EQ(f.Future_Kind, 1);
  EXPECT_EQ(f.Text1.Text.get(), " ");
  // ABOUT likewise leaves the box as it stands.
  h.Click(f.cmd_PresentInt);
  std::string shown = f.Text2.Text;
  h.Click(f.cmd_Reset);
  EXPECT_EQ(f.Present_Kind, 1);
  EXPECT_EQ(f.Text2.Text.get(), shown);
  h.Click(f.cmd_Reset);
  h.Click(f.cmd_Cast_Present_Rune);
  EXPECT_EQ(f.Text2.Text.get(), f.Rune_Text(f.Present_Rune, 1));
  h.Click(f.cmd_PresentInt);
  EXPECT_EQ(f.Text2.Text.get(), f.Rune_Text(f.Present_Rune, 2));
}

TEST_F(Reading, SlotQuestionAfterResetShowsTheRuneLastCastThere) {
  h.Click(f.cmd_Cast_Present_Rune);
  int rune = f.Present_Rune;
  h.Click(f.cmd_Reset);
  h.Click(f.cmd_PresentInt);
  EXPECT_EQ(f.Text2.Text.get(), f.Rune_Text(rune, 2));
}

TEST_F(Reading, ZoomViewGlidesAndGrowsTheRuneOverTheGrid) {
  double start = h.Now();
  h.Click(f.img_Rune(19));
  EXPECT_NEAR(h.Now() - start, Form1::kZoomGlideMs + Form1::kGrowthMs, 1e-6);
  EXPECT_EQ(f.Zoom_Open, Form1::True);
  EXPECT_EQ(f.Zoom_Rune, 19);
  EXPECT_EQ(BoxOf(f.img_Rune(19)), (Box{240, 240, 3400, 3400, true}));
  EXPECT_FLOAT_EQ(f.Zoom_Step_X, (2400.0f - 240) / 50);
  EXPECT_FLOAT_EQ(f.Zoom_Step_Y, -(2400.0f - 240) / 50);
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(f.img_Rune(i).Visible.get(), i == 19) << i;
  // The stretched picture fills the grid area.
  for (auto [x, y] : {std::pair{1940.0f, 1940.0f}, {3300.0f, 1940.0f}, {1940.0f, 3400.0f}})
    EXPECT_NE(h.Point(x, y), form::RGB(255, 255, 255)) << x << "," << y;

  EXPECT_EQ(f.lbl_Rune.Caption.get(), f.Rune_Text(19, 1));
  for (form::VisualControl* c :
       std::initializer_list<form::VisualControl*>{&f.lbl_Rune, &f.cmd_Rune, &f.cmd_Def, &f.Label1, &f.cmd_FutureInt})
    EXPECT_TRUE(c->Visible) << c->Name();
  for (form::VisualControl* c : std::initializer_list<form::VisualControl*>{
           &f.Text1, &f.Text2, &f.Text3, &f.cmd_PastInt, &f.cmd_PresentInt, &f.Label2, &f.Label3})
    EXPECT_FALSE(c->Visible) << c->Name();
  for (form::CommandButton* b :
       {&f.cmd_Cast_Past_Rune, &f.cmd_Cast_Present_Rune, &f.cmd_Cast_Future_Rune, &f.cmd_Reset})
    EXPECT_FALSE(b->Enabled) << b->Name();
  EXPECT_TRUE(f.cmd_Exit.Enabled);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
}

TEST_F(Reading, BigQuestionStepsInterpretationPhoneticNameAndRound) {
  struct Case {
    int rune;
    std::vector<std::string> texts;
  } cases[] = {
      {5, {f.Rune_Text(5, 2), f.Rune_Text(5, 0), f.Rune_Text(5, 1)}},
      {25, {" ", " ", "The Blank Rune."}},
  };
  for (const Case& c : cases) {
    h.Click(f.img_Rune(c.rune));
    for (const std::string& text : c.texts) {
      h.Click(f.cmd_Def);
      EXPECT_EQ(f.lbl_Rune.Caption.get(), text) << c.rune;
    }
    EXPECT_EQ(f.Zoom_Kind, 1);
    h.Click(f.cmd_Rune);
  }
}

TEST_F(Reading, ShowAllRunesRestoresTheGridExactly) {
  std::vector<Box> before;
  auto snapshot = [&] {
    std::vector<Box> boxes;
    for (int i = 1; i <= 28; ++i) boxes.push_back(BoxOf(f.img_Rune(i)));
    for (form::BoxControl* c : std::initializer_list<form::BoxControl*>{
             &f.Text1, &f.Text2, &f.Text3, &f.cmd_PastInt, &f.cmd_PresentInt, &f.cmd_FutureInt, &f.Label1, &f.Label2,
             &f.Label3, &f.lbl_Rune, &f.cmd_Def, &f.cmd_Rune, &f.img_Splash1, &f.lbl_Splash})
      boxes.push_back(BoxOf(*c));
    return boxes;
  };
  h.Click(f.cmd_PastInt);
  before = snapshot();
  for (int rune : {1, 13, 25}) {
    h.Click(f.img_Rune(rune));
    h.Click(f.cmd_Def);
    h.Click(f.cmd_Rune);
    EXPECT_EQ(snapshot(), before) << rune;
    EXPECT_EQ(f.Zoom_Open, Form1::False);
    for (form::CommandButton* b :
         {&f.cmd_Cast_Past_Rune, &f.cmd_Cast_Present_Rune, &f.cmd_Cast_Future_Rune, &f.cmd_Reset})
      EXPECT_TRUE(b->Enabled) << b->Name();
    EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
    EXPECT_EQ(f.Past_Kind, 2) << "the zoom leaves the slot kinds alone";
  }
  h.Click(f.cmd_Cast_Past_Rune);
  EXPECT_EQ(f.Past_Home, Form1::False) << "casting works again";
}

TEST_F(Reading, ZoomGlideIsSlowAtBothEndsThenSnapsAndGrowsSizeBySize) {
  struct Hold {
    double ms;
    Box box;  // of the zoomed rune as the pause begins
  };
  for (int rune : {17, 1}) {
    std::vector<Hold> holds;
    h.WatchHolds([&](double ms) { holds.push_back({ms, BoxOf(f.img_Rune(rune))}); });
    h.Click(f.img_Rune(rune));
    h.WatchHolds(nullptr);
    ASSERT_EQ(holds.size(), 50u + 28u) << rune;
    float left = f.Home_Left[rune], top = f.Home_Top[rune];
    double glide = 0;
    for (int k = 1; k <= 50; ++k) {
      top = top + f.Zoom_Step_Y;
      left = left - f.Zoom_Step_X;
      EXPECT_EQ(holds[k - 1].box, (Box{left, top, 680, 680, true})) << rune << " step " << k;
      EXPECT_NEAR(holds[k - 1].ms, Form1::kZoomGlideMs * std::abs(25 - k) / 625, 1e-9) << k;
      glide += holds[k - 1].ms;
    }
    EXPECT_NEAR(glide, Form1::kZoomGlideMs, 1e-6);
    if (rune == 1) {
      EXPECT_EQ(holds[30].box, (Box{240, 240, 680, 680, true})) << "rune 1 stays put";
    }
    for (int j = 0; j < 28; ++j) {
      float size = float(700 + 100 * j);
      EXPECT_EQ(holds[50 + j].box, (Box{240, 240, size, size, true})) << "the glide ends on the cell; size " << size;
      EXPECT_NEAR(holds[50 + j].ms, Form1::kGrowthMs / 28, 1e-9);
    }
    h.Click(f.cmd_Rune);
  }
}

TEST_F(Reading, RuneClicksDoNothingWhileARuneIsOutOrTheZoomIsOpen) {
  h.Click(f.cmd_Cast_Present_Rune);
  int out = f.Present_Rune;
  int other = out == 7 ? 8 : 7;
  double before = h.Now();
  h.Click(f.img_Rune(other));
  h.Click(f.img_Rune(out));
  EXPECT_EQ(h.Now(), before);
  EXPECT_EQ(f.Zoom_Open, Form1::False);
  EXPECT_EQ(f.img_Rune(other).Width.get(), 680.0f);

  h.Click(f.cmd_Reset);
  h.Click(f.img_Rune(other));
  ASSERT_EQ(f.Zoom_Open, Form1::True);
  before = h.Now();
  h.Click(f.img_Rune(other));  // the zoomed image itself
  EXPECT_EQ(h.Now(), before);
  EXPECT_EQ(f.lbl_Rune.Caption.get(), f.Rune_Text(other, 1));
}

TEST_F(Reading, SlotMarkerClicksNeverOpenTheZoom) {
  for (bool about : {false, true}) {
    if (about) h.Click(f.cmd_Reset);
    for (int marker = 26; marker <= 28; ++marker) {
      double before = h.Now();
      f.img_Rune_Click(marker);
      h.Click(f.img_Rune(marker));
      EXPECT_EQ(h.Now(), before) << marker;
      EXPECT_EQ(f.Zoom_Open, Form1::False) << marker;
      EXPECT_FALSE(f.lbl_Rune.Visible);
      EXPECT_EQ(f.img_Rune(marker).Width.get(), 495.0f);
    }
    EXPECT_EQ(f.cmd_Reset.Caption.get(), about ? "RESET" : "ABOUT");
  }
}

TEST_F(Reading, ZoomHomeIsTheCellRoundedToWholeTwips) {
  // A return glide can leave a rune a hair off its cell; the zoom brings it back to the whole twip.
  f.img_Rune(12).Left = 960.4f;
  f.img_Rune(12).Top = 1680.5f;
  h.Click(f.img_Rune(12));
  EXPECT_EQ(f.Zoom_Home_Left, 960);
  EXPECT_EQ(f.Zoom_Home_Top, 1680);
  h.Click(f.cmd_Rune);
  EXPECT_EQ(f.img_Rune(12).Left.get(), 960.0f);
  EXPECT_EQ(f.img_Rune(12).Top.get(), 1680.0f);
}

// Disabling the focused cast button would pass the focus on to EXIT, where a Space would end the
// program; the zoom view's own button keeps it, and the grid gets it back where it started.
TEST_F(Reading, ZoomViewKeepsTheKeyboardFocusAwayFromExit) {
  h.Click(f.img_Rune(8));
  EXPECT_EQ(f.ActiveControl(), &f.cmd_Def);
  h.PressKey(32);
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(f.lbl_Rune.Caption.get(), f.Rune_Text(8, 2));
  h.Click(f.cmd_Rune);
  EXPECT_EQ(f.ActiveControl(), &f.cmd_Cast_Past_Rune);
  h.PressKey(32);
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(f.Past_Home, Form1::False);
}

// The big "?" changes nothing but the panel, a light control: its new text must reach the screen
// with the click, not wait for some later repaint.
TEST_F(Reading, BigQuestionShowsTheNextTextAtOnce) {
  h.Click(f.img_Rune(20));
  for (int i = 0; i < 3; ++i) {
    h.Click(f.cmd_Def);
    const QImage shown = h.surface_image().copy();
    h.FinishRepaints();
    EXPECT_TRUE(shown == h.surface_image()) << "click " << i + 1 << " left the panel unpainted";
  }
}

TEST_F(Reading, WhatTheUserTypesIsOverwrittenByTheNextWrite) {
  h.Type(f.Text1, "my own note");
  h.Click(f.cmd_PastInt);
  EXPECT_EQ(f.Text1.Text.get(), " ");
  h.Paste(f.Text1, "another");
  h.Click(f.cmd_PastInt);
  EXPECT_EQ(f.Text1.Text.get(), " ");
}
