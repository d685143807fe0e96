/*
 * Turns LZARI-coded GBK descriptions into lists of property rows and writes the built-in ones to
 * disk. A coded file is decoded to UTF-8, turned back to GBK to be cut into lines, and each record
 * line is scanned into a row that is merged into the set. A base file named in the header goes
 * through the same path into the same set first, so the rows of the file that names it are merged
 * onto the base's. A loading failure adds a message and loading goes on with what remains. The
 * order of the loaded list matters, since a lookup by id takes the first match.
 */
#include "editor/shell/bars/PropertyStencil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "editor/shell/lzari/Lzari.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;
using TextCodec::GbkToUtf8;
using TextCodec::Utf8ToGbk;

namespace {

// Lines as a 255-byte line buffer reads them: at most 254 bytes, through the line feed.
class LineReader {
public:
    explicit LineReader(const std::string& text) : m_text(text) {}
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The next line that is neither a comment ('/') nor empty, with its line feed; "" at the end.
    std::string ReadLine() {
        while (!AtEnd()) {
            size_t end = m_pos;
            // The limit counts the line feed, and the rest of a longer line comes back as the next
            // one: 300 last bytes without a line feed give 254 and then 46. A line of exactly 254
            // bytes leaves its line feed behind, which the next pass skips as an empty line.
            size_t limit = std::min(m_text.size(), m_pos + 254);
            while (end < limit && m_text[end] != '\n') ++end;
            if (end < limit) ++end;  // the line feed
            std::string line = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
            if (line[0] == '/' || line[0] == '\n') continue;
            return line;
        }
        return {};
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

// A small reader of the scanf directives the description lines use.
class Scanner {
public:
    explicit Scanner(const std::string& s) : m_s(s) {}
    // The cast to uint8_t is needed because isspace is undefined for negative values, which bytes
    // above 127 have where char is signed.
    void SkipSpace() {
        while (m_pos < m_s.size() && std::isspace(uint8_t(m_s[m_pos]))) ++m_pos;
    }
    // Matches at the current position without skipping blanks, so a header keyword must start at
    // the first byte of its line.
    bool Literal(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (m_s.compare(m_pos, n, word) != 0) return false;
        m_pos += n;
        return true;
    }
    bool Word(std::string& out) {
        SkipSpace();
        size_t start = m_pos;
        while (m_pos < m_s.size() && !std::isspace(uint8_t(m_s[m_pos]))) ++m_pos;
        if (m_pos == start) return false;
        out = m_s.substr(start, m_pos - start);
        return true;
    }
    // 'out' is written only when at least one digit was read. Load relies on this, and on the same
    // habit of Word, to carry a field over from the line before.
    bool Int(int& out) {
        SkipSpace();
        size_t p = m_pos;
        bool neg = false;
        if (p < m_s.size() && (m_s[p] == '+' || m_s[p] == '-')) neg = m_s[p++] == '-';
        size_t digits = p;
        long long v = 0;
        while (p < m_s.size() && std::isdigit(uint8_t(m_s[p]))) {
            // The cap keeps the next v * 10 within range however many digits follow, and the clamp
            // below brings the result into int: 99999999999 reads as 2147483647.
            v = std::min<long long>(v * 10 + (m_s[p] - '0'), LLONG_MAX / 100);
            ++p;
        }
        if (p == digits) return false;
        m_pos = p;
        v = neg ? -v : v;
        out = int(std::clamp<long long>(v, INT_MIN, INT_MAX));
        return true;
    }

private:
    // Held by reference, so the scanned string must outlive the scanner.
    const std::string& m_s;
    size_t m_pos = 0;
};

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// A base file's name as it may stand in a description: a relative path inside the folder.
bool SafeBaseName(const std::string& token) {
    fs::path p(token);
    // An absolute name has to be refused here because joining it to the folder with '/' would drop
    // the folder. With the loop below, "sub/rows.stencil" passes and "sub/../rows.stencil" does
    // not.
    if (p.is_absolute() || token.empty()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool DecodeStencilFile(const std::string& path, std::string& text, std::vector<std::string>& messages) {
    std::string coded;
    if (!ReadWhole(path, coded)) {
        messages.push_back("cannot open " + path);
        return false;
    }
    std::string gbk;
    try {
        LZARI().Decode(coded, gbk);
    } catch (const LzariError& e) {
        messages.push_back(path + ": " + e.what());
        return false;
    }
    text = GbkToUtf8(gbk);
    return true;
}

// The search runs backwards and stops at the first row of a lower level, so a level-1 row looks no
// further than the last level-0 row. After "Line" (0) and "Width" (1), a new "Width" (1)
// overwrites the old one in place; if a second "Line" (0) comes first, the new "Width" is appended
// under that one.
void Stencil::MergeProperty(const StencilPropertyRecord& record) {
    for (auto it = m_listProperty.rbegin(); it != m_listProperty.rend(); ++it) {
        if (it->m_nLevel < record.m_nLevel) break;
        if (it->m_nLevel == record.m_nLevel && it->m_strName == record.m_strName && record.m_nLevel == 1) {
            it->m_nKind = record.m_nKind;
            it->m_bEnabled = record.m_bEnabled;
            it->m_strText = record.m_strText;
            it->m_strDescription = record.m_strDescription;
            it->m_nLevel = record.m_nLevel;
            return;
        }
    }
    m_listProperty.push_back(record);
}

void Stencil::LoadText(const std::string& text, const std::string& folder, std::vector<std::string>& messages) {
    std::vector<std::string> chain;
    Load(text, folder, chain, messages);
}

bool Stencil::LoadFile(const std::string& path, std::vector<std::string>& messages) {
    std::vector<std::string> chain;
    return LoadCoded(path, fs::path(path).parent_path().string(), chain, messages);
}

bool Stencil::LoadCoded(const std::string& path, const std::string& folder, std::vector<std::string>& chain,
                        std::vector<std::string>& messages) {
    std::error_code ec;
    // The canonical form makes two spellings of one path compare equal; otherwise a cycle could go
    // unnoticed until the depth limit.
    std::string key = fs::weakly_canonical(path, ec).string();
    if (ec) key = path;
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
        messages.push_back(path + ": base files form a cycle");
        return false;
    }
    // With LoadFile the outermost file gets here with an empty chain and its eighth nested base
    // with 8 entries, which still passes; a ninth is refused.
    if (int(chain.size()) > kMaxBaseDepth) {
        messages.push_back(path + ": base files nested too deep");
        return false;
    }
    std::string text;
    if (!DecodeStencilFile(path, text, messages)) return false;
    // The chain holds just the files being loaded at the moment, so the key is taken off again
    // once the file's rows are in. 'folder' is handed on unchanged, so nested bases are looked up
    // there too, not beside the base that names them.
    chain.push_back(key);
    Load(text, folder, chain, messages);
    chain.pop_back();
    return true;
}

void Stencil::Load(const std::string& utf8, const std::string& folder, std::vector<std::string>& chain,
                   std::vector<std::string>& messages) {
    // Lines are measured in the stored code page.
    const std::string text = Utf8ToGbk(utf8);
    LineReader reader(text);
    // Four significant lines are taken as the header whatever they hold, so a file that leaves one
    // out loses its first record to it. The third is read but not looked at.
    std::string header[4];
    for (std::string& h : header) h = GbkToUtf8(reader.ReadLine());

    std::string name;
    int id = 0;
    bool hasName = false, hasId = false;
    {
        Scanner s(header[0]);
        hasName = s.Literal("StencilName") && s.Word(name);
    }
    {
        Scanner s(header[1]);
        hasId = s.Literal("StencilID") && s.Int(id);
    }
    std::string base;
    {
        Scanner s(header[3]);
        if (!(s.Literal("ExtendFileName") && s.Word(base))) base.clear();
    }
    // "NULL" stands for no base file. The result of LoadCoded is not used: a base that fails
    // leaves its message and this file's own rows are still read.
    if (!base.empty() && base != "NULL") {
        if (!SafeBaseName(base))
            messages.push_back("base file outside the description folder: " + base);
        else
            LoadCoded((fs::path(folder) / base).string(), folder, chain, messages);
    }

    // Declared outside the loop so that values carry over: after "Width 2 1 0 wide 1", the line
    // "Height 2" gives Height with kind 2, enabled 1, text "0", description "wide" and level 1.
    StencilPropertyRecord rec;
    while (!reader.AtEnd()) {
        std::string line = reader.ReadLine();
        // Comments or empty lines at the end of the text leave AtEnd false with nothing more to
        // return; without this check the last record would be merged again.
        if (line.empty()) break;
        line = GbkToUtf8(line);
        Scanner s(line);
        // Fields a short line does not give keep the previous line's values.
        if (s.Word(rec.m_strName) && s.Int(rec.m_nKind) && s.Int(rec.m_bEnabled) && s.Word(rec.m_strText) &&
            s.Word(rec.m_strDescription))
            s.Int(rec.m_nLevel);
        MergeProperty(rec);
    }
    // The outermost file's header wins over its base files'.
    if (hasName) m_strName = name;
    if (hasId) m_nID = id;
}

StencilList LoadStencilFiles(const std::string& folder, std::vector<std::string>& messages) {
    StencilList list;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string fileName = it->path().filename().string();
        size_t dot = fileName.rfind('.');
        if (dot == std::string::npos || fileName.substr(dot) != ".stencil") continue;
        files.push_back(it->path().string());
    }
    // Directory order is unspecified. Sorting decides which set wins when two share an id and
    // which one is first, the fallback of FindStencilById.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        auto set = std::make_unique<Stencil>();
        if (set->LoadFile(path, messages)) list.push_back(std::move(set));
    }
    return list;
}

Stencil* FindStencilById(const StencilList& list, int id) {
    for (const auto& s : list)
        if (s->m_nID == id) return s.get();
    return list.empty() ? nullptr : list.front().get();
}

// The 0 for other kinds is also the id of a set whose files give none; with no such set
// FindStencilById falls back to the first one.
int StencilIdForKind(int objectKind) {
    switch (objectKind) {
    case 17: case 25: case 28: return 1;  // tubes, line arcs, double polylines
    case 16: case 22: return 2;           // text along a path, text around a circle
    case 15: return 3;                    // Bezier curves
    case 33: return 4;                    // arrows
    case 20: return 5;                    // arcs
    case 26: return 6;                    // stars
    case 27: return 7;                    // random lines
    case 30: return 8;                    // crosses
    case 2: return 9;                     // groups
    case 35: return 10;                   // four-way arrows
    default: return 0;
    }
}

int StencilTextVersion(const std::string& text) {
    // The third significant line of our own descriptions reads "Version N" (the reader skips it).
    size_t at = 0;
    while (at < text.size()) {
        // A last line without a line feed makes find answer npos, which min turns into the text's
        // length; 'at' then passes the end and the loop stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("Version ", 0) == 0) return std::atoi(line.c_str() + 8);
    }
    return -1;
}

namespace {

// The version of an installed description file; -1 when it cannot be read or names none.
int InstalledVersion(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string coded((std::istreambuf_iterator<char>(in)), {});
    std::string text;
    try {
        // The text stays in GBK here: the line feed and "Version " are ASCII, and no second byte
        // of a GBK character equals a line feed, so the search works unconverted.
        LZARI().Decode(coded, text);
    } catch (const std::exception&) {
        return -1;
    }
    return StencilTextVersion(text);
}

}  // namespace

int InstallStencilFiles(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    int written = 0;
    for (const BuiltinStencil& b : BuiltinStencils()) {
        fs::path path = fs::path(folder) / b.fileName;
        // A present file is kept unless it is one of ours of an older version.
        if (fs::exists(path, ec)) {
            const int installed = InstalledVersion(path);
            // With a built-in version of 3, an installed 2 is replaced, while an installed 3 or 4,
            // or a file without a version, is kept.
            if (installed < 0 || installed >= StencilTextVersion(b.text)) continue;
        }
        std::string coded = LZARI().Encode(Utf8ToGbk(b.text));
        fs::path tmp = path;
        // LoadStencilFiles looks at what follows the last dot, so a leftover ".new" file is not
        // loaded as a description.
        tmp += ".new";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(coded.data(), std::streamsize(coded.size()));
            if (!out) continue;
        }
        // The stream is closed by the end of its block before this, as Windows does not normally
        // rename a file that is open for writing.
        fs::rename(tmp, path, ec);
        if (!ec) ++written;
    }
    return written;
}
