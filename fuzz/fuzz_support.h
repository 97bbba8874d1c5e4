// What the fuzz targets share: the input as a file on disk (every reader here takes a path), a
// check that stops the run with a message, and the toolkit set up as a program has it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

// A property every input must keep: when it does not, the run stops as a crash, which the fuzzer
// keeps as a reproducer.
#define FUZZ_CHECK(condition, what)                                                                 \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #condition, what); \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (0)

// One file in a private folder, rewritten for every input. Each writing gets a modification time
// of its own, a second after the last, so that a reader that keeps what it decoded by path, size
// and time never answers from an earlier input.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name) {
    std::string base = std::filesystem::temp_directory_path().string() + "/form-fuzz-XXXXXX";
    if (!::mkdtemp(base.data())) std::abort();
    folder_ = base;
    path_ = folder_ + "/" + name;
  }
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Write(const uint8_t* data, size_t size) {
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
      if (!out.flush()) std::abort();
    }
    ++stamp_;
    const struct timespec times[2] = {{stamp_, 0}, {stamp_, 0}};
    if (::utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0) std::abort();
    return path_;
  }
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_, path_;
  time_t stamp_{1'000'000'000};
};

// The toolkit on the offscreen platform, made once, with run-time errors thrown rather than shown,
// as the test harness has them.
void StartToolkit();

}  // namespace fuzz
