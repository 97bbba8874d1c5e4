// The soak itself: a failing stream is cut down to the shortest script that fails the same way,
// scripts replay what they say, and a run-time error ends the program as a failure unless the
// program's design names it, when the program is started again.
#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_form.h"

namespace {

using form::testing::Soak;

struct Counter : form_test::TestForm {
  form::CommandButton plus{*this, "plus"}, other{*this, "other"}, fault{*this, "fault"};
  form::TextBox box{*this, "box"};
  int presses = 0;
  Counter() {
    int top = 0;
    for (form::CommandButton* b : {&plus, &other, &fault}) {
      b->Move(10, float(top), 60, 20);
      top += 30;
    }
    box.Move(100, 10, 90, 20);
    plus.on_click = [this] { ++presses; };
    fault.on_click = [] { form::RuntimeError(form::errors::kSubscriptOutOfRange); };
  }
};

Soak::Program CounterProgram(double fault_weight) {
  Soak::Program p;
  p.title = "Counter";
  p.start = [](form::testing::Harness& h) -> form::Form& { return h.Start<Counter>(); };
  p.weights = {{"click", 5}, {"advance", 5}, {"paste", 1}, {"key", 1}, {"clickat", 1}};
  p.control_weights = {{"fault", fault_weight}};
  p.check = [](form::testing::Harness&, form::Form& form, const std::string&, const Soak::World&) {
    const int n = static_cast<Counter&>(form).presses;
    return n < 3 ? std::string() : "fewer than three presses: " + std::to_string(n);
  };
  return p;
}

std::vector<std::string> ScriptIn(const std::string& report) {
  const size_t from = report.find("R\"(\n"), to = report.rfind(")\"");
  std::vector<std::string> lines;
  if (from == std::string::npos || to == std::string::npos) return lines;
  std::istringstream in(report.substr(from + 4, to - from - 4));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Soak, AFailureIsCutDownToTheShortestScriptAndReplaysTheSameWay) {
  Soak soak(CounterProgram(0));
  const std::string report = soak.Run(7, 5000, 60);
  ASSERT_NE(report.find("must hold fewer than three presses"), std::string::npos) << report;
  const std::vector<std::string> script = ScriptIn(report);
  EXPECT_EQ(script, (std::vector<std::string>{"click plus", "click plus", "click plus"})) << report;
  EXPECT_EQ(soak.Replay("click plus\nclick plus\nadvance 10\nclick other"), "");
  EXPECT_EQ(soak.Replay("click plus\n\nclick plus\nclick plus"),
            "after line 3 (click plus), must hold fewer than three presses: 3");
}

TEST(Soak, ATextReplaysByteForByteWithItsQuotesAndEscapes) {
  const std::string text = "a \"b\" \\ c\x01\n\xC3\xA9";
  Soak::Program p = CounterProgram(0);
  p.check = [&](form::testing::Harness&, form::Form& form, const std::string&, const Soak::World&) {
    const std::string now = static_cast<Counter&>(form).box.Text;
    return now == text ? "the text never pasted: it was" : std::string();
  };
  Soak soak(p);
  EXPECT_NE(soak.Replay(R"(paste box "a \"b\" \\ c\x01\n)"
                        "\xC3\xA9\""),
            "");
  EXPECT_EQ(soak.Replay(R"(paste box "a \"b\" \\ c\x01\n)"
                        "\""),
            "");
}

TEST(Soak, ARunTimeErrorFailsUnlessNamedWhenTheProgramStartsAgain) {
  EXPECT_EQ(Soak(CounterProgram(0)).Replay("click fault"),
            "after line 1 (click fault), must hold no run-time error: run-time error 9, Subscript out of range");
  Soak::Program named = CounterProgram(0);
  named.named_error = [](int number, const std::string&, const Soak::World&) { return number == 9; };
  // Each start counts its own presses: two before the error and two after never make three.
  EXPECT_EQ(Soak(named).Replay("click plus\nclick plus\nclick fault\nclick plus\nclick plus"), "");
  Soak::Program faulty = CounterProgram(5);
  faulty.named_error = named.named_error;
  faulty.check = nullptr;
  Soak soak(faulty);
  EXPECT_EQ(soak.Run(3, 300, 60), "");
  EXPECT_GT(soak.coverage().counts.at("program starts"), 1);
}

}  // namespace
