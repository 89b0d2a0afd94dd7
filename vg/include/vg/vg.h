#pragma once
// The whole vector-graphics layer: colours, paints, images and the drawing context.

#include "vg/color.h"
#include "vg/context.h"
#include "vg/image.h"
#include "vg/paint.h"
#include "vg/types.h"
