// A test helper of the end-to-end stories: lists the figures of a drawing file, one a line, layer by
// layer from the bottom of each layer up:
//     korvo_list_figures [--points | --text] FILE
// prints "KIND X0 Y0 X1 Y1" for each figure: its object kind and its world bounds in document units,
// rounded to whole units; with --points, followed by the points of its outline where it is drawn
// ("X,Y" each, in its own order, rounded to whole units); with --text, followed by its visible flag
// and its text (UTF-8, a line break written as "\n"; a text box's lines). Exits with 1 (and the
// editor's message on stderr) when the file does not load.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/text/DrawText.h"
#include "platform/TextCodec.h"

namespace {

// The figure's text, its line breaks written as "\n".
std::string TextOf(const CDrawObj& obj) {
    std::string text;
    if (const auto* box = dynamic_cast<const CDrawText*>(&obj)) {
        for (size_t i = 0; i < box->m_arrLines.size(); ++i)
            text += (i ? "\\n" : "") + TextCodec::Utf16ToUtf8(box->m_arrLines[i]);
        return text;
    }
    for (const char c : obj.GetText())
        text += c == '\n' ? std::string("\\n") : std::string(1, c);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const bool points = argc == 3 && std::strcmp(argv[1], "--points") == 0;
    const bool text = argc == 3 && std::strcmp(argv[1], "--text") == 0;
    if (argc != 2 && !points && !text) {
        std::fprintf(stderr, "usage: %s [--points | --text] FILE\n", argv[0]);
        return 2;
    }
    const char* file = argv[argc - 1];
    CDrawDoc doc;
    doc.OnNewDocument();
    std::string message;
    if (!doc.LoadDrawingFile(file, message)) {
        std::fprintf(stderr, "%s: %s does not load: %s\n", argv[0], file, message.c_str());
        return 1;
    }
    for (const CCanvas* layer : doc.GetLayers()) {
        for (int i = 0; i < layer->GetMemberCount(); ++i) {
            const CDrawObj* obj = layer->GetMemberAt(i);
            const Gdiplus::RectF box = obj->GetWorldBounds();
            std::printf("%d %ld %ld %ld %ld", obj->m_nObjectKind, std::lround(box.X), std::lround(box.Y),
                        std::lround(box.X + box.Width), std::lround(box.Y + box.Height));
            if (points)
                for (const Gdiplus::PointF& p : obj->GetOutlinePoints())
                    std::printf(" %ld,%ld", std::lround(p.X), std::lround(p.Y));
            if (text)
                std::printf(" %d %s", obj->m_bVisible, TextOf(*obj).c_str());
            std::printf("\n");
        }
    }
    doc.Modify(false);
    return 0;
}
