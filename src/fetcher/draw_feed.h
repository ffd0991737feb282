#pragma once
// The draw-results feed: which list a game reads, and what its newest entry says.
// Nothing here touches the network or keeps state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvaro::drawsync {

inline constexpr std::string_view feed_path = "/static/info/kaijiang/xml/";
inline constexpr std::string_view feed_file = "/list.xml";

// Feed code of a game given by its exact name in GBK bytes: "sd" for 福彩3D,
// "pls" for 体彩排列三, nothing for any other name.
std::optional<std::string_view> feed_code(std::string_view game_name_gbk);

// base + feed_path + code + feed_file; a trailing '/' of base is dropped.
std::string feed_address(std::string_view base, std::string_view code);

// The three attributes of the feed's newest entry, UTF-8; a missing attribute is empty.
struct feed_entry {
    std::string expect;
    std::string opencode;
    std::string opentime;
};

// The first child element of the document element of an XML list. The list's
// declared encoding is honoured (GB2312/GBK, UTF-8, UTF-16). Nothing when the
// text is not well-formed XML or the list has no entry.
std::optional<feed_entry> newest_entry(std::string_view xml);

// The issue as the caller's history writes it: a longer text keeps its 3rd to
// 11th characters, five characters or fewer get the century ("19" before a
// leading 9, else "20"), six to nine stay. Nothing when the text is empty or the
// result is not all decimal digits.
std::optional<std::string> normalise_issue(std::string_view expect);

// The decimal digits of an opencode in their order ("1,2,3" gives "123").
std::string digits_of(std::string_view opencode);

// A normalised issue, the caller's newest issue and the entry give the answer:
// the result line "issue digits time" in GBK, cut to at most max_bytes on a
// character boundary, and whether the issue is newer.
struct feed_answer {
    std::string line_gbk;
    bool newer = false;
};
std::optional<feed_answer> answer_for(const feed_entry& entry, std::int32_t newest_issue, std::size_t max_bytes);

}  // namespace luvaro::drawsync
