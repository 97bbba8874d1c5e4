// Orbalon: an arcade shooting game.
#include "form/runtime.h"
#include "form1.h"

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Orbalon", form::Starts::kSounding);
  Form1 f;
  return app.Run(f);
}
