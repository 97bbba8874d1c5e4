#include <QAccessible>
#include <QImage>

#include "radud_test_support.h"

using Window = RadudTest;

namespace {
bool AboutScreenShown(Form1& f) {
  bool all = true, none = true;
  for (form::VisualControl* c :
       std::initializer_list<form::VisualControl*>{&f.img_Splash1, &f.img_Splash2, &f.img_Splash3, &f.img_Splash4,
                                                   &f.img_Splash5, &f.lbl_Splash, &f.lbl_Splash2, &f.lbl_Splash3}) {
    all = all && c->Visible;
    none = none && !c->Visible;
  }
  EXPECT_TRUE(all || none) << "the About screen is shown or hidden as a whole";
  return all;
}
bool GridShown(Form1& f) {
  int shown = 0;
  for (int i = 1; i <= 25; ++i) shown += f.img_Rune(i).Visible ? 1 : 0;
  EXPECT_TRUE(shown == 0 || shown == 25) << shown << " rune images shown";
  return shown == 25;
}
}  // namespace

TEST_F(Window, OpensOnTheFullGridWithEmptySlotsAndFocusOnCastPast) {
  EXPECT_EQ(f.Caption.get(), "Radud");
  EXPECT_EQ(f.ScaleWidth.get(), 6285.0f);
  EXPECT_EQ(f.ScaleHeight.get(), 6795.0f);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
  EXPECT_TRUE(GridShown(f));
  EXPECT_FALSE(AboutScreenShown(f));
  for (form::TextBox* t : {&f.Text1, &f.Text2, &f.Text3}) EXPECT_EQ(t->Text.get(), "");
  for (form::VisualControl* c : std::initializer_list<form::VisualControl*>{&f.lbl_Rune, &f.cmd_Def, &f.cmd_Rune})
    EXPECT_FALSE(c->Visible);
  EXPECT_EQ(f.ActiveControl(), &f.cmd_Cast_Past_Rune);
  EXPECT_EQ(f.Past_Kind, 1);
  EXPECT_EQ(f.Future_Home, Form1::True);
  // Runes sit in their cells; the background between them is white.
  EXPECT_EQ(f.img_Rune(7).Left.get(), 960.0f);
  EXPECT_EQ(f.img_Rune(7).Top.get(), 960.0f);
  EXPECT_EQ(h.Point(5000, 3720), form::RGB(255, 255, 255));
  EXPECT_NE(h.Point(240 + 340, 240 + 340), form::RGB(255, 255, 255));
}

TEST_F(Window, SpaceAtStartCastsThePastRune) {
  h.PressKey(32);
  EXPECT_EQ(f.Past_Home, Form1::False);
  EXPECT_NE(f.Text1.Text.get(), "");
}

TEST_F(Window, AboutAndResetSwitchBetweenGridAndAboutScreen) {
  h.Click(f.cmd_Reset);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "RESET");
  EXPECT_TRUE(AboutScreenShown(f));
  EXPECT_FALSE(GridShown(f));
  // The slots stay as they are.
  EXPECT_TRUE(f.img_Rune(26).Visible);
  EXPECT_TRUE(f.Text1.Visible);
  EXPECT_TRUE(f.Label1.Visible);
  EXPECT_NE(h.Point(240 + 337, 240 + 337), form::RGB(255, 255, 255)) << "the first About picture is drawn";
  EXPECT_NE(f.lbl_Splash2.Caption.get().find("Radud " FORM_VERSION " "), std::string::npos)
      << "the credits name the version: " << f.lbl_Splash2.Caption.get();

  h.Click(f.cmd_Reset);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
  EXPECT_FALSE(AboutScreenShown(f));
  EXPECT_TRUE(GridShown(f));
}

TEST_F(Window, BackgroundClickActsAsTheAboutResetButtonExceptInTheZoomView) {
  h.ClickAt(5000, 3720);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "RESET");
  EXPECT_TRUE(AboutScreenShown(f));
  h.ClickAt(5000, 3720);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
  EXPECT_TRUE(GridShown(f));

  // In the Reading view it is RESET: the rune goes home.
  h.Click(f.cmd_Cast_Future_Rune);
  h.ClickAt(5000, 3720);
  EXPECT_EQ(f.Future_Home, Form1::True);
  EXPECT_EQ(f.Text3.Text.get(), " ");
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");

  h.Click(f.img_Rune(9));
  ASSERT_EQ(f.Zoom_Open, Form1::True);
  h.ClickAt(5000, 3720);
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
  EXPECT_FALSE(AboutScreenShown(f));
  EXPECT_EQ(f.Zoom_Open, Form1::True);
}

TEST_F(Window, AboutScreenClickReturnsToTheGridWithoutInitRunes) {
  for (int which = 0; which < 8; ++which) {
    form::VisualControl* about[] = {&f.img_Splash1, &f.img_Splash2, &f.img_Splash3, &f.img_Splash4,
                                    &f.img_Splash5, &f.lbl_Splash,  &f.lbl_Splash2, &f.lbl_Splash3};
    h.Click(f.cmd_Reset);
    ASSERT_TRUE(AboutScreenShown(f));
    h.Click(f.cmd_PastInt);  // kind 2; Init_Runes would set it back to 1
    h.Click(*about[which]);
    EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT") << which;
    EXPECT_FALSE(AboutScreenShown(f)) << which;
    EXPECT_TRUE(GridShown(f)) << which;
    EXPECT_EQ(f.Past_Kind, 2) << which;
    f.Past_Kind = 1;
  }
}

TEST_F(Window, ClicksOnSlotLabelsAndTextBoxesDoNothing) {
  for (form::VisualControl* c :
       std::initializer_list<form::VisualControl*>{&f.Label1, &f.Label2, &f.Label3, &f.Text1, &f.Text3}) {
    h.Click(*c);
    EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
    EXPECT_TRUE(GridShown(f));
  }
}

TEST_F(Window, ResetSendsRunesHomeFutureFirstAndBlanksTheirTextBoxes) {
  h.Point(0, 0);  // the window as first painted
  const QImage grid = h.surface_image().copy();
  h.Click(f.cmd_Cast_Past_Rune);
  h.Click(f.cmd_Cast_Present_Rune);
  h.Click(f.cmd_Cast_Future_Rune);
  int runes[] = {f.Past_Rune, f.Present_Rune, f.Future_Rune};
  std::vector<std::string> order;
  f.Text1.on_change = [&] { order.push_back("past:" + f.Text1.Text.get()); };
  f.Text2.on_change = [&] { order.push_back("present:" + f.Text2.Text.get()); };
  f.Text3.on_change = [&] { order.push_back("future:" + f.Text3.Text.get()); };
  double before = h.Now();

  h.Click(f.cmd_Reset);
  EXPECT_EQ(order, (std::vector<std::string>{"future: ", "present: ", "past: "}));
  EXPECT_EQ(h.Now(), before) << "no pause on the way home";
  h.Point(0, 0);
  EXPECT_TRUE(h.surface_image() == grid) << "every rune is painted back in its cell, the slots are bare";
  for (int r : runes) {
    EXPECT_NEAR(f.img_Rune(r).Left, f.Home_Left[r], 0.01f) << r;
    EXPECT_NEAR(f.img_Rune(r).Top, 240 + 720 * Row(r), 0.01f) << r;
  }
  EXPECT_EQ(f.cmd_Reset.Caption.get(), "ABOUT");
  EXPECT_TRUE(GridShown(f));
  EXPECT_EQ(f.Past_Home, Form1::True);
  EXPECT_EQ(f.Present_Home, Form1::True);
  EXPECT_EQ(f.Future_Home, Form1::True);
  // The slots remember their runes.
  EXPECT_EQ(f.Past_Rune, runes[0]);
}

TEST(WindowExit, ExitEndsTheProgramFromEveryView) {
  enum View { Grid, Reading, About, Zoom };
  for (View v : {Grid, Reading, About, Zoom}) {
    form::testing::Harness run(PROGRAM_FILES);
    Form1& g = run.Start<Form1>();
    if (v == Reading) run.Click(g.cmd_Cast_Present_Rune);
    if (v == About) run.Click(g.cmd_Reset);
    if (v == Zoom) run.Click(g.img_Rune(12));
    EXPECT_TRUE(g.cmd_Exit.Enabled);
    run.Click(g.cmd_Exit);
    EXPECT_TRUE(run.ended()) << v;
  }
}

TEST_F(Window, ResizingTheWindowMovesNothing) {
  h.ResizeWindow(9000, 9000);
  h.ResizeWindow(3000, 2000);
  EXPECT_EQ(f.img_Rune(25).Left.get(), 3120.0f);
  EXPECT_EQ(f.cmd_Exit.Left.get(), 3840.0f);
  EXPECT_EQ(f.Text3.Top.get(), 5760.0f);
}

// The runes are pictures the user clicks: a reader finds each as a button named after its rune,
// the slot boxes by the slot labels beside them, and presses a rune as the mouse clicks it.
TEST_F(Window, AScreenReaderFindsTheRunesAsButtonsAndTheSlotsByTheirLabels) {
  const std::pair<QAccessible::Role, std::string> controls[] = {
      {QAccessible::Button, "CAST PAST RUNE"},
      {QAccessible::Button, "CAST PRESENT RUNE"},
      {QAccessible::Button, "CAST FUTURE RUNE"},
      {QAccessible::Button, "ABOUT"},
      {QAccessible::Button, "EXIT"},
      {QAccessible::StaticText, "PAST"},
      {QAccessible::StaticText, "PRESENT"},
      {QAccessible::StaticText, "FUTURE"},
      {QAccessible::EditableText, "PAST"},
      {QAccessible::EditableText, "PRESENT"},
      {QAccessible::EditableText, "FUTURE"},
      {QAccessible::Button, "Fehu"},
      {QAccessible::Button, "Nauthiz"},
      {QAccessible::Button, "Dagaz"},
      {QAccessible::Button, "Blank rune"},
  };
  for (const auto& [role, name] : controls) {
    QAccessibleInterface* o = h.Accessible(role, name);
    EXPECT_TRUE(o && !o->state().invisible) << name;
  }
  // The About screen's pictures and captions are there too, hidden until it shows.
  QAccessibleInterface* title = h.Accessible(QAccessible::StaticText, "R U N E S");
  ASSERT_TRUE(title);
  EXPECT_TRUE(title->state().invisible);
  int runes = 0;
  for (QAccessibleInterface* o : h.AccessibleTree()) runes += o->role() == QAccessible::Button && !o->state().invisible;
  EXPECT_EQ(runes, 25 + 8) << "25 runes and 8 buttons";

  h.AccessibleAction(h.Accessible(QAccessible::Button, "Fehu"), "Press");
  EXPECT_EQ(f.Zoom_Open, Form1::True);
  EXPECT_EQ(f.Zoom_Rune, 1);
}
