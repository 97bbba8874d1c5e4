#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/services.h"

namespace form::testing {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// --- the script's text ------------------------------------------------------------------------

std::string Quote(const std::string& text) {
  std::string q = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (c == '\n') {
      q += "\\n";
    } else if (u < 32 || u == 127) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      q += hex;
    } else {
      q += c;  // UTF-8 stays readable
    }
  }
  return q + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Words separated by blanks; a word in double quotes may hold blanks and escapes.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
      words.push_back(w);
      continue;
    }
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\' || i + 1 >= line.size()) {
        w += line[i];
        continue;
      }
      const char e = line[++i];
      if (e == 'n') {
        w += '\n';
      } else if (e == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
        w += char(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
        i += 2;
      } else {
        w += e;
      }
    }
    ++i;  // the closing quote
    words.push_back(w);
  }
  return words;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string h;
  for (const char c : bytes) {
    h += digits[static_cast<unsigned char>(c) >> 4];
    h += digits[static_cast<unsigned char>(c) & 15];
  }
  return h.empty() ? "-" : h;  // "-": nothing
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
  return bytes;
}

// --- the form's controls by the names a script gives them ---------------------------------------

std::string NameOf(const Control& c) {
  return c.Index() == Control::kNoIndex ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

VisualControl* FindControl(Form& f, const std::string& name) {
  for (VisualControl* c : detail::Internals(f).stacking())
    if (NameOf(*c) == name) return c;
  return nullptr;
}

Menu* FindMenu(Form& f, const std::string& name) {
  for (Menu* m : detail::Internals(f).menus())
    if (NameOf(*m) == name) return m;
  return nullptr;
}

template <class T>
const T& Pick(Soak::Rng& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

long Between(Soak::Rng& rng, long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }
bool Chance(Soak::Rng& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// Texts a user could type anywhere: digits, separators, letters, a few characters outside the
// code page, control characters, and now and then a very long one.
std::string RandomText(Soak::Rng& rng) {
  static const std::vector<std::string> pieces = {"0", "1", "2", "5", "7", "9", ".", ":", "-", "+",  " ",
                                                  "e", "E", "&", "H", "a", "Z", "é", "€", "ж", "\t", "\x01"};
  std::string t;
  const long n = Chance(rng, 0.02) ? Between(rng, 100, 400) : Between(rng, 0, 8);
  for (long i = 0; i < n; ++i) t += Pick(rng, pieces);
  return t;
}

bool IsVisible(VisualControl& c) { return c.visible(); }

// Where every control stands and how big it is.
std::vector<float> Places(Form& f) {
  std::vector<float> p;
  for (VisualControl* c : detail::Internals(f).stacking()) {
    if (auto* b = dynamic_cast<BoxControl*>(c)) p.insert(p.end(), {b->Left, b->Top, b->Width, b->Height});
    if (auto* l = dynamic_cast<form::Line*>(c)) p.insert(p.end(), {l->X1, l->Y1, l->X2, l->Y2});
  }
  return p;
}

}  // namespace

// --- one run of the program -----------------------------------------------------------------------

std::string Soak::Failure::kind() const { return what.substr(0, what.find(':')); }

Soak::Soak(Program program) : program_(std::move(program)) {
  art_.insert(program_.files.names.begin(), program_.files.names.end());
}

Soak::Bounds Soak::FromEnvironment(Bounds b) {
  if (const char* s = std::getenv("FORM_SOAK_SEED")) b.seed = std::strtoull(s, nullptr, 10);
  if (const char* s = std::getenv("FORM_SOAK_EVENTS")) b.events = std::atol(s);
  if (const char* s = std::getenv("FORM_SOAK_SECONDS")) b.seconds = std::atof(s);
  return b;
}

// The program as it stands on one folder, started again whenever it has ended. The folder keeps
// what a run leaves in it (HS, damaged files) for the next.
class Soak::Session {
 public:
  // The first start finds the program's data files; each later one what the last run left.
  Session(const Program& program, Coverage* coverage) : program_(program), coverage_(coverage) {}
  ~Session() { Stop(); }

  Harness* harness() { return h_.get(); }
  Form* form() { return form_; }
  bool running() const { return h_ && !dead_ && !h_->ended(); }
  World world;

  // Starts the program when it is not running; the failure, if its start fails.
  std::string Start() {
    if (running()) return {};
    Stop();
    h_ = std::make_unique<Harness>(carried_ ? ProgramFiles() : program_.files, program_.title);
    if (carried_) CopyFiles(QDir(folder_.path()), QDir(QString::fromStdString(h_->program_folder())));
    dead_ = false;
    world.wm_kept_at = -1;
    world.kept.clear();
    if (coverage_) coverage_->Add("program starts");
    return Guard([&] { form_ = &program_.start(*h_); });
  }

  // Runs one step of input; a run-time error ends the program as it would, and is the soak's
  // failure unless the program's design names it.
  std::string Guard(const std::function<void()>& step) {
    try {
      step();
    } catch (const detail::RuntimeFailure& e) {
      dead_ = true;
      if (program_.named_error && program_.named_error(e.number, e.message, world)) {
        if (coverage_) coverage_->Add("named run-time errors met");
        return {};
      }
      return "no run-time error: run-time error " + std::to_string(e.number) + ", " + e.message;
    } catch (const std::exception& e) {
      dead_ = true;
      return std::string("no internal error: ") + e.what();
    } catch (const detail::ProgramEnded&) {
      dead_ = true;  // ended outside any handler, by a program's own event
    }
    return {};
  }

 private:
  // Ends the run; what it left in its folder stays for the next.
  void Stop() {
    if (!h_) return;
    if (coverage_) {
      coverage_->Add("dialogs answered", long(h_->dialogs().size()));
      coverage_->Add("sounds asked for", long(h_->sounds().size()));
      coverage_->Add("holds", long(h_->holds().size()));
    }
    const QDir to(folder_.path());
    for (const QFileInfo& f : to.entryInfoList(QDir::Files)) QFile::remove(f.absoluteFilePath());
    CopyFiles(QDir(QString::fromStdString(h_->program_folder())), to);
    carried_ = true;
    form_ = nullptr;
    h_.reset();
  }

  static void CopyFiles(const QDir& from, const QDir& to) {
    for (const QFileInfo& f : from.entryInfoList(QDir::Files))
      QFile::copy(f.absoluteFilePath(), to.filePath(f.fileName()));
  }

  const Program& program_;
  Coverage* coverage_;
  QTemporaryDir folder_;  // what the last run left
  bool carried_{false};   // a run has ended and left it
  std::unique_ptr<Harness> h_;
  Form* form_{nullptr};
  bool dead_{false};
};

namespace {

// How many of the current test's results have failed so far (the harness reports a few misuses
// that way).
int FailedParts() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return 0;
  int n = 0;
  for (int i = 0; i < info->result()->total_part_count(); ++i) n += info->result()->GetTestPartResult(i).failed();
  return n;
}

// --- making events ------------------------------------------------------------------------------

struct Maker {
  const Soak::Program& program;
  Soak::Rng& rng;
  Harness& h;
  Form& f;
  const Soak::World& world;

  std::string Point() {
    const long w = std::max(1L, long(f.ScaleWidth)), hh = std::max(1L, long(f.ScaleHeight));
    return std::to_string(Between(rng, 0, w - 1)) + " " + std::to_string(Between(rng, 0, hh - 1));
  }
  std::string Text() { return Chance(rng, 0.6) && !program.texts.empty() ? Pick(rng, program.texts) : RandomText(rng); }
  std::string Key() {
    const int code = Chance(rng, 0.8) && !program.keys.empty() ? Pick(rng, program.keys) : int(Between(rng, 1, 254));
    static const std::vector<int> shifts = {0, 0, 0, 0, 1, 2, 4, 3};
    return std::to_string(code) + " " + std::to_string(Pick(rng, shifts));
  }
  std::string Size() {
    // Around the size it has, now and then tiny or as large as a large screen (2,666 pixels).
    constexpr long kLargest = 40000;
    const double r = std::uniform_real_distribution<double>(0, 1)(rng);
    auto side = [&](float now) {
      if (r < 0.1) return Between(rng, 1, 1500);
      if (r < 0.15) return Between(rng, 20000, kLargest);
      return std::clamp(long(now * std::uniform_real_distribution<double>(0.5, 1.6)(rng)), 1L, kLargest);
    };
    return std::to_string(side(f.Width)) + " " + std::to_string(side(f.Height));
  }
  template <class Filter>
  std::vector<VisualControl*> Controls(Filter keep) {
    std::vector<VisualControl*> out;
    for (VisualControl* c : detail::Internals(f).stacking())
      if (c->visible() && keep(*c)) out.push_back(c);
    return out;
  }
  std::string File() { return Pick(rng, program.changing_files); }
  std::string Contents(const std::string& file) {
    return program.contents ? program.contents(rng, file) : Soak::RandomBytes(rng, 64);
  }

  // An event of the given kind, or empty when there is nothing it could act on now.
  std::string Make(const std::string& kind) {
    if (kind == "advance") {
      const double r = std::uniform_real_distribution<double>(0, 1)(rng);
      return "advance " + std::to_string(r < 0.6    ? Between(rng, 1, 60)
                                         : r < 0.95 ? Between(rng, 60, 1500)
                                                    : Between(rng, 1500, 8000));
    }
    if (kind == "click" || kind == "press") {
      const auto c = Controls([&](VisualControl& v) { return kind == "click" || v.IsHeavy(); });
      if (c.empty()) return {};
      std::vector<double> weights;
      for (VisualControl* v : c) {
        const auto w = program.control_weights.find(NameOf(*v));
        weights.push_back(w == program.control_weights.end() ? 1.0 : w->second);
      }
      VisualControl* target = c[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng)];
      static const std::vector<int> buttons = {1, 2, 4};
      return kind + " " + NameOf(*target) + (kind == "press" ? " " + std::to_string(Pick(rng, buttons)) : "");
    }
    if (kind == "clickat" || kind == "dblclickat") return kind + " " + Point();
    if (kind == "move") return "move " + Point() + (Chance(rng, 0.2) ? " 1" : " 0");
    if (kind == "drag") return "drag " + Point() + " " + Point() + " " + std::to_string(Between(rng, 1, 8));
    if (kind == "key" || kind == "keydown" || kind == "keyup") return kind + " " + Key();
    if (kind == "type" || kind == "paste") {
      const auto c = Controls([](VisualControl& v) { return dynamic_cast<TextBox*>(&v) != nullptr; });
      if (c.empty()) return {};
      // Typed a character at a time, so short; a long text comes pasted.
      return kind + " " + NameOf(*Pick(rng, c)) + " " + Quote(kind == "type" ? form::LeftOf(Text(), 24) : Text());
    }
    if (kind == "choose") {
      std::vector<Menu*> reachable;
      std::vector<double> weights;
      for (Menu* m : detail::Internals(f).menus())
        if (Harness::CanChoose(*m)) {
          reachable.push_back(m);
          const auto w = program.control_weights.find(NameOf(*m));
          weights.push_back(w == program.control_weights.end() ? 1.0 : w->second);
        }
      if (reachable.empty()) return {};
      return "choose " + NameOf(*reachable[std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng)]);
    }
    if (kind == "resize" || kind == "wmkeeps") return kind + " " + Size();
    if (kind == "answer") return "answer " + Quote(Text());
    if (kind == "cancel" || kind == "close") return kind;
    if (kind == "closein") return "closein " + std::to_string(Between(rng, 1, 3000));
    if (kind == "later") {
      static const std::vector<std::string> input = {"click", "click", "press", "clickat", "key", "move", "choose"};
      const std::string e = Make(Pick(rng, input));
      return e.empty() ? std::string() : "later " + std::to_string(Between(rng, 1, 2000)) + " " + e;
    }
    if (kind == "msg") {
      static const std::vector<int> results = {1, 2, 6, 7};
      return "msg " + std::to_string(Pick(rng, results));
    }
    if (kind == "devices") return "devices " + std::to_string(Chance(rng, 0.3) ? 0 : 1);
    if (kind == "wall") {
      if (program.wall_time && Chance(rng, 0.7)) return "wall " + program.wall_time(rng, f);
      return "wall " + std::to_string(Between(rng, 1999, 2040)) + " " + std::to_string(Between(rng, 1, 12)) + " " +
             std::to_string(Between(rng, 1, 28)) + " " + std::to_string(Between(rng, 0, 23)) + " " +
             std::to_string(Between(rng, 0, 59)) + " " + std::to_string(Between(rng, 0, 59));
    }
    if (kind == "ticks") {
      // Near the turns of the count, where a difference of two readings goes wrong.
      const uint32_t near[] = {0x7FFFFFFFu, 0xFFFFFFFFu, 0u};
      const uint32_t base = near[Between(rng, 0, 2)];
      return "ticks " + std::to_string(uint32_t(base - uint32_t(Between(rng, 0, 5000))));
    }
    if (kind == "write" || kind == "remove" || kind == "restore") {
      if (program.changing_files.empty()) return {};
      // What is put back is what was damaged.
      const std::vector<std::string> damaged(world.damaged.begin(), world.damaged.end());
      if (kind == "restore" && damaged.empty()) return {};
      const std::string file = kind == "restore" ? Pick(rng, damaged) : File();
      return kind + " " + file + (kind == "write" ? " " + Hex(Contents(file)) : "");
    }
    for (const Soak::Custom& c : program.custom)
      if (c.name == kind) {
        const std::string args = c.make(rng, f);
        return args.empty() ? c.name : c.name + " " + args;
      }
    return {};
  }
};

}  // namespace

// --- running a stream of events -----------------------------------------------------------------

// A file in the program's folder that is none of its pictures and sounds, none it writes itself
// and none the soak put there; empty when there is none.
std::string Soak::StrayFile(Harness& h, const World& world) const {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(h.program_folder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!art_.count(name) && !program_.own_files.count(name) && !world.damaged.count(name)) return name;
  }
  return {};
}

// Does what one event says; false for an event no one knows.
bool Soak::Apply(Session& s, const std::string& event) {
  const std::vector<std::string> w = Words(event);
  if (w.empty()) return true;
  Harness& h = *s.harness();
  Form& f = *s.form();
  const auto num = [&](size_t k) { return k < w.size() ? std::atof(w[k].c_str()) : 0.0; };
  const auto arg = [&](size_t k) { return k < w.size() ? w[k] : std::string(); };
  const std::string file_path = h.program_folder() + "/" + arg(1);
  const std::string& k = w[0];
  if (k == "advance") {
    h.Advance(num(1));
  } else if (k == "click" || k == "press") {
    VisualControl* c = FindControl(f, arg(1));
    if (!c || !IsVisible(*c)) return true;
    if (k == "click")
      h.Click(*c);
    else
      h.PressAndRelease(*c, int(num(2)));
  } else if (k == "clickat") {
    h.ClickAt(float(num(1)), float(num(2)));
  } else if (k == "dblclickat") {
    h.DblClickAt(float(num(1)), float(num(2)));
  } else if (k == "move") {
    h.MouseMove(float(num(1)), float(num(2)), int(num(3)));
  } else if (k == "drag") {
    const int steps = std::max(1, int(num(5)));
    for (int j = 1; j <= steps && !h.ended(); ++j)
      h.MouseMove(float(num(1) + (num(3) - num(1)) * j / steps), float(num(2) + (num(4) - num(2)) * j / steps),
                  kLeftButton);
    h.MouseMove(float(num(3)), float(num(4)), 0);
  } else if (k == "key") {
    h.PressKey(int(num(1)), int(num(2)));
  } else if (k == "keydown") {
    h.KeyDown(int(num(1)), int(num(2)));
  } else if (k == "keyup") {
    h.KeyUp(int(num(1)), int(num(2)));
  } else if (k == "type" || k == "paste") {
    auto* box = dynamic_cast<TextBox*>(FindControl(f, arg(1)));
    if (!box) return true;
    if (k == "type")
      h.Type(*box, arg(2));
    else
      h.Paste(*box, arg(2));
  } else if (k == "choose") {
    Menu* m = FindMenu(f, arg(1));
    if (m && Harness::CanChoose(*m)) h.Choose(*m);
  } else if (k == "resize") {
    h.ResizeWindow(float(num(1)), float(num(2)));
  } else if (k == "wmkeeps") {
    h.WindowManagerKeeps(float(num(1)), float(num(2)));
    s.world.wm_kept_at = h.Now();
  } else if (k == "answer") {
    h.AnswerInputBox(arg(1));
  } else if (k == "cancel") {
    h.CancelInputBox();
  } else if (k == "msg") {
    h.AnswerMsgBox(int(num(1)));
  } else if (k == "devices") {
    h.SetWaveDevices(int(num(1)));
  } else if (k == "wall") {
    h.SetWallClock(int(num(1)), int(num(2)), int(num(3)), int(num(4)), int(num(5)), int(num(6)));
  } else if (k == "ticks") {
    h.SetTickCount(uint32_t(std::strtoul(arg(1).c_str(), nullptr, 10)));
  } else if (k == "write") {
    const std::string bytes = arg(2) == "-" ? std::string() : Unhex(arg(2));
    std::ofstream(file_path, std::ios::binary | std::ios::trunc) << bytes;
    s.world.written[arg(1)] = bytes;
    s.world.damaged.insert(arg(1));
  } else if (k == "remove" || k == "restore") {
    QFile::remove(QString::fromStdString(file_path));
    const QString original =
        QDir(QString::fromStdString(program_.files.folder)).filePath(QString::fromStdString(arg(1)));
    if (k == "restore" && QFileInfo(original).isFile()) QFile::copy(original, QString::fromStdString(file_path));
    s.world.written.erase(arg(1));
    if (k == "restore")
      s.world.damaged.erase(arg(1));
    else
      s.world.damaged.insert(arg(1));
  } else if (k == "close") {
    h.CloseWindow();
  } else if (k == "closein") {
    h.CloseAt(h.Now() + num(1));
  } else if (k == "later") {
    // Input that comes while the program is busy waits, and is handled in its turn.
    const size_t rest = event.find(' ', event.find(w[1], 5));
    if (rest == std::string::npos) return false;
    h.At(h.Now() + num(1), [this, &s, e = event.substr(rest + 1)] { Apply(s, e); });
  } else {
    for (const Custom& c : program_.custom)
      if (c.name == k) {
        c.apply(h, f, event.size() > k.size() ? event.substr(k.size() + 1) : std::string());
        return true;
      }
    return false;
  }
  return true;
}

Soak::Failure Soak::Play(const std::vector<std::string>& script, Rng* rng, long count, double seconds,
                         std::vector<std::string>* made) {
  Coverage* coverage = rng ? &coverage_ : nullptr;
  Session s(program_, coverage);
  const auto start = Clock::now();
  std::vector<std::pair<std::string, double>> kinds(program_.weights.begin(), program_.weights.end());
  for (const Custom& c : program_.custom) kinds.emplace_back(c.name, c.weight);
  std::vector<double> weights;
  for (const auto& k : kinds) weights.push_back(k.second);
  std::discrete_distribution<size_t> choose(weights.begin(), weights.end());

  const long n = rng ? count : long(script.size());
  for (long i = 0; i < n; ++i) {
    if (rng && SecondsSince(start) > seconds) break;
    if (std::string failed = s.Start(); !failed.empty()) return {i - 1, "at the start: " + failed};
    Harness& h = *s.harness();
    Form& f = *s.form();
    std::string event;
    if (rng) {
      Maker maker{program_, *rng, h, f, s.world};
      for (int tries = 0; event.empty() && tries < 20; ++tries) event = maker.Make(kinds[choose(*rng)].first);
      if (event.empty()) event = "advance 1";
      made->push_back(event);
    } else {
      event = script[size_t(i)];
    }
    const std::vector<std::string> w = Words(event);
    if (w.empty()) continue;
    if (coverage) coverage->Add("events: " + w[0]);
    const int failed_parts = FailedParts();
    s.world.sounds_before = h.sounds().size();
    s.world.width_before = f.Width;
    s.world.height_before = f.Height;
    bool known = true;
    const bool resize = w[0] == "resize" || w[0] == "wmkeeps";
    const std::vector<float> places = resize && program_.layout_stays ? Places(f) : std::vector<float>();
    const size_t pending = h.pending_input();
    std::string failure = s.Guard([&] { known = Apply(s, event); });
    s.world.queued_input_came = s.running() && h.pending_input() < pending + (w[0] == "later" ? 1 : 0);
    if (!known) return {i, "a known event: \"" + event + "\""};
    if (failure.empty() && s.running()) {
      const auto& rt = detail::Session::Current();
      if (rt.depth != 0 || h.holding())
        failure = "no handler or hold left running: one is";
      else if (QApplication::activeModalWidget())
        failure = "no dialog left open: one is";
      else if (resize && program_.layout_stays && Places(f) != places)
        failure = "a resize moves nothing: a control moved";
      else if (std::string stray = StrayFile(h, s.world); !stray.empty())
        failure = "nothing written beside the program but its own files: " + stray;
      else if (program_.check)
        failure = program_.check(h, f, event, s.world);
      if (failure.empty() && program_.observe && coverage) program_.observe(h, f, *coverage);
    }
    if (failure.empty() && FailedParts() > failed_parts) failure = "no harness failure: see the failure above";
    if (!failure.empty()) return {i, failure};
  }
  return {};
}

std::vector<std::string> Soak::Shrink(std::vector<std::string> events, const Failure& failure, double seconds) {
  const auto start = Clock::now();
  const std::string kind = failure.kind();
  // Cuts chunks out while the same thing still fails, halving the chunk each round.
  for (size_t chunk = std::max<size_t>(1, events.size() / 2); chunk >= 1; chunk /= 2) {
    for (size_t at = 0; at < events.size() && SecondsSince(start) < seconds;) {
      std::vector<std::string> shorter(events.begin(), events.begin() + std::ptrdiff_t(at));
      shorter.insert(shorter.end(), events.begin() + std::ptrdiff_t(std::min(events.size(), at + chunk)), events.end());
      const Failure f = Play(shorter, nullptr, 0, 0, nullptr);
      if (!f.what.empty() && f.kind() == kind) {
        shorter.resize(size_t(f.at + 1));
        events = std::move(shorter);
      } else {
        at += chunk;
      }
    }
    if (chunk == 1 || SecondsSince(start) >= seconds) break;
  }
  return events;
}

std::string Soak::Run(uint64_t seed, long count, double seconds) {
  Rng rng(seed);
  std::vector<std::string> made;
  const auto start = Clock::now();
  const Failure f = Play({}, &rng, count, seconds, &made);
  coverage_.Max("events run", long(made.size()));
  coverage_.Max("seconds", long(SecondsSince(start)));
  if (f.what.empty()) return {};
  const char* budget = std::getenv("FORM_SOAK_SHRINK_SECONDS");
  const std::vector<std::string> prefix(made.begin(), made.begin() + std::ptrdiff_t(f.at + 1));
  const std::vector<std::string> cut = Shrink(prefix, f, budget ? std::atof(budget) : 120);
  std::ostringstream report;
  report << program_.title << " soak, seed " << seed << ": after event " << f.at + 1 << " of " << made.size()
         << ", must hold " << f.what << "\nThe shortest event list found that fails the same way (" << cut.size()
         << " events); Replay it in a test:\nR\"(";
  for (const std::string& e : cut) report << "\n" << e;
  report << "\n)\"\n";
  return report.str();
}

std::string Soak::Run(Bounds defaults) {
  const Bounds b = FromEnvironment(defaults);
  const std::string failure = Run(b.seed, b.events, b.seconds);
  std::printf("%s soak, seed %llu, at most %ld events or %g s:\n%s", program_.title.c_str(),
              static_cast<unsigned long long>(b.seed), b.events, b.seconds, Summary().c_str());
  return failure;
}

std::string Soak::Replay(const std::string& script) {
  std::vector<std::string> events;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.find_first_not_of(" \t") != std::string::npos) events.push_back(line);
  const Failure f = Play(events, nullptr, 0, 0, nullptr);
  if (f.what.empty()) return {};
  return "after line " + std::to_string(f.at + 1) + " (" + (f.at >= 0 ? events[size_t(f.at)] : "the start") +
         "), must hold " + f.what;
}

std::string Soak::OutOfBounds(std::initializer_list<Bound> bounds) {
  for (const Bound& b : bounds)
    if (!(b.value >= b.lo && b.value <= b.hi))
      return std::string(b.name) + " within " + CStr(b.lo) + ".." + CStr(b.hi) + ": " + CStr(b.value);
  return {};
}

std::string Soak::RandomBytes(Rng& rng, size_t longest) {
  std::string b(size_t(Between(rng, 0, long(longest))), '\0');
  for (char& c : b) c = char(Between(rng, 0, 255));
  return b;
}

std::string Soak::Summary() const {
  std::string s;
  for (const auto& [what, n] : coverage_.counts) s += what + ": " + std::to_string(n) + "\n";
  return s;
}

}  // namespace form::testing
