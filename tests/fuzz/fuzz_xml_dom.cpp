// The document reader under every XML store: parse, walk every element and
// attribute, write back.
#include "fuzz_support.h"

#include "platform/errors.h"
#include "platform/xml_dom.h"

namespace {

void walk(const luvaro::xml_element& e, int depth) {
    (void)e.attribute("name");
    (void)luvaro::ReadXmlAttribute(e, "count", std::int32_t{0});
    (void)luvaro::ReadXmlAttribute(e, "bln", false);
    if (depth > 64) return;
    for (const luvaro::xml_element& c : e.children()) walk(c, depth + 1);
}

// The root a store of the input's kind expects, so that the walk below is reached.
std::string_view expected_root(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
        for (std::string_view root : {"ver_grid", "predict", "zhgl", "alarm_calc"})
            if (text.substr(at + 1).starts_with(root)) return root;
    return "a";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        const std::string_view text = luvaro::fuzz::as_text(data, size);
        const luvaro::xml_document doc = luvaro::xml_document::parse(text, "fuzz.xml", expected_root(text));
        walk(doc.root(), 0);
        (void)doc.serialize();
    } catch (const luvaro::error&) {
    }
    return 0;
}
