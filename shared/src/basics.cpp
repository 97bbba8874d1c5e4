#include "form/basics.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <map>

#include "form/controls.h"
#include "qt_util.h"

namespace form {

Picture::Picture(std::shared_ptr<const QImage> image) : image_(std::move(image)) {}
int Picture::width() const { return image_ ? image_->width() : 0; }
int Picture::height() const { return image_ ? image_->height() : 0; }

namespace {
struct CachedPicture {
  qint64 size;
  QDateTime modified;
  Picture picture;
};
}  // namespace

Picture LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  static std::map<std::string, CachedPicture> cache;
  const QFileInfo info(Q(path));
  if (!info.exists() || !info.isFile())
    RuntimeError(53, "The picture file \"" + path + "\" was not found. The program needs it beside itself.");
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
