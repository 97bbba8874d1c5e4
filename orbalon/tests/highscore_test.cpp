// The best-score file HS and the name entry.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support.h"

namespace {
std::string Bytes(std::initializer_list<int> head, double score, bool withScore = true) {
  std::string b;
  for (int v : head) b.push_back(char(v));
  if (withScore) {
    b.resize(20, '\0');
    char s[8];
    std::memcpy(s, &score, 8);
    b.append(s, 8);
  }
  return b;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Ends a game with a new best score, answering the name entry with `answer` (nullptr: cancel).
void EndWithNewBest(Game& g, double score, const char* answer) {
  Form1& f = g.f;
  g.Play();
  f.dblScore = score;
  f.Timer3_Timer();
  ASSERT_TRUE(f.blnNewHigh);
  if (answer)
    g.h.AnswerInputBox(answer);
  else
    g.h.CancelInputBox();
  f.intGameState = 2;
  f.GameOver();
}
}  // namespace

TEST(HighScoreFile, AFileMadeByHandToTheFormatReadsBackAtLoad) {
  form::testing::Harness h(PROGRAM_FILES);
  WriteAll(h.program_folder() + "/HS", Bytes({3, 0, 'B', 'o', 'b'}, 3300));
  Form1& f = h.Start<Form1>();
  EXPECT_EQ(f.dblHighScore, 3300);
  EXPECT_EQ(f.strHighName, "Bob");
  h.Advance(500);
  EXPECT_EQ(f.Label1.Caption.get(), "High Score:  3300  (Bob)");
}

TEST(HighScoreFile, EncodesTheNameAndScoreInTwentyEightBytes) {
  EXPECT_EQ(highscore::Encode("Bob", 3300), Bytes({3, 0, 'B', 'o', 'b'}, 3300));
  EXPECT_EQ(highscore::Encode("", 0), std::string(28, '\0'));
  // Characters the file cannot hold become "?"; the ANSI ones are one byte each.
  EXPECT_EQ(highscore::Encode("Zo\u00eb \u65e5", 1), Bytes({5, 0, 'Z', 'o', 0xEB, ' ', '?'}, 1));
}

TEST(HighScoreFile, MissingShortOrDamagedFilesNeverCrashAndGiveSafeValues) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    double score;
  };
  const Case cases[] = {
      {"missing or empty", "", "", 0},
      {"name only, no score record", Bytes({3, 0, 'A', 'n', 'n'}, 0, false), "Ann", 0},
      {"cut inside the score", Bytes({2, 0, 'J', 'o'}, 700).substr(0, 24), "Jo", 0},
      {"a whole record of name",
       Bytes({18, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R'}, 900),
       "ABCDEFGHIJ", 900},
      {"a length beyond its record", Bytes({19, 0, 'A'}, 900), "", 0},
      {"a huge length", Bytes({0xFF, 0xFF, 'A'}, 900), "", 0},
      {"bytes that are no name", Bytes({4, 0, 'A', 'l', 0, 7}, 900), "Al", 900},
      {"a score that is no number", Bytes({2, 0, 'X', 'Y'}, std::nan("")), "", 0},
      {"a negative score", Bytes({2, 0, 'X', 'Y'}, -5), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "junk";
    double score = -1;
    highscore::Decode(c.bytes, name, score);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(score, c.score);
  }
}

TEST(HighScoreEntry, ANewBestAsksForTheNameWritesTheFileAndIsReadBackAfterTheNextGame) {
  std::string folder;
  {
    Game g;
    folder = g.h.program_folder();
    EndWithNewBest(g, 4500, "Bob");
    ASSERT_EQ(g.h.dialogs().size(), 1u);
    const auto& d = g.h.dialogs()[0];
    EXPECT_EQ(d.kind, form::testing::DialogSeen::Input);
    EXPECT_EQ(d.prompt, "Enter your name ...\r\rMax 10 Characters.");
    EXPECT_EQ(d.title, "!!! High score !!!");
    EXPECT_EQ(d.default_text, "");
    EXPECT_EQ(g.Count("high.wav"), 1);
    EXPECT_FALSE(g.f.blnNewHigh);
    EXPECT_EQ(g.f.strHighName, "Bob");
    EXPECT_EQ(ReadAll(folder + "/HS"), Bytes({3, 0, 'B', 'o', 'b'}, 4500));
    EXPECT_FALSE(std::filesystem::exists(folder + "/HS.tmp"));

    // The file is read again after a game that did not beat it.
    g.Play();
    g.f.dblScore = 100;
    g.f.strHighName = "stale";
    g.f.intGameState = 2;
    g.f.GameOver();
    EXPECT_EQ(g.h.dialogs().size(), 1u);
    EXPECT_EQ(g.f.strHighName, "Bob");
    EXPECT_EQ(g.f.dblHighScore, 4500);
  }
}

TEST(HighScoreEntry, NamesAreCutToTenAndACancelledEntryStoresTheEmptyName) {
  struct Case {
    const char* answer;  // nullptr: cancelled
    std::string stored;
  };
  const Case cases[] = {{"Abcdefghijk", "Abcdefghij"}, {"Abcdefghij", "Abcdefghij"}, {nullptr, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "cancelled");
    Game g;
    EndWithNewBest(g, 2000, c.answer);
    EXPECT_EQ(g.f.strHighName, c.stored);
    std::string name;
    double score = 0;
    highscore::Decode(ReadAll(g.h.program_folder() + "/HS"), name, score);
    EXPECT_EQ(name, c.stored);
    EXPECT_EQ(score, 2000);
    g.h.Advance(500);
    EXPECT_EQ(g.f.Label1.Caption.get(), "High Score:  2000  (" + c.stored + ")");
  }
}

TEST(HighScoreEntry, TheFanfarePlaysEvenWithSoundOff) {
  Game g;
  g.h.Choose(g.f.mnuSound(5));
  g.h.ClearSounds();
  EndWithNewBest(g, 900, "Al");
  std::vector<std::string> played;
  for (const auto& s : g.h.sounds()) played.push_back(s.file);
  EXPECT_EQ(played, std::vector<std::string>{"high.wav"});
}

TEST(HighScoreEntry, AFileThatCannotBeReplacedIsReportedAndTheGameGoesOn) {
  Game g;
  const std::string hs = g.h.program_folder() + "/HS";
  std::filesystem::create_directory(hs);  // reads as nothing, and cannot be renamed over
  std::filesystem::create_directory(hs + "/keep");
  EndWithNewBest(g, 700, "Bob");
  ASSERT_EQ(g.h.dialogs().size(), 2u);
  EXPECT_EQ(g.h.dialogs()[1].kind, form::testing::DialogSeen::Message);
  EXPECT_NE(g.h.dialogs()[1].prompt.find("could not be saved"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(hs + ".tmp"));
  EXPECT_EQ(g.f.intGameState, 1);
  EXPECT_EQ(g.f.dblHighScore, 700) << "the best stays on show for this run";
}
