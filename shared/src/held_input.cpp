// The user's input while a handler holds: it waits, and is handed on once the handler returns.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <deque>
#include <map>
#include <memory>

#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "form/form.h"
#include "frame.h"
#include "window.h"

// QEvent lets this one class mark an event as the window system's own (the toolkit's test library
// does the same): input handed on after a hold must act as it would have at once, a press giving
// the focus to what it lands on.
class QSpontaneKeyEvent {
 public:
  static void setSpontaneous(QEvent* e) { e->setSpontaneous(); }
};

namespace form::detail {

namespace {

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The user's input that reaches a window while a handler holds waits here, and is handed on in
// order once the handler has returned, as the window system's own queue would hand it on. Only the
// input waits: the window manager's close, resizes and painting go through, so the window stays
// alive and can be closed during any hold.
//
// A click goes where it was made: the widget under the pointer (and, on a form's client area, the
// light control there) is found when the press arrives, and the press, its moves and its release
// go to that one thing, with the positions they were made at. If it has gone, hidden or been
// disabled by the time they are handed on, they go nowhere; a control that appeared there since
// never gets them. Keys go to whatever has the focus when they are handed on.
class HeldInput : public QObject {
 public:
  static HeldInput& get() {
    static QPointer<HeldInput> instance;
    if (!instance) {
      instance = new HeldInput(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(instance);
    }
    return *instance;
  }
  bool holding{false};

  void Release() {
    if (queue_.empty() || scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { HandOnNext(); }, Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e == handing_on_ || (!holding && queue_.empty())) return false;
    // Once input waits, later input waits behind it; a dialog that a handed-on click opens takes
    // its own input at once.
    if (!holding && QApplication::activeModalWidget()) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // no shortcut now: the key goes on as a key, to wait below
      return true;
    }
    if (!o->isWindowType() || !IsUserInput(e->type())) return false;
    auto* window = static_cast<QWindow*>(o);
    // The window's own frame is the window system's part, as a window manager's frame is: it is
    // moved, resized and closed during a hold too.
    if (IsMouse(e->type()) && OnOwnFrame(window, *static_cast<QMouseEvent*>(e))) return false;
    if (IsMouse(e->type()))
      Hold(window, *static_cast<QMouseEvent*>(e));
    else
      queue_.push_back({window, std::unique_ptr<QEvent>(e->clone())});
    return true;
  }

 private:
  explicit HeldInput(QObject* parent) : QObject(parent) {}

  static bool IsMouse(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
           t == QEvent::MouseMove;
  }

  // What a mouse event was made on, found when it arrived.
  struct Aim {
    QPointer<QWidget> widget;  // none: the window's own routing, as for a press made before the hold
    QPointF local;             // in `widget`
    // On a form's client area: the light control there (null: the form itself).
    VisualControl* light{nullptr};
    bool on_client{false};
  };
  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;  // a copy made from the values, so it keeps where it was made
    Aim aim{};
  };

  static QWidget* TopWidgetOf(QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == window) return w;
    return nullptr;
  }

  Aim AimAt(QWindow* window, QPointF scene) {
    Aim aim;
    QWidget* top = TopWidgetOf(window);
    if (!top) return aim;
    QWidget* hit = top->childAt(scene.toPoint());
    aim.widget = hit ? hit : top;
    aim.local = aim.widget->mapFrom(top, scene);
    if (auto* client = dynamic_cast<ClientWidget*>(hit)) {
      aim.on_client = true;
      aim.light = detail::Internals(client->form()).LightControlAt(aim.local.toPoint().x(), aim.local.toPoint().y());
    }
    return aim;
  }

  void Hold(QWindow* window, const QMouseEvent& e) {
    const QEvent::Type t = e.type();
    const QPointF scene = e.scenePosition(), global = e.globalPosition();
    Aim aim;
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
      aim = AimAt(window, scene);
      pressed_[window] = aim;
    } else if (auto it = pressed_.find(window); it != pressed_.end()) {
      // The press was held: what took it takes the moves and the release, wherever they are.
      aim = it->second;
      if (aim.widget) aim.local = aim.widget->mapFromGlobal(global);
      if (auto* client = dynamic_cast<ClientWidget*>(aim.widget.data()))
        aim.light = detail::Internals(client->form()).LightControlAt(aim.local.toPoint().x(), aim.local.toPoint().y());
      if (t == QEvent::MouseButtonRelease && e.buttons() == Qt::NoButton) pressed_.erase(it);
    } else if (t == QEvent::MouseMove && e.buttons() == Qt::NoButton) {
      aim = AimAt(window, scene);  // a plain move over the window
    }
    const QPointF local = aim.widget ? aim.local : scene;
    auto copy = std::make_unique<QMouseEvent>(t, local, scene, global, e.button(), e.buttons(), e.modifiers(),
                                              e.pointingDevice());
    // Moves in a row with the same buttons, to the same place: the last one stands for them.
    if (t == QEvent::MouseMove && !queue_.empty() && queue_.back().window == window &&
        queue_.back().event->type() == QEvent::MouseMove) {
      const auto* last = static_cast<const QMouseEvent*>(queue_.back().event.get());
      const Aim& a = queue_.back().aim;
      if (last->buttons() == e.buttons() && last->modifiers() == e.modifiers() && a.widget == aim.widget &&
          a.light == aim.light) {
        queue_.back().event = std::move(copy);
        queue_.back().aim = aim;
        return;
      }
    }
    queue_.push_back({window, std::move(copy), aim});
  }

  static bool StillThere(QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

  static bool OnOwnFrame(QWindow* window, const QMouseEvent& e) {
    QWidget* top = TopWidgetOf(window);
    return top && qobject_cast<OwnFrame*>(top->childAt(e.scenePosition().toPoint()));
  }

  void HandOnNext() {
    scheduled_ = false;
    // The program ended: what waited goes nowhere (with no session, it has ended altogether).
    if (!Session::Exists() || Session::Current().ended) queue_.clear();
    if (queue_.empty()) return;
    auto& rt = Session::Current();
    if (queue_.empty() || rt.depth > 0 || holding) return;  // Release comes again when the handler returns
    Held next = std::move(queue_.front());
    queue_.pop_front();
    if (queue_.empty()) pressed_.clear();
    QSpontaneKeyEvent::setSpontaneous(next.event.get());
    handing_on_ = next.event.get();
    if (next.aim.on_client) {
      // The form routes it to the light control found when it was made, if that still shows.
      if (auto* client = dynamic_cast<ClientWidget*>(next.aim.widget.data()); client && StillThere(client))
        client->Deliver(*static_cast<QMouseEvent*>(next.event.get()), next.aim.light);
    } else if (next.aim.widget) {
      if (StillThere(next.aim.widget)) QCoreApplication::sendEvent(next.aim.widget, next.event.get());
    } else if (next.window) {
      QCoreApplication::sendEvent(next.window, next.event.get());
    }
    handing_on_ = nullptr;
    Release();
  }

  std::deque<Held> queue_;
  std::map<QWindow*, Aim> pressed_;  // a held press whose release has not come yet
  bool scheduled_{false};
  QEvent* handing_on_{nullptr};
};

}  // namespace

void ProcessEventsDuringHold(bool wait) {
  HeldInput& held = HeldInput::get();
  const bool was = held.holding;
  held.holding = true;
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  held.holding = was;
}

void ReleaseHeldInput() {
  if (QCoreApplication::instance()) HeldInput::get().Release();
}

}  // namespace form::detail
