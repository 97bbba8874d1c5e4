#include "form/basics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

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

// The one decoder a picture file is read with, by its name: "bmp" or "ico". Whatever the bytes look
// like, no other decoder sees them. Null for any other name.
constexpr const char* kOtherName = "only BMP and ICO files, named so, are read";
const char* FormatOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
  std::string suffix = path.substr(dot + 1);
  for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
  return suffix == "bmp" ? "bmp" : suffix == "ico" ? "ico" : nullptr;
}

// A picture file opened for its one decoder. The file is opened once, without blocking (a FIFO
// swapped in would otherwise wait for a writer), and what was opened is what is read.
struct PictureFile {
  QFile file;
  QImageReader reader;
  struct stat st {};
  std::string problem;  // empty when it can be read

  explicit PictureFile(const std::string& path) {
    const char* format = FormatOf(path);
    if (!format) {
      problem = kOtherName;
      return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      problem = std::strerror(errno);
      return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = "it is not a plain file";
      ::close(fd);
      return;
    }
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    reader.setDevice(&file);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
  }

  // The picture the reader is at, or the null picture with the problem. A size beyond the bound is
  // refused from the file's header, before anything is decoded: a small file may claim a huge one.
  QImage Read() {
    const QSize claimed = reader.size();
    if (claimed.width() > kMaxPictureSide || claimed.height() > kMaxPictureSide) {
      problem = TooLarge(claimed);
      return {};
    }
    // And should a decoder find a larger size than it first said, it may not allocate it.
    struct Limit {
      int was = QImageReader::allocationLimit();
      Limit() { QImageReader::setAllocationLimit(kMaxPictureSide * kMaxPictureSide * 4 >> 20); }
      ~Limit() { QImageReader::setAllocationLimit(was); }
    } limit;
    QImage img = reader.read();
    if (img.isNull())
      problem = S(reader.errorString());
    else if (img.width() > kMaxPictureSide || img.height() > kMaxPictureSide)
      problem = TooLarge(img.size()), img = QImage();
    return img;
  }

  static std::string TooLarge(QSize size) {
    return "it claims " + std::to_string(size.width()) + " by " + std::to_string(size.height()) +
           " pixels; a picture may have at most " + std::to_string(kMaxPictureSide) + " each way";
  }
};

// Decoded pictures by the file they came from, whatever the path that named it: a file is read once,
// and again only when it has changed.
struct CachedPicture {
  off_t size;
  struct timespec modified;
  Picture picture;
};
using FileId = std::pair<dev_t, ino_t>;
std::map<FileId, CachedPicture>& PictureCache() {
  static std::map<FileId, CachedPicture> cache;
  return cache;
}
bool Unchanged(const CachedPicture& c, const struct stat& st) {
  return c.size == st.st_size && c.modified.tv_sec == st.st_mtim.tv_sec && c.modified.tv_nsec == st.st_mtim.tv_nsec;
}
}  // namespace

Picture LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  auto unreadable = [&](const std::string& why) {
    RuntimeError(errors::kInvalidPicture, "The picture file \"" + path + "\" could not be read (" + why + ").");
  };
  if (!FormatOf(path)) unreadable(kOtherName);  // before the cache: a link of another name is refused too
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) RuntimeError(errors::kFileNotFound, NotFoundMessage(path));
    unreadable(std::strerror(errno));
  }
  auto& cache = PictureCache();
  const auto it = cache.find({st.st_dev, st.st_ino});
  if (it != cache.end() && Unchanged(it->second, st)) return it->second.picture;

  PictureFile file(path);
  if (!file.problem.empty()) unreadable(file.problem);
  const QImage img = file.Read();
  if (img.isNull()) unreadable(file.problem);
  Picture pic(std::make_shared<const QImage>(img.convertToFormat(QImage::Format_RGB32)));
  cache[{file.st.st_dev, file.st.st_ino}] = {file.st.st_size, file.st.st_mtim, pic};
  return pic;
}

Picture LoadIcon(const std::string& path) {
  if (path.empty()) return {};
  PictureFile file(path);
  if (!file.problem.empty()) return {};
  std::vector<std::shared_ptr<const QImage>> sizes;
  // An icon file holds a handful of sizes; a damaged count in its header is no reason to read on.
  const int count = std::clamp(file.reader.imageCount(), 1, 16);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !file.reader.jumpToImage(i)) break;
    const QImage img = file.Read();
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
