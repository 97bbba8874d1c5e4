#include "form/detail/system_time.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <cstdlib>
#include <ctime>

namespace form::detail {

namespace {

constexpr qint64 kMaxZoneFile = 1 << 20;  // a zone file is a few kilobytes

// The file the C library reads the zone from: /etc/localtime with TZ unset, or the file TZ names
// by its full path; a zone given by name or rule stays as the environment gave it.
QString ZoneFile() {
  const QByteArray tz = qgetenv("TZ");
  if (!qEnvironmentVariableIsSet("TZ")) return QStringLiteral("/etc/localtime");
  const QByteArray path = tz.startsWith(':') ? tz.mid(1) : tz;
  return path.startsWith('/') ? QString::fromLocal8Bit(path) : QString();
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray contents = f.read(kMaxZoneFile);
  contents.squeeze();  // the read took room for the most a file may have; keep what it has
  return contents;
}

// The zone file and its folder are watched (a change of zone usually replaces a link, an update
// may rewrite the file in place). The C library reads the file again only when its inode or its
// time stamp, to the second, has changed, so a rewrite within the same second would go unseen:
// when the contents differ from those last read, the library is made to read the file anew.
class ZoneWatch {
 public:
  ZoneWatch() : path_(ZoneFile()) {
    tzset();
    if (path_.isEmpty() || !QCoreApplication::instance()) return;
    contents_ = Contents(path_);
    watcher_ = new QFileSystemWatcher(QCoreApplication::instance());
    Watch();
    QObject::connect(watcher_, &QFileSystemWatcher::fileChanged, [this] { ZoneChanged(); });
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, [this] { ZoneChanged(); });
  }

 private:
  void Watch() {
    if (!watcher_) return;
    // Watched anew each time: the link may lead to another file now.
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    watcher_->addPath(path_);
    if (watcher_->directories().isEmpty()) watcher_->addPath(QFileInfo(path_).absolutePath());
  }
  void ZoneChanged() {
    const QByteArray now = Contents(path_);
    if (now != contents_) {
      contents_ = now;
      // Another zone in between makes the library forget the file it had, so it reads it again.
      const bool had = qEnvironmentVariableIsSet("TZ");
      const QByteArray tz = qgetenv("TZ");
      qputenv("TZ", "UTC0");
      tzset();
      if (had)
        qputenv("TZ", tz);
      else
        qunsetenv("TZ");
    }
    tzset();
    Watch();
  }
  QString path_;
  QByteArray contents_;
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

uint32_t SystemTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

}  // namespace form::detail
