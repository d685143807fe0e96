// The name a figure carries is kept once for every figure that carries the same text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/TypeName.h"
#include "editor/shapes/closed/DrawRect.h"

TEST(TypeName, EqualTextsAreOneEntryOnEveryThreadAndANameOfOneFigureChangesNoOther) {
    CCanvas layer;
    CDrawRect here(&layer);
    ASSERT_FALSE(here.m_strTypeName.empty());

    // Names given on threads that are gone by the time they are read.
    std::vector<std::unique_ptr<CDrawRect>> made(4);
    std::vector<TypeName> typed(4);
    {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < made.size(); ++i)
            threads.emplace_back([&, i] {
                made[i] = std::make_unique<CDrawRect>(&layer);
                typed[i] = std::string("名称 ") + std::to_string(i % 2);
            });
        for (auto& t : threads) t.join();
    }
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_TRUE(made[i]->m_strTypeName == here.m_strTypeName) << i;  // the same entry, not a copy
        EXPECT_EQ(made[i]->GetName(), here.GetName());
        EXPECT_TRUE(typed[i] == typed[i % 2]) << i;
        EXPECT_EQ(typed[i], "名称 " + std::to_string(i % 2));
    }
    EXPECT_FALSE(typed[0] == typed[1]);

    // A name typed for one figure is that figure's alone.
    std::unique_ptr<CDrawObj> copy(here.Clone(&layer, 0));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->m_strTypeName == here.m_strTypeName);
    ASSERT_EQ(copy->SetPropertyValue("图形名称", PropertyValue(std::string("门"))), 1);
    EXPECT_EQ(copy->GetName(), "门");
    EXPECT_EQ(here.GetName(), made[0]->GetName());
    PropertyValue value;
    ASSERT_EQ(copy->GetPropertyValue("图形名称", value), 1);
    EXPECT_EQ(std::get<std::string>(value), "门");

    const TypeName none(std::string{});
    EXPECT_TRUE(none.empty());
    EXPECT_STREQ(none.c_str(), "");
}
