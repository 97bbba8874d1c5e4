// form_sound_latency [-n TRIALS] [-g SILENCE_SECONDS]
// How long a sound takes to be heard: from the call that plays it to its first loud sample at the
// sound server's null sink, as `parec` records the sink's monitor. Each trial waits SILENCE_SECONDS
// (default 2.5: the device is let go after one) and plays a click; then, for comparison, a click
// 0.3 s after one that has just played, while the device is still open. Prints the median, least
// and most of each, in milliseconds. Run it with PULSE_SERVER leading to a server with a sink named
// "null" (scripts/sound-latency starts one).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "form/detail/sound.h"

extern char** environ;

namespace {

constexpr int kRate = 44100;

double Now() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A click: 50 ms of a loud 1 kHz tone, 16-bit mono at 22 kHz, as the programs' sounds are.
void WriteClick(const std::string& path) {
  const int rate = 22050, n = rate / 20;
  std::vector<int16_t> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[size_t(i)] = int16_t(20000 * std::sin(2 * M_PI * 1000 * i / rate));
  auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  u32(f, uint32_t(36 + 2 * n));
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, uint32_t(2 * n));
  f.write(reinterpret_cast<const char*>(s.data()), 2 * n);
}

// What reaches the null sink, read from parec as it comes: when the last loud sample was heard.
class Ear {
 public:
  Ear() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"parec",        "-d",           "null.monitor",     "--raw", "--format=s16le",
                          "--channels=1", "--rate=44100", "--latency-msec=2", nullptr};
    if (posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
    reader_ = std::thread([this] { Read(); });
  }
  ~Ear() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (reader_.joinable()) reader_.join();
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return pid_ > 0; }
  // The time the first loud sample after `since` was heard, or a negative time.
  double HeardAfter(double since) {
    std::lock_guard<std::mutex> g(lock_);
    for (double t : loud_)
      if (t > since) return t;
    return -1;
  }

 private:
  void Read() {
    std::vector<int16_t> buf(4096);
    for (;;) {
      const ssize_t got = read(fd_, buf.data(), buf.size() * 2);
      if (got <= 0) return;
      const double at = Now();
      const size_t n = size_t(got) / 2;
      for (size_t i = 0; i < n; ++i)
        if (std::abs(buf[i]) > 5000) {
          // The sample came this long before the end of what was read; a stretch starts after 30 ms
          // of quiet.
          const double t = at - 1000.0 * double(n - i) / kRate;
          std::lock_guard<std::mutex> g(lock_);
          if (t > last_loud_ + 30) loud_.push_back(t);
          last_loud_ = at;
          break;
        }
    }
  }
  pid_t pid_{-1};
  int fd_{-1};
  std::thread reader_;
  std::mutex lock_;
  std::vector<double> loud_;  // the starts of the loud stretches heard
  double last_loud_{-1e9};
};

void Wait(double ms) {
  const double end = Now() + ms;
  while (Now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Report(const char* what, std::vector<double> v) {
  if (v.empty()) {
    printf("%s: nothing heard\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  printf("%s: median %.1f ms, least %.1f, most %.1f (%zu trials)\n", what, v[v.size() / 2], v.front(), v.back(),
         v.size());
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 10;
  double silence_s = 2.5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "-n")) trials = atoi(argv[i + 1]);
    if (!strcmp(argv[i], "-g")) silence_s = atof(argv[i + 1]);
  }
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string click = QDir(dir.path()).filePath("click.wav").toStdString();
  WriteClick(click);
  Ear ear;
  if (!ear.ok()) {
    fprintf(stderr, "form_sound_latency: parec would not start\n");
    return 1;
  }
  Wait(500);  // the recording is under way
  form::detail::SdlSound sound;
  std::vector<double> after_silence, while_open;
  auto trial = [&](std::vector<double>& into) {
    const double t0 = Now();
    if (!sound.Play(click, true)) return;
    double heard = -1;
    for (const double end = t0 + 3000; heard < 0 && Now() < end;) {
      Wait(1);
      heard = ear.HeardAfter(t0);
    }
    if (heard >= 0) into.push_back(heard - t0);
  };
  for (int i = 0; i < trials; ++i) {
    Wait(silence_s * 1000);
    trial(after_silence);
    Wait(300);
    trial(while_open);
  }
  Report("after a silence", after_silence);
  Report("while the device is open", while_open);
  return 0;
}
