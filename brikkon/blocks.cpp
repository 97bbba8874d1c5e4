// Blocks and hits: the ball strikes a block only where the window shows a block's green face.
#include "frmBounce.h"

void frmBounce::subHitCheck() {
  const float L = shpBall.Left, T = shpBall.Top, W = shpBall.Width, H = shpBall.Height;
  struct Probe {
    float x, y;
    float& move;  // reversed by a strike
  };
  const Probe probes[] = {
      {L + W / 2, T, sngBallDY},          // top
      {L + W / 2, T + H, sngBallDY},      // bottom
      {L - 1, T + H / 2, sngBallDX},      // left, a twip outside the box
      {L + W + 1, T + H / 2, sngBallDX},  // right
  };
  // The first green probe decides; at most one block a step.
  for (const Probe& p : probes) {
    if (Point(p.x, p.y) != kGreen) continue;
    // Green that no standing block holds strikes nothing, so no block is counted that is not there.
    const int16_t found = fncFindBlock(p.x, p.y);
    if (found != kNoBlock) {
      intHitBlock = found;
      subKillBlock();
      p.move = -p.move;
    }
    return;
  }
}

int16_t frmBounce::fncFindBlock(const float& x, const float& y) {
  for (intLoop = 0; intLoop <= 64; ++intLoop) {
    if (!blnBlockUp(intLoop)) continue;
    const form::Shape& block = shpBlock(intLoop);
    // The rectangle reaches 5 twips further down, nowhere else.
    if (block.Left <= x && x <= block.Left + block.Width && block.Top <= y && y <= block.Top + block.Height + 5) {
      PlaySound("bounce.wav");
      return intLoop;
    }
  }
  return kNoBlock;
}

void frmBounce::subKillBlock() {
  shpBlock(intHitBlock).Visible = false;
  blnBlockUp(intHitBlock) = false;
  intBlocksHit = intBlocksHit + 1;
  intScore = intScore + 1;
  if (intScore > intHighScore) intHighScore = intScore;
  if (intBlocksHit == 65) subNewSheet();
}
