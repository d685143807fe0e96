// Writes the fuzz targets' seed inputs, each made by our own store functions, into
// <folder>/<target>/: fuzz_seeds <folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "attributes/records/AttributeRecords.h"
#include "editor/model/DrawCombo.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/stencils/StencilElement.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "fuzz/FuzzCommon.h"
#include "platform/Archive.h"
#include "platform/CompoundFileFormat.h"
#include "platform/Gdiplus.h"
#include "platform/Rtf.h"

namespace {

// Root of the seed tree. main sets it once, before the first seed function runs, and both Write
// and the temporary store path in StencilSeeds are built on it.
std::filesystem::path g_root;

// The target folder is created on first use, along with g_root itself if that is not there yet. An
// existing seed of the same name is truncated, so a second run replaces it. The two overloads
// below only unpack their container and end up here.
void Write(const std::string& target, const std::string& name, const void* data, size_t size) {
    const std::filesystem::path dir = g_root / target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
}
void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    Write(target, name, bytes.data(), bytes.size());
}
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    Write(target, name, bytes.data(), bytes.size());
}

// Each channel follows from the pixel's position, so neighbours differ and alpha varies too. At
// x=4, y=5 the values are alpha 180, red 50, green 180. The casts wrap beyond 255: x=6 would give
// 260, stored as 4.
std::unique_ptr<Gdiplus::Bitmap> Picture(int w, int h) {
    auto b = std::make_unique<Gdiplus::Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, Gdiplus::Color(uint8_t(x * 40 + 20), uint8_t(200 - y * 30), uint8_t(x * y * 9), 90));
    return b;
}

const wchar_t* const kPictureTypes[] = {L"image/png", L"image/jpeg", L"image/gif", L"image/bmp", L"image/tiff",
                                        L"image/x-icon"};

// Gives null when no encoder has this MIME type. The result points into the static vector, which
// the next call resizes and fills again, so use it at once instead of keeping it.
const CLSID* Encoder(const wchar_t* mime) {
    static std::vector<Gdiplus::ImageCodecInfo> codecs;
    Gdiplus::UINT n = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&n, &size);
    codecs.resize(n);
    Gdiplus::GetImageEncoders(n, size, codecs.data());
    // Building a wstring makes this a comparison of text; comparing the two pointers would not
    // match equal names.
    for (const auto& c : codecs)
        if (std::wstring(c.MimeType) == mime) return &c.Clsid;
    return nullptr;
}

void PictureSeeds() {
    int i = 0;
    for (const wchar_t* mime : kPictureTypes) {
        for (int size : {1, 5}) {
            std::vector<uint8_t> bytes;
            // The counter moves on only when Save reports Ok, so the seed numbers have no gaps,
            // but which format a number stands for depends on the formats that could be saved.
            if (Picture(size, size + 1)->Save(bytes, Encoder(mime)) == Gdiplus::Ok)
                Write("picture", "seed-" + std::to_string(i++), bytes);
        }
    }
}

// A text record with text, RTF and a face name, a texture with a picture, custom stops.
void Decorate(CDrawObj& obj, Gdiplus::Bitmap* picture) {
    obj.m_text.Edit().SetFontName("宋体");
    obj.m_text.Edit().SetTextString("文字 text");
    // The sample goes through our own reader and writer first, so the record holds RTF in the form
    // WriteRtf gives it.
    obj.m_text.Edit().SetRtfTextString(RichText::WriteRtf(RichText::ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b x\\par}").document));
    obj.m_fill.Edit().SetFillType(1);
    if (picture) obj.m_fill.Edit().m_Texture.SetBitmap(picture);
    obj.m_line.Edit().m_Custom.AddColorNext(Gdiplus::Color(0xFF123456));
}

void AttributeSeeds() {
    // Declared before the records so that it is destroyed after them, withPicture included.
    auto picture = Picture(3, 2);
    int i = 0;
    // The kind byte comes first because the attribute record target picks the record by data[0] %
    // 7 and loads the rest. A kind passed here must therefore agree with that switch: 3 for a
    // LineStruct, and 6 reaches TextStruct through the default case.
    auto store = [&](uint8_t kind, auto& record) {
        CArchive ar;
        ar << kind;
        record.Serialize(ar);
        Write("attribute_records", "seed-" + std::to_string(i++), ar.GetBuffer());
    };
    BrushStruct brush;
    TextureStruct texture, withPicture;
    withPicture.SetBitmap(picture.get());
    CustomStruct custom;
    LineStruct line;
    FillStruct fill;
    ShadowStruct shadow;
    TextStruct text;
    text.SetTextString("文字");
    text.SetRtfTextString("{\\rtf1 x}");
    store(0, brush);
    store(1, texture);
    store(1, withPicture);
    store(2, custom);
    store(3, line);
    store(4, fill);
    store(5, shadow);
    store(6, text);
}

// A new stencil library store, and one holding an element made from the figures of 'layer' (figure,
// icon and note) as the stencil list makes one, below a template and a type of its own.
void StencilSeeds(CCanvas& layer) {
    // The store is created directly in g_root, not through Write, so that folder must exist by
    // now; the seeds written earlier have made it.
    const std::string path = (g_root / "stencil-store.tmp").string();
    {
        StencilLibraryStore store;
        if (!store.CreateNew(path)) return;
    }
    // Read only after the block above has ended the store's life, so the bytes are those of a
    // finished file.
    std::ifstream fresh(path, std::ios::binary);
    Write("stencil_library", "seed-0", std::string(std::istreambuf_iterator<char>(fresh), {}));
    // The same path is created anew below, so this reader lets go of it first.
    fresh.close();
    {
        StencilLibraryStore store;
        std::string made;
        // StencilFigureBytes takes the selection, not the members, so everything has to be
        // selected before the call.
        layer.SelectAll();
        const std::vector<uint8_t> figure = StencilFigureBytes(layer.m_lstSelection, &layer);
        const std::vector<uint8_t> icon = StencilIcon::WriteIconFile(StencilIcon::RenderObjects(layer.m_lstMembers, &layer));
        // Each step needs the level above it: template, then type, then element. The first failure
        // skips the rest, and no seed-1 is written.
        if (!store.CreateNew(path) ||
            !store.CreateUnique({StencilLibraryStore::kLocalLibrary}, "模版", made) ||
            !store.CreateUnique({StencilLibraryStore::kLocalLibrary, "模版"}, StencilLibraryStore::kNewTypeName, made) ||
            !store.CreateElement({StencilLibraryStore::kLocalLibrary, "模版", StencilLibraryStore::kNewTypeName},
                                 StencilLibraryStore::kNewElementName, StencilLibraryStore::kNewElementNote, figure, icon,
                                 made))
            return;
    }
    std::ifstream full(path, std::ios::binary);
    Write("stencil_library", "seed-1", std::string(std::istreambuf_iterator<char>(full), {}));
    full.close();
    std::filesystem::remove(path);
}

void DrawingSeeds() {
    // Locals go in reverse order, so the picture outlives the documents whose figures were given
    // it.
    auto picture = Picture(2, 2);
    CDrawDoc empty;
    empty.OnNewDocument();
    Write("drawing_file", "seed-0", empty.StoreDrawing());

    CDrawDoc doc;
    doc.OnNewDocument();
    CCanvas* layer = doc.GetCurrentLayer();
    auto* group = new CDrawCombo(layer);
    auto* inner = new CDrawCombo(group);
    inner->SetBoundRect(Gdiplus::RectF(10, 20, 30, 40));
    Decorate(*inner, picture.get());
    group->AddMember(inner);
    Decorate(*group, nullptr);
    layer->AppendMember(group);
    Decorate(*layer, nullptr);
    // The new layer becomes the current one, but 'layer' still points to the first, which holds
    // the group and is what StencilSeeds gets below.
    doc.AddLayer()->m_bCurrent = 1;
    Write("drawing_file", "seed-1", doc.StoreDrawing());

    std::vector<uint8_t> figure = CDrawDoc::StoreFigureData(*group);
    Write("figure_import", "seed-0", figure);
    CArchive layerValues;  // those of a figure file
    // Four 32-bit values, 16 bytes, put behind the group record: seed-1 is seed-0 with this tail.
    layerValues << int32_t(1) << int32_t(0) << int32_t(1) << int32_t(0);
    figure.insert(figure.end(), layerValues.GetBuffer().begin(), layerValues.GetBuffer().end());
    Write("figure_import", "seed-1", figure);

    // Figures squashed flat, as the free transform tool once saved them: a group whose own matrix is
    // flat across y, holding a rectangle and an ellipse, and a rectangle whose matrices are flat across x.
    CDrawDoc flat;
    flat.OnNewDocument();
    CCanvas* flatLayer = flat.GetCurrentLayer();
    auto* squashed = new CDrawCombo(flatLayer);
    auto* rect = new CDrawRect(squashed);
    rect->CreateRect(Gdiplus::RectF(0, 0, 40, 30));
    rect->RecalcBounds();
    Decorate(*rect, picture.get());
    squashed->AddMember(rect);
    auto* ellipse = new CDrawEllipse(squashed);
    ellipse->SetBoundRect(Gdiplus::RectF(10, 5, 30, 20));
    ellipse->RecalcPath();
    squashed->AddMember(ellipse);
    squashed->RecalcPath();
    // With these elements x' = x and y' = 30, so (10, 5) lands on (10, 30) and (40, 25) on (40,
    // 30). The matrix has no inverse.
    squashed->m_matTransform = Gdiplus::Matrix(1, 0, 0, 0, 0, 30);
    flatLayer->AppendMember(squashed);
    auto* alone = new CDrawRect(flatLayer);
    alone->CreateRect(Gdiplus::RectF(5, 5, 20, 20));
    alone->RecalcBounds();
    // Here x' = y + 20 and y' = 0: the corner (5, 5) lands on (25, 0) and (25, 25) on (45, 0).
    // Both matrices get the same value.
    alone->m_matTransform = alone->m_matRotate = Gdiplus::Matrix(0, 0, 1, 0, 20, 0);
    flatLayer->AppendMember(alone);
    flatLayer->RecalcPath();
    Write("drawing_file", "seed-2", flat.StoreDrawing());
    CArchive flatFigure;
    // The magic precedes the group's own record; no layer values follow, unlike in seed-1.
    flatFigure.WriteString(CDrawDoc::kFigureMagic);
    squashed->Serialize(flatFigure);
    Write("figure_import", "seed-2", flatFigure.GetBuffer());

    StencilSeeds(*layer);
}

void CompoundSeeds() {
    auto root = std::make_shared<Stg::Node>();
    root->type = Stg::ElementType::Root;
    // Returns the new node so that a storage can serve as the parent of further calls.
    auto add = [](Stg::Node& parent, std::u16string name, Stg::ElementType type, std::string data) {
        auto n = std::make_shared<Stg::Node>();
        n->name = std::move(name);
        n->type = type;
        n->data = std::move(data);
        parent.children.push_back(n);
        return n;
    };
    // Encoded while the root has no children yet, which gives the empty tree.
    Write("compound_file", "seed-0", Stg::EncodeCompoundFile(*root));
    auto storage = add(*root, u"DrawType", Stg::ElementType::Storage, {});
    add(*storage, u"Note", Stg::ElementType::Stream, "本地");
    // The two sizes lie on either side of the format's usual 4096-byte limit: 5000 bytes take
    // ordinary sectors, while the 70 bytes below go to the mini stream and need two of its 64-byte
    // sectors.
    add(*storage, u"\u6062\u590D", Stg::ElementType::Stream, std::string(5000, 'x'));
    add(*root, u"Icon", Stg::ElementType::Stream, std::string(70, 'y'));
    Write("compound_file", "seed-1", Stg::EncodeCompoundFile(*root));
}

void RtfSeeds() {
    const char* const samples[] = {
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\viewkind4\\uc1"
        "\\pard\\f0\\fs24\\'d6\\'d0\\'ce\\'c4\\par}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\pard\\qc\\fi-360\\li720{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\f0\\b\\i\\ul\\strike\\sub x\\nosupersub\\super y"
        "\\plain\\cf1 z\\u20013?\\u-10179?\\u-8704?\\tab\\line{\\pict\\bin3 abc}\\par}",
    };
    int i = 0;
    for (const char* s : samples) {
        Write("rtf", "seed-" + std::to_string(i++), std::string(s));
        // Each sample is stored twice, as typed and as our writer puts it, so two samples give
        // seed-0 to seed-3.
        Write("rtf", "seed-" + std::to_string(i++), RichText::WriteRtf(RichText::ReadRtf(s).document));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // Installed before any document is made, so that the drawing model finds its application
    // services.
    InstallQuietServices();
    PictureSeeds();
    AttributeSeeds();
    DrawingSeeds();
    CompoundSeeds();
    RtfSeeds();
    return 0;
}
