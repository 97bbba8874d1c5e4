// The services every program leans on: numbers and text the classic way, time, dialogs,
// record files, the program's folder, ending the program.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/basics.h"
#include "form/errors.h"
#include "form/integer.h"

namespace form {

// --- Numbers ---
// Uniform in [0, 1). The generator starts from a fixed seed, so a program that never seeds it draws
// the same sequence on every run.
double Rnd();
void Randomize();             // seed from the wall clock: seconds since midnight, with their fraction
void Randomize(double seed);  // seed from a number (the classic way: the same number, the same sequence)
double Int(double x);         // round down
double Fix(double x);         // round toward zero
// Round to nearest, halves to even, as CInt (integer.h) does; the overflow error outside the Long range.
int32_t CLng(double x);

// Number to text: whole numbers without separators, up to 7 (float) or 15 (double) significant
// digits, a leading blank before a number of zero or more ("Str"), or none ("CStr").
std::string Str(double v);
std::string Str(float v);
std::string Str(long long v);
inline std::string Str(int v) { return Str(static_cast<long long>(v)); }
inline std::string Str(int16_t v) { return Str(static_cast<long long>(v)); }
std::string CStr(double v);
std::string CStr(float v);
std::string CStr(long long v);
inline std::string CStr(int v) { return CStr(static_cast<long long>(v)); }
inline std::string CStr(int16_t v) { return CStr(static_cast<long long>(v)); }
// The leading number of a text, 0 when there is none (blanks are skipped, "&H" hex accepted).
double Val(std::string_view text);

// --- Text (UTF-8, counted in characters) ---
int Len(std::string_view s);
std::string Mid(std::string_view s, int start, int length = -1);  // start counts from 1
std::string LeftOf(std::string_view s, int n);
std::string RightOf(std::string_view s, int n);
std::string Chr(int code);                  // a character of the ANSI code page (Windows-1252)
std::string ToAnsi(std::string_view utf8);  // one byte a character, '?' where there is none
std::string FromAnsi(std::string_view bytes);

// --- Time ---
std::string TimeText();         // "hh:mm:ss", 24-hour
std::string DateText();         // the user's short date
int Weekday();                  // 1 = Sunday .. 7 = Saturday
double SecondsSinceMidnight();  // the wall clock, with its fraction of a second
// The same from one reading of the clock: texts shown together then agree, even across midnight,
// and a caption rewritten many times a second reads the clock once.
WallTime ReadClock();
std::string TimeText(const WallTime& t);
std::string DateText(const WallTime& t);

// --- Interaction ---
void Beep();  // in the sound library (form_sound), like the wave routines
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbYesNo = 4;
constexpr int vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7;
// Modal; no timer fires while it is open. Title defaults to the program's title.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
// Modal; the empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& default_text = {});

// --- The program ---
std::string AppTitle();
std::string AppPath();  // the folder that holds the executable (the harness's program folder in tests)
// A data file that comes with the program: beside the executable (as in the build tree), else in the
// installed data folder (the install layout's data folder for the program, found from the executable,
// so a prefix moved as a whole still works). Not found anywhere: the path beside the executable.
std::string AppFile(const std::string& name);
// The folders AppFile looks in, in its order.
std::vector<std::string> AppFileFolders();
// A file the program writes. Run from the build tree: beside the executable when that folder is
// writable. Otherwise, and always when the program runs installed: in the user's data folder,
// $XDG_DATA_HOME/TITLE or ~/.local/share/TITLE (missing folders are made, for the user alone).
// Empty when the user has no data folder at all (no usable XDG_DATA_HOME, HOME or account home).
std::string WritableAppFile(const std::string& name);

// Ends the program at once, from anywhere, with no question and nothing saved.
[[noreturn]] void End();
// Holds the program for ms milliseconds: no timer fires and no input reaches it (input waits and is
// handled afterwards, in order), while the window keeps being painted and closing it ends the
// program at once. Drawings and control changes made so far are shown first.
void Hold(double ms);

// --- Random-access record files ---
// Fixed-length records numbered from 1. Strings are stored with a 2-byte little-endian length and
// one ANSI byte a character; doubles as 8 little-endian bytes. Records beyond the end read as zeros.
class RandomFile {
 public:
  static constexpr int kMaxRecordLength = 32767;
  // Opens for reading and writing, creating it. A record length outside 1..32767, a path that is no
  // regular file or one that cannot be opened leaves it closed, with the reason in error().
  RandomFile(const std::string& path, int record_length);
  ~RandomFile();
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;

  bool is_open() const { return open_; }
  const std::string& error() const { return error_; }

  // Reads: std::nullopt when the file is not open or the record does not hold a valid value
  // (a string longer than its record).
  std::optional<std::string> GetString(int record);
  std::optional<double> GetDouble(int record);
  std::optional<int16_t> GetInteger(int record);
  // Writes: false when the file is not open, the value does not fit the record, or the write failed.
  bool PutString(int record, const std::string& value);
  bool PutDouble(int record, double value);
  bool PutInteger(int record, int16_t value);
  void Close();

 private:
  bool ReadRecord(int record, std::string& bytes);
  bool WriteAt(int record, const std::string& bytes);
  std::fstream file_;
  std::string path_;
  int record_length_;
  bool open_{false};
  std::string error_;
};

}  // namespace form
