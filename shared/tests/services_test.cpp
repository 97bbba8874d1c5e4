// Numbers and text the classic way, the generator, record files.
#include "form/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "form/runtime.h"
#include "form/system.h"
#include "form/testing/harness.h"

namespace {

TEST(Numbers, IntRoundsDownAndCIntRoundsHalvesToEven) {
  struct Case {
    double x, int_x;
    int cint;
  };
  for (const Case& c : {Case{2.5, 2, 2},
                        {3.5, 3, 4},
                        {-2.5, -3, -2},
                        {-0.5, -1, 0},
                        {0.5, 0, 0},
                        {1.4999, 1, 1},
                        {47.5, 47, 48},
                        {32.5, 32, 32},
                        {-7.9, -8, -8},
                        {32767.4, 32767, 32767}}) {
    EXPECT_EQ(form::Int(c.x), c.int_x) << c.x;
    EXPECT_EQ(form::CInt(c.x), c.cint) << c.x;
  }
  form::testing::Harness h;  // run-time errors throw under the harness
  EXPECT_THROW(form::CInt(32767.5), form::detail::RuntimeFailure);
  EXPECT_THROW(form::CInt(-32768.6), form::detail::RuntimeFailure);
  EXPECT_EQ(form::CInt(-32768.4), -32768);
}

TEST(Numbers, StrPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(form::Str(3300), " 3300");
  EXPECT_EQ(form::Str(0), " 0");
  EXPECT_EQ(form::Str(-5), "-5");
  EXPECT_EQ(form::Str(10000.0), " 10000");
  EXPECT_EQ(form::Str(12.25), " 12.25");
  EXPECT_EQ(form::Str(0.5), " .5");
  EXPECT_EQ(form::Str(-0.5), "-.5");
  EXPECT_EQ(form::Str(0.1f), " .1") << "a float keeps 7 digits";
  EXPECT_EQ(form::CStr(3300.0), "3300");
  EXPECT_EQ(form::CStr(0.5), "0.5");
  EXPECT_EQ(form::CStr(int16_t(7)), "7");
}

TEST(Numbers, ValTakesTheLeadingNumber) {
  struct Case {
    const char* text;
    double v;
  };
  for (const Case& c : {Case{"18", 18},
                        {" 7", 7},
                        {"7.", 7},
                        {".3", 0.3},
                        {"07", 7},
                        {"abc", 0},
                        {"", 0},
                        {"12abc", 12},
                        {"-4.5x", -4.5},
                        {"1 2", 12},
                        {"&H1F", 31},
                        {"1e3", 1000},
                        {"1e", 1},
                        {"+6", 6},
                        {"..5", 0},
                        {"-.5", -0.5},
                        {"1e999", HUGE_VAL},
                        {"-1e999", -HUGE_VAL},
                        {"1e-999", 0}}) {
    EXPECT_DOUBLE_EQ(form::Val(c.text), c.v) << '"' << c.text << '"';
  }
}

// The toolkit takes the process locale from the environment; a comma-decimal one must change no
// number text.
TEST(Numbers, TheNumberTextsAreTheSameUnderACommaDecimalLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no comma-decimal locale is installed here";
  ASSERT_EQ(*std::localeconv()->decimal_point, ',') << comma;
  EXPECT_EQ(form::Str(1.5), " 1.5");
  EXPECT_EQ(form::Str(3300.5), " 3300.5");
  EXPECT_EQ(form::Str(0.25f), " .25");
  EXPECT_EQ(form::Str(1.5e20), " 1.5E+20");
  EXPECT_EQ(form::CStr(-2.75), "-2.75");
  EXPECT_DOUBLE_EQ(form::Val("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(form::Val(".6"), 0.6);
  EXPECT_DOUBLE_EQ(form::Val("23.6"), 23.6);
  EXPECT_DOUBLE_EQ(form::Val("1,5"), 1) << "a comma ends the number, as it does everywhere";
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Text, CountsCharactersNotBytes) {
  EXPECT_EQ(form::Len("18.00"), 5);
  EXPECT_EQ(form::Len("é€"), 2);
  EXPECT_EQ(form::Mid("18.00", 4, 2), "00");
  EXPECT_EQ(form::Mid("18.00", 4), "00");
  EXPECT_EQ(form::Mid("ab", 5, 2), "");
  EXPECT_EQ(form::LeftOf("ab", 5), "ab");
  EXPECT_EQ(form::RightOf(" 12", 2), "12");
  EXPECT_EQ(form::Chr(166), "¦");
  EXPECT_EQ(form::ToAnsi("Zoë€ж"), std::string("Zo\xEB\x80?"));
  EXPECT_EQ(form::FromAnsi("Zo\xEB\x80"), "Zoë€");
}

// A name read from a file and written back is the same bytes, including the five the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
TEST(Text, EveryAnsiByteReadAndWrittenBackIsTheSameByte) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, char(b));
    EXPECT_EQ(form::ToAnsi(form::FromAnsi(byte)), byte) << "byte " << b;
  }
}

TEST(Random, AnUnseededGeneratorRepeatsItsSequence) {
  std::vector<double> first, second;
  {
    form::testing::Harness h;
    for (int i = 0; i < 5; ++i) first.push_back(form::Rnd());
  }
  {
    form::testing::Harness h;
    for (int i = 0; i < 5; ++i) second.push_back(form::Rnd());
  }
  EXPECT_EQ(first, second);
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
  form::Randomize(1234.5);
  const double a = form::Rnd();
  form::testing::Harness h;
  form::Randomize(99.0);
  EXPECT_NE(form::Rnd(), a) << "another seed, another sequence";
}

TEST(Random, SeedingFromTheClockTakesTheWallClocksFractionOfASecond) {
  // Two openings at the same point of their own running time, half a second apart on the clock.
  auto first_draw = [](int millisecond) {
    form::testing::Harness h;
    h.SetWallClock(2026, 12, 13, 14, 5, 9, millisecond);
    EXPECT_DOUBLE_EQ(form::SecondsSinceMidnight(), 14 * 3600 + 5 * 60 + 9 + millisecond / 1000.0);
    form::Randomize();
    return form::Rnd();
  };
  EXPECT_NE(first_draw(100), first_draw(600));
  EXPECT_EQ(first_draw(100), first_draw(100)) << "the seed is the clock's, nothing else";
}

TEST(RecordFile, RoundTripsStringsAndDoublesByteForByte) {
  form::testing::Harness h;
  const std::string path = h.program_folder() + "/HS";
  {
    form::RandomFile f(path, 20);
    ASSERT_TRUE(f.is_open());
    EXPECT_EQ(f.GetDouble(2).value(), 0.0) << "records beyond the end read as zeros";
    EXPECT_EQ(f.GetString(1).value(), "");
    EXPECT_TRUE(f.PutString(1, "Bob"));
    EXPECT_TRUE(f.PutDouble(2, 3300));
    EXPECT_FALSE(f.PutString(1, std::string(19, 'x'))) << "does not fit a 20-byte record";
  }
  QFile raw(QString::fromStdString(path));
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  const QByteArray bytes = raw.readAll();
  ASSERT_EQ(bytes.size(), 28);
  EXPECT_EQ(bytes.left(5), QByteArray("\x03\x00"
                                      "Bob",
                                      5));
  EXPECT_EQ(bytes.mid(5, 15), QByteArray(15, '\0'));
  EXPECT_EQ(bytes.mid(20), QByteArray("\x00\x00\x00\x00\x00\xC8\xA9\x40", 8));
  form::RandomFile again(path, 20);
  EXPECT_EQ(again.GetString(1).value(), "Bob");
  EXPECT_EQ(again.GetDouble(2).value(), 3300.0);
}

// A record cut short reads as its bytes followed by zeros, as records beyond the end do.
TEST(RecordFile, DamagedContentsReadAsNothingOrAsTheirBytesPaddedWithZeros) {
  struct Case {
    const char* what;
    QByteArray bytes;
    std::optional<std::string> name;  // record 1 as a string
    double score;                     // record 2 as a double
  };
  QByteArray score_bytes("\x00\x00\x00\x00\x00\xC8\xA9\x40", 8);  // 3300
  const Case cases[] = {
      {"empty", {}, "", 0},
      {"a length beyond its record",
       QByteArray("\xFF\x00"
                  "abc",
                  5),
       std::nullopt, 0},
      {"a length that just fits", QByteArray("\x12\x00", 2) + QByteArray(18, 'x') + score_bytes, std::string(18, 'x'),
       3300},
      {"cut inside the second record", QByteArray("\x01\x00Z", 3) + QByteArray(17, '\0') + score_bytes.left(6), "Z",
       [&] {
         double v = 0;
         std::memcpy(&v, (score_bytes.left(6) + QByteArray(2, '\0')).constData(), 8);
         return v;
       }()},
      {"one byte: a length, and zeros for the name", QByteArray("\x05", 1), std::string(5, '\0'), 0},
  };
  form::testing::Harness h;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = h.program_folder() + "/r" + std::to_string(k++);
    QFile raw(QString::fromStdString(path));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(c.bytes);
    raw.close();
    form::RandomFile f(path, 20);
    ASSERT_TRUE(f.is_open());
    EXPECT_EQ(f.GetString(1), c.name);
    EXPECT_EQ(f.GetDouble(2).value(), c.score);
    EXPECT_EQ(f.GetDouble(1000000).value(), 0) << "far beyond the end";
    EXPECT_FALSE(f.GetDouble(0).has_value());
    EXPECT_FALSE(f.GetInteger(-5).has_value());
  }
}

TEST(RecordFile, WhatCannotBeARecordFileStaysClosedAndFailsEveryReadAndWrite) {
  form::testing::Harness h;
  const std::string folder = h.program_folder() + "/folder", fifo = h.program_folder() + "/fifo";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    int record_length;
  };
  const Case cases[] = {
      {"a record length of zero", h.program_folder() + "/a", 0},
      {"a negative record length", h.program_folder() + "/b", -1},
      {"a record length beyond 32767", h.program_folder() + "/c", 40000},
      {"a folder", folder, 20},
      {"a FIFO", fifo, 20},
      {"a folder that does not exist", h.program_folder() + "/no/such/folder/HS", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form::RandomFile f(c.path, c.record_length);
    EXPECT_FALSE(f.is_open());
    EXPECT_FALSE(f.error().empty());
    EXPECT_FALSE(f.GetString(1).has_value());
    EXPECT_FALSE(f.GetDouble(2).has_value());
    EXPECT_FALSE(f.GetInteger(1).has_value());
    EXPECT_FALSE(f.PutString(1, "x"));
    EXPECT_FALSE(f.PutDouble(2, 1.0));
    EXPECT_FALSE(f.PutInteger(1, 1));
  }
}

TEST(Time, TextsComeFromTheClock) {
  form::testing::Harness h;
  h.SetWallClock(2026, 12, 13, 14, 5, 9);
  EXPECT_EQ(form::TimeText(), "14:05:09");
  EXPECT_EQ(form::Weekday(), 1) << "13 December 2026 is a Sunday";
  h.Advance(51000);
  EXPECT_EQ(form::TimeText(), "14:06:00");
  h.SetTickCount(1000);
  h.Advance(950);
  EXPECT_EQ(form::GetTickCount(), 1950u);
}

TEST(Time, TheDateTextFollowsTheClockIntoAnotherDayAndBack) {
  // The date text is made once a day: a new day, or a clock set back, must still get its own.
  form::testing::Harness h;
  h.SetWallClock(2026, 12, 31, 23, 59, 59);
  const form::WallTime eve = form::ReadClock();
  const std::string old_year = form::DateText(eve);
  EXPECT_EQ(form::TimeText(eve), "23:59:59");
  EXPECT_EQ(form::DateText(), old_year);
  h.Advance(1000);
  const form::WallTime midnight = form::ReadClock();
  EXPECT_EQ(form::TimeText(midnight), "00:00:00");
  EXPECT_EQ(midnight.weekday, 6) << "1 January 2027 is a Friday";
  const std::string new_year = form::DateText(midnight);
  EXPECT_NE(new_year, old_year);
  EXPECT_NE(new_year.find("2027"), std::string::npos) << new_year;
  h.SetWallClock(2026, 12, 31, 12, 0, 0);
  EXPECT_EQ(form::DateText(), old_year);
}

}  // namespace

namespace {
// The number of the run-time error a step raises, with its text; 0 and empty when it raises none.
std::pair<int, std::string> ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const form::detail::RuntimeFailure& e) {
    return {e.number, e.message};
  }
  return {0, {}};
}
const std::pair<int, std::string> kNone{0, {}}, kOverflow{6, "Overflow"}, kSubscript{9, "Subscript out of range"};
}  // namespace

// Every store and step of an Integer is checked at both ends of its range; a Double is rounded first.
TEST(DataRules, IntegerArithmeticIsCheckedAtBothEndsOfItsRange) {
  form::testing::Harness h;
  struct Case {
    const char* what;
    int start;
    std::function<void(form::Integer&)> step;
    std::pair<int, std::string> error;
    int after;  // when no error
  } cases[] = {
      {"+= to the top", 32766, [](form::Integer& v) { v += 1; }, kNone, 32767},
      {"+= past the top", 32767, [](form::Integer& v) { v += 1; }, kOverflow, 0},
      {"-= past the bottom", -32768, [](form::Integer& v) { v -= 1; }, kOverflow, 0},
      {"++ past the top", 32767, [](form::Integer& v) { ++v; }, kOverflow, 0},
      {"-- past the bottom", -32768, [](form::Integer& v) { v--; }, kOverflow, 0},
      {"*= past the top", 200, [](form::Integer& v) { v *= 200; }, kOverflow, 0},
      {"negating the bottom", -32768, [](form::Integer& v) { v = -v; }, kOverflow, 0},
      {"a wide sum stored", 0, [](form::Integer& v) { v = 30000 + 30000; }, kOverflow, 0},
      {"a wide sum that fits", 30000, [](form::Integer& v) { v = v + 30000 - 40000; }, kNone, 20000},
      {"a Double rounds halves to even", 0, [](form::Integer& v) { v = 2.5; }, kNone, 2},
      {"a Double just past the top", 0, [](form::Integer& v) { v = 32767.5; }, kOverflow, 0},
  };
  for (const Case& c : cases) {
    form::Integer v{c.start};
    EXPECT_EQ(ErrorOf([&] { c.step(v); }), c.error) << c.what;
    if (c.error.first == 0) {
      EXPECT_EQ(v, c.after) << c.what;
    }
  }
  EXPECT_EQ(form::Saturated16(32768), 32767);
  EXPECT_EQ(form::Saturated16(-40000), -32768);
  EXPECT_EQ(form::Saturated16(12), 12);
}

// An array's declared bounds hold for reads and writes, either way of indexing; control arrays too.
TEST(DataRules, AnIndexOutsideTheDeclaredBoundsIsTheSubscriptError) {
  form::testing::Harness h;
  form::Array<int, -2, 3> a;
  a(-2) = 7;
  a[3] = 9;
  EXPECT_EQ(a(-2), 7);
  EXPECT_EQ(a(3), 9);
  EXPECT_EQ(a(0), 0) << "elements start at zero";
  for (int i : {-3, 4, 32767, -32768}) {
    EXPECT_EQ(ErrorOf([&] { a(i) = 1; }), kSubscript) << i;
    EXPECT_EQ(ErrorOf([&] { (void)std::as_const(a)[i]; }), kSubscript) << i;
  }
  form::Array<form::Array<std::string, 0, 2>, 0, 25> table;
  EXPECT_EQ(ErrorOf([&] { table(25)(3) = "x"; }), kSubscript);
  EXPECT_EQ(ErrorOf([&] { table(26)(0) = "x"; }), kSubscript);

  struct Labels : form::Form {
    Labels() : form::Form("Labels") {}
    form::ControlArray<form::Label> lbl{*this, "lbl", 1, 3};
  };
  form::ControlArray<form::Label>& labels = h.Start<Labels>().lbl;
  EXPECT_EQ(ErrorOf([&] { labels(0); }), kSubscript);
  EXPECT_EQ(ErrorOf([&] { labels(4); }), kSubscript);
}
