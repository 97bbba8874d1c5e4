// Runs a fuzz target, without the fuzzer, over the files and folders it is given: the seeds made
// at build time and the reproducers kept in the source tree. A reproducer is text, "NAME.hex": its
// bytes in hexadecimal, with "#" starting a comment that runs to the end of the line. A target that
// stops on an input stops this too, which fails the test that runs it; so does an allocation over
// -malloc_limit_mb=N while an input runs, as under the fuzzer.
//   fuzz_NAME [-malloc_limit_mb=N] FILE_OR_FOLDER...
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define REPLAY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REPLAY_UNDER_ASAN 1
#endif
#endif
#ifdef REPLAY_UNDER_ASAN
// The sanitizer's own interface (not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

size_t g_malloc_limit = 0;  // bytes; 0: none
bool g_running = false;     // an input is running

void CheckAllocation(size_t size) {
  if (!g_running || g_malloc_limit == 0 || size <= g_malloc_limit) return;
  g_running = false;
  char line[160];
  const int n =
      std::snprintf(line, sizeof line, "out-of-memory: an allocation of %zu bytes, over the limit of %zu MB\n", size,
                    g_malloc_limit >> 20);
  if (n > 0) (void)!::write(2, line, size_t(n));
#ifdef REPLAY_UNDER_ASAN
  __sanitizer_print_stack_trace();
#else
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
#endif
  std::abort();
}

bool HexToBytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  int high = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      bytes += char(high * 16 + v);
      high = -1;
    }
  }
  return high < 0;
}

int Run(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  if (file.extension() == ".hex") {
    std::string text = std::move(bytes);
    if (!HexToBytes(text, bytes)) {
      std::fprintf(stderr, "%s: not hexadecimal text\n", file.c_str());
      return 1;
    }
  }
  g_running = true;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  g_running = false;
  return 0;
}

}  // namespace

// Every allocation passes the limit: the sanitizer's hook where there is one, else the C library's
// allocator behind functions of the same names, which the libraries' calls reach too.
#ifdef REPLAY_UNDER_ASAN
namespace {
void OnMalloc(const volatile void*, size_t size) { CheckAllocation(size); }
void OnFree(const volatile void*) {}
const int kHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#else
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* malloc(size_t size) {
  CheckAllocation(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  CheckAllocation(count * size);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
  CheckAllocation(size);
  return __libc_realloc(p, size);
}
#endif

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-malloc_limit_mb=", 0) == 0) {
      g_malloc_limit = size_t(std::stoul(arg.substr(17))) << 20;
      continue;
    }
    const std::filesystem::path p(arg);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.') inputs.push_back(e.path());
    } else if (std::filesystem::exists(p)) {
      inputs.push_back(p);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  int failures = 0;
  for (const auto& p : inputs) {
    std::printf("%s\n", p.c_str());
    std::fflush(stdout);
    failures += Run(p);
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs: were the seeds made?\n");
    return 1;
  }
  return failures ? 1 : 0;
}
