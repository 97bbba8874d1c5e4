// What a screen reader finds in a form. The heavy controls are the toolkit's widgets and carry its
// own accessible objects, named here where their captions do not say what they are; the light
// controls are only pixels of the form's surface, so the runtime gives each Label and Image an
// accessible object of its own, a child of the client area's, and announces their changes as the
// toolkit announces its own widgets' changes.
#pragma once

#include <string>

class QString;

namespace form {
class Form;
class VisualControl;
}  // namespace form

namespace form::accessibility {

// The form's client area lists its light controls beside its widgets, in the stored layout's order.
void FormMade(Form& form);
void FormGone(Form& form);
void ControlMade(VisualControl& c);
void ControlGone(VisualControl& c);

// The name a reader gives the control: the program's own for it, else its caption as it shows,
// else the caption of a label shown beside it (on its left in the same row, or just above it). Runs of
// blanks read as one; empty when nothing names it.
std::string NameOf(const VisualControl& c);
// The widgets get their names once the form's layout has placed every label.
void NameWidgets(Form& form);
// A window whose caption says nothing (blanks) is called by the program's title.
QString WindowName(const std::string& caption);

// Changes a reader hears of, as it hears of the toolkit's own: a name or caption, showing or
// hiding, a check box's state.
void NameChanged(VisualControl& c);
void VisibilityChanged(VisualControl& c);
void StateChanged(VisualControl& c);

}  // namespace form::accessibility
