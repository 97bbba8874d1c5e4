// Orbalon's best-score file HS: any bytes in its place read as a best score the game can hold (a
// whole number of points from 0 up to the largest Long, a name of at most ten printable
// characters) or as none, and what the game would write back for it is 28 bytes that read the same.
#include <cmath>
#include <string>

#include "form/services.h"
#include "form1.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFile file("HS");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string name;
  double score = -1;
  highscore::Decode(bytes, name, score);
  FUZZ_CHECK(score >= 0 && score <= highscore::kMaxScore && score == std::floor(score), "a score the game can make");
  FUZZ_CHECK(!std::signbit(score), "no negative zero");
  FUZZ_CHECK(form::Len(name) <= highscore::kMaxName, "a name of at most ten characters");
  for (const unsigned char c : name) FUZZ_CHECK(c >= 32 && c != 127, "a name of printable characters");

  const std::string saved = highscore::Encode(name, score);
  FUZZ_CHECK(saved.size() == size_t(highscore::kFileLength), "HS is always 28 bytes");
  std::string again_name;
  double again_score = -1;
  highscore::Decode(saved, again_name, again_score);
  FUZZ_CHECK(again_name == name && again_score == score, "what is written reads back the same");

  // Read from the file as the game reads it: the first 28 bytes, whatever follows.
  std::string read;
  FUZZ_CHECK(highscore::ReadFile(file.Write(data, size), read), "a regular file reads");
  FUZZ_CHECK(read == bytes.substr(0, size_t(highscore::kFileLength)), "the file's first 28 bytes");
  highscore::ReadBest(file.path(), file.folder() + "/none", again_name, again_score);
  FUZZ_CHECK(again_name == name && again_score == score, "the file reads as its bytes decode");
  return 0;
}
