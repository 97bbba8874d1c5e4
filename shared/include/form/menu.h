// The Menu control: the menu bar's menus and their items.
#pragma once

#include <functional>
#include <string>

#include "form/control.h"

class QAction;
class QMenu;

namespace form {

// A menu on the bar (no parent) or an item in a menu. A caption of "-" is a separator.
class Menu : public Control {
 public:
  Menu(Form& owner, std::string name, int index = kNoIndex, Menu* parent = nullptr);
  ~Menu() override;

  Property<std::string> Caption;
  Property<bool> Checked, Enabled, Visible;

  std::function<void()> on_click;

  Menu* parent() const { return parent_; }
  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  bool checked() const { return checked_; }
  // The user chose it (the harness checks that it can be reached first).
  void RaiseClick();
  QAction* action() const { return action_; }

 private:
  void Apply();
  Menu* parent_;
  std::string caption_;
  bool checked_{false}, enabled_{true}, visible_{true};
  QAction* action_{nullptr};
  QMenu* menu_{nullptr};  // for a menu with items
  friend class Form;
};

}  // namespace form
