#include "radud_test_support.h"

using Catalogue = RadudTest;

TEST_F(Catalogue, EdgeCasesOfTheTableHoldExactly) {
  struct Case {
    int index, kind;
    std::string text;
  } cases[] = {
      {0, 0, " "},
      {0, 1, " "},
      {0, 2, " "},
      {25, 0, " "},
      {25, 1, "The Blank Rune."},
      {25, 2, " "},
      {7, 0, "7- GEBO or GYFU - Definition - Gift, connections between people, relationships, balance "},
      {10, 0, "10 - NAUTHIZ, NYD or NOT - Need, necessity"},
      {13, 2, "Phonetic value: 'eo'"},
      {23, 2, "Phonetic value: 'O' as in Over"},
      {2, 1, "An Ox. Strength, Adulthood. Perseverence."},
      {3, 1, "THOR : Thorn, gateway. Point between two worlds."},
      {14, 0,
       "14- PERTH, PEORTH, PERTHO, or PERTHRO - dice cup, pawn or game peice, initiation, memory, recolection, "
       "problem solving"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Rune_Text(c.index, c.kind), c.text) << c.index << "," << c.kind;
}

TEST_F(Catalogue, NameLinesAndPhoneticValuesFollowOneForm) {
  for (int i = 1; i <= 24; ++i) {
    const std::string& name = f.Rune_Text(i, 0);
    std::string number = std::to_string(i);
    EXPECT_EQ(name.substr(0, number.size() + 2), number + (i == 10 ? " -" : "- ")) << name;
    EXPECT_EQ(name.back() == ' ', i == 7) << name;
    EXPECT_EQ(f.Rune_Text(i, 2).rfind("Phonetic value: '", 0), 0u) << i;
  }
}

TEST_F(Catalogue, InterpretationsAreSingleParagraphsWithTheLongestForRune21) {
  for (auto [rune, opening] : {std::pair{1, "FREYA : "}, {11, "ICE : "}, {22, "ING : "}, {23, "ODIN : "}})
    EXPECT_EQ(f.Rune_Text(rune, 1).rfind(opening, 0), 0u) << rune;
  std::vector<std::pair<size_t, int>> by_length;
  for (int i = 1; i <= 25; ++i) {
    const std::string& text = f.Rune_Text(i, 1);
    EXPECT_EQ(text.find('\n'), std::string::npos) << i;
    EXPECT_GE(text.size(), 15u);
    EXPECT_LE(text.size(), 370u);
    by_length.push_back({text.size(), i});
  }
  std::sort(by_length.rbegin(), by_length.rend());
  EXPECT_EQ(by_length[0].second, 21);
  EXPECT_EQ((std::set<int>{by_length[1].second, by_length[2].second}), (std::set<int>{4, 6}));
}

TEST_F(Catalogue, LookupOutsideTheTableIsARunTimeError) {
  for (auto [index, kind] : {std::pair{26, 1}, {28, 0}, {-1, 1}, {5, 3}})
    EXPECT_THROW(f.Rune_Text(index, kind), form::detail::RuntimeFailure) << index << "," << kind;
}

TEST_F(Catalogue, HomesAreReadBackFromTheImagesSlotMarkersIncluded) {
  EXPECT_EQ(f.Home_Left[13], 1680.0f);
  EXPECT_EQ(f.Home_Top[13], 1680.0f);
  EXPECT_EQ(f.Home_Top[25], 3120.0f);
  EXPECT_EQ(f.Home_Left[25], 3120.0f);
  EXPECT_EQ(f.Home_Top[26], 4200.0f);
  EXPECT_EQ(f.Home_Top[27], 5160.0f);
  EXPECT_EQ(f.Home_Top[28], 6120.0f);
  for (int m = 26; m <= 28; ++m) EXPECT_EQ(f.Home_Left[m], 240.0f);
}
