// A test helper of the end-to-end stories: lists the figures of a drawing file, one a line, layer by
// layer from the bottom of each layer up:
//     korvo_list_figures FILE
// prints "KIND X0 Y0 X1 Y1" for each figure: its object kind and its world bounds in document units,
// rounded to whole units. Exits with 1 (and the editor's message on stderr) when the file does not load.
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    CDrawDoc doc;
    doc.OnNewDocument();
    std::string message;
    if (!doc.LoadDrawingFile(argv[1], message)) {
        std::fprintf(stderr, "%s: %s does not load: %s\n", argv[0], argv[1], message.c_str());
        return 1;
    }
    for (const CCanvas* layer : doc.GetLayers()) {
        for (int i = 0; i < layer->GetMemberCount(); ++i) {
            const CDrawObj* obj = layer->GetMemberAt(i);
            const Gdiplus::RectF box = obj->GetWorldBounds();
            std::printf("%d %ld %ld %ld %ld\n", obj->m_nObjectKind, std::lround(box.X), std::lround(box.Y),
                        std::lround(box.X + box.Width), std::lround(box.Y + box.Height));
        }
    }
    doc.Modify(false);
    return 0;
}
