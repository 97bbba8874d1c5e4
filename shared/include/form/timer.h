// The Timer control.
#pragma once

#include <functional>
#include <string>

#include "form/control.h"

namespace form {

// Fires `on_timer` every Interval ms while Enabled, only between handlers.
// Switching it on or giving it a new Interval restarts its count; setting Enabled to the value it
// has changes nothing. Ticks missed while a handler ran are lost.
class Timer : public Control {
 public:
  Timer(Form& owner, std::string name, int index = kNoIndex);
  ~Timer() override;

  Property<int> Interval;
  Property<bool> Enabled;

  std::function<void()> on_timer;

  // For the scheduler.
  bool running() const { return enabled_ && interval_ > 0; }
  double due() const { return due_; }
  void Fire(double now);

 private:
  void Restart();
  int interval_{0};
  bool enabled_{true};
  double due_{0};
};

}  // namespace form
