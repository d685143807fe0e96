#include "attributes/records/PenAndBrush.h"

#include <cwchar>
#include <new>
#include <vector>

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid) {
    if (!mimeType || !clsid) return -1;
    Gdiplus::UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0 || count == 0) return -1;
    std::vector<Gdiplus::ImageCodecInfo> encoders;
    try {
        encoders.resize((size + sizeof(Gdiplus::ImageCodecInfo) - 1) / sizeof(Gdiplus::ImageCodecInfo));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (encoders.size() < count || Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok) return -1;
    for (Gdiplus::UINT i = 0; i < count; ++i) {
        const wchar_t* mime = encoders[i].MimeType;
        if (mime && std::wcscmp(mime, mimeType) == 0) {
            *clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}
