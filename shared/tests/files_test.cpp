// The program's own files: where they are found, where the one it writes goes, its window icon.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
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

using form::detail::Runtime;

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
    auto& rt = Runtime::get();
    saved_app_folder = rt.app_folder;
    saved_data_folder = rt.data_folder;
    rt.app_folder = bin;
    rt.data_folder = data;
  }
  ~Installation() {
    auto& rt = Runtime::get();
    rt.app_folder = saved_app_folder;
    rt.data_folder = saved_data_folder;
  }
  static void Put(const std::string& folder, const std::string& name) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(folder + "/" + name), "BMP"));
  }
};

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
  for (const std::string& unreadable : {junk, h.program_folder() + "/missing.ico"}) {
    f.Icon = icon;
    f.Icon = form::LoadIcon(unreadable);
    EXPECT_TRUE(f.Icon.get().empty()) << unreadable;
    EXPECT_TRUE(window->windowIcon().isNull()) << unreadable;
  }
}

}  // namespace
