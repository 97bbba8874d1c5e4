// A screen reader's view of a program, through the desktop's accessibility bus (AT-SPI) in a
// private D-Bus session, read as Orca reads it (its own library, pyatspi): every control with its
// role, name and state, the reader's toggle taken as a click, and the program's changes heard.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

#ifndef DESKTOP_SOURCE_DIR
#error "DESKTOP_SOURCE_DIR names the folder of the checks' sources"
#endif

namespace desktop {
namespace {

// A D-Bus session of its own, which starts the accessibility bus and its registry when the first
// program asks for them, and ends them as it ends.
class Bus {
 public:
  Bus() {
    char tmpl[] = "/tmp/desktop-bus-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    address_ = "unix:path=" + dir_ + "/bus";
    pid_ = StartProcess({"dbus-daemon", "--session", "--nofork", "--address=" + address_}, {}, dir_ + "/log");
    if (!Eventually([&] { return std::filesystem::exists(dir_ + "/bus"); }, 10))
      throw std::runtime_error("dbus-daemon did not start (is the package dbus-daemon installed?)");
  }
  ~Bus() {
    StopProcess(pid_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_{-1};
  std::string dir_, address_;
};

// The lines a command prints, once it has ended (within `seconds`).
std::vector<std::string> Lines(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                               double seconds = 30) {
  const std::string log = std::filesystem::temp_directory_path() / ("reader-" + std::to_string(getpid()) + ".log");
  std::filesystem::remove(log);
  pid_t pid = StartProcess(argv, env, log);
  const bool ended = Eventually([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, seconds);
  if (!ended) StopProcess(pid);
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(log);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& l : lines) out << "\n  " << l;
  return out.str();
}

TEST(ScreenReader, FindsHoroluxsControlsAndHearsTheAlarmSwitchedOn) {
  Session session;
  Bus bus;
  const std::map<std::string, std::string> env{{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                               {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
                                               {"QT_ACCESSIBILITY", "1"}};
  Program horolux(session, ProgramPath("horolux"), env);
  horolux.WaitForWindow();
  const auto lines =
      Lines({"/usr/bin/python3", DESKTOP_SOURCE_DIR "/screen_reader.py", "horolux", "Alarm on", "ALARM ON"},
            {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"DISPLAY", session.display()}});
  for (const char* line : {
           "label|24HR ALARM|showing|",
           "label|ALARM OFF|showing|",
           "check box|Alarm on|showing|",
           "text|Alarm time|showing|18.00",
           "push button|START|focused,showing|",
           "label|CHIMES|showing|",
           "label|H M S|showing|",
           "check box|Chime hours|showing|",
           "check box|Chime minutes|showing|",
           "check box|Chime seconds|showing|",
           "label|12|showing|",
           // The reader's toggle ticks the box, and the label beside it says what it did.
           "event|object:state-changed:checked|check box|Alarm on",
           "event|object:property-change:accessible-name|label|ALARM ON",
           "checked after|True",
       })
    EXPECT_TRUE(Has(lines, line)) << "missing: " << line << "\nthe reader found:" << Joined(lines);
  for (const std::string& l : lines) EXPECT_EQ(l.find("Check"), std::string::npos) << "a caption nobody sees: " << l;
  EXPECT_TRUE(horolux.Running()) << horolux.Output();
}

}  // namespace
}  // namespace desktop
