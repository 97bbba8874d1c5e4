// The system's clocks as the real program reads them: the tick count across a suspend, and the
// local time across a change of the zone file.
#include "form/detail/system_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <ctime>
#include <string>

#include "gtest/gtest.h"

namespace {

uint32_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

// A machine that slept for 300 s is played by a time namespace whose boot-time clock runs 300 s
// ahead of its monotonic clock (as root, where the kernel offers them).
TEST(TickCount, CountsTheTimeTheMachineSpentSuspended) {
  if (std::getenv("FORM_TEST_SUSPENDED")) {
    const uint32_t ahead = form::detail::SystemTickCount() - MonotonicMs();
    std::exit(ahead >= 299000 && ahead <= 301000 ? 0 : 1);
  }
  if (std::system("unshare --time --boottime 300 true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no time namespaces here (they need root and Linux 5.6)";
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::string run = "FORM_TEST_SUSPENDED=1 unshare --time --boottime 300 '" + self +
                          "' --gtest_filter=TickCount.CountsTheTimeTheMachineSpentSuspended >/dev/null 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << "the tick count left the 300 s asleep out";
}

// A zone file of one fixed offset east of UTC, as the C library reads them (version 1, no
// transitions).
std::string FixedZone(int32_t offset_s, const char (&name)[4]) {
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
  };
  std::string z = "TZif";
  z += std::string(16, '\0');                                      // version 1 and the reserved bytes
  for (uint32_t count : {0u, 0u, 0u, 0u, 1u, 4u}) be32(z, count);  // one type, four characters
  be32(z, uint32_t(offset_s));
  z += '\0';  // no summer time
  z += '\0';  // its name starts at character 0
  z.append(name, 4);
  return z;
}

bool Write(const std::string& path, const std::string& bytes, int flags) {
  const int fd = open(path.c_str(), flags, 0644);
  if (fd < 0) return false;
  const bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  return close(fd) == 0 && ok;
}

// An update that rewrites the zone file in place, within the same second as the last change.
void FollowZoneRewrittenInPlace() {
  QTemporaryDir dir;
  const std::string zone = dir.filePath("localtime").toStdString();
  if (!Write(zone, FixedZone(0, "AAA"), O_WRONLY | O_CREAT | O_TRUNC)) std::exit(2);
  setenv("TZ", (":" + zone).c_str(), 1);
  const int before = form::detail::LocalWallTime().hour;
  struct stat st {};
  stat(zone.c_str(), &st);
  if (!Write(zone, FixedZone(9 * 3600, "BBB"), O_WRONLY | O_TRUNC)) std::exit(2);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, zone.c_str(), times, 0);  // a time stamp the C library sees as unchanged
  for (int i = 0; i < 300; ++i) {
    QCoreApplication::processEvents();
    if (form::detail::LocalWallTime().hour == (before + 9) % 24) std::exit(0);
    QThread::msleep(10);
  }
  std::exit(1);
}

TEST(LocalTime, FollowsTheZoneFileRewrittenInPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FollowZoneRewrittenInPlace(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
