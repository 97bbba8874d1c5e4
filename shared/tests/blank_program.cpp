// A program with one empty window, for checking how the runtime starts.
#include "form/runtime.h"

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Blank");
  form::Form f("Blank");
  return app.Run(f);
}
