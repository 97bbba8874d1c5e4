// The clockwork: the main tick, the formation's layout and march, its animation and notes, the
// bombs and the shooting star.
#include "form1.h"

using form::Int;
using form::Rnd;

namespace {
// The wave set-up holds the game still this long, with the new formation on screen.
constexpr double kWavePauseMs = 1500;
// The cannon explosion is drawn in batches, shown as it grows.
constexpr int kExplosionCircles = 10000, kExplosionBatch = 500;
constexpr double kExplosionBatchMs = 25;
}  // namespace

void Form1::Timer2_Timer() {
  MoveCannon();
  MoveInvaders();
  MoveCannon();
  if (blnFastBombs) MoveBombs();
  MoveCannon();
  MoveCannon();
  MoveCannon();
  MoveBombs();
  MoveCannon();
}

void Form1::SetUpWave() {
  const bool easy = mnuEasy(10).Checked, hard = mnuHard(12).Checked;
  sngEdgeFactor = easy ? -1.005f : hard ? -1.04f : -1.02f;
  intInvasion = 0;
  blnNewHigh = false;
  Cls();
  lblbonus.Visible = false;
  Image36.Visible = true;
  const int topY = form::Checked16(16 * intWave + 66);
  const int cap = easy ? 230 : hard ? 180 : 210;
  sngTopY = float(topY > cap ? cap : topY);
  Timer1.Interval = 1000;
  intCannonY = 400;
  for (int j = 1; j <= 30; ++j) {
    sngBombX[j] = 0;
    sngBombY[j] = 0;
  }
  intKills = 0;
  sngDescent = 0;
  sngMarchStep = mnuSlow(14).Checked ? 0.25f : mnuFast(16).Checked ? 1.25f : 0.75f;
  intColGap = easy ? 26 : hard ? 46 : 36;
  intRowGap = easy ? 30 : hard ? 40 : 35;
  blnInvDead.Fill(false);
  for (intI = 1; intI <= 6; ++intI) {
    for (intJ = 1; intJ <= 5; ++intJ) {
      const int i = (intJ - 1) * 6 + intI;
      sngInvX[i] = float(intColGap * intI + 20);
      sngInvY[i] = float(intRowGap * intJ) + sngTopY;
    }
  }

  Image36.Picture = form::LoadPicture(form::AppFile("ship.bmp"));
  Image36.Move(intCannonX, intCannonY);
  const form::Picture base = form::LoadPicture(form::AppFile("base.bmp"));
  for (int b = 0; b <= 4; ++b) {
    imgbases(b).Picture = base;
    imgbases(b).Visible = true;
  }
  Imgmothership.Picture = form::LoadPicture(form::AppFile("Mother.bmp"));
  Imgmothership.Visible = false;
  const form::Picture invader = form::LoadPicture(form::AppFile("invader.bmp"));
  // The images go straight into formation, where the first pass would put them, so the held pause
  // shows the wave as it will start rather than where the last one fell.
  for (intI = 0; intI <= 29; ++intI) {  // leaves intI at 30: a caller's invader loop stops
    inv(intI).Picture = invader;
    inv(intI).Move(sngInvX[intI + 1], sngInvY[intI + 1]);
    inv(intI).Visible = true;
  }

  PlayEffect("Sheet.wav");
  Timer1.Enabled = false;
  form::Hold(kWavePauseMs);
  Timer1.Enabled = true;
}

void Form1::Timer1_Timer() { AnimateInvaders(); }

void Form1::AnimateInvaders() {
  for (intI = 0; intI <= 29; ++intI) {
    if (blnInvDead[intI + 1]) inv(intI).Visible = false;
  }
  const char* frame;
  if (!blnAltFrame) {
    blnAltFrame = true;
    frame = "invader.bmp";
  } else {
    blnAltFrame = false;
    frame = "invader1.bmp";
  }
  const form::Picture picture = form::LoadPicture(form::AppFile(frame));
  for (intI = 0; intI <= 29; ++intI) inv(intI).Picture = picture;

  if (blnSoundOn && blnCanPlay) {
    intNote += 1;
    if (intNote > 4) intNote = 1;
    static const char* const notes[] = {"note1.wav", "note2.wav", "note3.wav", "note4.wav"};
    form::PlayWaveFile(form::AppFile(notes[intNote - 1]), true);
  }
}

void Form1::MoveInvaders() {
  Timer6.Enabled = (intGameState > 0);
  if (blnMissileOn) {
    MoveMissile();
    MoveMissile();
  }

  if (intBonusTicks > 0) {
    intBonusTicks -= 1;
    if (intBonusTicks == 1) lblbonus.Visible = false;
  }

  for (intI = 1; intI <= 30; ++intI) inv(intI - 1).Move(sngInvX[intI], sngInvY[intI]);

  if (intMissileSpeed > 1 && blnMissileOn) {
    MoveMissile();
    MoveMissile();
  }

  for (intI = 1; intI <= 30; ++intI) {
    if (blnInvDead[intI]) continue;
    sngInvX[intI] += sngMarchStep;
    if (blnAtEdge) sngInvY[intI] += sngDescent;
  }

  blnAtEdge = false;
  sngDescent = 0;
  sngLowestY = 0;
  for (intI = 1; intI <= 30; ++intI) {
    if (blnInvDead[intI]) continue;
    if (sngInvY[intI] > sngLowestY) {
      intLowest = intI;
      sngLowestY = sngInvY[intI];
    }
    if (sngInvX[intI] > 600 || sngInvX[intI] < 10) blnAtEdge = true;
    if (sngInvY[intI] > 300) intInvasion = 1;
    if (sngInvY[intI] > 390) {
      intInvasion = 2;
      intGameState = 2;
      GameOver();  // its wave set-up leaves intI at 30, which ends this loop
    }
  }

  if (blnAtEdge) {
    Timer1.Interval = QuickerBeat(Timer1.Interval);
    sngMarchStep = sngEdgeFactor * sngMarchStep;
    if (mnuHard(12).Checked) sngMarchStep = float(sngMarchStep * 1.05);
    sngDescent = mnuEasy(10).Checked ? 10.0f : mnuHard(12).Checked ? 18.0f : 14.0f;
  }
  if (sngMarchStep > 15) sngMarchStep = 15;
  if (sngMarchStep < -15) sngMarchStep = -15;

  if (intInvasion == 1) {
    for (int b = 0; b <= 4; ++b) imgbases(b).Visible = false;
  }
  if (intInvasion == 2) GameOver();

  if (intMissileSpeed > 2 && blnMissileOn) {
    MoveMissile();
    MoveMissile();
  }
  MoveMothership();
  if (intMissileSpeed > 3 && blnMissileOn) {
    MoveMissile();
    MoveMissile();
  }
}

void Form1::MoveBombs() {
  const int n = intBombCount;
  for (intK = 1; intK <= n; ++intK) {
    if (sngBombX[intK] == 0) {
      // A live invader always exists here (the thirtieth kill sets up a new wave first); the checks
      // only keep a broken state, or an invader standing exactly at x -5 (whose bomb would read as an
      // empty slot), from hanging the game in this draw.
      bool anyLive = false;
      for (int i = 1; i <= 30; ++i) anyLive = anyLive || !blnInvDead[i];
      if (!anyLive) continue;
      do {
        intJ = Int(Rnd() * 30 + 1);
      } while (blnInvDead[intJ]);
      sngBombX[intK] = sngInvX[intJ] + 5;
      sngBombY[intK] = sngInvY[intJ] + 9;
      sngBombV[intK] = 1;
      if (sngBombX[intK] == 0) continue;
    }

    float x = sngBombX[intK], y = sngBombY[intK];
    Line(x, y, x + 2, y + 2, kBlack, form::BF);
    sngBombY[intK] += sngBombV[intK];
    sngBombV[intK] = float(sngBombV[intK] * 1.05);
    y = sngBombY[intK];

    if (y > 450) {
      sngBombX[intK] = 0;
      sngBombY[intK] = 0;
    } else if (y > 320 && Point(x, y + 3) != kBlack) {
      if (y > 400 && intCannonX <= x && x <= intCannonX + 28) {
        PlayEffect("Smallexp.wav");
        const float cx = float(intCannonX + 14), cy = float(intCannonY + 20);
        for (intJ = 1; intJ <= kExplosionCircles; ++intJ) {
          const double radius = Int(Rnd() * 30);
          const int red = form::CInt(Rnd() * 255);
          const int green = form::CInt(Rnd() * 255);
          Circle(cx, cy, float(radius), form::RGB(red, green, 0));
          if (intJ % kExplosionBatch == 0) form::Hold(kExplosionBatchMs);
        }
        Line(float(intCannonX - 15), float(intCannonY - 15), float(intCannonX + 60), float(intCannonY + 60), kBlack,
             form::BF);
        if (intGameState == 0) intLives -= 1;
        if (intLives <= 0) {
          intGameState = 2;
          GameOver();  // leaves intK at 0: this sweep starts again with the new wave
        }
        sngBombX[intK] = 0;
        sngBombY[intK] = 0;
        intCannonX = 1;
        // The black box wiped the cannon's picture. Put back where it already stood, it would not
        // move and so stay unseen, and bombs would fall through it: show it again there.
        Image36.Move(intCannonX, intCannonY);
        Image36.Visible = false;
        Image36.Visible = true;
      } else {
        for (intJ = 1; intJ <= 150; ++intJ) {
          vntChipX = float(Int(Rnd() * 14) - 7);
          sngChipY = float(Int(Rnd() * 18) - 9);
          Line(x + vntChipX, y + sngChipY, x + vntChipX + 1, y + sngChipY + 1, kBlack, form::BF);
        }
        sngBombX[intK] = 0;
        sngBombY[intK] = 0;
      }
    }

    if (sngBombX[intK] != 0) {
      x = sngBombX[intK];
      y = sngBombY[intK];
      Line(x, y, x + 2, y + 2, kBombYellow, form::BF);
    }
  }
}

void Form1::Timer4_Timer() {
  if (intStarLife != 0) {
    PSet(intStarX, intStarY, kBlack);
    intStarX += intStarDX;
    intStarY += intStarDY;
    intStarSteps += 1;
    if (intStarSteps > intStarLife || intStarY > 200) {
      intStarLife = 0;
    } else {
      const int green = int(Int(Rnd() * 255));  // drawn before blue
      const int blue = int(Int(Rnd() * 255));
      PSet(intStarX, intStarY, form::RGB(255, green, blue));
    }
  } else if (Int(Rnd() * 20) == 1) {
    intStarLife = Int(Rnd() * 100) + 50;
    intStarX = Int(Rnd() * 500) + 50;
    intStarY = Int(Rnd() * 150) + 30;
    intStarDX = Int(Rnd() * 20) + 10;
    if (Int(Rnd() * 2) == 0) intStarDX = -intStarDX;
    intStarDY = Int(Rnd() * 20) + 5;
    intStarSteps = 0;
  }
}
