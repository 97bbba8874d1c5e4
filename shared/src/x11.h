// The X11 connection, where the toolkit runs on an X server: what the server says a window's size
// is, and changed pixels written straight to a window past the toolkit's backing store.
#pragma once

#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

#include "form/detail/session.h"

class QWidget;

namespace form::detail {

// The toolkit runs on an X server, which can be asked.
bool CanAskServer();
// The size of the top-level window `top` as the X server has it, in the toolkit's pixels.
std::optional<QSize> ServerSize(QWidget* top);

// A writer onto the native X window `window`, which shows `scale` screen pixels to a form pixel
// each way: at 1 the pixels go as they are; at a whole factor the X server scales them (nearest
// neighbour, every form pixel an equal square), so they travel unscaled. Null where the window's
// pixels are not plain 32-bit true colour in the surface's byte order, where the server cannot
// scale exactly, or on no X server at all: the toolkit's backing store carries them then.
std::unique_ptr<ScreenWriter> XScreenWriter(uintptr_t window, int scale);

}  // namespace form::detail
