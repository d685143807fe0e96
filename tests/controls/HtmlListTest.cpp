// The HTML list without a window: the HTML subset's tokenizer and layout, and the list's items,
// selection, keys, clicks and scrolling.
#include <gtest/gtest.h>

#include "controls/HtmlListCtrl.h"
#include "controls/HtmlText.h"

using namespace HtmlText;

namespace {

// Every byte 10 pixels wide, 12 in the bold variants; lines 20 high.
struct FixedMeasurer : Measurer {
    int TextWidth(std::string_view text, int style) override {
        return static_cast<int>(text.size()) * (style & StyleBold ? 12 : 10);
    }
    int LineHeight() override { return 20; }
};

Layout Html(std::string_view text, int width = 1000, bool wordBreak = true) {
    FixedMeasurer m;
    LayoutOptions options;
    options.width = width;
    options.wordBreak = wordBreak;
    return LayOutHtml(text, m, options);
}

struct Placed {
    std::string text;
    int x, y, style;
    uint32_t color;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> Runs(const Layout& layout) {
    std::vector<Placed> out;
    for (const Run& r : layout.runs) out.push_back({r.text, r.x, r.y, r.style, r.color});
    return out;
}

void PrintTo(const Placed& p, std::ostream* os) {
    *os << "{\"" << p.text << "\", " << p.x << ", " << p.y << ", " << p.style << ", " << std::hex << p.color << "}";
}

}  // namespace

TEST(HtmlText, TagsStylesAndColours) {
    struct Case {
        const char* html;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        // Tag names in either case; the second word in the base font one blank after the bold one.
        {"<B>one</b> two", {{"one", 0, 0, StyleBold, 0}, {"two", 46, 0, 0, 0}}},
        {"<strong>a</strong><em>b</em><i>c</i>", {{"a", 0, 0, 1, 0}, {"b", 12, 0, 2, 0}, {"c", 22, 0, 2, 0}}},
        // One blank before "color=": red until the closing tag restores the previous colour.
        {"<font color=#ff0000>red</font> back", {{"red", 0, 0, 0, 0x0000FF}, {"back", 40, 0, 0, 0}}},
        {"<font color=#00ff00><font color='#0000FF'>b</font>g</font>k",
         {{"b", 0, 0, 0, 0xFF0000}, {"g", 10, 0, 0, 0x00FF00}, {"k", 20, 0, 0, 0}}},
        // Two blanks before "color=": the colour does not change.
        {"<font  color=#ff0000>x</font>", {{"x", 0, 0, 0, 0}}},
        // A closing font tag with nothing pushed keeps the colour outside the tags.
        {"</font>x", {{"x", 0, 0, 0, 0}}},
        // pre is taken as p (not at the start: one and a half lines down); a b tag with an attribute is text.
        {"a<pre>b", {{"a", 0, 0, 0, 0}, {"b", 0, 30, 0, 0}}},
        {"<b x>y", {{"<b", 0, 0, 0, 0}, {"x>y", 30, 0, 0, 0}}},
        // A p at the very start adds nothing; br goes one line down and swallows the blank after it.
        {"<p>a<br> b", {{"a", 0, 0, 0, 0}, {"b", 0, 20, 0, 0}}},
        {"a</br>b", {{"a", 0, 0, 0, 0}, {"b", 10, 0, 0, 0}}},
        // An underlined word after a blank gets an underlined blank before it.
        {"a <u>b</u>", {{"a", 0, 0, 0, 0}, {" ", 10, 0, StyleUnderline, 0}, {"b", 20, 0, StyleUnderline, 0}}},
        {"<sub>2</sub><sup>3</sup>", {{"2", 0, 0, StyleSubscript, 0}, {"3", 10, 0, StyleSuperscript, 0}}},
        // Unknown tags are words.
        {"<table>x", {{"<table>x", 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(Html(c.html)), c.expected) << c.html;
}

TEST(HtmlText, EscapedTextShowsAsItStands) {
    // Text with the subset's own tags in it, escaped, lays out as plain words in the base style.
    const std::string name = "a<b>&c</b>\"'";
    const std::string escaped = Escape(name);
    EXPECT_EQ(escaped, "a&lt;b&gt;&amp;c&lt;/b&gt;&quot;&#39;");
    EXPECT_EQ(Runs(Html("<b>" + escaped + "</b> x")),
              (std::vector<Placed>{{name, 0, 0, StyleBold, 0}, {"x", 12 * int(name.size()) + 10, 0, 0, 0}}));
    // Unescaped, the same text turns bold half-way.
    EXPECT_NE(Runs(Html(name)).size(), 1u);
    // References the subset does not know, and a lone '&', stay as they are.
    const struct {
        const char* word;
        const char* shown;
    } cases[] = {{"&amp;lt;", "&lt;"}, {"&nbsp;", "&nbsp;"}, {"R&D", "R&D"}, {"&", "&"}, {"&apos;&#39;", "''"}, {"&lt", "&lt"}};
    for (const auto& c : cases) EXPECT_EQ(DecodeReferences(c.word), c.shown) << c.word;
}

TEST(HtmlText, ParagraphsAndLongWords) {
    // "ab" fits; the long word widens the layout to its width and starts a line; "cd" then wraps.
    Layout wrapped = Html("ab abcdefghij cd", 50);
    EXPECT_EQ(Runs(wrapped), (std::vector<Placed>{{"ab", 0, 0, 0, 0}, {"abcdefghij", 0, 20, 0, 0}, {"cd", 0, 40, 0, 0}}));
    EXPECT_EQ(wrapped.maxWidth, 100);
    EXPECT_EQ(wrapped.Height(), 60);
    // Without word breaks the limit grows instead.
    Layout oneLine = Html("ab abcdefghij cd", 50, false);
    EXPECT_EQ(oneLine.Height(), 20);
    EXPECT_EQ(oneLine.maxWidth, 160);
    // Paragraphs: 30 down each, not at the start.
    EXPECT_EQ(Html("<p>one<p>two<p>three").Height(), 80);
    // Negative widths count as 0: every word on its own line.
    EXPECT_EQ(Html("a b c", -5).Height(), 60);
    // Single-line layouts ignore br and p.
    FixedMeasurer m;
    LayoutOptions single;
    single.width = 1000;
    single.singleLine = true;
    EXPECT_EQ(LayOutHtml("a<br>b<p>c", m, single).Height(), 20);
    // Plain text wraps at words and breaks at line feeds.
    LayoutOptions plain;
    plain.width = 45;
    EXPECT_EQ(Runs(LayOutPlain("one two\nx", m, plain)),
              (std::vector<Placed>{{"one", 0, 0, 0, 0}, {"two", 0, 20, 0, 0}, {"x", 0, 40, 0, 0}}));
}

TEST(HtmlText, NeverReadsPastItsInput) {
    // The views end inside a tag: what is missing is not looked for beyond the end.
    const std::string backing = "<b>bold<font color=#ff0000>";
    EXPECT_EQ(Runs(Html(std::string_view(backing).substr(0, 2))), (std::vector<Placed>{{"<b", 0, 0, 0, 0}}));
    std::string_view cut = std::string_view(backing).substr(7, 15);  // "<font color=#ff"
    Tokenizer tokens(cut);
    Token t = tokens.Next();
    EXPECT_EQ(t.kind, Token::Tag);
    EXPECT_EQ(t.code, TagFont);
    EXPECT_EQ(t.text, cut);
    EXPECT_EQ(tokens.Next().kind, Token::End);
    EXPECT_EQ(ParseColor(cut.substr(12)), 0x0000FFu);  // red FF, the rest 0  // the missing digits count as 0
    for (const char* text : {"<", "</", "<font", "< >", "<>", "", "   "}) {
        Layout layout = Html(text);
        EXPECT_LE(layout.runs.size(), 2u) << text;
    }
}

TEST(HtmlText, ColoursAndPaths) {
    struct Case {
        const char* text;
        uint32_t color;
    };
    const Case colors[] = {{"#FF8000", 0x0080FF}, {"'#00ff00'", 0x00FF00}, {"\"0000ff", 0xFF0000},
                           {"zz0000", 0}, {"", 0}, {"#1", 0x10}};
    for (const Case& c : colors) EXPECT_EQ(ParseColor(c.text), c.color) << c.text;

    FixedMeasurer m;
    struct PathCase {
        const char* path;
        int width;
        const char* shown;
    };
    const PathCase paths[] = {
        {"C:\\dir\\sub\\file.txt", 190, "C:\\dir\\sub\\file.txt"},
        {"C:\\dir\\sub\\file.txt", 150, "C:\\...\\file.txt"},
        {"C:\\dir\\sub\\file.txt", 120, "...\\file.txt"},
        {"C:\\dir\\sub\\file.txt", 110, "...\\file..."},
        {"C:\\dir\\sub\\file.txt", 80, "...\\f..."},
        {"name.vec", 60, "nam..."},
    };
    for (const PathCase& c : paths) EXPECT_EQ(CompactPath(c.path, c.width, m), c.shown) << c.width;
}

namespace {

struct Sent {
    int code;
    int itemId;
    std::string stringId;
    bool checked;
    bool operator==(const Sent&) const = default;
};

struct ListFixture : testing::Test {
    ListFixture()
        : list([this](int code, const HTMLLIST_ITEM* item) {
              sent.push_back({code, item ? item->itemId : -1, item ? item->stringId : "", item && item->checked});
          },
               [](const HTMLLIST_ITEM& item) { return 50; }) {
        list.SetClientSize(200, 100);
        for (const char* id : {"a", "b", "c", "d", "e"}) list.InsertItem(id, id, 0, HTML_TEXT_HTML, 0);
        list.PlaceItems();
    }
    HtmlListLogic list;
    std::vector<Sent> sent;
};

}  // namespace

TEST_F(ListFixture, DeletingRenumbersAndKeepsTheSelectedItem) {
    EXPECT_EQ(list.TotalHeight(), 250);
    list.KeyDown(WXK_DOWN);  // no selection: the last item
    EXPECT_EQ(list.GetSelectedItem(), 4);
    ASSERT_TRUE(list.DeleteItem(2));
    EXPECT_EQ(list.Item(2)->stringId, "d");
    EXPECT_EQ(list.Item(2)->itemId, 2);
    EXPECT_EQ(list.Item(3)->itemId, 3);
    EXPECT_EQ(list.GetSelectedItem(), 3);  // still "e"
    EXPECT_EQ(list.TotalHeight(), 200);
    EXPECT_FALSE(list.DeleteItem(7));
    ASSERT_TRUE(list.DeleteItem(3));
    EXPECT_EQ(list.GetSelectedItem(), -1);
}

TEST_F(ListFixture, KeysSelectScrollAndNotify) {
    list.KeyDown(WXK_UP);  // no selection: position 0, code 1
    EXPECT_EQ(sent, (std::vector<Sent>{{HTMLLIST_SELECTIONCHANGED, 0, "a", false}}));
    list.KeyDown(WXK_UP);  // at the top: stays, and still reports
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(list.GetSelectedItem(), 0);
    for (int i = 0; i < 6; ++i) list.KeyDown(WXK_DOWN);
    EXPECT_EQ(list.GetSelectedItem(), 4);
    EXPECT_EQ(list.ScrollPos(), 150);  // the last item's bottom at the page's
    list.KeyDown(WXK_UP);
    list.KeyDown(WXK_UP);
    list.KeyDown(WXK_UP);  // item 1 at 50 is above the page
    EXPECT_EQ(list.ScrollPos(), 50);
    // Space without check boxes changes nothing.
    sent.clear();
    list.KeyDown(WXK_SPACE);
    EXPECT_TRUE(sent.empty());
    list.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX);
    list.KeyDown(WXK_SPACE);
    EXPECT_EQ(sent, (std::vector<Sent>{{HTMLLIST_ITEMCHECKED, 1, "b", true}}));
    EXPECT_FALSE(list.KeyDown('A'));
}

TEST_F(ListFixture, ClicksSelectCheckAndReportMisses) {
    list.SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX);
    list.ButtonDown({100, 60}, false);  // item 1, outside its box
    list.ButtonDown({10, 25}, true);    // item 0's box (3..18, 17..32)
    EXPECT_EQ(sent, (std::vector<Sent>{{HTMLLIST_LBUTTONDOWN, -1, "", false},
                                       {HTMLLIST_SELECTIONCHANGED, 1, "b", false},
                                       {HTMLLIST_RBUTTONDOWN, -1, "", false},
                                       {HTMLLIST_ITEMCHECKED, 0, "a", true},
                                       {HTMLLIST_SELECTIONCHANGED, 0, "a", true}}));
    EXPECT_EQ(list.GetSelectedItem(), 0);
    sent.clear();
    list.SetScrollPos(150);
    list.PlaceItems();  // items now at -150 .. 100
    list.ButtonDown({10, 99}, false);
    EXPECT_EQ(list.GetSelectedItem(), 4);
    list.DeleteItem(4);
    list.PlaceItems();
    list.ButtonDown({10, 120}, false);  // below the last item
    EXPECT_EQ(sent.back(), (Sent{HTMLLIST_SELECTIONCHANGED, -1, "", false}));
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_EQ(list.ScrollPos(), 100);  // the limit shrank with the list
}

TEST_F(ListFixture, ScrollStepsStopAtTheBounds) {
    EXPECT_FALSE(list.ScrollStep(-1));
    EXPECT_TRUE(list.ScrollStep(1));
    EXPECT_EQ(list.ScrollPos(), 50);
    EXPECT_TRUE(list.ScrollStep(1));
    EXPECT_TRUE(list.ScrollStep(1));
    EXPECT_FALSE(list.ScrollStep(1));
    EXPECT_EQ(list.ScrollPos(), 150);
    list.Wheel(120);
    EXPECT_EQ(list.ScrollPos(), 110);
    list.Wheel(-120);
    list.Wheel(-120);
    EXPECT_EQ(list.ScrollPos(), 150);
}
