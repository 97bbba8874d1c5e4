#include "form1.h"

int main(int argc, char** argv) {
  form::Application app(argc, argv, "Radud");
  Form1 f;
  return app.Run(f);
}
