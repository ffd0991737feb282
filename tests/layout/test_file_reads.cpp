// Outside src/platform/, a file is read only through the platform's bounded
// read (read_file with a limit, read_file_at_most, read_lines). A file stream,
// a C stream, a descriptor opened for reading, a QFile or a text browser
// loading a page anywhere else fails here, named by file and line, unless the
// allow list below names it with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Finds reads of files by matching patterns against source text, then holds the result for the
// src/ tree against an allow list. Each file passes through code_only first, so a pattern cannot
// match inside a comment or literal, and the offsets found there still give the right line.
// file_reads_in yields line and rule pairs, and file_reads_in_tree adds the path to each. The rule
// text is the key that joins a find to its allow list entry, so the two must be spelled alike. The
// first test checks the patterns on small snippets, the second applies them to the real sources.
struct found_read {
    int line = 0;
    std::string rule;
    bool operator==(const found_read&) const = default;
};

// The text with comments, string and character literals blanked out (line
// breaks kept, so line numbers stay right).
std::string code_only(const std::string& text) {
    // Characters are overwritten in place and none are removed, so an offset in the result is the
    // same offset in the input.
    std::string out = text;
    enum class at { code, line_comment, block_comment, string, character } state = at::code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case at::code:
            // Only the first slash is blanked here; the second is blanked on the next pass, in the
            // line_comment state.
            if (c == '/' && next == '/') {
                state = at::line_comment;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = at::block_comment;
                out[i] = ' ';
            } else if (c == '"') {
                // a raw string R"(...)" holds no quote that ends it early in this tree
                state = at::string;
            } else if (c == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(out[i - 1])) != 0)) {
                // Without the digit check, the mark in 1'000 would open a literal and hide the
                // code after it up to the next apostrophe.
                state = at::character;  // not a digit separator (40'000'000)
            }
            break;
        case at::line_comment:
            // The line break ends the comment and is itself kept, as line_of counts it.
            if (c == '\n') state = at::code;
            else out[i] = ' ';
            break;
        case at::block_comment:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = at::code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case at::string:
        case at::character:
            // An escape is taken as a pair, so the quote in \" does not end the literal. A
            // backslash before a line break is blanked alone further down, which keeps the break.
            if (c == '\\' && next != '\n') {
                out[i] = out[i + 1] = ' ';
                ++i;
            } else if ((state == at::string && c == '"') || (state == at::character && c == '\'')) {
                // The closing quote stays in the text, as the opening one does; only what lies
                // between them is blanked.
                state = at::code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

int line_of(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The argument text of the call whose "(" is at open_paren.
std::string call_arguments(const std::string& code, std::size_t open_paren) {
    // The opening parenthesis raises the depth to 1, so nested calls do not end the search: for
    // (p.c_str(), O_RDWR) the inner pair goes to 2 and back, and the result is "p.c_str(),
    // O_RDWR". Parentheses within literals are already blanked.
    int depth = 0;
    for (std::size_t i = open_paren; i < code.size(); ++i) {
        if (code[i] == '(') ++depth;
        if (code[i] == ')' && --depth == 0) return code.substr(open_paren + 1, i - open_paren - 1);
    }
    // With no matching parenthesis, everything up to the end of the text counts as arguments.
    return code.substr(open_paren + 1);
}

// Every way of reading a file other than the bounded read, in one file's text.
std::vector<found_read> file_reads_in(const std::string& text) {
    const std::string code = code_only(text);
    std::vector<found_read> found;
    struct rule {
        const char* name;
        std::regex pattern;
    };
    // Static, so the patterns are compiled once and not again for each file scanned. The word
    // boundary keeps ofstream out of the first rule, and the last character class of the
    // descriptor rule keeps out a qualified member such as pack_reader::read.
    static const std::vector<rule> rules = {
        {"file stream", std::regex(R"(\b(basic_)?i?fstream\b|\bfilebuf\b)")},
        {"C stream", std::regex(R"(\b(fopen|fopen64|freopen|fdopen|fread|fgets|fscanf)\s*\()")},
        {"descriptor read", std::regex(R"((^|[^\w>.])::\s*(read|pread|readv)\s*\()")},
        {"mapped file", std::regex(R"(\bmmap\s*\()")},
        {"QFile", std::regex(R"(\bQFile\b|\breadAll\s*\()")},
        {"page loaded by a text browser", std::regex(R"(\bsetSource\s*\()")},
    };
    // Finds are grouped by rule, not ordered by line; a caller that needs line order must sort.
    for (const rule& r : rules)
        for (auto it = std::sregex_iterator(code.begin(), code.end(), r.pattern); it != std::sregex_iterator(); ++it)
            found.push_back({line_of(code, static_cast<std::size_t>(it->position())), r.name});
    // open() / openat() of the system, not a member called open: a read unless
    // it is write-only or opens a folder
    static const std::regex open_call(R"(([\w.>:]*)\bopen(at)?\s*\()");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), open_call); it != std::sregex_iterator(); ++it) {
        const std::string prefix = (*it)[1];
        // The prefix is the run of word characters, dots, colons and > just before the name. For
        // page->open( it is only ">", since the minus sign ends the run, and that is enough to
        // tell a member call.
        if (prefix.ends_with(".") || prefix.ends_with(">")) continue;
        // A bare "::" is the system call; a longer prefix such as extend_links_page:: names a
        // member of a class.
        if (prefix.ends_with("::") && prefix != "::") continue;
        // The match ends with the parenthesis, so its last character is where the arguments start.
        const std::size_t paren = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::string args = call_arguments(code, paren);
        // The flags are looked for by name in the whole argument text, which may run over several
        // lines; the find is still reported at the line where the call starts.
        const bool reads = args.find("O_RDONLY") != std::string::npos || args.find("O_RDWR") != std::string::npos;
        if (reads && args.find("O_DIRECTORY") == std::string::npos)
            found.push_back({line_of(code, static_cast<std::size_t>(it->position())), "descriptor opened for reading"});
    }
    return found;
}

// What may read a file its own way, each with why.
struct allowed_read {
    const char* file;  // below src/
    // Must equal a rule name from file_reads_in, or the text given there to open calls. An entry
    // covers all finds of that rule in the file, not a single line.
    const char* rule;
    const char* reason;
};
const std::vector<allowed_read> allowed_reads = {
    {"shell/user_config_pack.cpp", "descriptor opened for reading",
     "the .sst pack is read forward block by block: only a regular file, each block measured against the file's "
     "size and the index and the restored bytes against their limits"},
    {"shell/user_config_pack.cpp", "descriptor read", "the blocks of that same pack reader"},
    {"shell/ui/tf_help.cpp", "page loaded by a text browser",
     "the help is the program's own HTML; the browser loads its pages, pictures and links itself"},
};

struct tree_read {
    std::string file;
    found_read read;
};

std::vector<tree_read> file_reads_in_tree(const fs::path& src) {
    std::vector<tree_read> out;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // Forward slashes on every platform, so the path compares equal to the allow list's
        // spelling.
        const std::string rel = e.path().lexically_relative(src).generic_string();
        // The slash belongs to the test: a sibling folder whose name merely begins with "platform"
        // is still scanned.
        if (rel.starts_with("platform/")) continue;  // the bounded read itself and its helpers
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const found_read& r : file_reads_in(text.str())) out.push_back({rel, r});
    }
    return out;
}

bool is_allowed(const tree_read& r) {
    // File and rule must both match in the same entry; a listed file that starts reading in
    // another way is still reported.
    return std::any_of(allowed_reads.begin(), allowed_reads.end(),
                       [&](const allowed_read& a) { return r.file == a.file && r.read.rule == a.rule; });
}

}  // namespace

TEST(FileReads, EachWayOfReadingAFileIsFoundAndNothingElse) {
    struct snippet {
        const char* code;
        std::vector<found_read> want;
    };
    const std::vector<snippet> cases = {
        {"std::ifstream in(path, std::ios::binary);", {{1, "file stream"}}},
        {"std::fstream f;\nstd::string line;\nwhile (std::getline(f, line)) {}", {{1, "file stream"}}},
        {"ifstream in(p);", {{1, "file stream"}}},
        {"constexpr long n = 40'000'000;\nstd::ifstream in(p);", {{2, "file stream"}}},
        {"int x;\nFILE* f = std::fopen(p.c_str(), \"rb\");", {{2, "C stream"}}},
        {"fread(buf, 1, n, f);", {{1, "C stream"}}},
        {"int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);", {{1, "descriptor opened for reading"}}},
        {"fd = open(p.c_str(),\n         O_RDWR);", {{1, "descriptor opened for reading"}}},
        {"n = ::read(fd, buf, sizeof buf);", {{1, "descriptor read"}}},
        {"void* m = mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);", {{1, "mapped file"}}},
        {"QFile f(name);\nf.open(QIODevice::ReadOnly);\nconst QByteArray b = f.readAll();",
         {{1, "QFile"}, {3, "QFile"}}},
        {"browser->setSource(QUrl::fromLocalFile(p));", {{1, "page loaded by a text browser"}}},
        // what is not a read of a file
        {"// std::ifstream is not used here\nconst char* t = \"fopen(x)\";", {}},
        {"/* ::read(fd, b, n) */ int a = 0;", {}},
        {"int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);", {}},
        {"int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);", {}},
        {"dialog.open();\npage->open(link);\nvoid extend_links_page::open(trend_link* link) {}", {}},
        {"std::string bytes = read_file(path, max_bytes);\nQFileDialog d; QFileInfo i(p);", {}},
        {"std::string pack_reader::read(std::size_t n) { return {}; }\nr.read(to, n);", {}},
        {"std::istringstream in(text);\nstd::getline(in, line);", {}},
    };
    for (const snippet& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<found_read> got = file_reads_in(c.code);
        // Brings the finds from rule order into line order, the order in which the expected lists
        // are written.
        std::sort(got.begin(), got.end(), [](const found_read& a, const found_read& b) { return a.line < b.line; });
        EXPECT_EQ(got.size(), c.want.size());
        // A wrong count does not stop the test, so the loop ends at the shorter list and stays
        // within both.
        for (std::size_t i = 0; i < std::min(got.size(), c.want.size()); ++i) {
            EXPECT_EQ(got[i].line, c.want[i].line);
            EXPECT_EQ(got[i].rule, c.want[i].rule);
        }
    }
}

TEST(FileReads, OutsideThePlatformEveryFileIsReadThroughTheBoundedRead) {
    const fs::path src = fs::path(LUVARO_SOURCE_DIR) / "src";
    const std::vector<tree_read> found = file_reads_in_tree(src);
    // An empty result would let the loop below pass without checking anything, as a wrong source
    // path holding no matches would; the assertion stops the test first.
    ASSERT_FALSE(found.empty()) << "the allowed readers were not found: is " << src << " the source tree?";
    for (const tree_read& r : found)
        EXPECT_TRUE(is_allowed(r)) << "src/" << r.file << ":" << r.read.line << " reads a file by " << r.read.rule
                                   << " and not through read_file(path, limit), read_file_at_most or read_lines";
    // an entry of the allow list that no longer matches anything is taken out
    for (const allowed_read& a : allowed_reads)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const tree_read& r) { return r.file == a.file && r.read.rule == a.rule; }))
            << "allow list entry without a read: src/" << a.file << " (" << a.rule << ")";
}
