#include "form/runtime.h"
#include "frmClock.h"

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Horolux");
  frmClock f;
  return app.Run(f);
}
