// Starting a program: `form::Application app(argc, argv, "Radud"); Form1 f; return app.Run(f);`
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace form {

class Form;
namespace detail {
class Session;
}

// What a program does as it starts, that its start can be made ready for.
enum class Starts {
  kQuietly,
  // It asks for the sound devices as it loads: the sound library is mapped on a thread of its own
  // while the toolkit starts, instead of after.
  kSounding,
};

class Application {
 public:
  // Sets up the toolkit (classic style, fonts, whole-factor scaling), sound and the program's title.
  Application(int& argc, char** argv, const std::string& title, Starts starts = Starts::kQuietly);
  ~Application();

  // Raises Load, shows the window, raises Resize, then runs until the program ends.
  int Run(Form& main_form);

 private:
  std::unique_ptr<detail::Session> session_;  // outlives the toolkit, whose last events may reach it
  std::unique_ptr<QApplication> app_;
};

}  // namespace form
