// Numbers and text the classic way, time, dialogs, files beside the program, record files.
#include "form/services.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/form.h"
#include "form/system.h"
#include "qt_util.h"

// The relative paths from the install layout's folders of programs and of games to their data
// folders; the build passes the ones it installs with.
#ifndef FORM_BIN_TO_DATA
#define FORM_BIN_TO_DATA "../share"
#endif
#ifndef FORM_GAMES_TO_DATA
#define FORM_GAMES_TO_DATA "../share/games"
#endif

namespace form {

using detail::Session;

// --- numbers ----------------------------------------------------------------------------------
namespace {
// The classic 24-bit generator: the same start, the same sequence.
uint32_t rnd_state = 0x50000;
}  // namespace

}  // namespace form
void form::detail::ResetRandom() { form::rnd_state = 0x50000; }
namespace form {

double Rnd() {
  rnd_state = (rnd_state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return double(rnd_state) / 16777216.0;
}

void Randomize(double seed) {
  uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  const uint32_t hi = uint32_t(bits >> 32);
  const uint32_t mixed = ((hi & 0xFFFFu) ^ (hi >> 16)) << 8;
  rnd_state = (rnd_state & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
}

void Randomize() { Randomize(SecondsSinceMidnight()); }

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

namespace {
double RoundHalfEven(double x) {
  const double r = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}
}  // namespace

int16_t CInt(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= -32768.0 && r <= 32767.0)) RuntimeError(errors::kOverflow);
  return int16_t(r);
}

int32_t CLng(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) RuntimeError(errors::kOverflow);
  return int32_t(r);
}

namespace {
std::string FormatNumber(double v, int digits, bool lead_blank) {
  if (std::isnan(v)) return lead_blank ? " NaN" : "NaN";
  if (std::isinf(v)) return v > 0 ? (lead_blank ? " Inf" : "Inf") : "-Inf";
  if (v == 0) return lead_blank ? " 0" : "0";
  // to_chars writes as printf does in the C locale, whatever LC_NUMERIC says: the classic number
  // texts are the same everywhere.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr;
  std::string s(buf, end);
  for (char& c : s)
    if (c == 'e') c = 'E';
  // "1.5E+20" stays, "1.5E-05" becomes "1.5E-05" as the classic form writes it.
  if (lead_blank) {
    // Str drops the zero before the point: " .5", "-.5".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  }
  if (lead_blank && v > 0) s.insert(s.begin(), ' ');
  return s;
}
}  // namespace

std::string Str(double v) { return FormatNumber(v, 15, true); }
std::string Str(float v) { return FormatNumber(double(v), 7, true); }
std::string Str(long long v) { return (v >= 0 ? " " : "") + std::to_string(v); }
std::string CStr(double v) { return FormatNumber(v, 15, false); }
std::string CStr(float v) { return FormatNumber(double(v), 7, false); }
std::string CStr(long long v) { return std::to_string(v); }

double Val(std::string_view text) {
  // Blanks, tabs and line feeds are skipped wherever they stand.
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    long long v = 0;
    for (i = 2; i < s.size(); ++i) {
      const char c = char(std::toupper(static_cast<unsigned char>(s[i])));
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
      if (d >= base) break;
      v = v * base + d;
      if (v > 0xFFFFFFFFLL) break;
    }
    return double(v);
  }
  std::string num;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      num += s[i];
      digits = true;
    } else if (s[i] == '.' && !point) {
      num += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  bool small = false;  // a negative exponent: out of range means too small, not too large
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exp = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) small = s[j] == '-', exp += s[j++];
    bool exp_digits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exp += s[j++], exp_digits = true;
    if (exp_digits) num += exp;
  }
  // from_chars reads the point as a point in every locale (strtod would take the locale's comma).
  double v = 0;
  const auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) v = small ? 0.0 : HUGE_VAL;
  return negative ? -v : v;
}

// --- text -------------------------------------------------------------------------------------
int Len(std::string_view s) { return int(QString::fromUtf8(s.data(), qsizetype(s.size())).size()); }

std::string Mid(std::string_view s, int start, int length) {
  if (start < 1) RuntimeError(errors::kInvalidCall);
  const QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
  return S(q.mid(start - 1, length < 0 ? -1 : length));
}

std::string LeftOf(std::string_view s, int n) {
  if (n < 0) RuntimeError(errors::kInvalidCall);
  return S(QString::fromUtf8(s.data(), qsizetype(s.size())).left(n));
}

std::string RightOf(std::string_view s, int n) {
  if (n < 0) RuntimeError(errors::kInvalidCall);
  return S(QString::fromUtf8(s.data(), qsizetype(s.size())).right(n));
}

namespace {
// Windows-1252 between 0x80 and 0x9F; elsewhere it is Latin-1. 0 marks an unused code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
char16_t AnsiToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : char16_t(b);
  return char16_t(b);
}
}  // namespace

std::string Chr(int code) {
  if (code < 0 || code > 255) RuntimeError(errors::kInvalidCall);
  return S(QString(QChar(AnsiToUnicode(static_cast<unsigned char>(code)))));
}

std::string ToAnsi(std::string_view utf8) {
  const QString q = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  std::string out;
  for (QChar c : q) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += char(u);
      continue;
    }
    // The five bytes the code page leaves undefined read as the control characters of the same
    // number, and go back as those bytes.
    char b = u >= 0x80 && u < 0xA0 && kCp1252High[u - 0x80] == 0 ? char(u) : '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u && u != 0) b = char(0x80 + i);
    out += b;
  }
  return out;
}

std::string FromAnsi(std::string_view bytes) {
  QString q;
  for (char c : bytes) q += QChar(AnsiToUnicode(static_cast<unsigned char>(c)));
  return S(q);
}

// --- time -------------------------------------------------------------------------------------
WallTime ReadClock() { return Session::Current().clock->Wall(); }

std::string TimeText() { return TimeText(ReadClock()); }

std::string TimeText(const WallTime& w) {
  // Made by hand: a clock asks for it 40 times a second.
  auto two = [](int v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; };
  return two(w.hour) + ':' + two(w.minute) + ':' + two(w.second);
}

std::string DateText() { return DateText(ReadClock()); }

std::string DateText(const WallTime& w) {
  // Formatting through the locale is the dear part: a day's text is made once (a clock that jumps
  // to another day gets that day's).
  static struct {
    int year{0}, month{0}, day{0};
    QLocale locale;
    std::string text;
  } last;
  const QLocale locale = QLocale::system();
  if (w.year == last.year && w.month == last.month && w.day == last.day && locale == last.locale && !last.text.empty())
    return last.text;
  const QDate d(w.year, w.month, w.day);
  // With no locale set at all, the classic numeric short date rather than Qt's "24 Dec 2026".
  last = {w.year, w.month, w.day, locale,
          locale.language() == QLocale::C ? S(d.toString("dd/MM/yyyy")) : S(locale.toString(d, QLocale::ShortFormat))};
  return last.text;
}

int Weekday() { return ReadClock().weekday; }

double SecondsSinceMidnight() {
  const auto w = Session::Current().clock->Wall();
  return w.hour * 3600.0 + w.minute * 60.0 + w.second + w.millisecond / 1000.0;
}

void Sleep(uint32_t ms) { Hold(double(ms)); }
uint32_t GetTickCount() { return Session::Current().clock->TickCount(); }

// --- interaction ------------------------------------------------------------------------------

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  auto& rt = Session::Current();
  if (rt.main_form) detail::Internals(*rt.main_form).Flush();
  int r;
  {
    ++rt.depth;  // no timer fires while the box is open
    struct Down {
      int& d;
      ~Down() { --d; }
    } down{rt.depth};
    r = rt.dialogs->MsgBox(prompt, buttons, title.empty() ? rt.title : title);
  }
  if (rt.closing) throw detail::ProgramEnded{rt.closing_code};
  return r;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& default_text) {
  auto& rt = Session::Current();
  if (rt.main_form) detail::Internals(*rt.main_form).Flush();
  std::string r;
  {
    ++rt.depth;
    struct Down {
      int& d;
      ~Down() { --d; }
    } down{rt.depth};
    r = rt.dialogs->InputBox(prompt, title.empty() ? rt.title : title, default_text);
  }
  if (rt.closing) throw detail::ProgramEnded{rt.closing_code};
  return r;
}

// --- the program's files ----------------------------------------------------------------------
std::string AppTitle() { return Session::Current().title; }

std::string AppPath() {
  auto& rt = Session::Current();
  if (!rt.app_folder.empty()) return rt.app_folder;
  return S(QCoreApplication::applicationDirPath());
}

namespace {
// The program runs installed when the install layout's data folder lies where it should beside
// it; in the build tree there is none (its files lie beside the executable).
bool RunsInstalled() {
  const std::string& data = Session::Current().data_folder;
  if (data.empty()) return false;
  const QFileInfo info(Q(data));
  return info.isDir() && info.canonicalFilePath() != QFileInfo(Q(AppPath())).canonicalFilePath();
}
}  // namespace

std::vector<std::string> AppFileFolders() {
  std::vector<std::string> folders{AppPath()};
  const std::string& data = Session::Current().data_folder;
  if (!data.empty() && QDir::cleanPath(Q(data)) != QDir::cleanPath(Q(folders.front()))) folders.push_back(data);
  return folders;
}

std::string AppFile(const std::string& name) {
  const std::vector<std::string> folders = AppFileFolders();
  for (const std::string& folder : folders) {
    const QString path = QDir(Q(folder)).filePath(Q(name));
    if (QFileInfo::exists(path)) return S(path);
  }
  return S(QDir(Q(folders.front())).filePath(Q(name)));
}

std::string WritableAppFile(const std::string& name) {
  const QString folder = Q(AppPath());
  if (!RunsInstalled() && QFileInfo(folder).isWritable()) return S(QDir(folder).filePath(Q(name)));
  const std::string data = detail::UserDataHome();
  if (data.empty()) return {};
  const std::string& title = Session::Current().title;
  const std::string own =
      data + "/" + (title.empty() ? S(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) : title);
  // Folders that are missing are made for the user alone, as the base-directory rules ask; those
  // that exist keep their permissions.
  for (size_t i = 1; i <= own.size(); ++i)
    if (i == own.size() || own[i] == '/') ::mkdir(own.substr(0, i).c_str(), 0700);
  return own + "/" + name;
}

}  // namespace form

std::string form::detail::InstalledDataFolder(const std::string& executable, const std::string& bin_to_data) {
  const QFileInfo exe(Q(executable));
  if (exe.fileName().isEmpty()) return {};
  return S(QDir::cleanPath(exe.absolutePath() + "/" + Q(bin_to_data) + "/" + exe.fileName()));
}

std::string form::detail::InstalledDataFolder(const std::string& executable) {
  // A program does not know which of the two layouts it was installed by: it is the one whose data
  // folder is there.
  const std::string program = InstalledDataFolder(executable, FORM_BIN_TO_DATA);
  const std::string game = InstalledDataFolder(executable, FORM_GAMES_TO_DATA);
  return !QFileInfo(Q(program)).isDir() && QFileInfo(Q(game)).isDir() ? game : program;
}

namespace {
// A home to keep files under: an absolute path, and not the file-system root, which is what an
// account without a home of its own names.
bool UsableHome(const char* home) { return home && home[0] == '/' && home[1] != '\0'; }
}  // namespace

std::string form::detail::UserDataHome(const char* xdg_data_home, const char* home, const std::string& account_home) {
  // A relative value is no folder at all: it would name one under wherever the program started.
  if (xdg_data_home && xdg_data_home[0] == '/') return xdg_data_home;
  std::string folder = UsableHome(home) ? home : UsableHome(account_home.c_str()) ? account_home : std::string();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + ".local/share";
}

std::string form::detail::UserDataHome() {
  const char* home = std::getenv("HOME");
  std::string account_home;
  if (!UsableHome(home)) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
      buffer.resize(buffer.size() * 2);
    if (found && found->pw_dir) account_home = found->pw_dir;
  }
  return UserDataHome(std::getenv("XDG_DATA_HOME"), home, account_home);
}

namespace form {

// --- record files -----------------------------------------------------------------------------
RandomFile::RandomFile(const std::string& path, int record_length) : path_(path), record_length_(record_length) {
  if (record_length < 1 || record_length > kMaxRecordLength) {
    error_ = "bad record length " + std::to_string(record_length);
    return;
  }
  // Records need a file to seek in: a folder, a FIFO or a device is no record file.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error_ = path + " is not a regular file";
    return;
  }
  file_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file_.is_open()) {
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) {
      error_ = "cannot create " + path;
      return;
    }
    create.close();
    file_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  }
  open_ = file_.is_open();
  if (!open_) error_ = "cannot open " + path;
}

RandomFile::~RandomFile() { Close(); }

void RandomFile::Close() {
  if (open_) file_.close();
  open_ = false;
}

bool RandomFile::ReadRecord(int record, std::string& bytes) {
  if (!open_ || record < 1) return false;
  bytes.assign(size_t(record_length_), '\0');
  file_.clear();
  file_.seekg(std::streamoff(record - 1) * record_length_);
  if (!file_) {
    file_.clear();
    return true;  // beyond the end: zeros
  }
  file_.read(bytes.data(), record_length_);
  file_.clear();
  return true;
}

bool RandomFile::WriteAt(int record, const std::string& bytes) {
  if (!open_ || record < 1) return false;
  file_.clear();
  file_.seekp(std::streamoff(record - 1) * record_length_);
  file_.write(bytes.data(), std::streamsize(bytes.size()));
  file_.flush();
  const bool ok = bool(file_);
  file_.clear();
  return ok;
}

std::optional<std::string> RandomFile::GetString(int record) {
  std::string b;
  if (!ReadRecord(record, b) || record_length_ < 2) return std::nullopt;
  const int n = static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8);
  if (n > record_length_ - 2) return std::nullopt;
  return FromAnsi(std::string_view(b).substr(2, size_t(n)));
}

std::optional<double> RandomFile::GetDouble(int record) {
  std::string b;
  if (!ReadRecord(record, b) || record_length_ < 8) return std::nullopt;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(b[size_t(i)]);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::optional<int16_t> RandomFile::GetInteger(int record) {
  std::string b;
  if (!ReadRecord(record, b) || record_length_ < 2) return std::nullopt;
  return int16_t(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
}

bool RandomFile::PutString(int record, const std::string& value) {
  const std::string bytes = ToAnsi(value);
  if (int(bytes.size()) > record_length_ - 2) return false;
  std::string rec(size_t(record_length_), '\0');
  rec[0] = char(bytes.size() & 0xFF);
  rec[1] = char((bytes.size() >> 8) & 0xFF);
  std::copy(bytes.begin(), bytes.end(), rec.begin() + 2);
  return WriteAt(record, rec);
}

bool RandomFile::PutDouble(int record, double value) {
  if (record_length_ < 8) return false;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string b(8, '\0');
  for (int i = 0; i < 8; ++i) b[size_t(i)] = char((bits >> (8 * i)) & 0xFF);
  return WriteAt(record, b);
}

bool RandomFile::PutInteger(int record, int16_t value) {
  if (record_length_ < 2) return false;
  const std::string b{char(value & 0xFF), char((uint16_t(value) >> 8) & 0xFF)};
  return WriteAt(record, b);
}

}  // namespace form
