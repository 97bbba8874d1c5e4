// Shared by Radud's tests: a started window on the harness, and a few ways of driving it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "form/testing/harness.h"
#include "form1.h"

// Casts into a slot until the given rune lands there (the draw is random); false if it never does.
inline bool CastUntil(form::testing::Harness& h, form::CommandButton& cast, const form::Integer& slot_rune,
                      int wanted) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    h.Click(cast);
    if (slot_rune == wanted) return true;
  }
  return false;
}

class RadudTest : public ::testing::Test {
 protected:
  form::testing::Harness h{PROGRAM_FILES};
  Form1& f = h.Start<Form1>();

  // Every text a box is given from now on, in order.
  std::vector<std::string>& Record(form::TextBox& box, std::vector<std::string>& log) {
    box.on_change = [&box, &log] { log.push_back(box.Text); };
    return log;
  }

  static int Row(int rune) { return (rune - 1) / 5; }
};
