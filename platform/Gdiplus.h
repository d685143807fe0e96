#pragma once
// The drawing layer: value types, matrices, paths, pens and caps, brushes, images, regions and
// Graphics, implemented on Cairo. Include this one header.
#include "platform/GdiplusTypes.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusPath.h"
#include "platform/GdiplusPen.h"
#include "platform/GdiplusBrush.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusGraphics.h"
