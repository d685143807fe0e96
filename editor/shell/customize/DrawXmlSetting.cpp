/*
 * Keeps settings as named text in two process-wide element trees and converts typed values to and
 * from that text. A caller picks a key with OpenKey or FindKey, and the value calls then work on
 * the children of that current key; numbers are kept as decimal text, while rectangles, points,
 * word arrays and archived objects pass through CArchive into hex digits. LoadXml and SaveXml move
 * a whole tree between memory and disk. Objects for the same hive share one tree, so a change made
 * through one is seen by the others. Loading replaces the root's children, so keys are to be
 * opened after it.
 */
#include "editor/shell/customize/DrawXmlSetting.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "attributes/records/GuidText.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace {

// Only '<' and '&' matter here, as ExtractElement looks for tags by their '<'. Escaping '&' too
// keeps the step reversible: the text "&lt;" is stored as "&amp;lt;".
std::string EscapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

std::string UnescapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A single pass never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<". The loop's
    // own ++i accounts for the last character of each sequence.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "&lt;") == 0) { out += '<'; i += 3; }
        else if (text.compare(i, 5, "&amp;") == 0) { out += '&'; i += 4; }
        else out += text[i];
    }
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// Cuts the element named 'name' out of 'text'; 'body' gets what lies between its tags.
bool ExtractElement(std::string& text, const std::string& name, std::string& body) {
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const size_t start = text.find(open);
    if (start == std::string::npos) return false;
    const size_t from = start + open.size();
    // Counts open elements of this same name, so in "<A><A>..</A></A>" the inner closing tag
    // brings the depth from 2 to 1 and only the outer one ends the element. Tags with other names
    // are passed over.
    int depth = 1;
    size_t i = from;
    while (i + close.size() <= text.size()) {
        if (text[i] == '<') {
            if (i + open.size() < text.size() && text.compare(i, open.size(), open) == 0) {
                ++depth;
                i += open.size();
                continue;
            }
            if (text.compare(i, close.size(), close) == 0) {
                if (--depth == 0) {
                    // The body is copied before the erase, because both positions refer to the
                    // uncut text. If no matching close is found, 'text' and 'body' stay unchanged.
                    body = text.substr(from, i - from);
                    text.erase(start, i + close.size() - start);
                    return true;
                }
                i += close.size();
                continue;
            }
        }
        ++i;
    }
    return false;
}

}  // namespace

// ---- CDrawXMLNode ----

CDrawXMLNode* CDrawXMLNode::FindChild(const std::string& name) const {
    for (const auto& child : m_children)
        if (child->m_name == name) return child.get();
    return nullptr;
}

// The node itself stays where it is when the vector grows, so the pointer answered remains good
// until the node is deleted.
CDrawXMLNode* CDrawXMLNode::AddChild(std::unique_ptr<CDrawXMLNode> node) {
    node->m_pParent = this;
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

bool CDrawXMLNode::DeleteChild(CDrawXMLNode* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

void CDrawXMLNode::Clear() {
    m_value.clear();
    m_children.clear();
}

size_t CDrawXMLNode::Write(std::string& buf, size_t pos) const {
    std::string text;
    // A root has no parent and takes the key form even when empty. An element with children is
    // written without its own value.
    if (m_children.empty() && m_pParent) {
        text = "<" + m_name + ">\"" + EscapeValue(m_value) + "\"</" + m_name + ">\n";
        buf.insert(pos, text);
        return text.size();
    }
    text = "<" + m_name + ">\n";
    buf.insert(pos, text);
    size_t n = text.size();
    // 'n' counts what has been inserted so far: after the four characters of "<A>\n" the first
    // child goes in at pos + 4, the next one behind that child's text.
    for (const auto& child : m_children) n += child->Write(buf, pos + n);
    text = "</" + m_name + ">\n";
    buf.insert(pos + n, text);
    return n + text.size();
}

bool CDrawXMLNode::Parse(std::string& text) {
    Clear();
    if (text.empty() || text[0] != '<') return false;
    const size_t gt = text.find('>');
    if (gt == std::string::npos) return false;
    // The name comes from the text, so loading a file also renames the root to whatever its outer
    // tag says.
    m_name = text.substr(1, gt - 1);
    std::string body;
    if (!ExtractElement(text, m_name, body)) return false;
    body = Trim(body);
    if (body.empty()) return true;
    if (body[0] == '"') {
        // Drops the first and last characters as the quotes: a body of "abc" with its quotes has 5
        // characters and gives the 3 between them. A single quote character gives an empty value.
        m_value = body.size() >= 2 ? UnescapeValue(body.substr(1, body.size() - 2)) : std::string();
        return true;
    }
    if (body[0] != '<') return false;
    // Each child cuts itself off the front of 'body', so the loop ends once nothing is left. The
    // next child must begin directly with '<'; blanks between children make the parse fail, which
    // is why LoadXml joins lines without their line ends.
    for (;;) {
        auto child = std::make_unique<CDrawXMLNode>();
        if (!child->Parse(body)) return false;
        AddChild(std::move(child));
        if (body.empty()) return true;
    }
}

// ---- CDrawXmlSetting ----

CDrawXmlSetting::CDrawXmlSetting(bool machine, bool readOnly) : m_bMachine(machine), m_bReadOnly(readOnly) {
    CDrawXMLNode& root = GetRootNode();
    // Both roots are created with these names, so this takes effect only when a root's name has
    // since become empty, as after parsing text that starts with "<>".
    if (root.GetName().empty()) root.SetName(machine ? "LOCAL_MACHINE" : "CURRENT_USER");
}

CDrawXMLNode& CDrawXmlSetting::MachineRoot() {
    // Created on first use and then shared by all settings objects in the process.
    static CDrawXMLNode root("LOCAL_MACHINE");
    return root;
}

CDrawXMLNode& CDrawXmlSetting::UserRoot() {
    static CDrawXMLNode root("CURRENT_USER");
    return root;
}

std::string CDrawXmlSetting::RemoveSpaces(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != ' ') out += c;
    return out;
}

std::vector<std::string> CDrawXmlSetting::SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    if (path.empty()) return parts;
    std::string full = path;
    // The added backslash lets the loop close the last part like the others: "Bars\Main Bar" gives
    // "Bars" and "MainBar", with or without a backslash at its end. Two in a row give an empty
    // part, which is kept.
    if (full.back() != '\\') full += '\\';
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '\\') {
            parts.push_back(RemoveSpaces(full.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

// Refused for a read-only object even if the key exists, since the walk may add elements; the
// current key is then left as it was. FindKey is the way to reach keys without changing the tree.
bool CDrawXmlSetting::OpenKey(const std::string& path) {
    if (m_bReadOnly) return false;
    CDrawXMLNode* node = &GetRootNode();
    for (const auto& part : SplitKeyPath(path)) {
        CDrawXMLNode* next = node->FindChild(part);
        node = next ? next : node->AddChild(std::make_unique<CDrawXMLNode>(part));
    }
    m_pCurrentKey = node;
    return true;
}

bool CDrawXmlSetting::FindKey(const std::string& path) {
    // The path is remembered whether or not the key is found. A failed search also clears the
    // current key, so later value calls fail instead of working on the previous key.
    m_strLastPath = path;
    CDrawXMLNode* node = &GetRootNode();
    for (const auto& part : SplitKeyPath(path)) {
        node = node->FindChild(part);
        if (!node) {
            m_pCurrentKey = nullptr;
            return false;
        }
    }
    m_pCurrentKey = node;
    return true;
}

bool CDrawXmlSetting::DeleteValue(const std::string& name) {
    if (!m_pCurrentKey) return false;
    CDrawXMLNode* child = m_pCurrentKey->FindChild(name);
    return child && m_pCurrentKey->DeleteChild(child);
}

bool CDrawXmlSetting::DeleteKey(const std::string& path, bool machine) {
    if (m_bReadOnly) return false;
    // The hive comes from the argument, not from the one this object was made for.
    CDrawXMLNode* node = machine ? &MachineRoot() : &UserRoot();
    for (const auto& part : SplitKeyPath(path)) {
        node = node->FindChild(part);
        if (!node) return false;
    }
    CDrawXMLNode* parent = node->GetParent();
    // Only a root has no parent, so an empty path, which leads to the root, is refused.
    if (!parent) return false;
    // Forgotten before the node is freed; value calls then fail until a key is opened again.
    if (node == m_pCurrentKey) m_pCurrentKey = nullptr;
    return parent->DeleteChild(node);
}

// Values and subkeys are children of the same kind, so naming a subkey gives its own text, which
// is normally empty. The pointer refers into the tree and lasts only as long as that element.
const std::string* CDrawXmlSetting::GetValueText(const std::string& name) const {
    if (!m_pCurrentKey) return nullptr;
    const CDrawXMLNode* child = m_pCurrentKey->FindChild(RemoveSpaces(name));
    return child ? &child->GetValue() : nullptr;
}

bool CDrawXmlSetting::SetValueText(const std::string& name, const std::string& text) {
    if (m_bReadOnly || !m_pCurrentKey) return false;
    const std::string key = RemoveSpaces(name);
    CDrawXMLNode* child = m_pCurrentKey->FindChild(key);
    // An existing value is overwritten in place and keeps its position in the file; a new one goes
    // last.
    if (!child) child = m_pCurrentKey->AddChild(std::make_unique<CDrawXMLNode>(key));
    child->SetValue(text);
    return true;
}

bool CDrawXmlSetting::Write(const std::string& name, int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return SetValueText(name, buf);
}

bool CDrawXmlSetting::Write(const std::string& name, uint32_t value) {
    // Large values are stored as negative numbers: 4294967295 is written as "-1", and the unsigned
    // Read casts -1 back to 4294967295.
    return Write(name, static_cast<int>(value));
}

bool CDrawXmlSetting::WriteBinary(const std::string& name, const uint8_t* data, size_t count) {
    std::string text;
    text.reserve(count * 2);
    char buf[3];
    for (size_t i = 0; i < count; ++i) {
        // Two digits a byte, zero-padded, so that ReadBinary can pair them up: the bytes 10 and
        // 255 become "0aff".
        std::snprintf(buf, sizeof buf, "%02x", data[i]);
        text += buf;
    }
    return SetValueText(name, text);
}

bool CDrawXmlSetting::Write(const std::string& name, const wxRect& rect) {
    return WriteArchived(name, [&rect](CArchive& ar) {
        // Edges are stored instead of the size: x 10 with width 100 stores right 110, and Read
        // gets the width back as 110 - 10.
        ar << int32_t(rect.x) << int32_t(rect.y) << int32_t(rect.x + rect.width) << int32_t(rect.y + rect.height);
    });
}

bool CDrawXmlSetting::Write(const std::string& name, const wxPoint& point) {
    // A five-element word array: its count, then the words.
    CArchive ar;
    ar << uint32_t(5) << uint32_t(point.x) << uint32_t(point.y) << uint32_t(0) << uint32_t(0) << uint32_t(0);
    return WriteBinary(name, ar.GetBuffer().data(), ar.GetBuffer().size());
}

bool CDrawXmlSetting::Write(const std::string& name, const std::vector<uint16_t>& words) {
    CArchive ar;
    ar << uint32_t(words.size());
    for (uint16_t w : words) ar << w;
    return WriteBinary(name, ar.GetBuffer().data(), ar.GetBuffer().size());
}

bool CDrawXmlSetting::Read(const std::string& name, std::string& text) const {
    const std::string* value = GetValueText(name);
    if (!value) {
        text.clear();
        return false;
    }
    text = *value;
    return true;
}

bool CDrawXmlSetting::Read(const std::string& name, int& value) const {
    const std::string* text = GetValueText(name);
    if (!text) return false;
    // Text that does not start with a number reads as 0 and still answers true; false means only
    // that the value is missing.
    value = std::atoi(text->c_str());
    return true;
}

bool CDrawXmlSetting::Read(const std::string& name, uint32_t& value) const {
    const std::string* text = GetValueText(name);
    if (!text) return false;
    value = static_cast<uint32_t>(std::atol(text->c_str()));
    return true;
}

bool CDrawXmlSetting::ReadBinary(const std::string& name, std::vector<uint8_t>& bytes) const {
    const std::string* text = GetValueText(name);
    // An odd number of digits cannot be whole bytes. Empty text is accepted and gives an empty
    // block.
    if (!text || text->size() % 2 != 0) return false;
    std::vector<uint8_t> out(text->size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = HexValue((*text)[2 * i]), lo = HexValue((*text)[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // For example "1f" gives 1 * 16 + 15 = 31. The result is built in 'out', so a bad digit
        // leaves the caller's bytes untouched.
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    bytes = std::move(out);
    return true;
}

bool CDrawXmlSetting::WriteArchived(const std::string& name, const std::function<void(CArchive&)>& store) {
    CArchive ar;
    store(ar);
    return WriteBinary(name, ar.GetBuffer().data(), ar.GetBuffer().size());
}

bool CDrawXmlSetting::ReadArchived(const std::string& name, const std::function<bool(CArchive&)>& load) const {
    std::vector<uint8_t> bytes;
    if (!ReadBinary(name, bytes)) return false;
    try {
        CArchive ar(std::move(bytes));
        return load(ar);
    } catch (const CArchiveException&) {
        return false;
    }
}

namespace {
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
}  // namespace

void CDrawXmlSetting::WriteClassRecord(CArchive& ar, const CArchivedClass& cls) {
    // The order tag, schema, length, name must match ReadClassRecord. The name has no terminator;
    // its length tells where the object's own data begins.
    ar << kNewClassTag << cls.schema << uint16_t(cls.name.size());
    ar.Write(cls.name.data(), cls.name.size());
}

void CDrawXmlSetting::WriteNullRecord(CArchive& ar) { ar << kNullTag; }

bool CDrawXmlSetting::ReadClassRecord(CArchive& ar, const CArchivedClass& expected, bool& isNull) {
    isNull = false;
    uint16_t tag;
    ar >> tag;
    if (tag == kNullTag) {
        isNull = true;
        return true;
    }
    if (tag != kNewClassTag) return false;  // a reference to an earlier class cannot start a value
    uint16_t schema, length;
    ar >> schema >> length;
    // The stored length is compared before the name is read, so a wrong record cannot cause a
    // large allocation or read.
    if (length != expected.name.size() || schema != expected.schema) return false;
    std::string className(length, '\0');
    ar.Read(className.data(), length);
    return className == expected.name;
}

bool CDrawXmlSetting::Read(const std::string& name, wxRect& rect) const {
    return ReadArchived(name, [&rect](CArchive& ar) {
        int32_t l, t, r, b;
        // If the bytes run short this throws before 'rect' is assigned, so the caller's rectangle
        // keeps its value.
        ar >> l >> t >> r >> b;
        rect = wxRect(l, t, r - l, b - t);
        return true;
    });
}

bool CDrawXmlSetting::Read(const std::string& name, wxPoint& point) const {
    return ReadArchived(name, [&point](CArchive& ar) {
        uint32_t count;
        ar >> count;
        // Two words are enough, as only x and y are used. The five words that Write stores take 20
        // bytes, and 20 / 4 = 5 just passes. This test comes before the vector is sized from the
        // stored count.
        if (count < 2 || count > ar.GetRemaining() / 4) return false;  // more words claimed than bytes hold
        std::vector<uint32_t> words(count);
        for (auto& w : words) ar >> w;
        // The signed cast restores negative coordinates, which were stored as large unsigned
        // words.
        point = wxPoint(static_cast<int32_t>(words[0]), static_cast<int32_t>(words[1]));
        return true;
    });
}

bool CDrawXmlSetting::Read(const std::string& name, std::vector<uint16_t>& words) const {
    return ReadArchived(name, [&words](CArchive& ar) {
        uint32_t count;
        ar >> count;
        // Dividing the remaining bytes, rather than doubling the count, avoids overflow for a huge
        // count.
        if (count > ar.GetRemaining() / 2) return false;  // more words claimed than bytes hold
        std::vector<uint16_t> out(count);
        for (auto& w : out) ar >> w;
        words = std::move(out);
        return true;
    });
}

// ---- files ----

std::string CDrawXmlSetting::TreeText(const CDrawXMLNode& root) {
    std::string text;
    root.Write(text, 0);
    return text;
}

std::string CDrawXmlSetting::FileBytes(const CDrawXMLNode& root) {
    const std::string gbk = TextCodec::Utf8ToGbk(TreeText(root));
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 16);
    for (char c : gbk) {
        // Adding '\r' after the conversion works because the second byte of a GBK character is
        // never as low as '\n'.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool CDrawXmlSetting::LoadXml(int hive, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text, line;
    while (std::getline(in, line)) {
        // Removes the CR of a CR LF ending; the file is opened in binary mode, so it is still
        // there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
    }
    // Checked before the tree is touched, because Parse begins by clearing the root.
    if (in.bad()) return false;
    text = TextCodec::GbkToUtf8(text);
    CDrawXMLNode& root = hive == currentUser ? UserRoot() : MachineRoot();
    return root.Parse(text);
}

bool CDrawXmlSetting::SaveXml(int hive, const std::string& path) {
    const CDrawXMLNode& root = hive == currentUser ? UserRoot() : MachineRoot();
    const std::string bytes = FileBytes(root);
    // The tree text holds at least the root's tags, so empty bytes mean that the conversion gave
    // nothing; an existing file is then not replaced.
    if (bytes.empty()) return false;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    // Made in the target's own folder because rename cannot move a file across file systems.
    const std::string temp = DataPaths::MakeTempFile(".DrawInterface", ".tmp", dir);
    if (temp.empty()) return false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings write errors, such as a full disk, to light before the test below. The
        // enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
