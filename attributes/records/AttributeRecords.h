#pragma once
// The seven attribute records: BrushStruct, TextureStruct, CustomStruct, and the composites
// LineStruct, FillStruct, ShadowStruct and TextStruct that every drawable object embeds.
#include "attributes/records/BrushStruct.h"
#include "attributes/records/CustomStruct.h"
#include "attributes/records/FillStruct.h"
#include "attributes/records/LineStruct.h"
#include "attributes/records/ShadowStruct.h"
#include "attributes/records/TextStruct.h"
#include "attributes/records/TextureStruct.h"
