// The window icon loader: any bytes under an icon's name give every size the file holds, largest
// first, or no icon at all, and never an error (a window does without its icon); and the window
// takes whatever it gives.
#include <QImage>

#include "form/basics.h"
#include "form/form.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartToolkit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFile file("icon.ico");
  static form::Form* window = new form::Form("Fuzz");  // one window for the whole run
  const form::Picture icon = form::LoadIcon(file.Write(data, size));
  window->Icon = icon;
  const std::vector<const QImage*> sizes = icon.sizes();
  FUZZ_CHECK(sizes.size() <= 16, "an icon keeps a handful of sizes");
  int last = INT32_MAX;
  for (const QImage* image : sizes) {
    FUZZ_CHECK(image && !image->isNull(), "every size has pixels");
    FUZZ_CHECK(image->width() <= last, "the largest size comes first");
    FUZZ_CHECK(image->format() == QImage::Format_ARGB32_Premultiplied, "icons keep their transparency");
    last = image->width();
  }
  return 0;
}
