// A test helper of the end-to-end stories: writes a drawing file of many small rectangles and one
// large red one to drag.
//     korvo_make_drawing FILE COUNT
// The small rectangles (6 x 6, outlined, not filled) stand in rows of 400, 10 units apart, from
// (0, 0) on; a gap of the rows around (400, 300) is left free for the red rectangle (120 x 80, filled
// red, at (340, 260)). COUNT counts every rectangle. Exits with 1 when the file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"

namespace {

CDrawRect* NewRect(CCanvas* layer, float x, float y, float w, float h) {
    auto* r = new CDrawRect(layer);
    r->CreateRect(Gdiplus::RectF(x, y, w, h));
    r->m_strTypeName = "矩形";
    r->RecalcPath();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE COUNT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    CDrawDoc doc;
    doc.OnNewDocument();
    CCanvas* layer = doc.GetCurrentLayer();
    int made = 0;
    for (int i = 0; made < count - 1; ++i) {
        const float x = float(i % 400) * 10, y = float(i / 400) * 10;
        if (x >= 320 && x < 480 && y >= 240 && y < 360)
            continue;
        layer->AppendMember(NewRect(layer, x, y, 6, 6));
        ++made;
    }
    CDrawRect* red = NewRect(layer, 340, 260, 120, 80);
    red->m_fill.Edit().SetFillType(0);
    red->m_fill.Edit().m_Brush.SetFillType(BrushStruct::kSolid);
    red->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(255, 255, 0, 0));
    layer->AppendMember(red);
    const bool written = doc.WriteDocFile(argv[1]);
    doc.Modify(false);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
