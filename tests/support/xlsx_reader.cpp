/*
 * Turns the bytes of an .xlsx file into a map of cells that tests can compare. The archive is read
 * from its end: the end record leads to the central directory, whose entries lead to the packed
 * data, which is copied or inflated into a map by file name. The sheet reader then takes the
 * workbook, the shared strings and the first worksheet from that map. Strings must be loaded
 * before cells, because a text cell holds just an index into them. Faults found on the way become
 * gtest failures, and what was read so far is returned.
 */
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <pugixml.hpp>

#include "platform/file_io.h"
#include "support/test_support.h"

namespace luvaro::test {
namespace {

// Zip numbers are little-endian, so the highest byte is taken first and shifted up: 50 4B 05 06
// gives 0x06054b50. An offset past the end throws std::out_of_range from at().
std::uint32_t le(const std::string& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
    return v;
}

std::string inflate_raw(const std::string& in, std::size_t expected) {
    std::string out(expected, '\0');
    z_stream z{};
    // Negative window bits select raw deflate, since zip entries carry no zlib header or checksum
    // trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call has to finish the stream, so the output must already have the full size; a size
    // given too small ends without Z_STREAM_END.
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    EXPECT_EQ(rc, Z_STREAM_END);
    out.resize(z.total_out);
    return out;
}

}  // namespace

std::map<std::string, std::string> unzip(const std::string& b) {
    std::map<std::string, std::string> files;
    if (b.size() < 22) {
        ADD_FAILURE() << "not a zip archive";
        return files;
    }
    // The end record has 22 fixed bytes, then an optional comment, so the search starts at the
    // last possible place and steps back. The size check above keeps this subtraction from
    // wrapping.
    std::size_t eocd = b.size() - 22;
    while (eocd > 0 && le(b, eocd, 4) != 0x06054b50) --eocd;
    if (le(b, eocd, 4) != 0x06054b50) {
        ADD_FAILURE() << "no end of central directory";
        return files;
    }
    const std::uint32_t count = le(b, eocd + 10, 2);
    std::size_t at = le(b, eocd + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (le(b, at, 4) != 0x02014b50) {
            ADD_FAILURE() << "damaged central directory";
            return files;
        }
        const std::uint32_t method = le(b, at + 10, 2);
        const std::uint32_t packed = le(b, at + 20, 4);
        const std::uint32_t size = le(b, at + 24, 4);
        const std::uint32_t name_len = le(b, at + 28, 2);
        const std::uint32_t extra_len = le(b, at + 30, 2);
        const std::uint32_t comment_len = le(b, at + 32, 2);
        const std::uint32_t local = le(b, at + 42, 4);
        const std::string name = b.substr(at + 46, name_len);
        // The local header has 30 fixed bytes and its own name and extra lengths, which can differ
        // from the directory's. With local 0, a 15-byte name and no extra field, data starts at
        // 45.
        const std::size_t data = local + 30 + le(b, local + 26, 2) + le(b, local + 28, 2);
        const std::string raw = b.substr(data, packed);
        if (method == 0) files[name] = raw;
        else if (method == 8) files[name] = inflate_raw(raw, size);
        else ADD_FAILURE() << name << ": compression method " << method;
        at += 46 + name_len + extra_len + comment_len;
    }
    return files;
}

xlsx_sheet read_first_sheet(const std::string& path) {
    xlsx_sheet sheet;
    const std::map<std::string, std::string> files = unzip(test::file_bytes(path));
    pugi::xml_document book;
    const auto wb = files.find("xl/workbook.xml");
    if (wb == files.end() || !book.load_string(wb->second.c_str())) {
        ADD_FAILURE() << "no xl/workbook.xml";
        return sheet;
    }
    sheet.name = book.child("workbook").child("sheets").child("sheet").attribute("name").as_string();

    std::vector<std::string> shared;
    if (const auto ss = files.find("xl/sharedStrings.xml"); ss != files.end()) {
        pugi::xml_document d;
        d.load_string(ss->second.c_str());
        // An si without a direct t still adds an empty string, which keeps later indexes in step.
        for (pugi::xml_node si : d.child("sst").children("si")) shared.push_back(si.child("t").text().as_string());
    }
    const auto ws = files.find("xl/worksheets/sheet1.xml");
    pugi::xml_document d;
    if (ws == files.end() || !d.load_string(ws->second.c_str())) {
        ADD_FAILURE() << "no xl/worksheets/sheet1.xml";
        return sheet;
    }
    for (pugi::xml_node row : d.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c")) {
            const std::string ref = c.attribute("r").as_string();
            std::int32_t col = 0;
            std::size_t k = 0;
            while (k < ref.size() && ref[k] >= 'A' && ref[k] <= 'Z') col = col * 26 + (ref[k++] - 'A' + 1);
            const std::int32_t r = std::stoi(ref.substr(k)) - 1;
            const std::string v = c.child("v").text().as_string();
            xlsx_cell cell;
            if (std::string(c.attribute("t").as_string()) == "s") {
                const auto idx = static_cast<std::size_t>(std::stoul(v));
                EXPECT_LT(idx, shared.size()) << ref;
                if (idx < shared.size()) cell.text = shared[idx];
            } else {
                cell.text = v;
                cell.number = true;
            }
            sheet.cells[{r, col - 1}] = cell;
        }
    return sheet;
}

}  // namespace luvaro::test
