// The keys and the menus.
#include <QApplication>

#include "support.h"

namespace {
bool MenusShown(Form1& f) {
  bool all = true, any = false;
  for (form::Menu* m : {&f.mnuGame(1), &f.mnuSkill(9), &f.mnuOptions(4), &f.mnuHelp(6), &f.mnuBombs(17),
                        &f.mnuSpeed(13), &f.mnuMissile(27), &f.mnuBombSpeed(32)}) {
    all = all && m->Visible;
    any = any || m->Visible;
  }
  EXPECT_EQ(all, any) << "the eight menus go together";
  return all;
}
}  // namespace

TEST(Keys, EachKeyHasItsEffectsInOrder) {
  struct Case {
    const char* what;
    bool playing, barShown;
    int key, shift, interval;
    int intervalAfter;
    bool helpAfter, barAfter;
    int dirAfter;
    bool fired;
  };
  const Case cases[] = {
      {"+ slows the tick and shows the help", true, false, 187, 0, 25, 26, true, false, 0, false},
      {"+ stops at 500", true, true, 187, 0, 500, 500, true, true, 0, false},
      {"- quickens the tick", true, false, 189, 0, 25, 24, true, false, 0, false},
      {"- stops at 2", true, false, 189, 0, 2, 2, true, false, 0, false},
      {"Shift alone fires and hides the bar", true, true, 16, 1, 25, 25, false, false, 0, true},
      {"Alt alone fires", true, false, 18, 4, 25, 25, false, false, 0, true},
      {"Shift with left moves and fires", true, false, 37, 1, 25, 25, false, false, -1, true},
      {"right moves without firing", true, true, 39, 0, 25, 25, false, false, 1, false},
      {"Enter with the bar hidden shows it", true, false, 13, 0, 25, 25, false, true, 0, false},
      {"Enter with the bar shown hides it", true, true, 13, 0, 25, 25, false, false, 0, false},
      {"arrows in attract mode only hide the bar", false, true, 37, 0, 25, 25, false, false, 0, false},
      {"fire in attract mode only hides the bar", false, true, 16, 1, 25, 25, false, false, 0, false},
      {"any other key shows the help and leaves the bar", false, true, 65, 0, 25, 25, true, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    Form1& f = g.f;
    if (c.playing) g.Play();
    f.ShowMenus(c.barShown);
    f.intCannonX = 300;
    f.Timer2.Interval = c.interval;
    f.Label5.Visible = !c.helpAfter;
    f.Label6.Visible = true;
    g.h.KeyDown(c.key, c.shift);
    EXPECT_EQ(f.Timer2.Interval.get(), c.intervalAfter);
    EXPECT_EQ(bool(f.Label5.Visible), c.helpAfter);
    EXPECT_EQ(MenusShown(f), c.barAfter);
    EXPECT_EQ(f.intCannonDir, c.dirAfter);
    EXPECT_EQ(f.blnMissileOn, c.fired);
    if (c.intervalAfter != c.interval) {
      EXPECT_TRUE(f.lblspeed.Visible);
      EXPECT_EQ(f.lblspeed.Caption.get(), form::Str(c.intervalAfter));
    }
    g.h.KeyUp(c.key, 0);
    if (c.playing) {
      EXPECT_EQ(f.intCannonDir, 0);
    }
  }
}

TEST(Keys, HoldingShiftFiresAgainWheneverTheMissileIsGone) {
  Game g;
  Form1& f = g.f;
  g.Play();
  g.h.ClearSounds();
  g.h.KeyDown(16, 1);
  g.h.Advance(3000);
  g.h.KeyUp(16, 0);
  EXPECT_GE(g.h.SoundsOf("Fire.wav"), 3);
  (void)f;
}

TEST(Menus, EveryGroupKeepsExactlyOneCheckMark) {
  Game g;
  Form1& f = g.f;
  const std::vector<std::vector<form::Menu*>> groups = {
      {&f.mnuEasy(10), &f.mnuMedium(11), &f.mnuHard(12)},
      {&f.mnuSlow(14), &f.mnuMed(15), &f.mnuFast(16)},
      {&f.mnu1(18), &f.mnu2(19), &f.mnu3(20), &f.mnu4(21), &f.mnu5(22), &f.mnu6(23), &f.mnu7(24), &f.mnu8(25),
       &f.mnu9(26), &f.mnu10(27), &f.mnu15(28), &f.mnu20(29), &f.mnu25(30), &f.mnu30(31)},
      {&f.mnuLow(33), &f.mnuHigh(34)},
      {&f.mnumis1(28), &f.mnumis2(29), &f.mnumis3(30), &f.mnumis4(31)},
  };
  for (const auto& group : groups) {
    for (form::Menu* chosen : group) {
      g.h.Choose(*chosen);
      for (form::Menu* item : group) EXPECT_EQ(bool(item->Checked), item == chosen) << chosen->Name() << " chosen";
    }
  }
}

TEST(Menus, SettingsAtLoadMatchTheirCheckMarksAndTakeEffect) {
  Game g;
  Form1& f = g.f;
  // The load starts with one bomb step a tick, and the Bomb Speed menu says so.
  EXPECT_TRUE(f.mnuLow(33).Checked);
  EXPECT_FALSE(f.mnuHigh(34).Checked);
  EXPECT_FALSE(f.blnFastBombs);
  EXPECT_TRUE(f.mnu10(27).Checked);
  EXPECT_TRUE(f.mnumis4(31).Checked);
  EXPECT_FALSE(f.mnuMusicon(35).Enabled);

  g.h.Choose(f.mnuHigh(34));
  EXPECT_TRUE(f.blnFastBombs);
  g.h.Choose(f.mnuLow(33));
  EXPECT_FALSE(f.blnFastBombs);
  g.h.Choose(f.mnumis2(29));
  EXPECT_EQ(f.intMissileSpeed, 2);
}

TEST(Menus, ChoosingABombNumberWipesEveryBombAtOnce) {
  Game g;
  Form1& f = g.f;
  g.h.Choose(f.mnu20(29));
  f.MoveBombs();
  const float x = f.sngBombX[7], y = f.sngBombY[7];
  ASSERT_EQ(f.Point(x, y), form::RGB(255, 255, 0));
  g.h.Choose(f.mnu5(22));
  EXPECT_EQ(f.intBombCount, 5);
  for (int j = 1; j <= 30; ++j) EXPECT_EQ(f.sngBombX[j], 0);
  EXPECT_EQ(f.Point(x, y), kBlack);
}

TEST(Menus, SoundOnTogglesEveryEffect) {
  Game g;
  Form1& f = g.f;
  g.h.Choose(f.mnuSound(5));
  EXPECT_FALSE(f.blnSoundOn);
  EXPECT_FALSE(f.mnuSound(5).Checked);
  g.h.ClearSounds();
  g.Play();
  g.h.KeyDown(16, 1);
  f.AnimateInvaders();
  EXPECT_TRUE(g.h.sounds().empty());
  g.h.KeyDown(13, 0);
  g.h.Choose(f.mnuSound(5));
  EXPECT_TRUE(f.blnSoundOn);
  f.AnimateInvaders();
  EXPECT_EQ(g.h.sounds().size(), 1u);
}

TEST(Menus, HelpItemsAndHideMenu) {
  Game g;
  Form1& f = g.f;
  g.h.Choose(f.mnuKeys(7));
  EXPECT_TRUE(f.Label5.Visible);
  g.h.AnswerMsgBox();
  g.h.Choose(f.mnuAbout(8));
  ASSERT_EQ(g.h.dialogs().size(), 1u);
  EXPECT_EQ(g.h.dialogs()[0].prompt, "OK?");
  EXPECT_EQ(g.h.dialogs()[0].title, form::AppTitle());
  EXPECT_EQ(f.Label6.Caption.get().rfind(" ORBALON " FORM_VERSION "\n", 0), 0u) << "the about text names the version";
  EXPECT_FALSE(f.Label6.Visible);
  g.h.Choose(f.mnuHidemenu(9));
  EXPECT_FALSE(MenusShown(f));
}

TEST(Menus, ExitEndsTheProgram) {
  Game g;
  g.h.Choose(g.f.mnuExit(3));
  EXPECT_TRUE(g.h.ended());
}

// F10 takes the keyboard into the menu bar, after the form has had the key as any other: a game
// can be started, and every setting chosen, from the keyboard alone.
TEST(Keys, F10EntersTheMenuBarWhileItShowsAndTheArrowsAndEnterChooseStart) {
  Game g;
  Form1& f = g.f;
  g.h.PressKey(121);
  EXPECT_TRUE(f.Label5.Visible) << "the form had F10 first: no game key, so the keys help shows";
  ASSERT_TRUE(QApplication::activePopupWidget()) << "no menu opened";
  g.h.PressKey(40);  // down to Start
  g.h.PressKey(13);
  EXPECT_EQ(f.intGameState, 0);
  EXPECT_FALSE(MenusShown(f));
  EXPECT_FALSE(QApplication::activePopupWidget());
  // With the bar hidden F10 is only a key for the form.
  g.h.PressKey(121);
  EXPECT_FALSE(QApplication::activePopupWidget());
  EXPECT_FALSE(MenusShown(f));
  // Shift+F10 fires, as any key with Shift does, and opens nothing.
  g.h.PressKey(13);
  g.h.PressKey(121, form::kShiftMask);
  EXPECT_FALSE(QApplication::activePopupWidget());
  EXPECT_TRUE(f.blnMissileOn);
}
