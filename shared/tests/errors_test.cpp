// Run-time errors in the real program: the box that reports one is the program's last word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "test_form.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Behind the box, in its own event loop, due timers and input must find nothing to run: the
// timer's tick and the second error would both show on standard error. Then the box is closed, or
// with `end_by_signal` the program is asked to end as SIGTERM asks it.
void RaiseAnErrorAndTryToRunBehindItsBox(bool end_by_signal) {
  form::testing::Harness h;
  form_test::TestForm& f = h.Start<form_test::TestForm>();
  form::Timer t(f, "t");
  t.Interval = 10;
  t.on_timer = [] { std::fprintf(stderr, "a timer ran\n"); };
  int number = 5;
  f.on_click = [&] { form::RuntimeError(number++, "Invalid procedure call or argument"); };
  form::detail::Session::Current().errors = &form::detail::ShowErrorAndEnd();  // the box, then exit 1
  // Two timers of the toolkit's own, as the box's loop runs them: one tries, and once it has, the
  // other acts on whatever box is on top (a second box would open inside the first one's try).
  bool tried = false;
  QTimer behind, closer;
  behind.setSingleShot(true);
  QObject::connect(&behind, &QTimer::timeout, [&] {
    tried = true;
    h.Advance(100);
    h.ClickAt(1, 1);
  });
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !tried) return;
    if (end_by_signal)
      form::detail::Session::Current().RequestEnd(128 + 15);
    else
      box->close();
  });
  behind.start(0);
  closer.start(1);
  h.ClickAt(1, 1);
}

TEST(FatalErrorDeathTest, NothingOfTheProgramRunsBehindTheBoxAndClosingItExitsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The dying child never unwinds, so the temporary folder its harness makes would stay behind:
  // it makes it inside one of the test's own.
  form_test::TemporaryFolderIn temporary("TMPDIR");
  EXPECT_EXIT(RaiseAnErrorAndTryToRunBehindItsBox(false), ::testing::ExitedWithCode(1),
              AllOf(HasSubstr("Program: Run-time error 5:"), Not(HasSubstr("a timer ran")),
                    Not(HasSubstr("Run-time error 6"))));
}

TEST(FatalErrorDeathTest, SIGTERMWhileTheBoxIsOpenEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  form_test::TemporaryFolderIn temporary("TMPDIR");
  EXPECT_EXIT(RaiseAnErrorAndTryToRunBehindItsBox(true), ::testing::ExitedWithCode(128 + 15),
              HasSubstr("Program: Run-time error 5:"));
}

}  // namespace
