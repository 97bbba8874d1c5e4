// The controls a form is built from. Light controls (Label, Image, Shape, Line) are painted by the
// form's compositor into its surface; heavy controls (CommandButton, TextBox, CheckBox) are real
// widgets above it. Positions and sizes are in the owning form's units, kept exactly as written.
// Every control family, for a form's declaration.
#pragma once

#include "form/control.h"
#include "form/control_array.h"
#include "form/heavy_controls.h"
#include "form/light_controls.h"
#include "form/menu.h"
#include "form/timer.h"
