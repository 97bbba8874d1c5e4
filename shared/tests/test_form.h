// A small form for the runtime's own tests, in pixels unless a test says otherwise.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "form/detail/form_internals.h"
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

// A temporary folder that the environment variable `name` names while it lives.
class TemporaryFolderIn {
 public:
  explicit TemporaryFolderIn(const char* name) : variable_(name, dir.path().toUtf8().constData()) {}
  QTemporaryDir dir;

 private:
  form::testing::VariableSetTo variable_;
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
