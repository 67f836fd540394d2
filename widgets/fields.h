#pragma once

// The field kinds of both windows, which their forms name as one header: the
// field base with its bound label and leaving rule (field.h), and its kinds.
#include "widgets/amountedit.h"
#include "widgets/dateedit.h"
#include "widgets/field.h"
#include "widgets/integeredit.h"
#include "widgets/orderline.h"
#include "widgets/textline.h"
