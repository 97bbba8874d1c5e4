// A small form for the runtime's own tests, in pixels unless a test says otherwise.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "form/runtime.h"
#include "form/testing/harness.h"

namespace form_test {

struct TestForm : form::Form {
  TestForm() : form::Form("TestForm") {
    ScaleMode = form::Scale::Pixels;
    BorderStyle = form::WindowBorder::FixedSingle;
    BackColor = form::RGB(0, 0, 128);
    Width = (200 + 6) * 15;
    Height = (150 + 25) * 15;
  }
};

// Sets the environment variable `name` (null: unsets it) while it lives, then puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name), saved_(qgetenv(name)) { Set(value); }
  ~ScopedEnv() {
    if (saved_.isNull())
      qunsetenv(name_);
    else
      qputenv(name_, saved_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const char* value) {
    if (value)
      qputenv(name_, value);
    else
      qunsetenv(name_);
  }
  void Set(const std::string& value) { Set(value.c_str()); }

 private:
  const char* name_;
  QByteArray saved_;
};

// A temporary folder that the environment variable `name` names while it lives.
class TemporaryFolderIn {
 public:
  explicit TemporaryFolderIn(const char* name) : env_(name, nullptr) { env_.Set(dir.path().toStdString()); }
  QTemporaryDir dir;

 private:
  ScopedEnv env_;
};

// A solid picture written into the harness's program folder.
inline std::string WritePicture(form::testing::Harness& h, const std::string& name, int w, int ht, QRgb colour) {
  QImage img(w, ht, QImage::Format_RGB32);
  img.fill(colour);
  const std::string path = h.program_folder() + "/" + name;
  img.save(QString::fromStdString(path), "BMP");
  return path;
}

}  // namespace form_test
