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

// An environment variable set to `value` (nullptr: unset) while this lives, then as it was.
class VariableSetTo {
 public:
  VariableSetTo(const char* name, const char* value) : name_(name), saved_(qgetenv(name)) {
    if (value)
      qputenv(name, value);
    else
      qunsetenv(name);
  }
  ~VariableSetTo() {
    if (saved_.isNull())
      qunsetenv(name_);
    else
      qputenv(name_, saved_);
  }
  VariableSetTo(const VariableSetTo&) = delete;
  VariableSetTo& operator=(const VariableSetTo&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
};

// A temporary folder that the environment variable `name` names while it lives.
class TemporaryFolderIn {
 public:
  explicit TemporaryFolderIn(const char* name) : variable_(name, dir.path().toUtf8().constData()) {}
  QTemporaryDir dir;

 private:
  VariableSetTo variable_;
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
