// The player's side: the cannon, its missile and what the missile strikes, and the autopilot of
// attract mode.
#include "form1.h"

using form::Int;
using form::Rnd;

void Form1::MoveCannon() {
  if (intCannonX < 1) intCannonX = 1;
  if (intCannonX > 589) intCannonX = 589;
  intCannonX += intCannonDir;
  Image36.Move(intCannonX, intCannonY);
}

void Form1::FireMissile() {
  blnMissileOn = true;
  intMissileX = intCannonX + 14;
  intMissileY = intCannonY + 12;
  PlayEffect("Fire.wav");
}

void Form1::Timer6_Timer() { AutoPilot(); }

void Form1::AutoPilot() {
  intAutoCount += 1;
  if (intAutoCount > intAutoSteps) {
    intAutoSteps = Int(Rnd() * 20);
    intAutoCount = 0;
    intAutoDir = Int(Rnd() * 3);
  }
  if (intAutoDir == 1 && intCannonX > 9) intCannonX -= 2;
  if (intAutoDir == 2 && intCannonX < 590) intCannonX += 2;
  if (!blnMissileOn) {
    blnMissileOn = true;
    intMissileX = intCannonX + 14;
    intMissileY = intCannonY + 5;
  }
}

// One step of the missile. It does not look at blnMissileOn: the second step of a pair moves, draws
// and tests a missile that the first step ended, once more, and then erases it.
void Form1::MoveMissile() {
  const float x = intMissileX;
  Line(x, float(intMissileY - 7), x + 1, intMissileY, kBlack, form::BF);
  intMissileY -= 2 * intMissileSpeed;
  const float y = intMissileY;
  Line(x, y - 7, x + 1, y, kMissileGreen, form::BF);

  if (y < 90) {
    blnMissileOn = false;
  } else {
    bool struck = false;
    if (Point(x, y - 8) == kBombYellow || Point(x - 1, y - 8) == kBombYellow || Point(x + 1, y - 8) == kBombYellow ||
        Point(x + 1, y - 10) == kBombYellow || Point(x, y - 10) == kBombYellow || Point(x - 1, y - 10) == kBombYellow) {
      for (intI = 1; intI <= intBombCount; ++intI) {
        const float bx = sngBombX[intI], by = sngBombY[intI];
        if (bx - 2 <= x && x <= bx + 4 && by - 5 <= y - 8 && y - 8 <= by + 5) {
          Line(bx, by, bx + 2, by + 2, kBlack, form::BF);
          sngBombX[intI] = 0;
          sngBombY[intI] = 0;
          blnMissileOn = false;
          struck = true;
          break;
        }
      }
    }

    if (!struck && !(Point(x, y - 8) == kBlack && Point(x, y - 9) == kBlack)) {
      if (y - 9 < 110 && blnMotherOn) {
        MothershipHit();
        blnMissileOn = false;
      } else if (y - 9 > 315 && intInvasion < 1) {
        for (intJ = 1; intJ <= 35; ++intJ) {
          vntChipX = float(Int(Rnd() * 12 - 6));
          sngChipY = float(Int(Rnd() * 20 - 12));
          Line(x + vntChipX, y + sngChipY, x + vntChipX + 2, y + sngChipY + 2, kBlack, form::BF);
        }
        blnMissileOn = false;
      } else {
        for (intI = 1; intI <= 30; ++intI) {
          if (blnInvDead[intI]) continue;
          if (!(sngInvX[intI] <= x && x <= sngInvX[intI] + 16 && sngInvY[intI] <= y - 9 && y - 9 <= sngInvY[intI] + 14))
            continue;
          if (intI == intLowest && intGameState < 1) dblScore += 80;
          blnInvDead[intI] = true;
          inv(intI - 1).Picture = form::LoadPicture(form::AppFile("invexpl.bmp"));
          if (intGameState < 1) dblScore += 100.0 * intWave + 10.0 * Int(double(intKills) * intWave / 10);
          PlayEffect("invader.wav");
          intKills += 1;
          Timer1.Interval = QuickerBeat(Timer1.Interval);
          sngMarchStep = float(sngMarchStep * 1.07);
          if (intWave > 5) sngMarchStep = float(sngMarchStep * (1 + 0.01 * (intWave - 5)));
          Line(x, y - 7, x + 1, y, kBlack, form::BF);
          if (intKills == 30) WaveCleared();  // its wave set-up leaves intI at 30: the loop stops
          blnMissileOn = false;
        }
      }
    }
  }

  if (!blnMissileOn) Line(x, float(intMissileY - 7), x + 1, intMissileY, kBlack, form::BF);
}
