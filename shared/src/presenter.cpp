#include "presenter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "form/detail/form_internals.h"
#include "form/form.h"
#include "x11.h"

namespace form {

namespace detail {

namespace {
// Surface pixels always carry a full alpha byte (the surface is RGB32), so a pixel of none in the
// copy is one not known yet: it differs from every surface pixel. (QImage::fill would make it
// opaque black, which a surface does show.)
void Unknown(QImage& copy, QSize size) {
  if (copy.size() != size) copy = QImage(size, QImage::Format_RGB32);
  std::memset(copy.bits(), 0, size_t(copy.sizeInBytes()));
}
}  // namespace

void ShownPixels::Changes(const QImage& image, const PixelRect& r, long long request_cost,
                          std::vector<PixelRect>& out) {
  if (shown_.isNull()) return out.push_back(r);
  if (shown_.size() != image.size()) Unknown(shown_, image.size());  // a new size: nothing is known
  // Row by row, the span from the first changed pixel to the last; spans of rows that follow each
  // other join one band while its box costs no more than a request of their own would.
  const size_t first = out.size();
  long long sent = 0;
  PixelRect band{};
  auto close = [&] {
    if (band.empty()) return;
    out.push_back(band);
    sent += band.area() + request_cost;
    band = {};
  };
  const size_t width = size_t(r.x1 - r.x0) * sizeof(QRgb);
  for (int y = r.y0; y < r.y1; ++y) {
    const QRgb* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb* was = reinterpret_cast<QRgb*>(shown_.scanLine(y));
    if (std::memcmp(now + r.x0, was + r.x0, width) == 0) continue;
    int x0 = r.x0, x1 = r.x1;
    while (now[x0] == was[x0]) ++x0;
    while (now[x1 - 1] == was[x1 - 1]) --x1;
    std::memcpy(was + x0, now + x0, size_t(x1 - x0) * sizeof(QRgb));
    if (!band.empty()) {
      const PixelRect joined = band.united({x0, y, x1, y + 1});
      if (joined.area() <= band.area() + (x1 - x0) + request_cost) {
        band = joined;
        continue;
      }
      close();
    }
    band = {x0, y, x1, y + 1};
  }
  close();
  // Where the bands would cost more than the rectangle whole, it goes whole.
  if (sent > r.area() + request_cost) {
    out.resize(first);
    out.push_back(r);
  }
}

void ShownPixels::Painted(const QImage& image, const QRegion& region) {
  if (shown_.isNull() || shown_.size() != image.size()) return;
  const QRect all = shown_.rect();
  for (const QRect& part : region) {
    const QRect p = part.intersected(all);
    for (int y = p.top(); y <= p.bottom(); ++y)
      std::memcpy(shown_.scanLine(y) + size_t(p.left()) * sizeof(QRgb),
                  image.constScanLine(y) + size_t(p.left()) * sizeof(QRgb), size_t(p.width()) * sizeof(QRgb));
  }
}

void ShownPixels::Sending(long long pixels, QSize surface, double now) {
  if (second_ < 0 || now < second_) second_ = now, pixels_ = 0;
  pixels_ += pixels;
  const double spent = now - second_;
  if (spent < 1000) return;
  // More than the surface's own pixels each second: the copy saves more than it costs.
  const bool pays = double(pixels_) * 1000 > double(surface.width()) * surface.height() * spent;
  if (!pays) {
    shown_ = QImage();
  } else if (shown_.isNull()) {
    Unknown(shown_, surface);  // the next changes go whole, and are known from then on
  }
  second_ = now;
  pixels_ = 0;
}

void ShownPixels::Forget() {
  if (!shown_.isNull()) Unknown(shown_, shown_.size());
}

}  // namespace detail

namespace {
constexpr long long kScreenRectCost = 256;  // pixels
constexpr int kPaintBand = 64;              // rows
}  // namespace

Presenter::Presenter(Form& form, QWidget* top, QWidget* client) : form_(form), top_(top), client_(client) {
  // What a round of events changed goes to the screen as the event loop is about to wait: after
  // the round, in the same turn of the loop, waking nothing. A hold or a dialog's loop waits too,
  // so what changed before it shows while it lasts.
  if (auto* loop = QAbstractEventDispatcher::instance())
    before_wait_ = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, top_, [this] {
      if (send_soon_) Send();
    });
}

Presenter::~Presenter() { QObject::disconnect(before_wait_); }

void Presenter::Mark(const PixelRect& r) {
  // The first rectangle asks the toolkit for a paint; the others are gathered here and join it in
  // one region just before it: adding them one by one to its region costs more than painting them.
  const PixelRect u = pending_.Add(r);
  if (u.empty() || requested_) return;
  if (!client_->isVisible()) return pending_.Clear();  // showing it paints everything
  requested_ = true;
  if (Writer())
    send_soon_ = true;
  else
    client_->update(QRect(u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0));
}

detail::ScreenWriter* Presenter::Writer() {
  // Only while the window shows, at one screen pixel to a form pixel or a whole number of them.
  if (!top_->isVisible()) return nullptr;
  QWindow* handle = top_->windowHandle();
  if (!handle || !handle->isExposed()) return nullptr;
  const qreal ratio = top_->devicePixelRatioF();
  const int scale = qRound(ratio);
  if (scale < 1 || ratio != scale) return nullptr;
  // A new X window (the toolkit makes one when the border changes), or a new scale.
  if (writer_for_ != handle->winId() || writer_scale_ != scale) {
    writer_for_ = handle->winId();
    writer_scale_ = scale;
    static const bool off = qEnvironmentVariableIntValue("FORM_NO_SCREEN_WRITES") != 0;
    const auto& stand_in = detail::Session::Current().screen_writer;
    writer_ = stand_in                         ? stand_in(uintptr_t(writer_for_))
              : off || !detail::CanAskServer() ? nullptr
                                               : detail::XScreenWriter(uintptr_t(writer_for_), scale);
    stale_ = {};
    on_screen_.Forget();
  }
  if (writer_ && watched_ != handle) {
    handle->installEventFilter(top_);
    watched_ = handle;
  }
  return writer_.get();
}

void Presenter::RepaintStale() {
  if (stale_.isEmpty()) return;
  client_->update(stale_);
  stale_ = {};
}

void Presenter::Send() {
  requested_ = send_soon_ = false;
  if (pending_.empty()) return;
  detail::Internals(form_).Flush();  // the repaints asked for, so that the paint finds them done
  // Each rectangle goes to the window system as a request of its own, which costs about as much
  // as sending a few hundred pixels: near ones travel as one. A looser merge (a couple of thousand
  // pixels) cost the X server more, not less: it copies every pixel sent.
  pending_.Coalesce(kScreenRectCost);
  std::vector<QRegion> parts;  // for the toolkit to paint
  parts.reserve(pending_.rects().size());
  detail::ScreenWriter* x = Writer();
  // The toolkit paints its heavy controls over the surface: under one, it paints the surface too.
  std::vector<QRect> heavy;
  if (x)
    for (QObject* o : client_->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !w->isWindow()) heavy.push_back(w->geometry());
  // The surface may have shrunk since a rectangle was marked: only what it still holds is sent.
  const QImage& image = detail::Internals(form_).image();
  const PixelRect surface{0, 0, image.width(), image.height()};
  std::vector<PixelRect> direct;
  long long direct_pixels = 0;
  for (const PixelRect& whole : pending_.rects()) {
    const PixelRect p = whole.intersected(surface);
    if (p.empty()) continue;
    const QRect r(p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    if (!x || std::any_of(heavy.begin(), heavy.end(), [&](const QRect& h) { return h.intersects(r); })) {
      parts.emplace_back(r);
      continue;
    }
    direct.push_back(p);
    direct_pixels += p.area();
  }
  pending_.Clear();
  // Pixels the window need not be sent again count only where they are dear.
  const long long dear = x && x->PixelsAreDear() ? direct_pixels : 0;
  if (auto* clock = detail::Session::Current().clock) on_screen_.Sending(dear, image.size(), clock->Now());
  // Of each rectangle, only what differs from what the window shows goes; a rectangle that holds
  // nothing new sends nothing, and a round with nothing new never wakes the X server.
  std::vector<PixelRect> changed;
  for (const PixelRect& p : direct) on_screen_.Changes(image, p, kScreenRectCost, changed);
  for (const PixelRect& c : changed) {
    const QRect r(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    x->Put(image, r, client_->pos() + r.topLeft());
    stale_ |= r;
  }
  if (!changed.empty()) x->Flush();
  if (parts.empty()) return;
  // United in pairs, then pairs of pairs: each union stays small, where adding the rectangles one
  // by one to a growing region costs the square of their number.
  for (size_t step = 1; step < parts.size(); step *= 2)
    for (size_t i = 0; i + step < parts.size(); i += 2 * step) parts[i] = parts[i].united(parts[i + step]);
  client_->update(parts.front());
}

void Presenter::ShowNow(const PixelRect& r) {
  Send();  // what else is waiting is still shown, at the next paint
  if (r.empty() || !client_->isVisible()) return;
  client_->repaint(QRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0));
}

void Presenter::Paint(QWidget& client, const QRegion& region) {
  detail::Internals(form_).Flush();
  // Any paint (an uncovered window too) clears the way: a request the toolkit dropped, for a
  // window it was not showing, must not hold the next changes back.
  requested_ = false;
  // What this paint covers is fresh in the backing store now; the rest of what went straight to
  // the screen is not (the paint's bounding box may hold it, its region need not).
  if (!stale_.isEmpty()) stale_ = QRegion(stale_).subtracted(region).boundingRect();
  // Only the changed rectangles: their bounding box can be most of the window.
  QPainter p(&client);
  const QImage& image = detail::Internals(form_).image();
  for (const QRect& r : region)
    // In bands: the toolkit hands a taller copy to worker threads, whose waking up costs more
    // than the copy itself.
    for (int y = r.top(); y <= r.bottom(); y += kPaintBand) {
      const QRect band(r.left(), y, r.width(), std::min(kPaintBand, r.bottom() + 1 - y));
      p.drawImage(band, image, band);
    }
  on_screen_.Painted(image, region);
}

}  // namespace form
