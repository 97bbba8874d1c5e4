// The picture loader, as a program reads a picture file beside it ("Rune1.bmp", "sky.bmp"): any
// bytes under a picture's name either give a picture or the run-time error that names the file.
#include <QImage>

#include "form/basics.h"
#include "form/detail/session.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartToolkit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFile file("picture.bmp");
  const std::string& path = file.Write(data, size);
  try {
    const form::Picture picture = form::LoadPicture(path);
    FUZZ_CHECK(!picture.empty() && picture.image(), "a loaded picture has pixels");
    FUZZ_CHECK(picture.width() > 0 && picture.height() > 0, "a loaded picture has a size");
    FUZZ_CHECK(picture.image()->format() == QImage::Format_RGB32, "pictures are kept in one format");
    // The same unchanged file again is the same picture, not a second decoding.
    FUZZ_CHECK(form::LoadPicture(path) == picture, "an unchanged file is decoded once");
  } catch (const form::detail::RuntimeFailure& e) {
    FUZZ_CHECK(e.message.find(path) != std::string::npos, "the error names the file");
  }
  return 0;
}
