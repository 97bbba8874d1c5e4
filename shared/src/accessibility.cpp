#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "form/controls.h"
#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/form.h"
#include "frame.h"
#include "qt_util.h"
#include "widgets.h"
#include "window.h"

namespace form::accessibility {

namespace {

// How far a label may lie from the control it names, in pixels: on its left, or above it.
constexpr int kNearLeft = 64;
constexpr int kNearAbove = 24;

struct Registry {
  std::map<const Form*, std::vector<VisualControl*>> controls;  // in the order made: the stored layout's
  std::map<const VisualControl*, QAccessible::Id> light;        // the objects made for light controls so far
};
Registry& registry() {
  static Registry r;
  return r;
}

QString Spoken(const std::string& text) { return Q(text).simplified(); }

bool IsLight(const VisualControl& c) { return dynamic_cast<const Label*>(&c) || dynamic_cast<const Image*>(&c); }

const std::vector<VisualControl*>& ControlsOf(const Form& f) {
  static const std::vector<VisualControl*> none;
  const auto it = registry().controls.find(&f);
  return it == registry().controls.end() ? none : it->second;
}

VisualControl* ControlOf(const QWidget* w) {
  for (const auto& [form, controls] : registry().controls)
    for (VisualControl* c : controls)
      if (c->IsHeavy() && static_cast<WidgetControl*>(c)->widget() == w) return c;
  return nullptr;
}

const Label* LabelBeside(const VisualControl& c) {
  const PixelRect b = c.Bounds();
  const Label* best = nullptr;
  int best_gap = INT_MAX;
  for (const VisualControl* o : ControlsOf(c.Owner())) {
    const auto* l = dynamic_cast<const Label*>(o);
    if (!l || l == &c || !l->visible() || Spoken(l->ShownCaption()).isEmpty()) continue;
    const PixelRect r = l->Bounds();
    int gap = INT_MAX;
    if (r.x1 <= b.x0 + 1 && r.y0 < b.y1 && b.y0 < r.y1 && b.x0 - r.x1 <= kNearLeft)
      gap = b.x0 - r.x1;  // on its left, in the same row
    else if (r.y1 <= b.y0 + 1 && r.x0 < b.x1 && b.x0 < r.x1 && b.y0 - r.y1 <= kNearAbove)
      gap = b.y0 - r.y1;  // just above it, over the same columns
    if (gap < best_gap) best = l, best_gap = gap;
  }
  return best;
}

void Announce(QAccessibleEvent& e) { QAccessible::updateAccessibility(&e); }

// A label or a picture: pixels of the form's surface, so an accessible object of the runtime's own.
class LightControl : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit LightControl(VisualControl& c) : c_(c) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return client()->window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(client()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Q(NameOf(c_)) : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const PixelRect b = c_.Bounds();
    return {client()->mapToGlobal(QPoint(b.x0, b.y0)), QSize(b.x1 - b.x0, b.y1 - b.y0)};
  }
  QAccessible::Role role() const override {
    if (dynamic_cast<const Label*>(&c_)) return QAccessible::StaticText;
    return Pressable() ? QAccessible::Button : QAccessible::Graphic;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = !Shows();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return Pressable() ? QStringList{pressAction()} : QStringList{}; }
  void doAction(const QString& name) override {
    // A press is a click on it, taken between handlers like any other.
    if (name != pressAction() || !Pressable() || !Shows() || detail::Session::Current().depth > 0) return;
    static_cast<MouseBox&>(c_).PressCentre(kLeftButton, 0);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QWidget* client() const { return detail::Internals(c_.Owner()).client_widget(); }
  bool Pressable() const {
    const auto* m = dynamic_cast<const MouseBox*>(&c_);
    return m && m->Clickable();
  }
  // A picture of nothing (an image with no picture) shows nothing either.
  bool Shows() const {
    const auto* image = dynamic_cast<const Image*>(&c_);
    return c_.visible() && !(image && form::Picture(image->Picture).empty());
  }
  VisualControl& c_;
};

QAccessibleInterface* Light(VisualControl& c) {
  auto& made = registry().light;
  if (auto it = made.find(&c); it != made.end()) return QAccessible::accessibleInterface(it->second);
  auto* iface = new LightControl(c);
  made[&c] = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

// The client area: the widgets and the light controls, in the stored layout's order.
class ClientArea : public QAccessibleWidget {
 public:
  ClientArea(QWidget* w, const Form& f) : QAccessibleWidget(w, QAccessible::Client), form_(f) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int i) const override {
    const auto children = Children();
    return i >= 0 && i < int(children.size()) ? children[size_t(i)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto children = Children();
    const auto it = std::find(children.begin(), children.end(), child);
    return it == children.end() ? -1 : int(it - children.begin());
  }

 private:
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> out;
    for (VisualControl* c : ControlsOf(form_)) {
      if (c->IsHeavy()) {
        if (QWidget* w = static_cast<WidgetControl*>(c)->widget())
          if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w)) out.push_back(i);
      } else if (IsLight(*c)) {
        out.push_back(Light(*c));
      }
    }
    return out;
  }
  const Form& form_;
};

// The runtime keeps a check box's state itself: the toolkit's button would call it a push button.
class CheckBoxWidget : public QAccessibleWidget {
 public:
  explicit CheckBoxWidget(ClassicCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      if (const VisualControl* c = ControlOf(widget())) return Q(NameOf(*c));
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const int value = static_cast<const ClassicCheckBox*>(widget())->state;
    s.checkable = true;
    s.checked = value == kChecked;
    s.checkStateMixed = value == kGrayed;
    return s;
  }
  QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name != toggleAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
    // As the user's click on it, between handlers.
    if (detail::Session::Current().depth == 0 && widget()->isVisible() && widget()->isEnabled())
      static_cast<QAbstractButton*>(widget())->click();
  }
};

// The title bar a window draws itself, called by the window's title.
class TitleBar : public QAccessibleWidget {
 public:
  explicit TitleBar(QWidget* frame) : QAccessibleWidget(frame, QAccessible::TitleBar) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? widget()->window()->windowTitle() : QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* box = dynamic_cast<ClassicCheckBox*>(object)) return new CheckBoxWidget(box);
  if (auto* frame = qobject_cast<detail::OwnFrame*>(object)) return new TitleBar(frame);
  for (const auto& [form, controls] : registry().controls) {
    if (detail::Internals(*form).client_widget() == object) return new ClientArea(static_cast<QWidget*>(object), *form);
    // The form's window is a window to a reader, called by its caption.
    if (detail::Internals(*form).client_widget()->window() == object)
      return new QAccessibleWidget(detail::Internals(*form).client_widget()->window(), QAccessible::Window);
  }
  return nullptr;
}

// The toolkit hears of a widget's new name itself; a light control's is ours to announce.
void ApplyName(VisualControl& c) {
  if (auto* box = dynamic_cast<TextBox*>(&c)) {
    if (QWidget* w = box->widget()) w->setAccessibleName(Q(NameOf(c)));
  } else if (auto* button = dynamic_cast<CommandButton*>(&c)) {
    // A button's caption names it as the toolkit reads it, changes included, unless the program says otherwise.
    if (QWidget* w = button->widget()) w->setAccessibleName(Spoken(c.accessible_name()));
  }
}

}  // namespace

void FormMade(Form& form) {
  static const bool installed = (QAccessible::installFactory(&Factory), true);
  (void)installed;
  registry().controls[&form];
}

void FormGone(Form& form) { registry().controls.erase(&form); }

void ControlMade(VisualControl& c) { registry().controls[&c.Owner()].push_back(&c); }

void ControlGone(VisualControl& c) {
  auto& r = registry();
  if (auto it = r.controls.find(&c.Owner()); it != r.controls.end()) std::erase(it->second, &c);
  if (auto it = r.light.find(&c); it != r.light.end()) {
    QAccessible::deleteAccessibleInterface(it->second);
    r.light.erase(it);
  }
}

std::string NameOf(const VisualControl& c) {
  if (const QString own = Spoken(c.accessible_name()); !own.isEmpty()) return S(own);
  if (const QString shown = Spoken(c.ShownCaption()); !shown.isEmpty()) return S(shown);
  if (dynamic_cast<const Label*>(&c)) return {};
  if (const Label* l = LabelBeside(c)) return S(Spoken(l->ShownCaption()));
  return {};
}

void NameWidgets(Form& form) {
  for (VisualControl* c : ControlsOf(form))
    if (c->IsHeavy()) ApplyName(*c);
}

QString WindowName(const std::string& caption) {
  return Spoken(caption).isEmpty() ? Q(detail::Session::Current().title) : QString();
}

namespace {
// Changes in a control are told only once its window has first shown, when the reader reads the
// window whole and the heavy controls are named. Asking the toolkit earlier would wake its
// accessibility as the program starts, and that waits for the desktop's message bus to answer.
bool Shown(const VisualControl& c) { return detail::Internals(c.Owner()).window().shown(); }
// Whether a screen reader may hear of a change in the control.
bool Heard(const VisualControl& c) { return Shown(c) && QAccessible::isActive(); }
}  // namespace

void NameChanged(VisualControl& c) {
  if (!Shown(c)) return;
  if (c.IsHeavy()) return ApplyName(c);
  if (!IsLight(c) || !Heard(c)) return;
  QAccessibleEvent e(Light(c), QAccessible::NameChanged);
  Announce(e);
}

void VisibilityChanged(VisualControl& c) {
  if (!IsLight(c) || !Heard(c)) return;
  QAccessibleEvent e(Light(c), c.visible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
  Announce(e);
}

void StateChanged(VisualControl& c) {
  auto* box = dynamic_cast<CheckBox*>(&c);
  if (!box || !box->widget() || !Heard(c)) return;
  QAccessible::State changed;
  changed.checked = true;
  changed.checkStateMixed = true;
  QAccessibleStateChangeEvent e(box->widget(), changed);
  Announce(e);
}

}  // namespace form::accessibility
