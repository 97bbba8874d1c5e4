#include "local_time.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QPointer>
#include <cstdlib>
#include <ctime>

namespace form::detail {

namespace {

// With TZ unset the zone is /etc/localtime, usually a link that a change of zone replaces: both it
// and its folder are watched, and a change makes the C library read the zone again. A zone named
// by TZ stays as the environment gave it.
class ZoneWatch {
 public:
  ZoneWatch() {
    tzset();
    if (std::getenv("TZ") || !QCoreApplication::instance()) return;
    watcher_ = new QFileSystemWatcher(QCoreApplication::instance());
    Watch();
    QObject::connect(watcher_, &QFileSystemWatcher::fileChanged, [this] { ZoneChanged(); });
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, [this] { ZoneChanged(); });
  }

 private:
  void Watch() {
    if (!watcher_) return;
    // Watched anew each time: the link may lead to another file now.
    watcher_->removePaths(watcher_->files());
    watcher_->addPath("/etc/localtime");
    if (watcher_->directories().isEmpty()) watcher_->addPath("/etc");
  }
  void ZoneChanged() {
    tzset();  // reads the file again only when it really is another one
    Watch();
  }
  QPointer<QFileSystemWatcher> watcher_;
};

}  // namespace

WallTime LocalWallTime() {
  static ZoneWatch zone;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm t{};
  // localtime_r, unlike localtime, does not look the zone up again at every call.
  localtime_r(&now.tv_sec, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,     t.tm_hour,
          t.tm_min,         t.tm_sec,     t.tm_wday + 1, int(now.tv_nsec / 1000000)};
}

}  // namespace form::detail
