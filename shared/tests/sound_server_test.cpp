// The real backend against a real sound server (a private PulseAudio with a null sink): when the
// server goes away and comes back, as it does when it is restarted, updated or crashes, the next
// sound is heard on the new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "form/detail/sound.h"
#include "test_form.h"
#include "wav.h"

extern char** environ;

namespace {

bool Eventually(const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A child process, its output into a file, ended with SIGKILL at the end of its life.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& out) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool running() const { return pid_ > 0; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_{-1};
};

// A PulseAudio server of the test's own, on a socket in a folder of its own, playing into a null
// sink; the test process talks to it and to nothing else.
class SoundServer {
 public:
  SoundServer()
      : server_("PULSE_SERVER", ("unix:" + dir_.path() + "/native").toStdString().c_str()),
        driver_("SDL_AUDIODRIVER", "pulseaudio"),
        runtime_("XDG_RUNTIME_DIR", dir_.path().toStdString().c_str()) {}
  ~SoundServer() { Stop(); }
  void Start() {
    const std::string d = dir_.path().toStdString();
    // Its own folder for its state; the test process keeps its own.
    const std::string home = "HOME=" + d;
    process_ = std::make_unique<Child>(
        std::vector<std::string>{"env", home, "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--use-pid-file=no", "--disable-shm=yes", "-L",
                                 "module-native-protocol-unix socket=" + d + "/native auth-anonymous=1", "-L",
                                 "module-null-sink sink_name=null rate=44100"},
        d + "/server.log");
    ASSERT_TRUE(process_->running());
    ASSERT_TRUE(Eventually([] { return std::system("pactl info >/dev/null 2>&1") == 0; })) << "the server answers";
  }
  void Stop() { process_.reset(); }  // SIGKILL: as a crash leaves it
  // Records what reaches the null sink from now on.
  std::unique_ptr<Child> Record(const std::string& out) {
    return std::make_unique<Child>(std::vector<std::string>{"parec", "-d", "null.monitor", "--raw", "--format=s16le",
                                                            "--channels=1", "--rate=44100", "--latency-msec=20"},
                                   out);
  }
  std::string folder() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
  form::testing::VariableSetTo server_, driver_, runtime_;
  std::unique_ptr<Child> process_;
};

bool Heard(const std::string& recording) {
  std::ifstream f(recording, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    if (std::abs(int16_t(uint16_t(uint8_t(b[i])) | uint16_t(uint8_t(b[i + 1])) << 8)) > 1000) return true;
  return false;
}

TEST(SoundServer, OnceTheServerIsBackTheNextSoundIsHeardOnIt) {
  if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
    GTEST_SKIP() << "PulseAudio and its tools are not installed (pulseaudio, pulseaudio-utils)";
  enum When { kWhilePlaying, kTriedWhileAway, kWhileSilent };
  struct Case {
    const char* what;
    When when;
  };
  const Case cases[] = {
      {"restarted while a sound plays", kWhilePlaying},
      {"away while sounds are tried, then back", kTriedWhileAway},
      {"restarted while all is silent", kWhileSilent},
  };
  form::testing::Harness h;
  const std::string a = h.program_folder() + "/a.wav";
  art::WriteWav(a, art::Tone(440, 440, 3.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundServer server;
    ASSERT_NO_FATAL_FAILURE(server.Start());
    double now = 0;
    form::detail::SdlSound sdl([&] { return now; });
    {
      auto recorder = server.Record(server.folder() + "/first.raw");
      ASSERT_TRUE(sdl.Play(a, true));
      EXPECT_TRUE(Eventually([&] { return Heard(server.folder() + "/first.raw"); }));
    }
    if (c.when == kWhileSilent) {
      sdl.Stop();
      ASSERT_TRUE(sdl.CloseIfSilent());
    }
    server.Stop();
    if (c.when == kWhilePlaying) {
      EXPECT_TRUE(Eventually([&] { return !sdl.device_open(); })) << "SDL reports the device lost";
    }
    if (c.when == kTriedWhileAway) {
      EXPECT_FALSE(sdl.Play(a, true)) << "no server, no device";
      now += 5000;  // the next try is due
    }
    ASSERT_NO_FATAL_FAILURE(server.Start());
    auto recorder = server.Record(server.folder() + "/again.raw");
    ASSERT_TRUE(sdl.Play(a, true));
    EXPECT_TRUE(Eventually([&] { return Heard(server.folder() + "/again.raw"); })) << "heard on the new server";
  }
}

}  // namespace
