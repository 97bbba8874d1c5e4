// The screen path: what changed on a form's surface reaches its window, written straight onto the
// X window where that can be done, else painted through the toolkit's backing store.
#pragma once

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <vector>

#include "form/basics.h"
#include "form/detail/pixel_region.h"
#include "form/detail/session.h"

class QWindow;

namespace form {

class Form;

namespace detail {

// What the window shows of the surface where pixels go straight to it, so that a change is sent
// as the bands of rows whose pixels really differ, where that costs less than sending the whole
// rectangle: where pixels are dear (an X server over a network). The copy costs as much memory as
// the surface, so it is kept only while the window sends, every second, more pixels than it has
// (an animation, where the saving is); when the window sends less it is let go.
class ShownPixels {
 public:
  // What `r` of `image` changed since it was shown, as rectangles worth a request each
  // (`request_cost`: what one costs beyond its pixels, counted in pixels), appended to `out`; they
  // count as shown from now on. Without a copy, `r` itself.
  void Changes(const QImage& image, const PixelRect& r, long long request_cost, std::vector<PixelRect>& out);
  // The toolkit painted `region` of `image` into the window.
  void Painted(const QImage& image, const QRegion& region);
  // `pixels` are about to be sent at `now` (ms): once a second, the copy is made or let go by
  // what was sent in it.
  void Sending(long long pixels, QSize surface, double now);
  // Nothing of the window is known any more (a new native window).
  void Forget();
  bool kept() const { return !shown_.isNull(); }

 private:
  QImage shown_;  // null: no copy kept; a pixel with no alpha: not known
  double second_{-1};
  long long pixels_{0};
};

}  // namespace detail

// Holds the surface rectangles that changed since they were last shown, and shows them: the first
// one asks for a paint (or, with a writer onto the X window, for a sending once the handler is
// done), and the rest join it. The form only marks what changed.
class Presenter {
 public:
  // The window `top` shows the form's surface in `client`.
  Presenter(Form& form, QWidget* top, QWidget* client);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void Mark(const PixelRect& r);     // these surface pixels changed: shown at the next paint or sending
  void ShowNow(const PixelRect& r);  // shown at once, and the rest that waits at the next paint
  // Sends the pending rectangles to the screen, or to the toolkit to paint: the toolkit is about to
  // paint (the rest of the changes join in), or the event loop is about to wait.
  void Send();
  // The client area paints `region` of the surface.
  void Paint(QWidget& client, const QRegion& region);
  // The window shows again what was covered: from the backing store, so that must be fresh.
  void Exposed() { RepaintStale(); }

 private:
  Form& form_;
  QWidget* top_;
  QWidget* client_;
  detail::PixelRegion pending_;  // changed since they were last sent
  bool requested_{false};        // a paint, or a sending, has been asked for
  bool send_soon_{false};        // a sending: before the event loop next waits
  QMetaObject::Connection before_wait_;
  // Pixels go straight to the X window where no heavy control lies over them; the toolkit's
  // backing store then holds older pixels there, which it must paint anew before it shows them.
  detail::ScreenWriter* Writer();
  void RepaintStale();
  std::unique_ptr<detail::ScreenWriter> writer_;
  WId writer_for_{0};
  int writer_scale_{0};
  detail::ShownPixels on_screen_;  // what the window shows, while keeping it pays
  QRect stale_;
  QPointer<QWindow> watched_;
};

}  // namespace form
