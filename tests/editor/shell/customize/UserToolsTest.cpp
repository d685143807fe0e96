// The user tools: their arguments split and their macros substituted without any shell, the program
// looked up and started with its folder, a tool that cannot start reported, the first tools chosen
// from the desktop's defaults, and the tools kept in the settings store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <stdlib.h>

#include "editor/shell/customize/DesktopApps.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/customize/UserTools.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder of its own and an empty settings store, so the programs,
// desktop entries and stored tools it meets are the ones it wrote itself. The text functions are
// tested without the fixture, since they touch neither disk nor store. The other tests put small
// scripts and desktop files under the folder, then hand its paths over in a Context or an Env.
// From there Prepare works out a launch without starting anything, Run starts it, and DefaultTools
// picks the first tools from the files present at the time of the call.
class UserToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than a
        // literal; afterwards the same string holds the folder's real name.
        std::string pattern = "/tmp/korvo-tools-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        CDrawXmlSetting::UserRoot().Clear();
    }
    void TearDown() override {
        CDrawXmlSetting::UserRoot().Clear();
        fs::remove_all(dir);
    }
    void WriteFile(const fs::path& path, const std::string& text, bool executable = false) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the mode changes. Linux refuses to run a file that is still open for writing.
        std::ofstream(path) << text;
        // Replaces the mode by read, write and execute for the owner. Without this step the file
        // stays non-executable, which the test of tools that cannot start relies on.
        if (executable) fs::permissions(path, fs::perms::owner_all);
    }
    // A desktop of the test's own: folders for the XDG lists and a program folder.
    DesktopApps::Env Desktop() {
        // All five places lie inside the scratch folder, so the defaults and programs of the
        // machine running the test have no say. Nothing is created here: a folder exists only once
        // a test writes into it.
        DesktopApps::Env env;
        env.configHome = (dir / "config").string();
        env.configDirs = (dir / "etc").string();
        env.dataHome = (dir / "data").string();
        env.dataDirs = (dir / "share").string();
        env.path = (dir / "bin").string();
        return env;
    }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

// Quotes group blanks and may open in the middle of a word, an empty pair still gives one empty
// argument, and a backslash is special only before a quote inside quotes: back\slash keeps its
// own.
TEST(UserToolArguments, AreSplitLikeACommandLineWithoutAShell) {
    const struct {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix and\"post", {"prefix andpost"}},
        {"\"\"", {""}},
        {"\"say \\\"hi\\\"\" back\\slash", {"say \"hi\"", "back\\slash"}},
        // Shell syntax means nothing here.
        {"$(rm -rf x); echo `id` | cat > f", {"$(rm", "-rf", "x);", "echo", "`id`", "|", "cat", ">", "f"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUserTools::SplitArguments(c.text), c.args) << c.text;
        // The round trip compares argument lists, not texts, because joining may quote differently
        // from the original. It fails if joining loses an empty argument, a blank or an inner
        // quote.
        EXPECT_EQ(CUserTools::SplitArguments(CUserTools::JoinArguments(c.args)), c.args) << c.text;
    }
}

TEST(UserToolArguments, MacrosStandForTheActiveDrawing) {
    const CUserTools::Context saved{"/home/u/my drawings/plan one.vec", "/home/u", "/bin", ""};
    // With no drawing path, $(FilePath) becomes empty while $(FileDir) falls back to the second
    // field, /home/u. Unknown or unclosed macros stay as typed.
    const CUserTools::Context none{"", "/home/u", "/bin", ""};
    const struct {
        const char* text;
        const CUserTools::Context* context;
        const char* out;
    } cases[] = {{"$(FilePath)", &saved, "/home/u/my drawings/plan one.vec"},
                 {"$(FileDir)", &saved, "/home/u/my drawings"},
                 {"$(FileName)", &saved, "plan one.vec"},
                 {"--in=$(FileDir)/x", &saved, "--in=/home/u/my drawings/x"},
                 {"$(Unknown) $(FilePath", &saved, "$(Unknown) $(FilePath"},
                 {"$(FilePath)", &none, ""},
                 {"$(FileDir)", &none, "/home/u"}};
    for (const auto& c : cases) EXPECT_EQ(CUserTools::Substitute(c.text, *c.context), c.out) << c.text;
}

TEST_F(UserToolsTest, ADrawingWithBlanksInItsNameStaysOneArgument) {
    WriteFile(dir / "bin" / "viewer", "#!/bin/sh\n", true);
    // The second $(FilePath) has no quotes, yet the path "a b; c.vec" must arrive whole. That
    // holds only if the arguments are split before the macros are replaced.
    const CUserTool tool{"看", "viewer", "-o \"$(FilePath)\" $(FilePath) $(FileName)", "$(FileDir)"};
    const CUserTools::Context context{(dir / "a b; c.vec").string(), "/home/u", (dir / "bin").string(), ""};
    const CUserTools::Launch launch = CUserTools::Prepare(tool, context);
    ASSERT_EQ(launch.error, "");
    EXPECT_EQ(launch.program, (dir / "bin" / "viewer").string());
    // argv[0] is the command as typed, "viewer", while launch.program holds the full path found in
    // the bin folder.
    const std::vector<std::string> argv = {"viewer", "-o", context.drawingPath, context.drawingPath, "a b; c.vec"};
    EXPECT_EQ(launch.argv, argv);
    EXPECT_EQ(launch.folder, dir.string());
    // Without a saved drawing the macros stand for nothing: the tool is not made ready.
    const CUserTools::Launch bare = CUserTools::Prepare(tool, {"", dir.string(), (dir / "bin").string(), ""});
    EXPECT_NE(bare.error, "");
    EXPECT_TRUE(bare.argv.empty());
}

TEST_F(UserToolsTest, AToolRunsItsProgramWithTheArgumentsInItsFolder) {
    // The program writes what it was given and where it ran into a file.
    const fs::path out = dir / "ran.txt";
    // The script writes to ran.txt.part and renames it at the end, so once ran.txt exists it is
    // complete and the waiting loop cannot read half of it. The brackets around each argument show
    // where one ends and the next begins.
    WriteFile(dir / "bin" / "record",
              "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" + out.string() + ".part\"\nmv \"" +
                  out.string() + ".part\" \"" + out.string() + "\"\n",
              true);
    fs::create_directories(dir / "work dir");
    const std::string drawing = (dir / "work dir" / "图 1.vec").string();
    WriteFile(drawing, "x");
    const CUserTool tool{"记录", "record", "--file $(FilePath) \"$(FileName)\" plain", "$(FileDir)"};
    ASSERT_EQ(CUserTools::Run(tool, {drawing, "/home/u", (dir / "bin").string(), ""}), "");
    // Run does not wait for the program to finish, so the test polls for its output: 500 rounds of
    // 20 ms, about 10 seconds at most.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(ReadAll(out), (dir / "work dir").string() + "\n[--file]\n[" + drawing + "]\n[图 1.vec]\n[plain]\n");
}

TEST_F(UserToolsTest, AToolThatCannotStartSaysSo) {
    // Written without the execute bit: such a file counts as not found, with the same message as a
    // missing one.
    WriteFile(dir / "bin" / "notexec", "#!/bin/sh\n");
    // Executable, so the third case gets past the program lookup and fails on its folder. That
    // tool has no label, and the message names it by its command.
    WriteFile(dir / "bin" / "fine", "#!/bin/sh\n", true);
    const std::string path = (dir / "bin").string();
    const struct {
        CUserTool tool;
        const char* message;
    } cases[] = {
        {{"甲", "missing-program", "", ""}, "工具“甲”无法启动：找不到程序“missing-program”。"},
        {{"乙", "notexec", "", ""}, "工具“乙”无法启动：找不到程序“notexec”。"},
        {{"", "fine", "", "/no/such/folder"}, "工具“fine”无法启动：初始目录“/no/such/folder”不存在。"},
    };
    for (const auto& c : cases) EXPECT_EQ(CUserTools::Run(c.tool, {"", "/home/u", path, ""}), c.message);
}

TEST_F(UserToolsTest, AToolOnTheDrawingsFileNeedsASavedDrawing) {
    WriteFile(dir / "bin" / "fine", "#!/bin/sh\n", true);
    const std::string path = (dir / "bin").string();
    // Path empty but name set means a drawing that was never saved; both empty, as in the next
    // context, means no drawing at all. Each has its own message.
    const CUserTools::Context unsaved{"", "/home/u", path, "未命名1"};
    const CUserTools::Context none{"", "/home/u", path, ""};
    const CUserTools::Context saved{(dir / "plan.vec").string(), "/home/u", path, "plan.vec"};
    const std::string notSaved = "工具“甲”要用当前图形的文件，但图形“未命名1”还没有保存。请先保存图形，再启动这个工具。";
    const std::string noDrawing = "工具“甲”要用当前图形的文件，但没有打开的图形。";
    // One file macro in the arguments, the initial folder or the command is enough to refuse the
    // launch. $(Unknown) is not such a macro, so that tool is made ready even with an unsaved
    // drawing.
    const struct {
        CUserTool tool;
        const CUserTools::Context* context;
        std::string message;
    } cases[] = {
        {{"甲", "fine", "$(FileDir)/x", ""}, &unsaved, notSaved},
        {{"甲", "fine", "--name=$(FileName)", ""}, &unsaved, notSaved},
        {{"甲", "fine", "", "$(FileDir)"}, &unsaved, notSaved},
        {{"甲", "$(FileDir)/fine", "", ""}, &unsaved, notSaved},
        {{"甲", "fine", "$(FilePath)", ""}, &none, noDrawing},
        {{"甲", "fine", "$(FilePath) $(FileName)", "$(FileDir)"}, &saved, ""},
        {{"甲", "fine", "-v $(Unknown)", ""}, &unsaved, ""},
        {{"甲", "fine", "", ""}, &none, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUserTools::Prepare(c.tool, *c.context).error, c.message) << c.tool.arguments << c.tool.initialDir;
}

// Field codes are dropped, even a quoted "%u", which leaves no empty argument behind, and %%
// becomes a single percent sign.
TEST(DesktopExec, FieldCodesAndQuotesAreResolved) {
    const struct {
        const char* exec;
        std::vector<std::string> args;
    } cases[] = {{"gedit %U", {"gedit"}},
                 {"\"/opt/my editor/bin/ed\" --new-window %f", {"/opt/my editor/bin/ed", "--new-window"}},
                 {"env A=1 pinta %F", {"env", "A=1", "pinta"}},
                 {"tool --rate=100%% \"%u\"", {"tool", "--rate=100%"}},
                 {"say \"a \\\"b\\\"\"", {"say", "a \"b\""}}};
    for (const auto& c : cases) EXPECT_EQ(DesktopApps::SplitExec(c.exec), c.args) << c.exec;
}

TEST_F(UserToolsTest, TheFirstToolsAreTheDesktopsEditorsElseInstalledOnes) {
    // The same Env serves all three calls; only the files beneath it change, so each call has to
    // look at the disk again.
    DesktopApps::Env env = Desktop();
    // No defaults, nothing installed: the first names of the lists; the file manager opens the drawing's folder.
    std::vector<CUserTool> tools = CUserTools::DefaultTools(env);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].label, "文本编辑器");
    EXPECT_EQ(tools[1].label, "图片编辑器");
    EXPECT_EQ(tools[2], (CUserTool{"文件管理器", "xdg-open", "$(FileDir)", ""}));
    // Installed programs of the lists.
    WriteFile(dir / "bin" / "mousepad", "#!/bin/sh\n", true);
    WriteFile(dir / "bin" / "kolourpaint", "#!/bin/sh\n", true);
    tools = CUserTools::DefaultTools(env);
    EXPECT_EQ(tools[0].command, "mousepad");
    EXPECT_EQ(tools[1].command, "kolourpaint");
    // The desktop's defaults: the user's own list first; a picture viewer is no picture editor.
    WriteFile(dir / "config" / "mimeapps.list",
              "[Added Associations]\ntext/plain=other.desktop;\n[Default Applications]\ntext/plain=my-editor.desktop\n"
              "image/png=viewer.desktop;painter.desktop;\n");
    // The Exec line is split into command and arguments: the quoted "/opt/my editor" becomes the
    // command, --plain the arguments, and %F disappears. This entry lies in the user's data
    // folder, the next two in the shared one, so both places are searched.
    WriteFile(dir / "data" / "applications" / "my-editor.desktop",
              "[Desktop Entry]\nName=My Editor\nExec=\"/opt/my editor\" --plain %F\nCategories=Utility;TextEditor;\n");
    // Listed first for image/png, so finding painter below proves that the search goes on past an
    // unsuitable entry. Of the two, only this one has the Viewer category.
    WriteFile(dir / "share" / "applications" / "viewer.desktop",
              "[Desktop Entry]\nExec=viewer %f\nCategories=Graphics;RasterGraphics;Viewer;\n");
    WriteFile(dir / "share" / "applications" / "painter.desktop",
              "[Desktop Entry]\nExec=painter %U\nCategories=Graphics;2DGraphics;RasterGraphics;\n");
    tools = CUserTools::DefaultTools(env);
    EXPECT_EQ(tools[0].command, "/opt/my editor");
    EXPECT_EQ(tools[0].arguments, "--plain");
    EXPECT_EQ(tools[1].command, "painter");
    EXPECT_EQ(tools[1].arguments, "");
}

TEST_F(UserToolsTest, ToolsAreKeptAndTheFirstOnesComeOnlyWithoutAny) {
    CUserTools tools;
    EXPECT_FALSE(tools.Load());
    ASSERT_TRUE(tools.AddDefaultsIfEmpty(Desktop()));
    // Drops the two editors and leaves the file manager, now at index 0, whose arguments are
    // changed next. The quotes in them must survive the store.
    tools.Tools().erase(tools.Tools().begin(), tools.Tools().begin() + 2);
    tools.Tools()[0].arguments = "--select \"$(FilePath)\"";
    tools.Save();

    CUserTools next;
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Tools(), tools.Tools());
    // One stored tool is enough to keep the defaults away, so the two deleted editors do not come
    // back.
    EXPECT_FALSE(next.AddDefaultsIfEmpty(Desktop()));
    EXPECT_EQ(next.Tools().size(), 1u);
}

}  // namespace
