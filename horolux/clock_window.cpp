// The window itself: building it, wiring its events, and the background click that hides or shows
// the side controls.
#include "frmClock.h"

frmClock::frmClock() : form::Form("frmClock") {
  Layout();

  on_load = [this] { Form_Load(); };
  on_resize = [this] { Form_Resize(); };
  on_click = [this] { Form_Click(); };
  // The stop-watch answers any mouse button, and only the mouse: no Click handler on purpose.
  cmdTimer.on_mouse_down = [this](int button, int shift, float x, float y) { cmdTimer_MouseDown(button, shift, x, y); };
}

void frmClock::Form_Load() {
  // Lays the face out for the stored size; a tall enough window gets its side controls shown by
  // the click that Form_Resize makes while blnShowControls is still false.
  Form_Resize();
  blnShowControls = true;
  const char* days[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
  for (int d = 1; d <= 7; ++d) strDays(d) = days[d - 1];
}

void frmClock::Form_Click() {
  form::VisualControl* side[] = {&lblOnOff, &chkOnOff, &lblTimer, &cmdTimer,  &Label2, &chkS,
                                 &chkM,     &chkH,     &lblHMS,   &lblChimes, &Label1, &txtAlarmTime};
  blnShowControls = !blnShowControls;
  for (auto* c : side) c->Visible = blnShowControls;
}
