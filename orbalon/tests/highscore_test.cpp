// The best-score file HS and the name entry.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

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
      {"the largest double", Bytes({2, 0, 'X', 'Y'}, 1.7976931348623157e308), "", 0},
      {"an infinite score", Bytes({2, 0, 'X', 'Y'}, HUGE_VAL), "", 0},
      {"cut at 26 bytes", Bytes({2, 0, 'J', 'o'}, 3300).substr(0, 26), "", 0},
      {"a fraction of a point", Bytes({2, 0, 'X', 'Y'}, 3300.5), "", 0},
      {"one beyond the largest Long", Bytes({2, 0, 'X', 'Y'}, 2147483648.0), "", 0},
      {"the largest Long", Bytes({2, 0, 'X', 'Y'}, 2147483647.0), "XY", 2147483647.0},
      {"negative zero", Bytes({2, 0, 'X', 'Y'}, -0.0), "XY", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = "junk";
    double score = -1;
    highscore::Decode(c.bytes, name, score);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(score, c.score);
    EXPECT_FALSE(std::signbit(score));
  }
}

// Only the first 28 bytes of a regular file are read; anything else is no best score, and the game
// starts and plays on.
TEST(HighScoreFile, WhatIsNoPlainFileReadsAsNoBestScoreAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string name;
    double score;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& hs) { std::filesystem::create_directory(hs); }, "", 0},
      {"a FIFO", [](const std::string& hs) { ASSERT_EQ(mkfifo(hs.c_str(), 0600), 0); }, "", 0},
      {"a link to nowhere", [](const std::string& hs) { std::filesystem::create_symlink(hs + ".gone", hs); }, "", 0},
      {"a link to a good file",
       [](const std::string& hs) {
         WriteAll(hs + ".real", Bytes({3, 0, 'B', 'o', 'b'}, 3300));
         std::filesystem::create_symlink(hs + ".real", hs);
       },
       "Bob", 3300},
      {"200 MiB with a good start",
       [](const std::string& hs) {
         WriteAll(hs, Bytes({3, 0, 'B', 'o', 'b'}, 3300));
         std::filesystem::resize_file(hs, 200u << 20);
       },
       "Bob", 3300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::testing::Harness h(PROGRAM_FILES);
    const std::string hs = h.program_folder() + "/HS";
    std::filesystem::remove(hs);
    c.make(hs);
    std::string bytes;
    EXPECT_EQ(highscore::ReadFile(hs, bytes), c.score > 0);
    EXPECT_LE(bytes.size(), size_t(highscore::kFileLength));
    Form1& f = h.Start<Form1>();
    EXPECT_EQ(f.dblHighScore, c.score);
    EXPECT_EQ(f.strHighName, c.name);
    h.Advance(5000);
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(f.intGameState, 1) << "attract mode runs";
  }
}

TEST(HighScoreFile, TheCopyWhereTheGameWritesComesFirstThenTheOneBesideTheProgram) {
  form::testing::Harness h;
  const std::string user = h.program_folder() + "/user", beside = h.program_folder() + "/beside";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(beside);
  const std::string ours = user + "/HS", theirs = beside + "/HS";
  struct Case {
    const char* what;
    const char* user_copy;    // nullptr: none; "dir": a folder
    const char* beside_copy;  // likewise
    std::string name;
  };
  const Case cases[] = {
      {"both", "Ann", "Bob", "Ann"},
      {"only the one beside the program", nullptr, "Bob", "Bob"},
      {"only the user's", "Ann", nullptr, "Ann"},
      {"a folder where the game writes", "dir", "Bob", "Bob"},
      {"neither", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [path, copy] : {std::pair{ours, c.user_copy}, std::pair{theirs, c.beside_copy}}) {
      std::filesystem::remove_all(path);
      if (copy && std::string(copy) == "dir")
        std::filesystem::create_directory(path);
      else if (copy)
        WriteAll(path, highscore::Encode(copy, 100));
    }
    std::string name = "junk";
    double score = -1;
    highscore::ReadBest(ours, theirs, name, score);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(score, c.name.empty() ? 0 : 100);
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
