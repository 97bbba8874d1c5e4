// Blocks and hits: the ball strikes a block only where the window shows a block's green face.
#include "frmBounce.h"

namespace {
const form::Colour kBlockGreen = form::RGB(0, 255, 0);
}

// A probe strikes when the window shows pure green there and a standing block holds the point.
// Green where no block stands strikes nothing, so no block is counted that is not there.
bool frmBounce::Probe(float x, float y) {
  if (Point(x, y) != kBlockGreen) return false;
  const int16_t found = fncFindBlock(x, y);
  if (found == kNoBlock) return false;
  intHitBlock = found;
  subKillBlock();
  return true;
}

void frmBounce::subHitCheck() {
  const float L = shpBall.Left, T = shpBall.Top, W = shpBall.Width, H = shpBall.Height;
  // The first green probe decides; at most one block a step.
  if (Probe(L + W / 2, T)) {
    sngBallDY = -sngBallDY;
  } else if (Probe(L + W / 2, T + H)) {
    sngBallDY = -sngBallDY;
  } else if (Probe(L - 1, T + H / 2)) {
    sngBallDX = -sngBallDX;
  } else if (Probe(L + W + 1, T + H / 2)) {
    sngBallDX = -sngBallDX;
  }
}

int16_t frmBounce::fncFindBlock(const float& x, const float& y) {
  for (intLoop = 0; intLoop <= 64; ++intLoop) {
    if (!blnBlockUp[size_t(intLoop)]) continue;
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
  blnBlockUp.at(size_t(intHitBlock)) = false;
  intBlocksHit = intBlocksHit + 1;
  intScore = intScore + 1;
  if (intScore > intHighScore) intHighScore = intScore;
  if (intBlocksHit == 65) subNewSheet();
}
