// The best score and its holder in the 28-byte file HS, the name entry, and the sound gate.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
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
  // Every score a game can make is a whole number of points that fits a Long; anything else (a
  // fraction, a cut-off record's tiny denormal, the largest double) is no best score at all.
  if (!(stored >= 0 && stored <= kMaxScore) || stored != std::floor(stored)) return;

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
  score = stored + 0.0;  // no negative zero
}

bool ReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Only a regular file: a folder cannot be read, a FIFO would wait for a writer, a device may do
  // anything. Non-blocking in case it was swapped for a FIFO after the check.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[kFileLength];
  size_t got = 0;
  while (ok && got < sizeof buf) {
    const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (ok) bytes.assign(buf, got);
  return ok;
}

void ReadBest(const std::string& written, const std::string& beside, std::string& name, double& score) {
  std::string bytes;
  if (!ReadFile(written, bytes)) ReadFile(beside, bytes);
  Decode(bytes, name, score);
}

namespace {
// A name in the folder that no other save is using, nor anything else: "HS.k3x9q0zt2mwa.tmp".
std::string TemporaryName(const std::string& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[12];
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
    // No entropy yet (early boot): the process, the clock and a count still differ from save to save,
    // and a name that is taken only costs another try.
    static unsigned count = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mix = uint64_t(::getpid()) * 0x9E3779B97F4A7C15u ^ uint64_t(now.tv_nsec) ^ uint64_t(now.tv_sec) << 32;
    mix += ++count;
    for (unsigned char& r : random) r = (mix = mix * 6364136223846793005u + 1442695040888963407u) >> 56;
  }
  std::string temp = name + ".";
  for (unsigned char r : random) temp += kLetters[r % (sizeof kLetters - 1)];
  return temp + ".tmp";
}
}  // namespace

bool Write(const std::string& path, const std::string& bytes, std::string& error) {
  if (path.empty()) {
    error = "there is no folder to keep it in: neither XDG_DATA_HOME nor HOME names one";
    return false;
  }
  const std::filesystem::path file(path);
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  const std::string name = file.filename().string();
  // Everything below happens in this one folder, whatever its path comes to name meanwhile.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = "cannot open the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  // A file of this save's own, made new: never one that is there already (a link to a file elsewhere,
  // another game's save in progress).
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(name);
    fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + std::strerror(errno);
    ::close(dir);
    return false;
  }
  size_t put = 0;
  int failure = 0;
  while (put < bytes.size() && !failure) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n > 0)
      put += size_t(n);
    else if (n == 0)
      failure = EIO;
    else if (errno != EINTR)
      failure = errno;
  }
  // On disk before the rename, so that a power cut leaves the old file or the new one, whole.
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && !failure) failure = errno;
  std::string what = "cannot write " + path;
  if (!failure && ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
    failure = errno;
    what = "cannot replace " + path;
  }
  if (failure) {
    error = what + ": " + std::strerror(failure);
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    return false;
  }
  // The rename itself is kept by the folder: flush that too. The new file is in place whatever this
  // says; only a power cut now could still bring back the old one.
  ::fsync(dir);
  ::close(dir);
  return true;
}

}  // namespace highscore

void Form1::ReadHighScore() {
  highscore::ReadBest(form::WritableAppFile("HS"), form::AppFile("HS"), strHighName, dblHighScore);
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
    form::MsgBox("Your best score of " + form::CStr(dblHighScore) + " could not be saved (" + error +
                     ").\n\nThe best-score file is as it was before this game.",
                 form::vbOKOnly, form::AppTitle());
  blnNewHigh = false;
}

void Form1::PlayEffect(const char* strFile) {
  if (blnSoundOn && blnCanPlay) form::PlayWaveFile(form::AppFile(strFile), true);
}
