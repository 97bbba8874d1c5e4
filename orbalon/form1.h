// Orbalon: the one window of the invader game, its controls in layout order and the state that
// every part of the game shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "form/runtime.h"

class Form1 : public form::Form {
 public:
  Form1();

  // --- Controls, in the stored layout's order ---
  form::Label Label1{*this, "Label1"};
  form::Label lblwave{*this, "lblwave"};
  form::Label Label2{*this, "Label2"};
  form::Label Label3{*this, "Label3"};
  form::Label lblspeed{*this, "lblspeed"};
  form::Label Label5{*this, "Label5"};
  form::Label lblbonus{*this, "lblbonus"};
  form::Label Label6{*this, "Label6"};
  form::Label lblGameOver{*this, "lblGameOver"};
  form::Label lblRating{*this, "lblRating"};
  form::Image Imgmothership{*this, "Imgmothership"};
  form::ControlArray<form::Image> imgbases{*this, "imgbases", 0, 4};
  form::Image Image36{*this, "Image36"};
  form::ControlArray<form::Image> inv{*this, "inv", 0, 29};
  form::Timer Timer1{*this, "Timer1"};
  form::Timer Timer2{*this, "Timer2"};
  form::Timer Timer3{*this, "Timer3"};
  form::Timer Timer4{*this, "Timer4"};
  form::Timer Timer6{*this, "Timer6"};

  // The menu bar: every menu and item is a control array of one member.
  form::ControlArray<form::Menu> mnuGame{*this, "mnuGame", 1, 1};
  form::ControlArray<form::Menu> mnuStart{*this, "mnuStart", 2, 2, &mnuGame(1)};
  form::ControlArray<form::Menu> mnuExit{*this, "mnuExit", 3, 3, &mnuGame(1)};
  form::ControlArray<form::Menu> mnuSkill{*this, "mnuSkill", 9, 9};
  form::ControlArray<form::Menu> mnuEasy{*this, "mnuEasy", 10, 10, &mnuSkill(9)};
  form::ControlArray<form::Menu> mnuMedium{*this, "mnuMedium", 11, 11, &mnuSkill(9)};
  form::ControlArray<form::Menu> mnuHard{*this, "mnuHard", 12, 12, &mnuSkill(9)};
  form::ControlArray<form::Menu> mnuSpeed{*this, "mnuSpeed", 13, 13};
  form::ControlArray<form::Menu> mnuSlow{*this, "mnuSlow", 14, 14, &mnuSpeed(13)};
  form::ControlArray<form::Menu> mnuMed{*this, "mnuMed", 15, 15, &mnuSpeed(13)};
  form::ControlArray<form::Menu> mnuFast{*this, "mnuFast", 16, 16, &mnuSpeed(13)};
  form::ControlArray<form::Menu> mnuBombs{*this, "mnuBombs", 17, 17};
  form::ControlArray<form::Menu> mnu1{*this, "mnu1", 18, 18, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu2{*this, "mnu2", 19, 19, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu3{*this, "mnu3", 20, 20, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu4{*this, "mnu4", 21, 21, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu5{*this, "mnu5", 22, 22, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu6{*this, "mnu6", 23, 23, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu7{*this, "mnu7", 24, 24, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu8{*this, "mnu8", 25, 25, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu9{*this, "mnu9", 26, 26, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu10{*this, "mnu10", 27, 27, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu15{*this, "mnu15", 28, 28, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu20{*this, "mnu20", 29, 29, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu25{*this, "mnu25", 30, 30, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnu30{*this, "mnu30", 31, 31, &mnuBombs(17)};
  form::ControlArray<form::Menu> mnuBombSpeed{*this, "mnuBombSpeed", 32, 32};
  form::ControlArray<form::Menu> mnuLow{*this, "mnuLow", 33, 33, &mnuBombSpeed(32)};
  form::ControlArray<form::Menu> mnuHigh{*this, "mnuHigh", 34, 34, &mnuBombSpeed(32)};
  form::ControlArray<form::Menu> mnuMissile{*this, "mnuMissile", 27, 27};
  form::ControlArray<form::Menu> mnumis1{*this, "mnumis1", 28, 28, &mnuMissile(27)};
  form::ControlArray<form::Menu> mnumis2{*this, "mnumis2", 29, 29, &mnuMissile(27)};
  form::ControlArray<form::Menu> mnumis3{*this, "mnumis3", 30, 30, &mnuMissile(27)};
  form::ControlArray<form::Menu> mnumis4{*this, "mnumis4", 31, 31, &mnuMissile(27)};
  form::ControlArray<form::Menu> mnuOptions{*this, "mnuOptions", 4, 4};
  form::ControlArray<form::Menu> mnuMusicon{*this, "mnuMusicon", 35, 35, &mnuOptions(4)};
  form::ControlArray<form::Menu> mnuSound{*this, "mnuSound", 5, 5, &mnuOptions(4)};
  form::ControlArray<form::Menu> mnuHidemenu{*this, "mnuHidemenu", 9, 9, &mnuOptions(4)};
  form::ControlArray<form::Menu> mnuHelp{*this, "mnuHelp", 6, 6};
  form::ControlArray<form::Menu> mnuKeys{*this, "mnuKeys", 7, 7, &mnuHelp(6)};
  form::ControlArray<form::Menu> mnuAbout{*this, "mnuAbout", 8, 8, &mnuHelp(6)};

  // --- The game's colours: those it compares on the screen and those of the layout ---
  static constexpr form::Colour kBlack = 0;
  static constexpr form::Colour kMissileGreen = form::RGB(0, 255, 0);  // also the status lines
  static constexpr form::Colour kBombYellow = form::RGB(255, 255, 0);
  static constexpr form::Colour kWhite = form::RGB(255, 255, 255);
  static constexpr form::Colour kDarkGreen = form::RGB(0, 128, 0);
  static constexpr form::Colour kRed = form::RGB(255, 0, 0);
  static constexpr form::Colour kDarkRed = form::RGB(192, 0, 0);
  static constexpr form::Colour kPanelBlue = form::RGB(0, 0, 192);

  // --- Form-level state. Arrays by invader or bomb are 0 To 30, used from 1. ---
  form::Integer intGameState{0};  // 0 playing, 1 attract mode, 2 a game is ending
  double dblScore{0};
  double dblHighScore{0};
  std::string strHighName;
  bool blnNewHigh{false};
  form::Integer intLives{0};
  form::Integer intWave{0};
  form::Integer intKills{0};
  form::Integer intRating{0};
  form::Array<std::string, 0, 5> strRating;
  form::Integer intCannonX{0}, intCannonY{0};
  form::Integer intCannonDir{0};
  bool blnMissileOn{false};
  form::Integer intMissileX{0}, intMissileY{0};
  form::Integer intMissileSpeed{0};
  form::Array<float, 0, 30> sngInvX, sngInvY;
  form::Array<bool, 0, 30> blnInvDead;
  form::Integer intColGap{0}, intRowGap{0};
  float sngTopY{0};
  float sngMarchStep{0};
  float sngEdgeFactor{0};
  float sngDescent{0};
  bool blnAtEdge{false};
  form::Integer intLowest{0};
  float sngLowestY{0};
  form::Integer intInvasion{0};
  bool blnAltFrame{false};
  form::Integer intNote{0};
  form::Integer intBombCount{0};
  bool blnFastBombs{false};
  form::Array<float, 0, 30> sngBombX, sngBombY, sngBombV;
  bool blnMotherOn{false};
  form::Integer intMotherX{0}, intMotherY{0};
  form::Integer intMotherDY{1}, intMotherCount{0};
  bool blnMotherSound{false};
  form::Integer intBonusFactor{0};
  form::Integer intBonusTicks{0};
  float vntChipX{0}, sngChipY{0};
  form::Integer intStarX{0}, intStarY{0}, intStarDX{0}, intStarDY{0}, intStarLife{0}, intStarSteps{0};
  form::Integer intAutoSteps{0}, intAutoCount{0}, intAutoDir{0};
  bool blnBadKey{false};
  bool blnSoundOn{false};
  bool blnCanPlay{false};
  form::Integer intI{0}, intJ{0}, intK{0};

  // --- Life cycle (window.cpp) ---
  void Form_Load();
  void ResetGame();
  void Form_DblClick();
  void mnuStart_Click();

  // --- Formation, bombs and the sky (formation.cpp) ---
  void SetUpWave();
  void Timer2_Timer();
  void Timer1_Timer();
  void AnimateInvaders();
  void MoveInvaders();
  void MoveBombs();
  void Timer4_Timer();

  // --- Cannon and missile (cannon.cpp) ---
  void MoveCannon();
  void FireMissile();
  void Timer6_Timer();
  void AutoPilot();
  void MoveMissile();

  // --- Mothership, scoring and game over (scoring.cpp) ---
  void MoveMothership();
  void MothershipHit();
  void WaveCleared();
  void GameOver();
  void Timer3_Timer();

  // --- Menus and keys (menus.cpp) ---
  void Form_KeyDown(int KeyCode, int Shift);
  void Form_KeyUp(int KeyCode, int Shift);
  void ShowMenus(bool blnShow);
  void mnuExit_Click();
  void mnuSkill_Click(form::Menu& chosen);
  void mnuSpeedItem_Click(form::Menu& chosen);
  // The fourteen Bombs items differ only in their number, which is their caption.
  struct BombItem {
    form::Menu& menu;
    int number;
  };
  std::vector<BombItem> BombItems();
  void mnuBombNumber_Click(int intNumber);
  void mnuBombSpeedItem_Click(bool blnHigh);
  void mnuMissileItem_Click(int16_t intSpeed);
  void mnuSound_Click();
  void mnuHidemenu_Click();
  void mnuKeys_Click();
  void mnuAbout_Click();

  // --- Best score and sound (highscore.cpp) ---
  void ReadHighScore();
  void EnterHighScore();
  void PlayEffect(const char* strFile);  // only with sound on and a device

 private:
  void Layout();
  void BindEvents();
};

// Timer1's beat after a kill or a reversal: 7% quicker, never below 50 ms.
inline int QuickerBeat(int interval) {
  const int next = int(form::Int(interval * 0.93));
  return next < 50 ? 50 : next;
}

// The 28-byte best-score file: record 1 (20 bytes) the name, record 2 the score.
namespace highscore {
constexpr int kRecordLength = 20;
constexpr int kFileLength = 28;
constexpr int kMaxName = 10;
constexpr double kMaxScore = 2147483647;  // the largest Long
std::string Encode(const std::string& name, double score);
// Missing bytes read as zeros; a damaged file, or a score that is not a whole number from 0 to
// kMaxScore, gives score 0 and an empty name.
void Decode(std::string bytes, std::string& name, double& score);
// The first kFileLength bytes of a regular file, without blocking; false (and nothing) for a path
// that is no regular file or cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes);
// The best score from the copy where the game writes it, else from the one beside the program,
// else none.
void ReadBest(const std::string& written, const std::string& beside, std::string& name, double& score);
// Writes through a temporary file of this save's own, made new in the folder of `path`, flushed to
// disk and renamed over `path`. So `path` always holds one whole save, the last to finish: a failed
// write, a kill or a power cut leaves the old file whole, and nothing outside the folder is written.
// False, with the reason in `error`, when `path` was left as it was; no temporary file is left.
bool Write(const std::string& path, const std::string& bytes, std::string& error);
}  // namespace highscore
