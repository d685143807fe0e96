/*
 * Defines the integer vocabulary shared by paths, pens, brushes, clips and images: aliases for
 * handles and pixel formats, enumerations with fixed numbers, and a few format codes. Nothing here
 * runs; other code compares, masks or switches on the values. Several mode enumerations keep -1
 * for an invalid setting and 0 for the default, so a zeroed record reads as default and not as an
 * error.
 */
#pragma once
// Enumerations of the drawing layer. Values are the ones stored in drawing files and passed as plain
// integers by the attribute records (caps, dash styles, hatch styles, wrap modes), so they are fixed.
#include "platform/GdiplusTypes.h"

namespace Gdiplus {

using UINT = uint32_t;
using GraphicsContainer = UINT;
using GraphicsState = UINT;
using PixelFormat = INT;

// Points are row vectors, so a prepended transform acts before the existing one and an appended
// one after it. A shift by 10 prepended to a scale of 2 moves the result by 20; appended, it moves
// it by 10.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// Alternate is the even-odd rule and Winding the non-zero rule. Two nested squares drawn in the
// same direction leave a hole under Alternate and are solid under Winding.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

// One type byte per stored path point.
enum PathPointType : BYTE {
    // The low three bits hold the kind and the higher bits are flags, so a byte must be masked
    // before it is compared: 0x83 & 0x07 is 3, a Bezier point that also closes its figure.
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
    // Same value as PathPointTypeBezier, so one switch cannot list both.
    PathPointTypeBezier3 = 3
};

// As a page unit, Graphics takes only UnitDisplay and UnitPixel and answers NotImplemented for the
// others.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
            UnitMillimeter = 6 };

// The values have gaps, with anchors starting at 0x10 and the custom cap at 0xFF, so they cannot
// index a table directly.
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3, LineCapNoAnchor = 0x10,
               LineCapSquareAnchor = 0x11, LineCapRoundAnchor = 0x12, LineCapDiamondAnchor = 0x13,
               LineCapArrowAnchor = 0x14, LineCapCustom = 0xFF };

// Dash caps: values other than round and triangle draw flat dash ends.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
                 DashStyleDashDotDot = 4, DashStyleCustom = 5 };

enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

// The first five values match BrushType number for number.
enum PenType { PenTypeSolidColor = 0, PenTypeHatchFill = 1, PenTypeTextureFill = 2, PenTypePathGradient = 3,
               PenTypeLinearGradient = 4, PenTypeUnknown = -1 };

enum BrushType { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2,
                 BrushTypePathGradient = 3, BrushTypeLinearGradient = 4 };

enum CustomLineCapType { CustomLineCapTypeDefault = 0, CustomLineCapTypeAdjustableArrow = 1 };

enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3,
                WrapModeClamp = 4 };

enum LinearGradientMode { LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1,
                          LinearGradientModeForwardDiagonal = 2, LinearGradientModeBackwardDiagonal = 3 };

// 8 x 8 hatch patterns, 0 .. 52.
enum HatchStyle {
    // Only the first member has a number and the rest count up from it, so a name inserted or
    // moved here would shift the stored value of each style after it.
    HatchStyleHorizontal = 0, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal,
    HatchStyleCross, HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent,
    HatchStyle25Percent, HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent,
    HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent,
    HatchStyleLightDownwardDiagonal, HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal,
    HatchStyleDarkUpwardDiagonal, HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal,
    HatchStyleLightVertical, HatchStyleLightHorizontal, HatchStyleNarrowVertical, HatchStyleNarrowHorizontal,
    HatchStyleDarkVertical, HatchStyleDarkHorizontal, HatchStyleDashedDownwardDiagonal,
    HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal, HatchStyleDashedVertical, HatchStyleSmallConfetti,
    HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave, HatchStyleDiagonalBrick, HatchStyleHorizontalBrick,
    HatchStyleWeave, HatchStylePlaid, HatchStyleDivot, HatchStyleDottedGrid, HatchStyleDottedDiamond,
    HatchStyleShingle, HatchStyleTrellis, HatchStyleSphere, HatchStyleSmallGrid, HatchStyleSmallCheckerBoard,
    HatchStyleLargeCheckerBoard, HatchStyleOutlinedDiamond, HatchStyleSolidDiamond,
    // One past the last pattern: SolidDiamond is 52, so this is 53. The names below are aliases
    // and add no pattern.
    HatchStyleTotal,
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
    HatchStyleMax = HatchStyleSolidDiamond
};

// AntiAlias and HighQuality draw anti-aliased; None, HighSpeed and Default draw aliased.
enum SmoothingMode { SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
                     SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4,
                     // Graphics draws this mode anti-aliased as well.
                     SmoothingModeAntiAlias8x8 = 5 };

// SourceCopy writes colour and alpha in place of what is there, so a transparent colour erases;
// SourceOver blends.
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };

enum CompositingQuality { CompositingQualityInvalid = -1, CompositingQualityDefault = 0,
                          CompositingQualityHighSpeed = 1, CompositingQualityHighQuality = 2,
                          CompositingQualityGammaCorrected = 3, CompositingQualityAssumeLinear = 4 };

enum InterpolationMode { InterpolationModeInvalid = -1, InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                         InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3,
                         InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
                         InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7 };

enum PixelOffsetMode { PixelOffsetModeInvalid = -1, PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
                       PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };

// Exclude keeps the existing area minus the new one, and Complement the new area minus the
// existing one.
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
                   CombineModeExclude = 4, CombineModeComplement = 5 };

// The values are separate bits, so read and write together is 3, which has no name of its own.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };

enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1, ColorAdjustTypeBrush = 2,
                       ColorAdjustTypePen = 3, ColorAdjustTypeText = 4, ColorAdjustTypeCount = 5,
                       ColorAdjustTypeAny = 6 };

enum EncoderParameterValueType { EncoderParameterValueTypeByte = 1, EncoderParameterValueTypeASCII = 2,
                                 EncoderParameterValueTypeShort = 3, EncoderParameterValueTypeLong = 4,
                                 EncoderParameterValueTypeRational = 5, EncoderParameterValueTypeLongRange = 6,
                                 EncoderParameterValueTypeUndefined = 7, EncoderParameterValueTypeRationalRange = 8 };

// Pixel formats: 32-bit straight-alpha ARGB is the layer's own; the others are accepted by LockBits.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
// The fourth byte is padding here, not alpha.
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Colour channels are stored already multiplied by alpha: full red at alpha 128 holds 128 in red,
// not 255.
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

}  // namespace Gdiplus
