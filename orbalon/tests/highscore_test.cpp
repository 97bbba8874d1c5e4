// The best-score file HS and the name entry.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "form/detail/session.h"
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

// The names in a folder.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The temporary files of saves in a folder: "HS.", a unique part and ".tmp".
std::set<std::string> Temporaries(const std::string& folder) {
  std::set<std::string> found;
  for (const std::string& name : Names(folder))
    if (name.rfind("HS.", 0) == 0 && name.size() > 7 && name.substr(name.size() - 4) == ".tmp") found.insert(name);
  return found;
}

// A process of its own that saves `bytes` to `hs` `rounds` times (for ever when 0), as one Orbalon
// does; it ends with 0 when every save said it had saved, 1 at the first that did not.
struct Saver {
  pid_t pid;
  int code{-1};  // how it ended: its exit code, or 128 and the signal; -1 while it runs

  Saver(const std::string& hs, const std::string& bytes, int rounds) : pid(fork()) {
    if (pid == 0) {
      std::string error;
      for (int k = 0; rounds == 0 || k < rounds; ++k)
        if (!highscore::Write(hs, bytes, error)) _exit(1);
      _exit(0);
    }
  }
  bool Running() { return code < 0 && !Reap(WNOHANG); }
  int Wait() {
    if (code < 0) Reap(0);
    return code;
  }
  int Kill() {
    kill(pid, SIGKILL);
    return Wait();
  }

 private:
  bool Reap(int options) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, options);
    if (r == 0) return false;
    code = r != pid ? 255 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
};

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
    EXPECT_EQ(g.h.SoundsOf("high.wav"), 1);
    EXPECT_FALSE(g.f.blnNewHigh);
    EXPECT_EQ(g.f.strHighName, "Bob");
    EXPECT_EQ(ReadAll(folder + "/HS"), Bytes({3, 0, 'B', 'o', 'b'}, 4500));
    EXPECT_EQ(Temporaries(folder), std::set<std::string>{});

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
  EXPECT_EQ(g.h.SoundFiles(), std::vector<std::string>{"high.wav"});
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
  EXPECT_EQ(Temporaries(g.h.program_folder()), std::set<std::string>{});
  EXPECT_EQ(g.f.intGameState, 1);
  EXPECT_EQ(g.f.dblHighScore, 700) << "the best stays on show for this run";
}

// Every save makes a file of its own, so a name that is there already, linked to a file elsewhere,
// is never written through, and the file that replaces HS is the save's own.
TEST(HighScoreFile, ASaveWritesOnlyAFileOfItsOwnInTheFolder) {
  form::testing::Harness h;
  const std::string folder = h.program_folder() + "/data", hs = folder + "/HS";
  const std::string victim = h.program_folder() + "/elsewhere";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"HS.tmp a hard link to a file elsewhere", [&] { ASSERT_EQ(link(victim.c_str(), (hs + ".tmp").c_str()), 0); }},
      {"HS.tmp a link to a file elsewhere", [&] { std::filesystem::create_symlink(victim, hs + ".tmp"); }},
      {"HS a hard link to a file elsewhere", [&] { ASSERT_EQ(link(victim.c_str(), hs.c_str()), 0); }},
      {"HS a link to a file elsewhere", [&] { std::filesystem::create_symlink(victim, hs); }},
      {"nothing there", [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    WriteAll(victim, "not the game's");
    c.make();
    std::set<std::string> before = Names(folder);
    before.insert("HS");
    std::string error;
    ASSERT_TRUE(highscore::Write(hs, highscore::Encode("Bob", 4500), error)) << error;
    EXPECT_EQ(ReadAll(victim), "not the game's");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(hs)));
    EXPECT_EQ(ReadAll(hs), highscore::Encode("Bob", 4500));
    EXPECT_EQ(Names(folder), before) << "no temporary file left";
  }
}

TEST(HighScoreFile, TheSavedFileIsReadableByAllLessWhatTheUmaskTakes) {
  form::testing::Harness h;
  const std::string hs = h.program_folder() + "/HS";
  for (auto [mask, mode] : {std::pair{022, 0644}, std::pair{002, 0644}, std::pair{077, 0600}, std::pair{0, 0644}}) {
    SCOPED_TRACE(mask);
    const mode_t was = umask(mode_t(mask));
    std::string error;
    const bool saved = highscore::Write(hs, highscore::Encode("Al", 1), error);
    umask(was);
    ASSERT_TRUE(saved) << error;
    struct stat st {};
    ASSERT_EQ(stat(hs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(mode));
  }
}

// Two Orbalons from one folder that save at the same moment: each save is told it was saved, and
// whoever reads HS meanwhile finds one whole save, never a torn or empty file.
TEST(HighScoreFile, TwoGamesSavingAtOnceEachSaveWholeAndEachIsToldTheTruth) {
  form::testing::Harness h;
  const std::string hs = h.program_folder() + "/HS";
  const std::string first = highscore::Encode("Ann", 100), a = highscore::Encode("Abe", 5000),
                    b = highscore::Encode("Bea", 7000);
  WriteAll(hs, first);
  Saver sa(hs, a, 300), sb(hs, b, 300);
  ASSERT_GT(sa.pid, 0);
  ASSERT_GT(sb.pid, 0);
  int reads = 0, bad = 0;
  while (sa.Running() || sb.Running()) {
    std::string bytes;
    ASSERT_TRUE(highscore::ReadFile(hs, bytes));
    ++reads;
    if (bytes != first && bytes != a && bytes != b && ++bad <= 3)
      ADD_FAILURE() << "HS holds " << bytes.size() << " bytes";
  }
  EXPECT_EQ(sa.Wait(), 0) << "a save that was told it failed";
  EXPECT_EQ(sb.Wait(), 0) << "a save that was told it failed";
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  const std::string last = ReadAll(hs);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(Names(h.program_folder()), std::set<std::string>{"HS"});
}

// One game killed in the middle of its saves, again and again, while another saves: HS is always one
// whole save, and the game that lived was told the truth every time.
TEST(HighScoreFile, AGameKilledWhileSavingNeverLeavesHsEmptyOrTorn) {
  form::testing::Harness h;
  const std::string hs = h.program_folder() + "/HS";
  const std::string lives = highscore::Encode("Liv", 3000), killed = highscore::Encode("Kim", 9000);
  WriteAll(hs, lives);
  Saver saver(hs, lives, 0);
  ASSERT_GT(saver.pid, 0);
  int bad = 0;
  for (int k = 0; k < 40; ++k) {
    Saver victim(hs, killed, 0);
    ASSERT_GT(victim.pid, 0);
    usleep(useconds_t(100 * (k % 8)));  // stopped at a different point of its save each time
    EXPECT_EQ(victim.Kill(), 128 + SIGKILL);
    std::string bytes;
    ASSERT_TRUE(highscore::ReadFile(hs, bytes));
    if (bytes != lives && bytes != killed && ++bad <= 3) ADD_FAILURE() << "HS holds " << bytes.size() << " bytes";
  }
  EXPECT_TRUE(saver.Running()) << "a save that was told it failed";
  saver.Kill();
  EXPECT_EQ(bad, 0);
  // The killed ones may leave their own unfinished temporary files, no more: small, and never HS.
  std::set<std::string> left = Temporaries(h.program_folder());
  for (const std::string& name : left) EXPECT_LE(std::filesystem::file_size(h.program_folder() + "/" + name), 28u);
  left.insert("HS");
  EXPECT_EQ(Names(h.program_folder()), left);
}

// A write cut short (here by a file-size limit) leaves the old HS whole and no temporary file, and
// says why.
TEST(HighScoreFile, AWriteCutShortLeavesTheOldFileWholeAndNoTemporaryFile) {
  form::testing::Harness h;
  const std::string hs = h.program_folder() + "/HS";
  const std::string old = highscore::Encode("Ann", 100);
  for (rlim_t limit : {rlim_t(10), rlim_t(0)}) {
    SCOPED_TRACE(limit);
    WriteAll(hs, old);
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto signal_was = signal(SIGXFSZ, SIG_IGN);
    rlimit cut = was;
    cut.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    std::string error;
    const bool saved = highscore::Write(hs, highscore::Encode("Bob", 4500), error);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, signal_was);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(ReadAll(hs), old);
    EXPECT_EQ(Names(h.program_folder()), std::set<std::string>{"HS"});
  }
}

TEST(HighScoreFile, ASaveWithNowhereToGoSaysWhy) {
  form::testing::Harness h;
  const std::string plain = h.program_folder() + "/plain";
  WriteAll(plain, "x");
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {"", "no folder to keep it in"},
      {h.program_folder() + "/gone/HS", std::strerror(ENOENT)},
      {plain + "/HS", std::strerror(ENOTDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(highscore::Write(c.path, highscore::Encode("Bob", 4500), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(Names(h.program_folder()), std::set<std::string>{"plain"});
}

// A real full disk: a small file system of its own, filled up, in a mount namespace of this test's
// own (so nothing of it is seen outside). It needs the right to mount; without it the test is skipped.
TEST(HighScoreEntry, AFullDiskKeepsTheOldFileWholeAndTellsThePlayer) {
  Game g;
  const std::string disk = g.h.program_folder() + "/disk";
  std::filesystem::create_directory(disk);
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
    GTEST_SKIP() << "no file system can be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};

  // Installed, so that HS goes to the user's data folder, which lies on the small disk.
  auto& rt = form::detail::Session::Current();
  const std::string bin = g.h.program_folder() + "/bin";
  std::filesystem::create_directory(bin);
  struct Restore {
    std::string app, data;
    ~Restore() {
      form::detail::Session::Current().app_folder = app;
      form::detail::Session::Current().data_folder = data;
    }
  } restore{rt.app_folder, rt.data_folder};
  rt.data_folder = rt.app_folder.empty() ? g.h.program_folder() : rt.app_folder;
  rt.app_folder = bin;
  form::testing::VariableSetTo data_home("XDG_DATA_HOME", disk.c_str());
  const std::string hs = form::WritableAppFile("HS");
  ASSERT_EQ(hs.rfind(disk + "/", 0), 0u) << hs;
  const std::string old = highscore::Encode("Ann", 100);
  std::string error;
  ASSERT_TRUE(highscore::Write(hs, old, error)) << error;
  {
    std::ofstream fill(disk + "/fill", std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
    }
  }
  const std::string folder = std::filesystem::path(hs).parent_path().string();

  EndWithNewBest(g, 4500, "Bob");
  ASSERT_EQ(g.h.dialogs().size(), 2u);
  const auto& told = g.h.dialogs()[1];
  EXPECT_EQ(told.kind, form::testing::DialogSeen::Message);
  for (const std::string& part : {std::string("4500 could not be saved"), hs, std::string(std::strerror(ENOSPC))})
    EXPECT_NE(told.prompt.find(part), std::string::npos) << part << " in: " << told.prompt;
  EXPECT_EQ(ReadAll(hs), old) << "the old best kept whole";
  EXPECT_EQ(Names(folder), std::set<std::string>{"HS"});
  EXPECT_EQ(g.f.intGameState, 1);
  EXPECT_EQ(g.f.dblHighScore, 4500) << "the best stays on show for this run";

  // Room made, the next best is saved.
  std::filesystem::remove(disk + "/fill");
  EndWithNewBest(g, 5000, "Cy");
  EXPECT_EQ(g.h.dialogs().size(), 3u);
  EXPECT_EQ(ReadAll(hs), highscore::Encode("Cy", 5000));
}
