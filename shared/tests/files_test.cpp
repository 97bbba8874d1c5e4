// The program's own files: where they are found, where the one it writes goes, how its pictures and
// window icon are read.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "form/services.h"
#include "form/testing/harness.h"
#include "icon.h"
#include "test_form.h"

namespace {

using form::detail::Session;
constexpr int kMaxSide = form::kMaxPictureSide;

// An installation under a temporary prefix: PREFIX/bin for the program, PREFIX/share/orbalon for
// its files. While it lives, the runtime takes the program for one installed there.
struct Installation {
  QTemporaryDir prefix;
  std::string bin, data;
  std::string saved_app_folder, saved_data_folder;

  explicit Installation(bool with_data_folder = true) {
    QDir(prefix.path()).mkpath("bin");
    if (with_data_folder) QDir(prefix.path()).mkpath("share/orbalon");
    bin = prefix.filePath("bin").toStdString();
    data = prefix.filePath("share/orbalon").toStdString();
    auto& rt = Session::Current();
    saved_app_folder = rt.app_folder;
    saved_data_folder = rt.data_folder;
    rt.app_folder = bin;
    rt.data_folder = data;
  }
  ~Installation() {
    auto& rt = Session::Current();
    rt.app_folder = saved_app_folder;
    rt.data_folder = saved_data_folder;
  }
  static void Put(const std::string& folder, const std::string& name) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(folder + "/" + name), "BMP"));
  }
};

// A test's program folder holds the program's data files and nothing else of the folder they were
// built in; one named but missing fails the test rather than leaving it to a later error.
TEST(ProgramFiles, TheHarnessCopiesTheNamedFilesAloneAndFailsOnAMissingOne) {
  QTemporaryDir built;
  for (const char* name : {"a.bmp", "b.wav", "program_tests", "HS"}) {
    QFile f(QDir(built.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name);
  }
  {
    form::testing::Harness h(form::testing::ProgramFiles(built.path().toStdString(), "a.bmp b.wav"));
    EXPECT_EQ(QDir(QString::fromStdString(h.program_folder())).entryList(QDir::Files), (QStringList{"a.bmp", "b.wav"}));
  }
  EXPECT_NONFATAL_FAILURE(
      form::testing::Harness(form::testing::ProgramFiles(built.path().toStdString(), "a.bmp c.ico")),
      "data file c.ico is not in");
}

TEST(ProgramFiles, AreFoundBesideTheProgramFirstThenInTheInstalledDataFolder) {
  form::testing::Harness h({}, "Orbalon");
  Installation installed;
  Installation::Put(installed.data, "sky.bmp");
  Installation::Put(installed.bin, "ship.bmp");
  Installation::Put(installed.data, "ship.bmp");
  EXPECT_EQ(form::AppFile("sky.bmp"), installed.data + "/sky.bmp");
  EXPECT_EQ(form::AppFile("ship.bmp"), installed.bin + "/ship.bmp");
  EXPECT_FALSE(form::LoadPicture(form::AppFile("sky.bmp")).empty());

  // A picture found nowhere: the message names it and every folder it was looked for in.
  try {
    form::LoadPicture(form::AppFile("base.bmp"));
    FAIL() << "no error";
  } catch (const form::detail::RuntimeFailure& e) {
    EXPECT_EQ(e.number, 53);
    for (const std::string& part : {std::string("\"base.bmp\""), installed.bin, installed.data})
      EXPECT_NE(e.message.find(part), std::string::npos) << part << " in: " << e.message;
  }
}

TEST(ProgramFiles, TheWrittenFileStaysBesideTheProgramOnlyInTheBuildTree) {
  form_test::TemporaryFolderIn home("XDG_DATA_HOME");
  const std::string user_folder = home.dir.filePath("Orbalon").toStdString();
  {
    form::testing::Harness h({}, "Orbalon");
    // The build tree: no data folder beside bin/, where the layout would put one.
    Installation build_tree(false);
    EXPECT_EQ(form::WritableAppFile("HS"), build_tree.bin + "/HS");
  }
  {
    form::testing::Harness h({}, "Orbalon");
    // Installed: the user's data folder, though the program's own folder is writable.
    Installation installed;
    EXPECT_EQ(form::WritableAppFile("HS"), user_folder + "/HS");
    EXPECT_TRUE(QDir(QString::fromStdString(user_folder)).exists());
  }
  if (geteuid() != 0) {  // a read-only folder is writable for root
    form::testing::Harness h({}, "Orbalon");
    Installation build_tree(false);
    QFile(QString::fromStdString(build_tree.bin)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(form::WritableAppFile("HS"), user_folder + "/HS");
    QFile(QString::fromStdString(build_tree.bin))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

// The base-directory rules: a relative XDG_DATA_HOME is ignored, and a home comes from HOME, else
// from the account entry, never the file-system root.
TEST(ProgramFiles, TheUserDataFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* what;
    const char *xdg, *home, *account;
    std::string folder;
  };
  const Case cases[] = {
      {"an absolute XDG_DATA_HOME", "/data", "/home/ann", "/home/acct", "/data"},
      {"a relative XDG_DATA_HOME", "data", "/home/ann", "/home/acct", "/home/ann/.local/share"},
      {"XDG_DATA_HOME ./data", "./data", "/home/ann", "/home/acct", "/home/ann/.local/share"},
      {"an empty XDG_DATA_HOME", "", "/home/ann/", "/home/acct", "/home/ann/.local/share"},
      {"HOME unset", nullptr, nullptr, "/home/acct", "/home/acct/.local/share"},
      {"HOME empty", "data", "", "/home/acct", "/home/acct/.local/share"},
      {"HOME relative", nullptr, "ann", "/home/acct", "/home/acct/.local/share"},
      {"HOME the root", nullptr, "/", "/home/acct", "/home/acct/.local/share"},
      {"an account whose home is the root", nullptr, nullptr, "/", ""},
      {"an account without a home", "data", nullptr, "", ""},
      {"an account with a relative home", nullptr, nullptr, "acct", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(form::detail::UserDataHome(c.xdg, c.home, c.account), c.folder);
  }

  // The environment as it is read: with HOME unset, the account entry's home.
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  form::testing::VariableSetTo no_home("HOME", nullptr), relative("XDG_DATA_HOME", "data");
  const std::string home = account->pw_dir;
  EXPECT_EQ(form::detail::UserDataHome(),
            home.size() > 1 ? home + (home.back() == '/' ? "" : "/") + ".local/share" : "");
}

TEST(ProgramFiles, ARelativeXdgDataHomeWritesUnderHomeNotWhereTheProgramStarted) {
  form::testing::Harness h({}, "Orbalon");
  Installation installed;
  QTemporaryDir home, started;
  form::testing::VariableSetTo home_is("HOME", home.path().toUtf8().constData()), relative("XDG_DATA_HOME", "data");
  const QString was = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(started.path()));
  const std::string hs = form::WritableAppFile("HS");
  QDir::setCurrent(was);
  EXPECT_EQ(hs, home.filePath(".local/share/Orbalon/HS").toStdString());
  EXPECT_TRUE(QDir(started.path()).isEmpty()) << "nothing made where the program started";
  // The folders it made are the user's alone.
  for (const char* made : {".local", ".local/share", ".local/share/Orbalon"}) {
    SCOPED_TRACE(made);
    struct stat st {};
    ASSERT_EQ(::stat(home.filePath(made).toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

// --- pictures ---------------------------------------------------------------------------------

QByteArray Encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, format);
  return bytes;
}

void WriteBytes(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A run-length BMP of w x h that ends at once (every pixel left at colour 0): some 70 bytes, whatever
// size it claims.
QByteArray RunLengthBmp(int w, int h) {
  QByteArray b;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i) & 0xFF);
  };
  const QByteArray pixels("\x00\x01", 2);  // end of the picture
  const int offset = 14 + 40 + 2 * 4;
  b += "BM";
  put(uint32_t(offset + pixels.size()), 4);
  put(0, 4);
  put(offset, 4);
  put(40, 4);
  put(uint32_t(w), 4);
  put(uint32_t(h), 4);
  put(1, 2);
  put(8, 2);  // 8 bits a pixel,
  put(1, 4);  // run-length coded
  put(uint32_t(pixels.size()), 4);
  put(2835, 4);
  put(2835, 4);
  put(2, 4);  // two colours
  put(0, 4);
  put(0x000000, 4);
  put(0xFFFFFF, 4);
  return b + pixels;
}

QByteArray IcoHolding(const QImage& img) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("x.ico").toStdString();
  if (!art::WriteIco(path, {img})) return {};
  QFile file(QString::fromStdString(path));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Run-time error 481, or the picture's width.
int WidthOrError(const std::string& path, std::string* message = nullptr) {
  try {
    return form::LoadPicture(path).width();
  } catch (const form::detail::RuntimeFailure& e) {
    if (message) *message = e.message;
    return e.number == 481 ? -481 : -e.number;
  }
}

// The name says which one decoder reads a picture, whatever its bytes look like: the toolkit's other
// decoders never see a file of the programs.
TEST(PictureFiles, AreReadWithTheFormatTheirNameGivesAndNoOther) {
  form::testing::Harness h;
  QImage img(7, 5, QImage::Format_RGB32);
  img.fill(qRgb(0, 200, 0));
  // A 1 x 1 GIF, which the toolkit can read but not write.
  const QByteArray gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00;",
      35);
  struct Case {
    const char* name;
    QByteArray bytes;
    int width;  // -481: the run-time error
  };
  const Case cases[] = {
      {"png.bmp", Encoded(img, "PNG"), -481},
      {"jpeg.bmp", Encoded(img, "JPEG"), -481},
      {"ppm.bmp", Encoded(img, "PPM"), -481},
      {"xpm.bmp", Encoded(img, "XPM"), -481},
      {"gif.bmp", gif, -481},
      {"ico.bmp", IcoHolding(img), -481},
      {"bmp.ico", Encoded(img, "BMP"), -481},
      {"bmp.png", Encoded(img, "BMP"), -481},
      {"bmp", Encoded(img, "BMP"), -481},
      {"bmp.bmp", Encoded(img, "BMP"), 7},
      {"BMP.BMP", Encoded(img, "BMP"), 7},
      {"ico.ico", IcoHolding(img), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(QImage::fromData(c.bytes).isNull()) << "the toolkit reads these bytes when left to guess";
    const std::string path = h.program_folder() + "/" + c.name;
    WriteBytes(path, c.bytes);
    EXPECT_EQ(WidthOrError(path), c.width);
    EXPECT_EQ(form::LoadIcon(path).width(), c.width < 0 ? 0 : c.width) << "a window icon is read the same way";
  }
}

// A picture's size is checked from its header before it is decoded: a tiny file cannot make the
// program take hundreds of megabytes.
TEST(PictureFiles, ATinyFileClaimingAHugePictureIsRefusedBeforeItIsDecoded) {
  form::testing::Harness h;
  struct Case {
    int w, h;
    bool reads;
  };
  const Case cases[] = {{5600, 5600, false}, {kMaxSide + 1, 1, false}, {1, kMaxSide + 1, false},
                        {kMaxSide, 1, true}, {1, kMaxSide, true},      {16, 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " by " + std::to_string(c.h));
    const std::string path = h.program_folder() + "/" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp";
    const QByteArray bytes = RunLengthBmp(c.w, c.h);
    ASSERT_LT(bytes.size(), 100);
    WriteBytes(path, bytes);
    std::string message;
    EXPECT_EQ(WidthOrError(path, &message), c.reads ? c.w : -481) << message;
    if (!c.reads) {
      EXPECT_NE(message.find(std::to_string(c.w) + " by " + std::to_string(c.h)), std::string::npos) << message;
    }
    EXPECT_EQ(form::LoadIcon(path).empty(), !c.reads);
  }
}

// Pictures are shared by the file they come from: the same file named another way is the same
// picture, decoded once; a file that changes is read again.
TEST(PictureFiles, TheSameFileIsDecodedOnceWhateverPathNamesIt) {
  form::testing::Harness h;
  const std::string folder = h.program_folder();
  const std::string path = form_test::WritePicture(h, "red.bmp", 9, 9, qRgb(255, 0, 0));
  ASSERT_EQ(link(path.c_str(), (folder + "/hard.bmp").c_str()), 0);
  ASSERT_EQ(symlink(path.c_str(), (folder + "/soft.bmp").c_str()), 0);
  const form::Picture first = form::LoadPicture(path);
  const QString was = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder)));
  for (const std::string& other : {folder + "/./red.bmp", folder + "//red.bmp", folder + "/sub/../red.bmp",
                                   std::string("red.bmp"), folder + "/hard.bmp", folder + "/soft.bmp"}) {
    SCOPED_TRACE(other);
    if (other.find("/sub/") != std::string::npos) QDir(QString::fromStdString(folder)).mkdir("sub");
    EXPECT_TRUE(form::LoadPicture(other) == first);
  }
  QDir::setCurrent(was);

  // Changed: the new picture, by every name.
  form_test::WritePicture(h, "red.bmp", 9, 9, qRgb(0, 0, 255));
  const timespec later[2] = {{0, UTIME_OMIT}, {4102444800, 0}};  // an mtime of its own, whatever the clock's grain
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  const form::Picture changed = form::LoadPicture(folder + "/soft.bmp");
  EXPECT_FALSE(changed == first);
  EXPECT_EQ(changed.image()->pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_TRUE(form::LoadPicture(path) == changed);
}

QWidget* ShownWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

TEST(WindowIcon, OffersEverySizeOfItsFileAndAFileThatCannotBeReadLeavesNone) {
  form::testing::Harness h;
  auto& f = h.Start<form_test::TestForm>();
  f.Caption = std::string("IconTest");
  QWidget* window = ShownWindow("IconTest");
  ASSERT_NE(window, nullptr);

  QImage big(32, 32, QImage::Format_ARGB32), small(16, 16, QImage::Format_ARGB32);
  big.fill(Qt::yellow);
  big.setPixelColor(0, 0, Qt::transparent);
  small.fill(Qt::yellow);
  const std::string ico = h.program_folder() + "/face.ico";
  ASSERT_TRUE(art::WriteIco(ico, {small, big}));
  const form::Picture icon = form::LoadIcon(ico);
  ASSERT_EQ(icon.sizes().size(), 2u);
  EXPECT_EQ(icon.width(), 32);  // the largest stands for the picture
  EXPECT_EQ(icon.sizes()[1]->width(), 16);
  EXPECT_EQ(qAlpha(icon.image()->pixel(0, 0)), 0);
  EXPECT_EQ(icon.image()->pixelColor(1, 1), QColor(Qt::yellow));
  f.Icon = icon;
  const QList<QSize> offered = window->windowIcon().availableSizes();
  EXPECT_TRUE(offered.contains(QSize(32, 32)) && offered.contains(QSize(16, 16)));

  const std::string junk = h.program_folder() + "/junk.ico";
  QFile file(QString::fromStdString(junk));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  static const char kJunk[] = "\0\0\1\0\1\0 not an icon";
  file.write(kJunk, sizeof kJunk - 1);
  file.close();
  // An icon file whose one size is a PNG picture 5000 pixels wide, as an icon file may hold one.
  QByteArray wide_png = Encoded(QImage(5000, 1, QImage::Format_RGB32), "PNG"), wide_ico("\0\0\1\0\1\0", 6);
  for (int v : {0, 0, 0, 0, 1, 0, 32, 0}) wide_ico += char(v);
  for (uint32_t v : {uint32_t(wide_png.size()), 22u})
    for (int i = 0; i < 4; ++i) wide_ico += char(v >> (8 * i) & 0xFF);
  wide_ico += wide_png;
  const std::string wide = h.program_folder() + "/wide.ico", png = h.program_folder() + "/png.ico",
                    huge = h.program_folder() + "/huge.ico";
  WriteBytes(wide, wide_ico);
  WriteBytes(png, Encoded(big, "PNG"));
  WriteBytes(huge, RunLengthBmp(5600, 5600));
  for (const std::string& unreadable : {junk, h.program_folder() + "/missing.ico", wide, png, huge}) {
    f.Icon = icon;
    f.Icon = form::LoadIcon(unreadable);
    EXPECT_TRUE(f.Icon.get().empty()) << unreadable;
    EXPECT_TRUE(window->windowIcon().isNull()) << unreadable;
  }
}

}  // namespace
