// The best score and its holder in the 28-byte file HS, the name entry, and the sound gate.
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "form1.h"

namespace highscore {

std::string Encode(const std::string& name, double score) {
  const std::string ansi = form::ToAnsi(form::LeftOf(name, kMaxName));
  std::string bytes(kFileLength, '\0');
  const auto n = uint16_t(ansi.size());
  bytes[0] = char(n & 0xFF);
  bytes[1] = char(n >> 8);
  std::memcpy(&bytes[2], ansi.data(), ansi.size());
  static_assert(std::endian::native == std::endian::little, "HS stores the score little-endian");
  std::memcpy(&bytes[kRecordLength], &score, sizeof score);
  return bytes;
}

void Decode(std::string bytes, std::string& name, double& score) {
  name.clear();
  score = 0;
  bytes.resize(kFileLength, '\0');  // a short file reads as zeros beyond its end
  const unsigned n = unsigned(uint8_t(bytes[0])) | unsigned(uint8_t(bytes[1])) << 8;
  if (n > unsigned(kRecordLength - 2)) return;  // the length cannot fit its record: damaged

  double stored = 0;
  std::memcpy(&stored, &bytes[kRecordLength], sizeof stored);
  if (!std::isfinite(stored) || stored < 0) return;

  std::string raw = bytes.substr(2, n);
  // Stop at the first byte that is no character of a name (NUL padding, control codes).
  for (size_t k = 0; k < raw.size(); ++k) {
    const auto c = uint8_t(raw[k]);
    if (c < 32 || c == 127) {
      raw.resize(k);
      break;
    }
  }
  name = form::LeftOf(form::FromAnsi(raw), kMaxName);
  score = stored;
}

bool Write(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace highscore

void Form1::ReadHighScore() {
  std::ifstream in(form::WritableAppFile("HS"), std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  highscore::Decode(bytes, strHighName, dblHighScore);
}

void Form1::EnterHighScore() {
  form::mciSendStringA("Close all", nullptr, 0, nullptr);
  Timer1.Enabled = false;
  if (blnCanPlay) form::PlayWaveFile(form::AppFile("high.wav"), true);
  strHighName = form::InputBox("Enter your name ..." + form::Chr(13) + form::Chr(13) + "Max 10 Characters.",
                               "!!! High score !!!", "");
  if (form::Len(strHighName) > highscore::kMaxName) strHighName = form::LeftOf(strHighName, highscore::kMaxName);
  // Show the name as the file keeps it: characters it cannot hold become "?".
  strHighName = form::FromAnsi(form::ToAnsi(strHighName));
  std::string error;
  if (!highscore::Write(form::WritableAppFile("HS"), highscore::Encode(strHighName, dblHighScore), error))
    form::MsgBox("The best score could not be saved (" + error + ").", form::vbOKOnly, form::AppTitle());
  blnNewHigh = false;
}

void Form1::PlayEffect(const char* strFile) {
  if (blnSoundOn && blnCanPlay) form::PlayWaveFile(form::AppFile(strFile), true);
}
