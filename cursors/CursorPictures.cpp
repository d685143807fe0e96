// The cursor pictures of the library, each under its resource id. The pictures are XPM files in
// res/ (32 x 32, black, white and clear), so any image editor that reads XPM can change them.
#include "cursors/PintleData.h"

#include "res/cur102.xpm"
#include "res/cur4509.xpm"
#include "res/cur4510.xpm"
#include "res/cur4511.xpm"
#include "res/cur4513.xpm"
#include "res/cur4515.xpm"
#include "res/cur7000.xpm"
#include "res/cur7001.xpm"
#include "res/cur7002.xpm"
#include "res/cur7003.xpm"
#include "res/cur7004.xpm"
#include "res/cur7005.xpm"
#include "res/cur7006.xpm"
#include "res/cur7007.xpm"
#include "res/cur10001.xpm"
#include "res/cur10003.xpm"
#include "res/cur10004.xpm"
#include "res/cur10005.xpm"
#include "res/cur10006.xpm"
#include "res/cur10008.xpm"
#include "res/cur10009.xpm"
#include "res/cur10011.xpm"
#include "res/cur10013.xpm"
#include "res/cur10020.xpm"
#include "res/cur10021.xpm"
#include "res/cur10022.xpm"
#include "res/cur10023.xpm"
#include "res/cur10024.xpm"
#include "res/cur10029.xpm"
#include "res/cur10040.xpm"
#include "res/cur10043.xpm"
#include "res/cur10067.xpm"

namespace {

// Ties one id to its picture. The pointer refers to an array compiled in from the XPM files, so an
// entry owns nothing and stays valid for the whole run.
struct PictureEntry {
    int resourceId;
    const char* const* xpm;
};

// Each positive resourceId in kSlots of PintleData.cpp needs a row here, or its slots stay empty
// when the library's own pictures are in use. Ids must be unique, since a second row with the same
// id would never be reached. The order of the rows is free.
const PictureEntry kPictures[] = {
    {102, cur102_xpm},
    {4509, cur4509_xpm},
    {4510, cur4510_xpm},
    {4511, cur4511_xpm},
    {4513, cur4513_xpm},
    {4515, cur4515_xpm},
    {7000, cur7000_xpm},
    {7001, cur7001_xpm},
    {7002, cur7002_xpm},
    {7003, cur7003_xpm},
    {7004, cur7004_xpm},
    {7005, cur7005_xpm},
    {7006, cur7006_xpm},
    {7007, cur7007_xpm},
    {10001, cur10001_xpm},
    {10003, cur10003_xpm},
    {10004, cur10004_xpm},
    {10005, cur10005_xpm},
    {10006, cur10006_xpm},
    {10008, cur10008_xpm},
    {10009, cur10009_xpm},
    {10011, cur10011_xpm},
    {10013, cur10013_xpm},
    {10020, cur10020_xpm},
    {10021, cur10021_xpm},
    {10022, cur10022_xpm},
    {10023, cur10023_xpm},
    {10024, cur10024_xpm},
    {10029, cur10029_xpm},
    {10040, cur10040_xpm},
    {10043, cur10043_xpm},
    {10067, cur10067_xpm},
};

}  // namespace

// Compares the id with each row in turn and returns the first match: 4513 is found at the fifth
// row, while 4512 runs through the table and gives null. Callers borrow the result and must not
// free it.
const char* const* PINTLE_DATA::Picture(int resourceId) {
    for (const auto& picture : kPictures)
        if (picture.resourceId == resourceId) return picture.xpm;
    // SlotImage turns this null into an invalid image, which LoadSysCursors stores as an empty
    // slot.
    return nullptr;
}
