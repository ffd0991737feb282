/*
 * Moves user data between GBK or UTF-8 file bytes and a pugixml tree that holds UTF-8. Loading
 * runs read_file, then parse, which decodes the bytes, refuses NUL characters, builds the tree and
 * lets check_top_level reduce it to a single root. Saving runs the other way: serialize writes the
 * tree as UTF-8 and converts the whole text to GBK, and the result goes to the atomic write.
 * Elements are handles into the tree that the document owns. The typed attribute readers and
 * writers rest on attribute and set_attribute, so an empty attribute gives the fallback for every
 * type.
 */
#include "platform/xml_dom.h"

#include <algorithm>
#include <charconv>

#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace {

bool is_element(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

// Changes A to Z only. Bytes of 0x80 and above pass unchanged, so UTF-8 text stays intact and the
// result does not depend on a locale.
std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// True when the declaration at the start of bytes names UTF-8; anything else
// (GB2312, GBK, no declaration) is read as GBK.
bool declares_utf8(std::string_view bytes) {
    // A byte order mark settles the matter before the declaration is looked at, whatever encoding
    // that names.
    if (bytes.starts_with("\xEF\xBB\xBF")) return true;
    if (!bytes.starts_with("<?xml")) return false;
    const std::size_t end = bytes.find("?>");
    // Without a closing "?>" the whole input is searched; the parser reports the broken
    // declaration later.
    const std::string decl = lower_ascii(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
    const std::size_t at = decl.find("encoding");
    if (at == std::string::npos) return false;
    const std::size_t quote = decl.find_first_of("\"'", at);
    if (quote == std::string::npos) return false;
    // quote + 1 is at most the length of decl, a position compare accepts, so a quote at the very
    // end simply fails to match.
    return decl.compare(quote + 1, 5, "utf-8") == 0 || decl.compare(quote + 1, 4, "utf8") == 0;
}

std::size_t count_question_marks(std::string_view s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '?'));
}

// The document as GBK. A character GBK cannot hold is written as a numeric
// character reference, so that it survives instead of turning into "?". The
// markup itself is ASCII, so such characters only stand in attribute values.
std::string to_gbk_with_references(std::string_view utf8) {
    // Each character lost in the conversion shows up as one extra "?". Equal counts therefore mean
    // nothing was lost, and the slow pass below is skipped. No GBK character has the byte of "?"
    // as its second byte, so counting bytes is enough.
    std::string gbk = utf8_to_gbk(utf8);
    if (count_question_marks(gbk) == count_question_marks(utf8)) return gbk;
    std::string out;
    out.reserve(gbk.size() + 16);
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        out.append(utf8.substr(i, run - i));
        i = run;
        if (i >= utf8.size()) break;
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 110xxxxx starts 2 bytes, 1110xxxx 3, 11110xxx 4.
        // Anything else, such as a stray continuation byte, is taken alone.
        const std::size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        const std::string_view ch = utf8.substr(i, n);
        i += ch.size();
        // A real "?" was already copied with the ASCII run above, so here "?" can only mean that
        // GBK lacks the character.
        if (std::string enc = utf8_to_gbk(ch); enc != "?") {
            out += enc;
            continue;
        }
        // substr cuts a sequence that runs past the end of the text, so ch is then shorter than n
        // and must not be decoded.
        if (n == 1 || ch.size() != n) {
            out += '?';  // not UTF-8 at all
            continue;
        }
        // The lead byte's payload bits come first, then six bits from each following byte. F0 9F
        // 98 80 goes 0, 0x1F, 0x7D8, 0x1F600 and is written as "&#128512;".
        std::uint32_t cp = n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
        out += "&#";
        out += std::to_string(cp);
        out += ';';
    }
    return out;
}

// What went wrong, in the user's words, for each way the parser fails.
const char* status_text(pugi::xml_parse_status status) {
    // Each text continues the sentence of malformed_text right after the line number. Running out
    // of memory does not get here, since parse throws for it first.
    switch (status) {
        case pugi::status_unrecognized_tag: return "有无法识别的标记";
        case pugi::status_bad_pi: return "的处理指令有误";
        case pugi::status_bad_comment: return "的注释有误";
        case pugi::status_bad_cdata: return "的 CDATA 段有误";
        case pugi::status_bad_doctype: return "的文档类型声明有误";
        case pugi::status_bad_pcdata: return "的文本有误";
        case pugi::status_bad_start_element: return "的起始标记有误";
        case pugi::status_bad_attribute: return "的属性有误";
        case pugi::status_bad_end_element: return "的结束标记有误";
        case pugi::status_end_element_mismatch: return "的结束标记与起始标记不配对，或元素没有结束";
        default: return "有误";
    }
}

// "文件 <source> 不是有效的 XML 文件：第 <n> 行<what>", n counted up to offset in text.
std::string malformed_text(const std::string& source, std::string_view text, std::size_t offset, std::string_view what) {
    offset = std::min(offset, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    return "文件 " + source + " 不是有效的 XML 文件：第 " + std::to_string(line) + " 行" + std::string(what);
}

// One root element called expected_root; before it only the declaration (as
// the first node), processing instructions and a document type, after it
// nothing (comments and whitespace are not kept by the parser). The nodes
// before the root are dropped: serialize() writes its own declaration.
void check_top_level(pugi::xml_document& doc, const std::string& source, std::string_view expected_root) {
    const std::string bad = "文件 " + source + " 不是有效的 XML 文件：";
    // Empty until the root element is met, so it also tells whether a node stands before or after
    // the root.
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
            case pugi::node_element:
                if (root) throw xml_error(bad + "有不止一个根元素");
                root = n;
                break;
            case pugi::node_declaration:
            case pugi::node_pi:
            case pugi::node_doctype:
                if (root) throw xml_error(bad + "根元素之后还有其他内容");
                if (n.type() == pugi::node_declaration && n != doc.first_child())
                    throw xml_error(bad + "XML 声明不在文件开头");
                break;
            default:
                // Text and CDATA beside the root end up here, and the message depends on the side
                // they stand on.
                throw xml_error(bad + (root ? "根元素之后还有其他内容" : "根元素之前有文本"));
        }
    }
    // From here on root is a child of doc, which the removal loop at the end needs in order to
    // stop.
    if (!root) throw xml_error(bad + "没有根元素");
    if (expected_root != root.name())
        throw xml_error("文件 " + source + " 不是本程序所需的文件：根元素是“" + std::string(root.name()) + "”，应为“" +
                        std::string(expected_root) + "”");
    while (doc.first_child() != root) doc.remove_child(doc.first_child());
}

// pugixml hands over its output in pieces, so write appends; what already stands in out, such as
// the declaration, is kept.
struct string_writer final : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

// A lookup that misses changes the document, and the next save writes the added element. Use
// children() to look without adding.
xml_element xml_element::child(std::string_view name) {
    const std::string key(name);
    for (pugi::xml_node n = node_.first_child(); n; n = n.next_sibling())
        if (is_element(n) && key == n.name()) return xml_element(n);
    return append(name);
}

xml_element xml_element::append(std::string_view name) {
    return xml_element(node_.append_child(std::string(name).c_str()));
}

// The list is taken at the time of the call: elements appended later are not in it, while changes
// made through its handles reach the document.
std::vector<xml_element> xml_element::children() const {
    std::vector<xml_element> out;
    for (pugi::xml_node n = node_.first_child(); n; n = n.next_sibling())
        if (is_element(n)) out.emplace_back(n);
    return out;
}

std::size_t xml_element::child_count() const {
    std::size_t count = 0;
    for (pugi::xml_node n = node_.first_child(); n; n = n.next_sibling())
        if (is_element(n)) ++count;
    return count;
}

// Takes the first child anew each time, because a removed node can no longer lead to its sibling.
void xml_element::remove_children() {
    while (pugi::xml_node n = node_.first_child()) node_.remove_child(n);
}

// pugixml answers a missing attribute with an empty handle, so both cases are tested together.
std::optional<std::string> xml_element::attribute(std::string_view name) const {
    const pugi::xml_attribute a = node_.attribute(std::string(name).c_str());
    if (!a || *a.value() == '\0') return std::nullopt;
    return std::string(a.value());
}

// An empty value leaves the attribute in the file, yet attribute() then reports it as absent. The
// value ends at its first NUL, as it is passed on as a C string.
void xml_element::set_attribute(std::string_view name, std::string_view value) {
    const std::string key(name);
    pugi::xml_attribute a = node_.attribute(key.c_str());
    if (!a) a = node_.append_attribute(key.c_str());
    a.set_value(std::string(value).c_str());
}

// The pugixml document sits on the heap, so moving an xml_document leaves its address, and with it
// every xml_element handle, valid.
xml_document::xml_document(std::string_view root_name) : doc_(std::make_unique<pugi::xml_document>()) {
    doc_->append_child(std::string(root_name).c_str());
}

xml_document xml_document::parse(std::string_view bytes, const std::string& source, std::string_view expected_root) {
    return guard_load_memory(source, [&] {
        // Decoding comes first, so that the offsets and line numbers in the messages all refer to
        // the same UTF-8 text.
        const std::string text = declares_utf8(bytes) ? std::string(bytes) : gbk_to_utf8(bytes);
        // The parser stops at a NUL byte and would take what stands before it
        // as the whole document.
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
            throw xml_error(malformed_text(source, text, nul, "有空字符"));
        xml_document d;
        d.doc_ = std::make_unique<pugi::xml_document>();
        // As a fragment, so that several root elements and text beside the
        // root become nodes that can be refused instead of being passed over.
        constexpr unsigned options =
            pugi::parse_default | pugi::parse_fragment | pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype;
        // load_buffer works on its own copy, so text may go away when the lambda ends. The
        // encoding is fixed to UTF-8 because the declaration may still name GB2312.
        const pugi::xml_parse_result r = d.doc_->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
        // pugixml reports exhausted memory as a status; thrown as bad_alloc it leaves through
        // guard_load_memory like any other failed allocation.
        if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();
        if (!r) throw xml_error(malformed_text(source, text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0)),
                                               status_text(r.status)));
        check_top_level(*d.doc_, source, expected_root);
        return d;
    });
}

xml_document xml_document::load(const std::string& path, std::string_view expected_root, std::uintmax_t max_bytes) {
    // The path doubles as the source named in parse's messages. Reading stands inside the guard
    // too, as the file's bytes need memory as well.
    return guard_load_memory(path, [&] { return parse(read_file(path, max_bytes), path, expected_root); });
}

xml_element xml_document::root() const { return xml_element(doc_->document_element()); }

std::string xml_document::serialize() const {
    string_writer w;
    w.out = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";
    // Without format_no_declaration pugixml would add a declaration of its own after the one
    // written above.
    doc_->save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    w.out += "\r\n";
    return to_gbk_with_references(w.out);
}

// serialize() finishes before the write starts, so a failure while building the text leaves the
// existing file alone.
void xml_document::save(const std::string& path) const { write_file_atomic(path, serialize()); }

std::string numbered(std::string_view stem, long long n) {
    std::string s(stem);
    s += std::to_string(n);
    return s;
}

std::int32_t parse_int32(std::string_view text, std::string_view what) {
    std::string_view digits = text;
    // from_chars takes a "-" but no "+", so one "+" is removed first; the last test below then
    // refuses "+-5".
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    // "12a" stops short of end, and "2147483648" comes back as out of range; both are refused, as
    // are blanks around the number.
    const auto r = std::from_chars(digits.data(), end, value);
    if (digits.empty() || r.ec != std::errc() || r.ptr != end || (text.starts_with('+') && digits.starts_with('-')))
        throw convert_error("“" + std::string(text) + "”不是有效的整数（" + std::string(what) + "）");
    return value;
}

// This overload keeps a string literal from choosing the bool one, which a pointer converts to
// more readily than to std::string. fallback must not be null.
std::string ReadXmlAttribute(const xml_element& e, std::string_view name, const char* fallback) {
    if (auto v = e.attribute(name)) return std::move(*v);
    return fallback;
}

std::string ReadXmlAttribute(const xml_element& e, std::string_view name, const std::string& fallback) {
    return ReadXmlAttribute(e, name, fallback.c_str());
}

std::int32_t ReadXmlAttribute(const xml_element& e, std::string_view name, std::int32_t fallback) {
    const auto v = e.attribute(name);
    return v ? parse_int32(*v, name) : fallback;
}

std::uint8_t ReadXmlAttribute(const xml_element& e, std::string_view name, std::uint8_t fallback) {
    const auto v = e.attribute(name);
    // "300" gives 44 and "-1" gives 255.
    return v ? static_cast<std::uint8_t>(parse_int32(*v, name) & 0xFF) : fallback;
}

bool ReadXmlAttribute(const xml_element& e, std::string_view name, bool fallback) {
    const auto v = e.attribute(name);
    if (!v) return fallback;
    // The two words are tried before the number, so other text such as "yes" ends in parse_int32's
    // convert_error.
    const std::string low = lower_ascii(*v);
    if (low == "true") return true;
    if (low == "false") return false;
    return parse_int32(*v, name) != 0;
}

void WriteXmlAttribute(xml_element& e, std::string_view name, std::string_view value) { e.set_attribute(name, value); }

// Without this overload a string literal would go to the bool one and be written as "True".
void WriteXmlAttribute(xml_element& e, std::string_view name, const char* value) {
    e.set_attribute(name, std::string_view(value));
}

void WriteXmlAttribute(xml_element& e, std::string_view name, std::int32_t value) {
    e.set_attribute(name, std::to_string(value));
}

void WriteXmlAttribute(xml_element& e, std::string_view name, std::uint8_t value) {
    // to_string takes the byte as an int, so 65 is written as "65" and not as a letter.
    e.set_attribute(name, std::to_string(value));
}

void WriteXmlAttribute(xml_element& e, std::string_view name, bool value) {
    e.set_attribute(name, value ? "True" : "False");
}

// An empty list and a list of one empty part both give an empty text, which split_list reads as no
// parts.
std::string join_list(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += p + "\\";
    if (!out.empty()) out.pop_back();
    return out;
}

std::string join_numbers(const std::vector<std::int32_t>& numbers) {
    std::vector<std::string> parts;
    parts.reserve(numbers.size());
    for (std::int32_t n : numbers) parts.push_back(std::to_string(n));
    return join_list(parts);
}

// Cutting at single bytes works because the text is UTF-8, where a "\" byte is never part of a
// longer character; in GBK it can be. "1\2\" gives "1", "2" and an empty part.
std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('\\', start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace luvaro
