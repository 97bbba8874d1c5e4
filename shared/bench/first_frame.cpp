// form_first_frame [-t SECONDS] -- PROGRAM [ARGS...]
// Starts PROGRAM on $DISPLAY and prints the milliseconds from its start to its first whole frame:
// the moment by which everything inside its window has been drawn since it made its first window, as
// the X server's damage reports tell it. The window is the window manager's client whose
// _NET_WM_PID is the program's; when it moves or changes size before it is whole, the count goes
// on over its new place. The program is ended once its frame is whole (or after SECONDS, 10 by
// default, with exit code 1).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  std::vector<uint32_t> out;
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
  if (r && r->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return out;
}

struct Rect {
  int x{0}, y{0}, w{0}, h{0};
  bool operator==(const Rect&) const = default;
};

struct Drawn {
  double at;
  Rect r;  // root coordinates
};

// Where the program's client window lies on the screen, if it has one yet.
bool ProgramWindow(xcb_connection_t* c, xcb_window_t root, pid_t pid, Rect& out) {
  static const xcb_atom_t clients = Atom(c, "_NET_CLIENT_LIST"), wm_pid = Atom(c, "_NET_WM_PID");
  for (uint32_t w : Cardinals(c, root, clients, XCB_ATOM_WINDOW)) {
    const auto pids = Cardinals(c, w, wm_pid, XCB_ATOM_CARDINAL);
    if (pids.empty() || pid_t(pids[0]) != pid) continue;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    const bool ok = g && t;
    if (ok) out = {t->dst_x, t->dst_y, g->width, g->height};
    free(g);
    free(t);
    if (ok) return true;
  }
  return false;
}

// When everything inside `r` had been drawn, or a negative time while some of it has not.
double WholeAt(const std::vector<Drawn>& drawn, const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return -1;
  std::vector<uint8_t> seen(size_t(r.w) * size_t(r.h), 0);
  size_t left = seen.size();
  for (const Drawn& d : drawn) {
    const int x0 = std::max(d.r.x, r.x) - r.x, x1 = std::min(d.r.x + d.r.w, r.x + r.w) - r.x;
    const int y0 = std::max(d.r.y, r.y) - r.y, y1 = std::min(d.r.y + d.r.h, r.y + r.h) - r.y;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t& s = seen[size_t(y) * size_t(r.w) + size_t(x)];
        left -= s == 0;
        s = 1;
      }
    if (left == 0) return d.at;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout_s = 10;
  int first = 1;
  for (; first < argc; ++first) {
    if (!strcmp(argv[first], "-t") && first + 1 < argc) {
      timeout_s = atof(argv[++first]);
    } else if (!strcmp(argv[first], "--")) {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) {
    fprintf(stderr, "usage: form_first_frame [-t SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "form_first_frame: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (!damage_ext || !damage_ext->present) {
    fprintf(stderr, "form_first_frame: the X server has no DAMAGE extension\n");
    return 2;
  }
  const xcb_damage_damage_t damage = xcb_generate_id(c);
  xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  // A new damage object reports all of the screen at once: that is not the program's.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);

  const double t0 = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  std::vector<Drawn> drawn;
  Rect window;
  bool known = false;
  double whole = -1;
  const double end = t0 + timeout_s * 1000;
  pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
  bool look = false;
  // What is drawn before the program makes its first window is not the program's: the screen
  // under the last program's window is redrawn as that goes, at the same place.
  bool created = false;
  auto take = [&](xcb_generic_event_t* e) {
    const uint8_t type = e->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      created = true;
    } else if (type == damage_ext->first_event + XCB_DAMAGE_NOTIFY) {
      if (!created) return free(e);
      const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
      drawn.push_back({Now(), {d->area.x, d->area.y, d->area.width, d->area.height}});
      look = look || known;
    } else if (type == XCB_PROPERTY_NOTIFY || type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY) {
      look = true;
    }
    free(e);
  };
  while (Now() < end) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) take(e);
    if (xcb_connection_has_error(c)) break;
    if (look) {
      look = false;
      Rect now_at;
      if (ProgramWindow(c, root, pid, now_at)) {
        known = true;
        window = now_at;
        whole = WholeAt(drawn, window);
        if (whole >= 0) break;
      }
    }
    // The look's round trips read what came meanwhile into xcb's queue, where poll cannot see it:
    // it is taken now, not when the next event wakes the poll.
    bool queued = false;
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) {
      take(e);
      queued = true;
    }
    if (!queued) poll(&p, 1, 20);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (whole < 0) {
    fprintf(stderr, "form_first_frame: %s showed no whole frame within %g s\n", argv[first], timeout_s);
    return 1;
  }
  printf("%.1f\n", whole - t0);
  return 0;
}
