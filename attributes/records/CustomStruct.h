#pragma once
// CustomStruct: a gradient with free colour stops.
//
// Style 0 is the multi-colour gradient: ColorArray at the positions of RealArray (0..1). Any other
// style is a two-colour gradient from FillColor to PatternColor whose blend reads DcRealArray
// (entry 1 the focus, entry 2 the scale). FillType is the gradient's fill kind (54 and above draw
// as gradients); the centre is in percent, the angle in degrees.
//
// ColorArray and RealArray always hold the same number of entries: every operation that changes one
// keeps the other in step, and an operation handed arrays that would break that refuses them.
#include <memory>
#include <vector>

#include "platform/GdiplusTypes.h"

class CArchive;

class CustomStruct {
public:
    using ColorList = std::vector<Gdiplus::Color>;
    using RealList = std::vector<float>;

    CustomStruct();
    CustomStruct(const CustomStruct& other) = default;
    CustomStruct& operator=(const CustomStruct& other) = default;
    ~CustomStruct() = default;

    // A new heap copy (a default record with the fields copied over); the caller deletes it.
    CustomStruct* Clone() const;
    // Style, FillType, FillXCenter, FillYCenter, RotAngle, FillColor, PatternColor, then each array
    // as a 4-byte signed count and its entries: ColorArray, RealArray, DcRealArray.
    // Throws CArchiveException (badFormat) when a count exceeds what the input still holds.
    void Serialize(CArchive& ar);

    int GetStyle() const { return m_Style; }
    void SetStyle(int v) { m_Style = v; }
    int GetFillType() const { return m_FillType; }
    void SetFillType(int v) { m_FillType = v; }
    float GetFillXCenter() const { return m_FillXCenter; }
    void SetFillXCenter(float v) { m_FillXCenter = v; }
    float GetFillYCenter() const { return m_FillYCenter; }
    void SetFillYCenter(float v) { m_FillYCenter = v; }
    float GetRotAngle() const { return m_RotAngle; }
    void SetRotAngle(float v) { m_RotAngle = v; }
    Gdiplus::Color GetFillColor() const { return m_FillColor; }
    void SetFillColor(Gdiplus::Color v) { m_FillColor = v; }
    Gdiplus::Color GetPatternColor() const { return m_PatternColor; }
    void SetPatternColor(Gdiplus::Color v) { m_PatternColor = v; }

    // The arrays themselves (read-only: they change through the operations below, and a pointer
    // taken before such a change is not to be used after it).
    const ColorList* GetColorArray() const { return &m_Stops->colors; }
    const RealList* GetRealArray() const { return &m_Stops->positions; }
    const RealList* GetDcRealArray() const { return &m_Stops->dcPositions; }

    // Replace an array by a copy of *src. An empty (or null) src leaves the array unchanged and
    // returns true. CloneColorArray and CloneRealArray refuse (return false, nothing changed) a src
    // whose count differs from the other stop array's; SetColorStops changes both at once.
    bool CloneColorArray(const ColorList* src);
    bool CloneRealArray(const RealList* src);
    bool CloneDCRealArray(const RealList* src);
    // Both stop arrays at once; refused (false) when the counts differ.
    bool SetColorStops(const ColorList& colors, const RealList& positions);

    // Style 0: append the colour as a new last stop and respace the stops evenly (i / n, the last
    // at 1.0). Other styles: AddColorPrev sets FillColor, AddColorNext sets PatternColor.
    void AddColorPrev(Gdiplus::Color c);
    void AddColorNext(Gdiplus::Color c);
    // Style 0: remove stop i (the other positions stay). Other styles: nothing.
    // Throws std::invalid_argument for an index outside the stops.
    void DeleteColor(int i);
    // Style 0: RealArray[i] := pos; other styles: DcRealArray[i] := pos.
    // Throws std::invalid_argument for an index outside that array.
    void ChangeColorPos(int i, float pos);

private:
    // The three stop lists, held together and shared between copies: a change makes a new set
    // rather than changing one in place. Most records hold the default stops, which all of them
    // share, so a record costs one shared pointer for its stops.
    struct Stops {
        ColorList colors;
        RealList positions;
        RealList dcPositions;
    };
    using SharedStops = std::shared_ptr<const Stops>;

    static const SharedStops& DefaultStops();
    void AppendStop(Gdiplus::Color c);
    // Replaces the set of stops by one with these lists.
    void SetStops(ColorList colors, RealList positions, RealList dcPositions);

    int m_Style;
    int m_FillType;
    float m_FillXCenter;
    float m_FillYCenter;
    float m_RotAngle;
    Gdiplus::Color m_FillColor;
    Gdiplus::Color m_PatternColor;
    SharedStops m_Stops;
};
