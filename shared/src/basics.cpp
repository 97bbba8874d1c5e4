#include "form/basics.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <map>

#include "form/controls.h"
#include "form/services.h"
#include "qt_util.h"

namespace form {

Picture::Picture(std::shared_ptr<const QImage> image) : image_(std::move(image)) {}
Picture::Picture(std::vector<std::shared_ptr<const QImage>> sizes) {
  if (sizes.empty()) return;
  image_ = sizes.front();
  other_sizes_.assign(sizes.begin() + 1, sizes.end());
}
std::vector<const QImage*> Picture::sizes() const {
  std::vector<const QImage*> all;
  if (image_) all.push_back(image_.get());
  for (const auto& s : other_sizes_) all.push_back(s.get());
  return all;
}
int Picture::width() const { return image_ ? image_->width() : 0; }
int Picture::height() const { return image_ ? image_->height() : 0; }

namespace {
struct CachedPicture {
  qint64 size;
  QDateTime modified;
  Picture picture;
};

// What to tell the user about a picture that is not there: for one of the program's own files, every
// folder it was looked for in, so that a broken installation can be told from a missing file.
std::string NotFoundMessage(const std::string& path) {
  const QFileInfo info(Q(path));
  const std::vector<std::string> folders = AppFileFolders();
  const bool own = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
    return QDir::cleanPath(Q(f)) == QDir::cleanPath(info.absolutePath());
  });
  if (!own) return "The picture file \"" + path + "\" was not found.";
  std::string message = "The picture file \"" + S(info.fileName()) + "\" was not found. It was looked for in:";
  for (const std::string& f : folders) message += "\n" + f;
  return message;
}
}  // namespace

Picture LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  static std::map<std::string, CachedPicture> cache;
  const QFileInfo info(Q(path));
  if (!info.exists() || !info.isFile()) RuntimeError(53, NotFoundMessage(path));
  auto it = cache.find(path);
  if (it != cache.end() && it->second.size == info.size() && it->second.modified == info.lastModified())
    return it->second.picture;
  QImageReader reader(Q(path));
  QImage img = reader.read();
  if (img.isNull())
    RuntimeError(481, "The picture file \"" + path + "\" could not be read (" + S(reader.errorString()) + ").");
  auto shared = std::make_shared<const QImage>(img.convertToFormat(QImage::Format_RGB32));
  Picture pic(shared);
  cache[path] = {info.size(), info.lastModified(), pic};
  return pic;
}

Picture LoadIcon(const std::string& path) {
  if (path.empty()) return {};
  QImageReader reader(Q(path));
  std::vector<std::shared_ptr<const QImage>> sizes;
  // An icon file holds a handful of sizes; a damaged count in its header is no reason to read on.
  const int count = std::clamp(reader.imageCount(), 1, 16);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage img = reader.read();
    if (img.isNull()) break;
    sizes.push_back(std::make_shared<const QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  }
  std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a->width() > b->width(); });
  return Picture(std::move(sizes));
}

QFont ToQFont(const Font& f) {
  QString family = Q(f.name);
  const QString lower = family.toLower();
  if (lower == "ms sans serif" || lower == "arial" || lower == "helvetica" || lower == "tahoma" || lower == "verdana" ||
      lower == "microsoft sans serif")
    family = "Liberation Sans";
  else if (lower == "times new roman" || lower == "times" || lower == "ms serif")
    family = "Liberation Serif";
  else if (lower == "courier new" || lower == "courier")
    family = "Liberation Mono";
  QFont q(family);
  q.setPixelSize(std::max(1, int(std::lround(f.size * 4.0 / 3.0))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setHintingPreference(QFont::PreferFullHinting);
  return q;
}

QFont DefaultControlFont() { return ToQFont(Font{}); }

}  // namespace form
