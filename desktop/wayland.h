// A Wayland compositor for the real-window checks: weston, nested in a session's X server. Its
// output is a window of that server at the screen's top left, so what it shows is grabbed, and the
// user's mouse and keys reach the programs on it, as for any X program. Its desktop is one plain
// colour, with no panel and no animations, so whatever else it shows is the programs' windows.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <map>
#include <string>

#include "session.h"

namespace desktop {

class Compositor {
 public:
  // Its output: `width` x `height` at the top left of the session's screen (a session with no
  // window manager, so that nothing frames or moves the output, and the keys go to it).
  explicit Compositor(Session& s, int width = 1024, int height = 768);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The environment of a program on Wayland alone (no X display), the platform left for the
  // program to choose.
  std::map<std::string, std::string> WaylandAlone() const;
  // And of one on a Wayland desktop that offers its X server as well, as XWayland desktops do.
  std::map<std::string, std::string> WaylandWithX() const;

  int width() const { return width_; }
  int height() const { return height_; }
  QImage Grab();  // the output as shown
  // The smallest box round everything the output shows but its desktop (a pointer's few pixels
  // left out), in its coordinates, which are the screen's; empty when it shows no window.
  Rect Windows();
  // Waits until a window shows and has kept its place and size for half a second; gives its box.
  Rect WaitForWindow(double seconds = 10);
  // The pointer to the output's far corner, where it covers no window.
  void PointerAway();

 private:
  Session& s_;
  int width_, height_;
  pid_t weston_{-1};
  std::string dir_, socket_;
};

}  // namespace desktop
