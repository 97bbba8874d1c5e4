// What a desktop does to the programs beside the user's hand: the X server going away, the window
// manager restarting, the programs or their server stopped and continued, a server too slow to
// keep up, the wall clock stepped. All four run side by side in one session, each busy as a user
// leaves it, and each must go on, or end, as a user would expect.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "session.h"

#ifndef DESKTOP_FAKETIME
#define DESKTOP_FAKETIME ""
#endif

namespace desktop {
namespace {

// Each program and where its frame is put, so that none covers another.
struct Kind {
  const char* name;
  int x, y;
};
constexpr Kind kRadud{"radud", 0, 0}, kOrbalon{"orbalon", 440, 0}, kBrikkon{"brikkon", 0, 500},
    kHorolux{"horolux", 700, 520};
constexpr Kind kKinds[] = {kRadud, kOrbalon, kBrikkon, kHorolux};

class FourPrograms : public ::testing::Test {
 protected:
  Session session;
  std::vector<std::unique_ptr<Program>> programs;

  // Starts the four, with `env` added, and lays them out side by side.
  void Start(const std::map<std::string, std::string>& env = {}) {
    for (const Kind& k : kKinds) programs.push_back(std::make_unique<Program>(session, ProgramPath(k.name), env));
    for (size_t i = 0; i < programs.size(); ++i) {
      Program& p = *programs[i];
      p.WaitForWindow();
      const Margins m = p.Frame().value_or(Margins{});
      p.Place(kKinds[i].x, kKinds[i].y);
      ASSERT_TRUE(Eventually([&] { return p.Client().x == kKinds[i].x + m.left; }, 3)) << kKinds[i].name;
    }
  }
  Program& Of(const Kind& k) {
    for (size_t i = 0; i < programs.size(); ++i)
      if (std::string(kKinds[i].name) == k.name) return *programs[i];
    throw std::runtime_error("no such program");
  }
  // Busy as a user leaves them: a rune gliding to the past slot, the clock chiming every second
  // with its stop-watch running; the two games play by themselves.
  void KeepBusy() {
    Of(kRadud).Click(332, 32);  // CAST PAST RUNE
    Program& horolux = Of(kHorolux);
    const Rect c = horolux.Client();
    horolux.Click(c.w - 10, c.h - 12);  // the seconds chime
    horolux.Click(29, c.h - 33);        // START
  }
  std::vector<Usage> Uses() {
    std::vector<Usage> u;
    for (auto& p : programs) u.push_back(p->Use());
    return u;
  }
  // What each program cost over `seconds` from now.
  std::vector<Usage> CostOver(double seconds) {
    const auto before = Uses();
    Pause(seconds);
    auto after = Uses();
    for (size_t i = 0; i < after.size(); ++i)
      after[i] = {after[i].cpu_ms - before[i].cpu_ms, after[i].rss_kb - before[i].rss_kb};
    return after;
  }
};

// The clock's caption, read as the time it shows.
QDateTime CaptionTime(const std::string& caption) {
  return QDateTime::fromString(QString::fromStdString(caption.substr(0, 19)), "hh:mm:ss dd/MM/yyyy");
}

TEST_F(FourPrograms, EndWithinTwoSecondsOfTheirXServerBeingKilled) {
  Start();
  KeepBusy();
  Pause(0.3);
  session.KillServer();
  for (size_t i = 0; i < programs.size(); ++i)
    // The toolkit says the connection broke and ends with 1: no signal, so no core.
    EXPECT_EQ(programs[i]->WaitForExit(2), 1) << kKinds[i].name << ": " << programs[i]->Output();
}

TEST_F(FourPrograms, GoOnWhileTheWindowManagerIsGoneAndTakeItsFrameAgain) {
  Start();
  const QImage radud = Settled(Of(kRadud));
  std::vector<Rect> before;
  for (auto& p : programs) before.push_back(p->Client());
  session.KillWindowManager();
  for (size_t i = 0; i < programs.size(); ++i) {
    ASSERT_FALSE(programs[i]->Framed()) << kKinds[i].name << " still in the old frame";
    EXPECT_TRUE(programs[i]->Answers()) << kKinds[i].name << " without a window manager";
    EXPECT_EQ(programs[i]->Client(), before[i]) << kKinds[i].name << " moved when its frame went";
  }
  session.StartWindowManager();
  for (size_t i = 0; i < programs.size(); ++i) {
    Program& p = *programs[i];
    // A window manager starting on a loaded machine (the sanitizer pass) takes its time.
    EXPECT_TRUE(Eventually([&] { return p.Framed() && p.Client() == before[i]; }, 10))
        << kKinds[i].name << " was not framed again where it stood: framed " << p.Framed() << ", at " << p.Client().x
        << "," << p.Client().y << " " << p.Client().w << "x" << p.Client().h << " against " << before[i].x << ","
        << before[i].y << " " << before[i].w << "x" << before[i].h;
    EXPECT_TRUE(p.Answers()) << kKinds[i].name << " with the new window manager";
  }
  // Orbalon keeps its bare window; the clock its square frame.
  const Margins bare = Of(kOrbalon).Frame().value_or(Margins{1, 1, 1, 1});
  EXPECT_EQ(bare.left + bare.right + bare.top + bare.bottom, 0);
  Program& horolux = Of(kHorolux);
  EXPECT_TRUE(Eventually(
      [&] {
        const Rect c = horolux.Client();
        const Margins m = horolux.Frame().value_or(Margins{});
        return c.w + m.left + m.right == c.h + m.top + m.bottom;
      },
      3));
  // And the window shows what it showed.
  const QImage again = Settled(Of(kRadud));
  EXPECT_EQ(DifferentPixels(again, radud), 0) << Keep(again, "hardship-radud-reframed");
}

// A program stopped (by a debugger, a job control key, a frozen session) and continued picks up
// where it was: it answers at once, and the timers it missed fire once each, not all at once.
TEST_F(FourPrograms, StoppedAndContinuedGoOnWithoutCatchingUp) {
  Start();
  KeepBusy();
  Pause(0.5);
  const auto running = CostOver(1);
  for (auto& p : programs) p->Signal(SIGSTOP);
  Pause(1.5);
  for (auto& p : programs) p->Signal(SIGCONT);
  const auto after = CostOver(1);
  for (size_t i = 0; i < programs.size(); ++i) {
    EXPECT_TRUE(programs[i]->Answers(1)) << kKinds[i].name;
    EXPECT_LE(after[i].cpu_ms, running[i].cpu_ms * 1.5 + 30)
        << kKinds[i].name << ": " << after[i].cpu_ms << " ms after the stop against " << running[i].cpu_ms
        << " ms before it";
    std::printf("%-8s after SIGSTOP/SIGCONT: %6.1f ms of processor in 1 s, against %6.1f ms before (x%.2f)\n",
                kKinds[i].name, after[i].cpu_ms, running[i].cpu_ms, after[i].cpu_ms / std::max(running[i].cpu_ms, 1.0));
  }
  // The clock shows the time of day again, not the time it was stopped at.
  const QDateTime shown = CaptionTime(Of(kHorolux).Title());
  EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 2) << Of(kHorolux).Title();
}

// A server that stops answering leaves the programs waiting, not spinning or piling up what they
// would send; a slow one costs them no more than a quick one; and told to end, each does.
TEST_F(FourPrograms, AStoppedOrSlowXServerCostsThemNothingAndStopsNoEnd) {
  Start();
  KeepBusy();
  Pause(0.5);
  const auto running = CostOver(1);
  session.StopServer();
  Pause(0.5);  // what is on its way fills the server's socket, then they wait
  const auto stopped = CostOver(1);
  session.ContinueServer();
  std::vector<Usage> slowed;
  {
    SlowServer slow(session, 20, 80);
    slowed = CostOver(1);
  }
  session.ContinueServer();
  for (size_t i = 0; i < programs.size(); ++i) {
    const char* name = kKinds[i].name;
    EXPECT_LE(stopped[i].cpu_ms, running[i].cpu_ms * 1.5 + 15) << name << " spins while its server is stopped";
    EXPECT_LE(slowed[i].cpu_ms, running[i].cpu_ms * 1.5 + 15) << name << " spins while its server is slow";
    EXPECT_LE(stopped[i].rss_kb, std::max(0L, running[i].rss_kb) + 2048)
        << name << " grows while its server is stopped";
    EXPECT_LE(slowed[i].rss_kb, std::max(0L, running[i].rss_kb) + 2048) << name << " grows while its server is slow";
    EXPECT_TRUE(programs[i]->Answers()) << name << " once its server is back";
    const double floor = std::max(running[i].cpu_ms, 1.0);
    std::printf(
        "%-8s processor in 1 s: %6.1f ms running, %6.1f ms stopped (x%.2f), %6.1f ms slowed (x%.2f); "
        "memory %+ld, %+ld, %+ld kB\n",
        name, running[i].cpu_ms, stopped[i].cpu_ms, stopped[i].cpu_ms / floor, slowed[i].cpu_ms,
        slowed[i].cpu_ms / floor, running[i].rss_kb, stopped[i].rss_kb, slowed[i].rss_kb);
  }
  session.StopServer();
  Pause(0.3);
  for (auto& p : programs) p->Signal(SIGTERM);
  for (size_t i = 0; i < programs.size(); ++i)
    EXPECT_EQ(programs[i]->WaitForExit(3), 128 + SIGTERM) << kKinds[i].name << " told to end with its server stopped";
  session.ContinueServer();
}

// The wall clock stepped under the programs alone (the machine's own clock stays): forward and
// back by hours, days and years. The clock shows each new time within a second and runs on from
// it; its stop-watch, which measures time gone by, takes no part in the steps; all four go on.
TEST_F(FourPrograms, GoOnAcrossStepsOfTheWallClock) {
  const std::string library = DESKTOP_FAKETIME;
  ASSERT_FALSE(library.empty()) << "the wall clock is shifted through libfaketime: install the package faketime";
  const std::string clock_file =
      std::filesystem::temp_directory_path() / ("hardship-clock-" + session.display().substr(1));
  auto set_offset = [&](long long seconds) {
    std::ofstream(clock_file) << (seconds < 0 ? "" : "+") << seconds << "\n";
  };
  constexpr long long kHour = 3600, kDay = 24 * kHour, kYear = 365 * kDay;
  long long offset = 5 * kHour;  // they start on a clock that is off already
  set_offset(offset);
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  Start({{"LD_PRELOAD", library},
         {"FAKETIME_TIMESTAMP_FILE", clock_file},
         {"FAKETIME_NO_CACHE", "1"},
         {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},  // as the system's own step: time gone by is untouched
         {"LC_ALL", "C"},
         {"ASAN_OPTIONS", asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"}});
  Program& horolux = Of(kHorolux);
  const Rect c = horolux.Client();
  horolux.Click(29, c.h - 33);  // START
  // Under way once its reading shows, green, below the button.
  ASSERT_TRUE(Eventually([&] { return PixelsOf(horolux.Shot().copy(0, c.h - 25, 90, 25), 0x00ff00) > 0; }, 3));
  // The stop-watch reads seconds through the steps: its green hands stay in the upper half of the
  // face. A reading of hours, days or a negative one would point one of them down there.
  auto green_below_centre = [&] {
    const int cx = c.w / 2, cy = c.h / 2, r = c.w * 2 / 5;
    return PixelsOf(horolux.Shot().copy(cx - r / 2, cy + 4, r, r / 2), 0x00ff00);
  };
  static const char* const kDays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
  struct Step {
    const char* name;
    long long by;
  };
  for (const Step& step :
       {Step{"three hours back", -3 * kHour}, Step{"three days on", 3 * kDay}, Step{"seven years on", 7 * kYear},
        Step{"thirty-seven years back", -37 * kYear}, Step{"a day back", -kDay}}) {
    offset += step.by;
    set_offset(offset);
    std::string caption;
    const bool shown = Eventually(
        [&] {
          caption = horolux.Title();
          const QDateTime expected = QDateTime::currentDateTime().addSecs(offset);
          const QDateTime t = CaptionTime(caption);
          return t.isValid() && std::abs(t.secsTo(expected)) <= 1 &&
                 caption.substr(20) == kDays[t.date().dayOfWeek() - 1];
        },
        3);
    EXPECT_TRUE(shown) << step.name << ": the clock shows " << caption;
    EXPECT_EQ(green_below_centre(), 0) << step.name << ": " << Keep(horolux.Shot(), "hardship-stopwatch");
    for (size_t i = 0; i < programs.size(); ++i)
      EXPECT_TRUE(programs[i]->Answers()) << kKinds[i].name << ", " << step.name;
  }
  // Radud, seeded from the shifted clock, casts as ever.
  Program& radud = Of(kRadud);
  radud.Click(332, 32);
  EXPECT_TRUE(Eventually(
      [&] {
        const QImage marker = radud.Shot().copy(16, 280, 33, 33);
        return marker.width() * marker.height() - PixelsOf(marker, 0xffffff) > 100;
      },
      5))
      << Keep(radud.Shot(), "hardship-radud-cast");
  for (size_t i = 0; i < programs.size(); ++i) EXPECT_TRUE(programs[i]->Running()) << kKinds[i].name;
  std::filesystem::remove(clock_file);
}

}  // namespace
}  // namespace desktop
