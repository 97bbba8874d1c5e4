// The rune catalogue: for each rune its name line, interpretation text and phonetic value.
#include <array>
#include <cctype>

#include "form1.h"

namespace {

// Text kind 0: the name line, 1: the interpretation text, 2: the phonetic value.
struct CatalogueEntry {
  const char* name_line;
  const char* interpretation;
  const char* phonetic;
};

// Index 0 is "no rune" (a slot before its first cast); 25 is the blank rune.
const std::array<CatalogueEntry, 26> kCatalogue{{
    {" ", " ", " "},
    {"1- FEHU or FEOH - Cattle, worldly possessions",
     "FREYA : Wealth and material possessions, earned and kept. Money comes in and goes out again; enjoy "
     "the pleasure it brings, share it freely and it will find its way back to you.",
     "Phonetic value: 'f' as in Follow"},
    {"2- URUZ or UR - wild ox, strength", "An Ox. Strength, Adulthood. Perseverence.",
     "Phonetic value: 'oo' as in Smooth"},
    {"3- THURISAZ or THORN - Thor, Divine protection, resistance, sudden change",
     "THOR : Thorn, gateway. Point between two worlds.", "Phonetic value: 'th' as in Thorn"},
    {"4- ALGIZ, ELHAZ, EIWAZ or EOLH - Elk, protection, repelling of evil",
     "Protection. Like a warrior sleeping safely in the rushes beside the river, you may rest without "
     "fear, for no enemy can come near through the reeds without being heard. Keep your senses open and "
     "trust the shelter around you: it will warn you of any danger long before it arrives.",
     "Phonetic value: 'zz' as in Buzz"},
    {"5- RAIDO, RAED or RAD - Wheel, Movement, journeys, motion",
     "A relationship or a project comes together, falls apart and comes together again. The wheel turns "
     "and the journey goes on; patience and perseverance will bring it to a good end.",
     "Phonetic value: 'r' as in Radical"},
    {"6- KENO or KEN - A torch, Light, knowledge, teaching or learning",
     "Opening out, as a river leaves its narrow banks and reaches the open sea. What was hidden is now "
     "plain to see, and you stand in the light where all can see you. Take courage from it: the way ahead "
     "is clear, and enemies who watched you from the shadows dare not move against you now.",
     "Phonetic value: 'k' as in Kitchen"},
    {"7- GEBO or GYFU - Definition - Gift, connections between people, relationships, balance ",
     "Partnership and gifts. Two people working together and giving to each other freely; co-operation "
     "that heals them both and makes each stronger than either could be alone.",
     "Phonetic value: 'g' as in Gift"},
    {"8- WUNJO or WYN - Windvane, Joy, Harmony",
     "Perfection, but only for a short while: joy, laughter, dancing and music. Enjoy this moment to the "
     "full while it lasts, for it will not last for ever.",
     "Phonetic value: 'w' as in Wonder"},
    {"9- HAGALAZ or HAGAL - Hailstone, disruptions by natural forces, interruption",
     "Hail: a natural obstacle that cannot be avoided. Lower your head and walk on through the storm; it "
     "will pass, and you will come out on the other side.",
     "Phonetic value: 'h' as in Happy"},
    {"10 - NAUTHIZ, NYD or NOT - Need, necessity",
     "Need and poverty. Times are hard and want is close at hand, but hardship borne with patience builds "
     "a strength of character that nothing else can give.",
     "Phonetic value: 'n' as in Not"},
    {"11- ISA or IS - Ice, frozen, static existance, standstill, lack of movement",
     "ICE : Blockage and stagnation. Plans are frozen and nothing seems to move, but ice does not last for "
     "ever; in time it will melt and the waters will run again.",
     "Phonetic value: 'ee' as in Peel"},
    {"12- JERA, JER, or JARA - Year, season, cycles, harvest, change, plenty",
     "Harvest after a year of waiting. What was sown long ago is now ready to be gathered in; the long "
     "season of growth and preparation is rewarded.",
     "Phonetic value: 'j' as in Joy"},
    {"13- EIHWAZ, or EOH - Yew tree, bow, defence, continuity, endurance",
     "The yew bow of the village archer, who guards his people from harm. A rune of defence, spiritual "
     "and physical: stand firm and you will be protected.",
     "Phonetic value: 'eo'"},
    {"14- PERTH, PEORTH, PERTHO, or PERTHRO - dice cup, pawn or game peice, initiation, memory, "
     "recolection, problem solving",
     "Initiation. Mysteries that were hidden turn into knowledge, knowledge into belief, belief into "
     "action, and action into reality.",
     "Phonetic value: 'p' as in Peace"},
    {"15- ANSUZ, AS, (AE)SC, ASA, or OS - Signals, interaction with the divine",
     "Quicksilver: the messenger god who brings signals and omens from the spiritual world. Watch for the "
     "signs that come to you and listen to what they say.",
     "Phonetic value: 'aa' as in Glad"},
    {"16- SOWELU, SIGEL, SIG or SOWILO - Sun, great power, wholeness",
     "Sunlight: success, health and truth. The light overcomes the darkness, and a time of victory and "
     "wholeness is at hand.",
     "Phonetic value: 's' as in Sun"},
    {"17- TEIWAZ or TYR - Definition - Sign of the Sky God Teiwaz or Tyr, victory through sacrifice, the "
     "spiritual warrior, right action",
     "The warrior god with his spear in his hand, ready to give his life for those he loves. Victory will "
     "come, but only through courage and sacrifice.",
     "Phonetic value: 't' as in Turn"},
    {"18- BERKANA, BEORC or BAR - Birch tree, birth, new beginnings, growth",
     "Birch bark, the kindling that lights the fire. Blossom and new beginnings: the spring of the spirit "
     "after a long winter.",
     "Phonetic value: 'b' as in Born"},
    {"19- EHWAZ or EH - Horse, movement, bringing together, combination",
     "Movement and travel: a horse carrying you on a journey, a change of scene, perhaps a move to a new "
     "house.",
     "Phonetic value: 'eh' as in Then"},
    {"20- LAGUZ or LAGU - Water, fluidity, flow, life force",
     "A calm, clear lake. Contentment and peace of mind, a happy marriage and a quiet, well-ordered home.",
     "Phonetic value: 'l' as in Love"},
    {"21- MANNAZ or MAN - Humans, Mankind, basic qualities of humankind, males and females",
     "Training the self. Before you can help others you must first know yourself: take time for "
     "meditation and rest, let your mind grow quiet, and learn from those who have walked the path "
     "before you. Then stand up for what you believe and act on it, even when the world around you thinks "
     "otherwise; the strength you build in yourself will carry you through whatever comes.",
     "Phonetic value: 'm' as in Man"},
    {"22- INGUZ, INGWAZ or ING - Sign of the God Ing, fertility, inner fire",
     "ING : The hearth fire at the heart of the home. The family and the tribe stand together around it, "
     "and its warmth keeps them safe through the longest night.",
     "Phonetic value: 'ng' as in Bring"},
    {"23- OTHILA, ODAL, ODIL, ETHEL - Own earth, own land, individual liberty, separation from outsiders, "
     "enclosure, home",
     "ODIN : Birthright and inheritance, and a separation from what has gone before. You set out like a "
     "traveller with a full rucksack at the start of a long journey: all you need is with you.",
     "Phonetic value: 'O' as in Over"},
    {"24- DAGAZ or DAG - Day, balance, dualism of nature, harmony",
     "Daggers drawn: a conflict has come to a head, but it will soon be resolved and balance will return.",
     "Phonetic value: 'd' as in Day"},
    {" ", "The Blank Rune.", " "},
}};

}  // namespace

// A subscript outside the table's bounds is the run-time error of any bounded array; nothing in the
// program makes one.
std::string& Form1::Rune_Text(int index, int kind) { return Rune_Table(index)(kind); }

std::string Form1::Rune_Name(int index) {
  form::CheckSubscript(index, 1, 25);
  if (index == 25) return "Blank rune";
  // "10 - NAUTHIZ, NYD or NOT - Need": the letters after the number's dash.
  const std::string line = kCatalogue[size_t(index)].name_line;
  size_t at = line.find('-') + 1;
  while (at < line.size() && line[at] == ' ') ++at;
  std::string name;
  for (; at < line.size() && std::isalpha(static_cast<unsigned char>(line[at])); ++at)
    name += char(name.empty() ? line[at] : std::tolower(static_cast<unsigned char>(line[at])));
  return name;
}

void Form1::Init_Runes() {
  Past_Kind = 1;
  Present_Kind = 1;
  Future_Kind = 1;
  Past_Home = True;
  Present_Home = True;
  Future_Home = True;
  for (int i = 0; i <= 25; ++i) {
    Rune_Text(i, 0) = kCatalogue[size_t(i)].name_line;
    Rune_Text(i, 1) = kCatalogue[size_t(i)].interpretation;
    Rune_Text(i, 2) = kCatalogue[size_t(i)].phonetic;
  }
  // Homes are where the images stand now, slot markers included.
  for (int i = 1; i <= 28; ++i) {
    Home_Top(i) = img_Rune(i).Top;
    Home_Left(i) = img_Rune(i).Left;
  }
}
