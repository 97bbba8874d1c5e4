#include "form/runtime.h"
#include "frmBounce.h"

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Brikkon", form::Starts::kSounding);
  frmBounce f;
  return app.Run(f);
}
