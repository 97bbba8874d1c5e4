#pragma once
#include "form/application.h"
#include "form/basics.h"
#include "form/controls.h"
#include "form/form.h"
#include "form/services.h"
#include "form/system.h"
