#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace {

// One converter for a run of texts, repeats among them, gives each the free functions' result.
TEST(GbkConverter, ARunOfTextsWithRepeatsConvertsAsEachAlone) {
    const std::vector<std::string> utf8 = {"宋体", "宋体", "矩形", "宋体", "abc", "宋体", "\xFF\xFE", "\xFF\xFE", "", "宋体"};
    TextCodec::GbkConverter converter;
    for (const std::string& text : utf8) {
        const std::string gbk = TextCodec::Utf8ToGbk(text);
        EXPECT_EQ(converter.ToGbk(text), gbk) << text;
        EXPECT_EQ(converter.ToUtf8(gbk), TextCodec::GbkToUtf8(gbk)) << text;
    }
    const std::vector<std::string> gbk = {"\xCB\xCE\xCC\xE5", "\xCB\xCE\xCC\xE5", "\xCB", "\xCB", "\xCB\xCE\xCC\xE5"};
    for (const std::string& text : gbk) EXPECT_EQ(converter.ToUtf8(text), TextCodec::GbkToUtf8(text));
}

}  // namespace
