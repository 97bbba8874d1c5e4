// What a user pays beyond the handler: the form's pending repaints, the window's paint of the
// changed areas and the flush to its backing store, as the event loop does them between handlers.
#pragma once

#include <QCoreApplication>

#include "form/detail/form_internals.h"
#include "form/form.h"

namespace form::bench {

inline void PaintOnScreen(Form& f) {
  form::detail::Internals(f).Flush();
  QCoreApplication::processEvents();
}

}  // namespace form::bench
