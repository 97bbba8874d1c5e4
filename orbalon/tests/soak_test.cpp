// Orbalon under a long seeded stream of keys, menu choices, name entries, time and a best-score
// file replaced, damaged or removed between and during games: after every event the game's
// counters keep their bounds, the window its size, and HS is 28 bytes or absent.
#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form/services.h"
#include "form1.h"

namespace {

using form::testing::Soak;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a user may leave in HS: records the game wrote, with odd names and scores; cut, grown,
// emptied and random files.
std::string BestScoreFile(Soak::Rng& rng) {
  static const std::vector<std::string> names = {"",
                                                 "Ada",
                                                 "Zo\xC3\xAB \xC3\x96lund",
                                                 "\xE5\x90\x8D",
                                                 "a\x01"
                                                 "b",
                                                 "0123456789"};
  static const std::vector<double> scores = {0, 1, 12345, 2147483647, 2147483648.0, -1, 1.5, 1e300};
  auto pick = [&](const auto& v) { return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)]; };
  std::string record = highscore::Encode(pick(names), pick(scores));
  switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
      return record;
    case 1:
      return record.substr(0, std::uniform_int_distribution<size_t>(0, 27)(rng));
    case 2:
      return record + "more";
    case 3:
      record[0] = char(0xFF);  // a length no record holds
      return record;
    default:
      return Soak::RandomBytes(rng, 40);
  }
}

Soak::Program Orbalon() {
  Soak::Program p;
  p.title = "Orbalon";
  p.files = PROGRAM_FILES;
  p.start = [](form::testing::Harness& h) -> form::Form& { return h.Start<Form1>(); };
  p.weights = {{"later", 4},   {"closein", 0.1}, {"key", 20},       {"keydown", 8}, {"keyup", 8},
               {"choose", 12}, {"advance", 30},  {"dblclickat", 1}, {"clickat", 1}, {"click", 1},
               {"answer", 3},  {"cancel", 1},    {"msg", 1},        {"write", 2},   {"remove", 1},
               {"restore", 2}, {"resize", 0.5},  {"devices", 0.3},  {"close", 0.05}};
  p.control_weights = {{"mnuExit(3)", 0.1}, {"mnuStart(2)", 8}};
  p.keys = {37, 39, 16, 17, 18, 13, 187, 189, 32, 65};
  p.texts = {"",
             "Ada",
             "Zo\xC3\xAB \xC3\x96lund 1234",
             "\xE5\x90\x8D\xE5\x89\x8D",
             "a\x01"
             "b\xC2\x9D",
             "?",
             std::string(300, 'x')};
  p.own_files = {"HS"};
  p.changing_files = {"HS", "HS", "HS", "HS", "HS", "HS", "HS", "HS", "Fire.wav", "invader1.bmp"};
  p.contents = [](Soak::Rng& rng, const std::string& file) {
    return file == "HS" ? BestScoreFile(rng) : Soak::RandomBytes(rng, 64);
  };
  // A shot that finds its invader: a missile just below a live one, which the next step of the
  // missile strikes as any would. Random play alone would seldom clear a wave.
  p.custom = {{"aim", 25,
               [](Soak::Rng& rng, form::Form& form) {
                 auto& f = static_cast<Form1&>(form);
                 std::vector<int> alive;
                 for (int i = 1; i <= 30; ++i)
                   if (!f.blnInvDead[size_t(i)]) alive.push_back(i);
                 if (alive.empty()) return std::string("1");
                 return std::to_string(alive[std::uniform_int_distribution<size_t>(0, alive.size() - 1)(rng)]);
               },
               [](form::testing::Harness&, form::Form& form, const std::string& args) {
                 auto& f = static_cast<Form1&>(form);
                 const int i = std::stoi(args);
                 if (i < 1 || i > 30 || f.blnInvDead[size_t(i)] || f.blnMissileOn) return;
                 f.blnMissileOn = true;
                 f.intMissileX = int16_t(f.sngInvX[size_t(i)] + 8 + f.sngMarchStep);  // where it marches next
                 f.intMissileY = int16_t(f.sngInvY[size_t(i)] + 16 + 2 * f.intMissileSpeed);
               }}};
  // A picture that is damaged or gone stops the game with the error that names it.
  p.named_error = [](int number, const std::string& message, const Soak::World& world) {
    if (number != 53 && number != 481) return false;
    for (const std::string& file : world.damaged)
      if (message.find(file) != std::string::npos) return true;
    return false;
  };
  p.check = [](form::testing::Harness& h, form::Form& form, const std::string& event, const Soak::World& world) {
    auto& f = static_cast<Form1&>(form);
    // Nothing scores in attract mode: from one event to the next in it, without a Start between,
    // the score of the last game stays.
    const auto last = world.kept.find("attract score");
    if (last != world.kept.end() && f.intGameState == 1 && event.find("mnuStart") == std::string::npos &&
        f.dblScore != last->second)
      return "no score in attract mode: " + form::CStr(last->second) + " became " + form::CStr(f.dblScore);
    if (f.intGameState == 1)
      world.kept["attract score"] = f.dblScore;
    else
      world.kept.erase("attract score");
    if (f.intGameState != 0 && f.intGameState != 1)
      return "playing or attract mode between events: " + form::CStr(f.intGameState);
    if (auto e = Soak::OutOfBounds({{"intKills", double(f.intKills), 0, 30},
                                    {"intRating", double(f.intRating), 0, 5},
                                    {"intCannonDir", double(f.intCannonDir), -1, 1},
                                    {"intCannonX", double(f.intCannonX), 0, 592},
                                    {"intMissileSpeed", double(f.intMissileSpeed), 1, 4},
                                    {"intBombCount", double(f.intBombCount), 1, 30},
                                    {"intNote", double(f.intNote), 0, 4},
                                    {"intInvasion", double(f.intInvasion), 0, 2},
                                    {"intLives", double(f.intLives), 0, 32767},
                                    {"intWave", double(f.intWave), 1, 32767},
                                    {"Timer2.Interval", double(f.Timer2.Interval), 2, 500},
                                    {"dblScore", f.dblScore, 0, 1e15},
                                    {"dblHighScore", f.dblHighScore, 0, 1e15},
                                    {"the name's length", double(form::Len(f.strHighName)), 0, 10}});
        !e.empty())
      return e;
    if (f.dblScore != std::floor(f.dblScore) || f.dblHighScore != std::floor(f.dblHighScore))
      return "whole scores: " + form::CStr(f.dblScore) + ", " + form::CStr(f.dblHighScore);
    // No border: the window keeps its size whatever is asked, 627 x 436 under the menu bar, whose
    // height the client area takes back while the bar is hidden.
    if (h.client_width() != 627 || h.client_height() + h.menu_bar_height() != 456 || f.Width != 9405 ||
        f.Height != 6840)
      return "the window's own size: " + std::to_string(h.client_width()) + " x " + std::to_string(h.client_height()) +
             " with a menu bar of " + std::to_string(h.menu_bar_height());
    const std::string hs = h.program_folder() + "/HS";
    const QFileInfo info(QString::fromStdString(hs));
    if (info.exists()) {
      const auto planted = world.written.find("HS");
      const bool ours = planted != world.written.end() && ReadAll(hs) == planted->second;
      if (!ours && (!info.isFile() || info.size() != highscore::kFileLength))
        return "HS 28 bytes or absent: " + std::to_string(info.size()) + " bytes";
    }
    return std::string();
  };
  p.observe = [](form::testing::Harness& h, form::Form& form, Soak::Coverage& c) {
    auto& f = static_cast<Form1&>(form);
    c.Max("highest wave", f.intWave);
    c.Max("most invaders down in a wave", f.intKills);
    c.Max("highest score", long(f.dblScore));
    if (f.intGameState == 0) c.Add("events in play");
    c.Max("best scores entered in one run",
          long(std::count_if(h.dialogs().begin(), h.dialogs().end(),
                             [](const auto& d) { return d.kind == form::testing::DialogSeen::Input; })));
  };
  return p;
}

TEST(Soak, EveryRuleHoldsThroughASeededStreamOfInput) {
  Soak soak(Orbalon());
  EXPECT_EQ(soak.Run({1, 20000, 30}), "");
}

}  // namespace
