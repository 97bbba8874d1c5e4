#include "x11.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>
#if FORM_HAVE_XCB
#include <sys/socket.h>
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace form::detail {

#if FORM_HAVE_XCB
std::optional<QSize> ServerSize(QWidget* top) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !top->windowHandle()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(top->winId())), nullptr);
  if (!g) return std::nullopt;
  const qreal ratio = top->devicePixelRatioF();
  const QSize size(qRound(g->width / ratio), qRound(g->height / ratio));
  std::free(g);
  return size;
}
bool CanAskServer() { return QGuiApplication::platformName() == "xcb"; }
#else
std::optional<QSize> ServerSize(QWidget*) { return std::nullopt; }
bool CanAskServer() { return false; }
#endif

#if FORM_HAVE_XCB
namespace {

template <class T>
struct Freed {
  T* p;
  ~Freed() { std::free(p); }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The picture format of `visual`, from the server's list (0 when it has none).
xcb_render_pictformat_t FormatOf(xcb_connection_t* c, xcb_visualid_t visual) {
  Freed<xcb_render_query_pict_formats_reply_t> formats{
      xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr)};
  if (!formats) return 0;
  for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.p); s.rem; xcb_render_pictscreen_next(&s))
    for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
      for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
        if (v.data->visual == visual) return v.data->format;
  return 0;
}

// Puts surface pixels straight onto the window's X window, for a window whose pixels are plain
// 32-bit true colour in the surface's own byte order (the usual X server). At a scale factor the
// pixels go unscaled into a scratch pixmap and the server draws them scaled from there (RENDER's
// transform, nearest neighbour): a quarter of the bytes at a factor of 2, and no scaling by us.
class XcbScreenWriter : public ScreenWriter {
 public:
  static std::unique_ptr<ScreenWriter> For(xcb_window_t w, int scale) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w) return nullptr;
    xcb_connection_t* c = x11->connection();
    Freed<xcb_get_window_attributes_reply_t> a{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)};
    if (!a) return nullptr;
    const xcb_visualid_t visual = a->visual;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
    int depth = 0;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem && !depth; xcb_screen_next(&s))
      for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !depth; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
          if (v.data->visual_id == visual) {
            const bool plain = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                               v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
            depth = plain ? d.data->depth : -1;
            break;
          }
    if (depth != 24 && depth != 32) return nullptr;
    bool whole_words = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
      if (f.data->depth == depth) whole_words = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!whole_words) return nullptr;
    xcb_render_pictformat_t format = 0;
    if (scale != 1) {
      // The transform is exact in the server's 16.16 fixed point only for a factor that divides
      // 65536; anything else goes through the toolkit, which scales as crisply.
      if (scale < 2 || 65536 % scale != 0) return nullptr;
      const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
      if (!render || !render->present) return nullptr;
      Freed<xcb_render_query_version_reply_t> version{xcb_render_query_version_reply(
          c, xcb_render_query_version(c, XCB_RENDER_MAJOR_VERSION, XCB_RENDER_MINOR_VERSION), nullptr)};
      // Transforms and filters came with 0.6.
      if (!version || (version->major_version == 0 && version->minor_version < 6)) return nullptr;
      format = FormatOf(c, visual);
      if (!format) return nullptr;
    }
    auto writer = std::unique_ptr<XcbScreenWriter>(new XcbScreenWriter(c, w, uint8_t(depth), scale, format));
    const uint32_t no_exposures = 0;
    xcb_create_gc(c, writer->gc_, w, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    if (scale != 1) {
      writer->window_picture_ = xcb_generate_id(c);
      xcb_render_create_picture(c, writer->window_picture_, w, format, 0, nullptr);
    }
    // Requests well under what the server takes; larger ones make it grow its buffers. The pixels of
    // one are gathered in a buffer kept at that size: a window's worth at the first frame would stay
    // with the program.
    writer->max_bytes_ = std::min<size_t>(size_t(xcb_get_maximum_request_length(c)) * 4, 64 * 1024) - 32;
    writer->buf_.reserve(writer->max_bytes_);
    return writer;
  }
  ~XcbScreenWriter() override {
    if (!qGuiApp) return;  // the connection goes with the application
    DropScratch();
    if (window_picture_) xcb_render_free_picture(c_, window_picture_);
    xcb_free_gc(c_, gc_);
  }

  // The pixels of `src` in `image` (RGB32) go to the window with their corner at `to` (form
  // pixels; the screen's are `scale_` times as many each way).
  void Put(const QImage& image, const QRect& src, QPoint to) override {
    const int w = src.width();
    const size_t row = size_t(w) * 4;
    const int rows_per_request = std::max<int>(1, int(max_bytes_ / row));
    for (int y = src.top(); y <= src.bottom(); y += rows_per_request) {
      const int h = std::min(rows_per_request, src.bottom() + 1 - y);
      buf_.resize(row * size_t(h));
      for (int k = 0; k < h; ++k)
        std::memcpy(buf_.data() + row * size_t(k), image.constScanLine(y + k) + size_t(src.left()) * 4, row);
      const int ty = to.y() + (y - src.top());
      if (scale_ == 1) {
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w_, gc_, uint16_t(w), uint16_t(h), int16_t(to.x()), int16_t(ty), 0,
                      depth_, uint32_t(buf_.size()), buf_.data());
        continue;
      }
      if (!Scratch(w, h)) return;
      xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, scratch_, gc_, uint16_t(w), uint16_t(h), 0, 0, 0, depth_,
                    uint32_t(buf_.size()), buf_.data());
      const int s = scale_;
      xcb_render_composite(c_, XCB_RENDER_PICT_OP_SRC, scratch_picture_, XCB_RENDER_PICTURE_NONE, window_picture_, 0, 0,
                           0, 0, int16_t(to.x() * s), int16_t(ty * s), uint16_t(w * s), uint16_t(h * s));
    }
  }
  void Flush() override { xcb_flush(c_); }
  bool PixelsAreDear() const override { return remote_; }

 private:
  XcbScreenWriter(xcb_connection_t* c, xcb_window_t w, uint8_t depth, int scale, xcb_render_pictformat_t format)
      : c_(c), w_(w), gc_(xcb_generate_id(c)), depth_(depth), scale_(scale), format_(format) {
    // A local server's socket (a named one) copies pixels faster than a copy of the window could
    // tell which of them changed: measured on Xvfb, the comparison of a pixel costs more than its
    // sending. Over a network connection (or a forwarded one) the bytes are what costs.
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    remote_ =
        getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&a), &n) == 0 && a.ss_family != AF_UNIX;
  }

  // A scratch pixmap of at least w × h form pixels, drawn from at the scale: it only ever holds
  // the pixels just put, so it grows (and loses them) as it likes.
  bool Scratch(int w, int h) {
    if (scratch_ && w <= scratch_w_ && h <= scratch_h_) return true;
    DropScratch();
    scratch_w_ = std::max(w, scratch_w_);
    scratch_h_ = std::max(h, scratch_h_);
    if (scratch_w_ * scale_ > 32767 || scratch_h_ * scale_ > 32767) return false;
    scratch_ = xcb_generate_id(c_);
    xcb_create_pixmap(c_, depth_, scratch_, w_, uint16_t(scratch_w_), uint16_t(scratch_h_));
    scratch_picture_ = xcb_generate_id(c_);
    xcb_render_create_picture(c_, scratch_picture_, scratch_, format_, 0, nullptr);
    // Destination pixels map back onto the pixmap at 1 / scale: pixel (x, y) of the window takes
    // pixel (x / scale, y / scale), every form pixel a square of scale × scale.
    const xcb_render_fixed_t one = 1 << 16, part = one / scale_;
    const xcb_render_transform_t shrink{part, 0, 0, 0, part, 0, 0, 0, one};
    xcb_render_set_picture_transform(c_, scratch_picture_, shrink);
    static const char kNearest[] = "nearest";
    xcb_render_set_picture_filter(c_, scratch_picture_, uint16_t(sizeof kNearest - 1), kNearest, 0, nullptr);
    return true;
  }
  void DropScratch() {
    if (scratch_picture_) xcb_render_free_picture(c_, scratch_picture_);
    if (scratch_) xcb_free_pixmap(c_, scratch_);
    scratch_picture_ = 0;
    scratch_ = 0;
  }

  xcb_connection_t* c_;
  xcb_window_t w_;
  xcb_gcontext_t gc_;
  uint8_t depth_;
  int scale_;
  xcb_render_pictformat_t format_;
  xcb_render_picture_t window_picture_{0};
  xcb_pixmap_t scratch_{0};
  xcb_render_picture_t scratch_picture_{0};
  int scratch_w_{0}, scratch_h_{0};
  bool remote_{false};
  size_t max_bytes_{0};
  std::vector<uint8_t> buf_;
};

}  // namespace

std::unique_ptr<ScreenWriter> XScreenWriter(uintptr_t window, int scale) {
  return XcbScreenWriter::For(xcb_window_t(window), scale);
}
#else
std::unique_ptr<ScreenWriter> XScreenWriter(uintptr_t, int) { return nullptr; }
#endif

}  // namespace form::detail
