#pragma once
// A small document object model over pugixml for the user-data stores. Two
// behaviours the stores rely on: looking up a child by a name that does not
// exist appends an empty child of that name, and an attribute whose text is
// empty reads as absent. Files declare encoding "GB2312" and hold GBK; in
// memory all text is UTF-8.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/errors.h"

namespace luvaro {

// A document that is not well-formed XML.
class xml_error : public error {
public:
    using error::error;
};

// One element of a document; a handle, valid while its document lives.
class xml_element {
public:
    xml_element() = default;
    explicit xml_element(pugi::xml_node node) : node_(node) {}

    std::string name() const { return node_.name(); }

    // The first child element called name; when there is none, a new empty
    // child of that name appended at the end.
    xml_element child(std::string_view name);
    // A new empty child element appended at the end.
    xml_element append(std::string_view name);
    // The child elements in document order (text and other nodes left out).
    std::vector<xml_element> children() const;
    std::size_t child_count() const;
    // Removes every child node; the attributes stay.
    void remove_children();

    // The attribute's text; nothing when the attribute is missing or empty.
    std::optional<std::string> attribute(std::string_view name) const;
    // Sets the attribute, adding it after the others when it is new.
    void set_attribute(std::string_view name, std::string_view value);

private:
    pugi::xml_node node_;
};

class xml_document {
public:
    // A document holding only the root element root_name.
    explicit xml_document(std::string_view root_name);
    xml_document(xml_document&&) noexcept = default;
    xml_document& operator=(xml_document&&) noexcept = default;

    // Parses file bytes: GBK unless the declaration names UTF-8. Only a
    // well-formed document is taken, with exactly one root element, called
    // expected_root, and nothing after it but whitespace and comments (a
    // declaration, processing instructions and a document type may stand
    // before it). Anything else raises xml_error naming source and the line,
    // in Chinese; out_of_memory_error when the document does not fit.
    static xml_document parse(std::string_view bytes, const std::string& source, std::string_view expected_root);
    // Reads and parses a file of at most max_bytes (the store's own limit);
    // io_error when it cannot be read or is larger.
    static xml_document load(const std::string& path, std::string_view expected_root, std::uintmax_t max_bytes);

    xml_element root() const;

    // The declaration version "1.0", encoding "GB2312", then the elements
    // without indentation, all as GBK bytes.
    std::string serialize() const;
    // serialize() written to path through the atomic write.
    void save(const std::string& path) const;

private:
    xml_document() = default;
    std::unique_ptr<pugi::xml_document> doc_;
};

// Reading an attribute: a missing or empty attribute gives fallback, and the
// type of fallback is the type read. Text that does not convert raises
// convert_error naming the attribute. Integers are decimal within int32; a
// byte keeps the low 8 bits of its integer; booleans are "True"/"False" in any
// letter case or a number (non-zero is true).
std::string ReadXmlAttribute(const xml_element& e, std::string_view name, const char* fallback);
std::string ReadXmlAttribute(const xml_element& e, std::string_view name, const std::string& fallback);
std::int32_t ReadXmlAttribute(const xml_element& e, std::string_view name, std::int32_t fallback);
std::uint8_t ReadXmlAttribute(const xml_element& e, std::string_view name, std::uint8_t fallback);
bool ReadXmlAttribute(const xml_element& e, std::string_view name, bool fallback);

// Writing an attribute: integers in decimal, booleans as "True" or "False".
void WriteXmlAttribute(xml_element& e, std::string_view name, std::string_view value);
void WriteXmlAttribute(xml_element& e, std::string_view name, const char* value);
void WriteXmlAttribute(xml_element& e, std::string_view name, std::int32_t value);
void WriteXmlAttribute(xml_element& e, std::string_view name, std::uint8_t value);
void WriteXmlAttribute(xml_element& e, std::string_view name, bool value);

// stem followed by n in decimal: the numbered element names ("cp3", "data0").
std::string numbered(std::string_view stem, long long n);

// A decimal int32; convert_error otherwise (what names the value in the message).
std::int32_t parse_int32(std::string_view text, std::string_view what);

// "\" lists: every part followed by "\", the last "\" removed. Splitting cuts
// at every "\": n separators give n + 1 parts, empty ones included; an empty
// text gives no parts.
std::string join_list(const std::vector<std::string>& parts);
std::string join_numbers(const std::vector<std::int32_t>& numbers);
std::vector<std::string> split_list(std::string_view text);

}  // namespace luvaro
