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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        const luvaro::xml_document doc = luvaro::xml_document::parse(luvaro::fuzz::as_text(data, size), "fuzz.xml");
        walk(doc.root(), 0);
        (void)doc.serialize();
    } catch (const luvaro::error&) {
    }
    return 0;
}
