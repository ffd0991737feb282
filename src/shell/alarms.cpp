/*
 * Stores alarm conditions in ini files and past alarms in an XML ring of slots, and checks the
 * conditions against the last draw record. A load fills the shared alarm_conditions and tells of
 * those that cannot fire here; the check passes over the same ones, compiles the others and puts
 * what holds into the next slot of the ring, which the slot functions then walk game by game.
 * Loading has to come before saving: a file whose load failed is marked refused, and the savers
 * look at that mark so as not to write over what it holds.
 */
#include "shell/alarms.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "data/data_globals.h"
#include "data/draw_table.h"
#include "data/text_routines.h"
#include "indicators/formula_compiler.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"
#include "platform/xml_dom.h"
#include "shell/shell_globals.h"

namespace luvaro {

// ---------------------------------------------------------------- condition files

std::string default_alarm_conditions_file() {
    // The name follows the play way in force, so the default file changes with it: 3 positions and
    // 0 extras give save\alarm_set_p30.ini.
    return program_file("save\\alarm_set_p" + std::to_string(position_count) + std::to_string(extra_count) + ".ini");
}

std::string alarm_history_file() { return program_file("save\\alarm_calc.xml"); }

std::size_t append_alarm_conditions(std::vector<talarminfodata>& list, const std::vector<talarminfodata>& added) {
    // The comparison comes first because the sizes are unsigned: a list already past the capacity
    // would otherwise wrap round to an enormous room. With room for 2 and 5 added, the first 2 go
    // in and 2 is returned, which tells the caller that some were left out.
    const std::size_t room = list.size() < alarm_conditions_capacity ? alarm_conditions_capacity - list.size() : 0;
    const std::size_t n = std::min(room, added.size());
    list.insert(list.end(), added.begin(), added.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

namespace {

// The keys the program writes for every condition, in their order: a
// section without one of them was cut short.
constexpr const char* alarm_condition_keys[] = {"str_caption", "str_zb", "str_param", "bln_addition"};

// Why a condition file read as text is not one the program wrote whole (cut
// short, emptied, or something else under its name); nothing when it is.
std::optional<std::string> alarm_file_problem(const ini_file& f, std::size_t& count) {
    std::int32_t claimed = 0;
    if (!f.has_key("basic", "i_count") || !parse_profile_int(f.read_string("basic", "i_count", ""), claimed))
        return std::string("没有条件个数（[basic] 中的 i_count）");
    if (claimed < 0) return "条件个数 " + std::to_string(claimed) + " 不对";
    // Only the sections that will be loaded are checked, so a fault beyond the capacity does not
    // refuse the file. The caller's count stays as it was when i_count itself is missing,
    // unreadable or negative.
    count = std::min<std::size_t>(static_cast<std::size_t>(claimed), alarm_conditions_capacity);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string section = "data" + std::to_string(i);
        for (const char* key : alarm_condition_keys)
            if (!f.has_key(section, key))
                return "记有 " + std::to_string(claimed) + " 个条件，第 " + std::to_string(i + 1) + " 个条件（[" +
                       section + "]）却缺少 " + key + "，文件不完整";
        const std::string flag = f.read_string(section, "bln_addition", "");
        if (flag != "0" && flag != "1")
            return "第 " + std::to_string(i + 1) + " 个条件（[" + section + "]）的 bln_addition 不是 0 或 1";
    }
    return std::nullopt;
}

}  // namespace

// A missing file is an empty list and no fault, while one that is there but incomplete ends in an
// io_error that LoadAlarmConditions turns into a message. An empty path means the default file of
// the play way in force.
std::vector<talarminfodata> read_alarm_conditions(const std::string& path, std::string* beyond_capacity) {
    const std::string file = path.empty() ? default_alarm_conditions_file() : path;
    ini_file f;
    std::size_t n = 0;
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone counts as present and
    // goes through the checked read below. Only a name that does not exist at all is taken for an
    // empty list.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        mark_file_refused(file, false);
    } else {
        refuse_file_on_error(file, [&] {
            // The settings reader takes what is not a regular file for a
            // missing one: the bounded read says what it is.
            if (!file_exists(file)) (void)read_file(file, max_ini_file_bytes);
            f = ini_file::load(file);
            // Thrown inside the callback, so that a file cut short goes the same way as one that
            // cannot be read.
            if (std::optional<std::string> problem = alarm_file_problem(f, n))
                throw io_error("警报条件文件 " + file + " " + *problem + "，未能载入。");
        });
    }
    // n is already capped, so the number the file claims is read again to tell whether conditions
    // were left out.
    const std::int32_t count = f.read_int("basic", "i_count", 0);
    if (beyond_capacity != nullptr) {
        beyond_capacity->clear();
        if (count > static_cast<std::int32_t>(alarm_conditions_capacity))
            *beyond_capacity = "警报条件文件" + file + "记有" + std::to_string(count) + "个条件，超过最多的" +
                               std::to_string(alarm_conditions_capacity) + "个，只载入了前" +
                               std::to_string(alarm_conditions_capacity) + "个。";
    }
    std::vector<talarminfodata> out;
    out.reserve(n);
    // Runs to the capped n, the very sections alarm_file_problem went through: each key is there
    // and bln_addition is 0 or 1, so the empty defaults are not met here.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string section = "data" + std::to_string(i);
        talarminfodata d;
        d.str_caption = f.read_string(section, "str_caption", "");
        d.str_zb = f.read_string(section, "str_zb", "");
        d.str_param = f.read_string(section, "str_param", "");
        d.bln_addition = f.read_string(section, "bln_addition", "") == "1";
        out.push_back(std::move(d));
    }
    return out;
}

void write_alarm_conditions(const std::string& path, const std::vector<talarminfodata>& conditions) {
    // The existing file is loaded and written into, not built anew. Sections past the new count
    // are not removed here; the reader goes by i_count and does not look at them.
    ini_file f = ini_file::load(path.empty() ? default_alarm_conditions_file() : path);
    if (f.path().empty()) f.set_path(path.empty() ? default_alarm_conditions_file() : path);
    f.write_int("basic", "i_count", static_cast<std::int32_t>(conditions.size()));
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::string section = "data" + std::to_string(i);
        f.write_string(section, "str_caption", conditions[i].str_caption);
        f.write_string(section, "str_zb", conditions[i].str_zb);
        f.write_string(section, "str_param", conditions[i].str_param);
        f.write_int(section, "bln_addition", conditions[i].bln_addition ? 1 : 0);
    }
    f.save();
}

// ---------------------------------------------------------------- history file

namespace {

// A history file is a few kilobytes; one far larger is not one.
constexpr std::size_t max_alarm_history_bytes = 16u << 20;

}  // namespace

// Each slot is written, an empty one too, because the parser takes slots by their place among the
// root's children and not by the names history0, history1 and so on.
std::string alarm_history_xml(const talarm_calc& ring) {
    xml_document doc("alarm_calc");
    xml_element root = doc.root();
    root.set_attribute("b_cur", std::to_string(ring.b_cur));
    for (int k = 0; k < alarm_slot_count; ++k) {
        xml_element h = root.append("history" + std::to_string(k));
        const auto slot = static_cast<std::size_t>(k);
        h.set_attribute("str_qs", ring.captions[slot]);
        // any_game is stored by leaving i_cp out, which the parser reads back as any_game.
        if (ring.games[slot] != any_game) h.set_attribute("i_cp", std::to_string(ring.games[slot]));
        for (std::size_t j = 0; j < ring.lists[slot].size(); ++j) {
            const talarminfodata& d = ring.lists[slot][j];
            xml_element e = h.append("data");
            // The index is not read back; the parser takes the entries in document order.
            e.set_attribute("xmlns", std::to_string(j));
            e.set_attribute("str_caption", d.str_caption);
            e.set_attribute("str_zb", d.str_zb);
            e.set_attribute("str_param", d.str_param);
            e.set_attribute("bln_addition", d.bln_addition ? "True" : "False");
        }
    }
    return doc.serialize();
}

// Returns false for content that is not a whole history. The slots are gathered in a fresh ring
// that replaces the caller's only at the end, so a refusal halfway leaves the caller's ring as it
// was.
bool parse_alarm_history_xml(std::string_view bytes, talarm_calc& ring, bool& kept_as_was) {
    kept_as_was = false;
    if (bytes.size() > max_alarm_history_bytes) return false;
    std::optional<xml_document> doc;
    try {
        doc = xml_document::parse(bytes, alarm_history_file(), "alarm_calc");
    } catch (const xml_error&) {
        return false;
    }
    const xml_element root = doc->root();
    const std::vector<xml_element> slots = root.children();
    // A root without children is accepted and leaves the ring untouched, which kept_as_was
    // reports.
    if (slots.empty()) {
        kept_as_was = true;
        return true;
    }
    // Too few slots refuse the file, while children past alarm_slot_count are not read.
    if (slots.size() < static_cast<std::size_t>(alarm_slot_count)) return false;
    talarm_calc fresh;
    if (const auto cur = root.attribute("b_cur")) {
        std::int32_t v = 0;
        // b_cur is used as an index into the ring's arrays without another test, so a value
        // outside 0..alarm_slot_count-1 must not get in.
        if (!parse_profile_int(*cur, v) || v < 0 || v >= alarm_slot_count) return false;
        fresh.b_cur = static_cast<std::uint8_t>(v);
    }
    for (int k = 0; k < alarm_slot_count; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const xml_element& h = slots[slot];
        fresh.captions[slot] = h.attribute("str_qs").value_or("");
        // a slot of an older file names no game: it shows on every game
        if (const auto game = h.attribute("i_cp")) {
            std::int32_t g = any_game;
            if (!parse_profile_int(*game, g) || g < 0) return false;
            fresh.games[slot] = g;
        }
        const std::vector<xml_element> entries = h.children();
        // No check fires more alarms than there are conditions.
        if (entries.size() > alarm_conditions_capacity) return false;
        for (const xml_element& e : entries) {
            talarminfodata d;
            d.str_caption = e.attribute("str_caption").value_or("");
            d.str_zb = e.attribute("str_zb").value_or("");
            d.str_param = e.attribute("str_param").value_or("");
            const std::string flag = e.attribute("bln_addition").value_or("");
            // The writer puts True or False; true and 1 are taken as well, and a missing or other
            // value reads as false.
            d.bln_addition = flag == "True" || flag == "true" || flag == "1";
            fresh.lists[slot].push_back(std::move(d));
        }
    }
    ring = std::move(fresh);
    return true;
}

// Writes a slot element for each slot, since a root with only some of them would be refused by the
// parser. The text is pure ASCII, so its bytes agree with the declared GB2312 without conversion.
void create_alarm_history_file() {
    std::string text = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<alarm_calc b_cur=\"0\">\r\n";
    for (int k = 0; k < alarm_slot_count; ++k) text += "\t<history" + std::to_string(k) + " />\r\n";
    text += "</alarm_calc>\r\n";
    write_file_atomic(alarm_history_file(), text);
}

// Returns an empty text when the history was read or there is no file to read, else the message to
// show. Success clears the refused mark, failure sets it, and SaveAlarmHistory goes by that mark.
std::string read_alarm_history(talarm_calc& ring) {
    const std::string path = alarm_history_file();
    if (!file_exists(path)) {
        // A read-only run cannot create it; an empty history is what it would hold.
        try {
            create_alarm_history_file();
        } catch (const io_error&) {
        }
        // Still no file after the attempt: the ring stays as the caller passed it and nothing is
        // reported.
        if (!file_exists(path)) return {};
    }
    std::string why;
    try {
        bool kept = false;
        const std::optional<std::string> bytes = read_file_at_most(path, max_alarm_history_bytes);
        if (bytes && guard_load_memory(path, [&] { return parse_alarm_history_xml(*bytes, ring, kept); })) {
            mark_file_refused(path, false);
            return {};
        }
        // Reached when no bytes came back or the parser refused them; there is no error text then,
        // so the message names the file.
        why = path;
    } catch (const error& e) {
        why = e.what();
    }
    // A refused parse leaves the old ring in place, so it is emptied here to agree with the
    // message.
    ring = talarm_calc{};
    // The empty ring is not saved over the file: what it held stays.
    mark_file_refused(path, true);
    return broken_alarm_history_text + why + "\n" + refused_file_kept_text;
}

void write_alarm_history(const talarm_calc& ring) { write_file_atomic(alarm_history_file(), alarm_history_xml(ring)); }

namespace {

// The arguments of each call of name in formula, split at the commas of its
// own level.
std::vector<std::vector<std::string_view>> calls_of(std::string_view formula, std::string_view name) {
    // Works on the formula's text without compiling it. In combine_num_ylz(dx(z_num1),5) the
    // arguments are dx(z_num1) and 5. They are views into formula, which must outlive the result,
    // and blanks around them are kept. A call that is never closed is left out.
    std::vector<std::vector<std::string_view>> calls;
    // The search goes on one character after each hit and not after the call's end, so a call
    // nested in another's arguments is found too.
    for (std::size_t at = formula.find(name); at != std::string_view::npos; at = formula.find(name, at + 1)) {
        // Without this test, looking for "in" would also hit the end of a longer name such as
        // min(.
        const bool starts_word =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(formula[at - 1])) || formula[at - 1] == '_');
        const std::size_t open = at + name.size();
        if (!starts_word || open >= formula.size() || formula[open] != '(') continue;
        std::vector<std::string_view> args;
        int depth = 0;
        std::size_t from = open + 1;
        for (std::size_t i = open + 1; i < formula.size(); ++i) {
            const char c = formula[i];
            if (c == '(') ++depth;
            // The test uses the depth before the decrement: at 0 the bracket closes the call
            // itself, above 0 an inner one. In in(f(a),b) the first ")" brings the depth from 1 to
            // 0, the comma then splits, and the last ")" ends the call.
            if (c == ')' && depth-- == 0) {
                args.push_back(formula.substr(from, i - from));
                calls.push_back(std::move(args));
                break;
            }
            if (c == ',' && depth == 0) {
                args.push_back(formula.substr(from, i - from));
                from = i + 1;
            }
        }
    }
    return calls;
}

bool is_position(std::string_view arg) {
    // The bare word z_num has 5 characters and names no position; at least one digit must follow.
    if (!arg.starts_with("z_num") || arg.size() == 5) return false;
    return std::all_of(arg.begin() + 5, arg.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number a single-number alarm watches: the argument after the
// positions (combine_num_cs has the periods and the mode after it).
bool watches_number_outside(const std::vector<std::string_view>& args, std::size_t after_value, std::int32_t lowest,
                            std::int32_t highest) {
    // At least one position must stand before the number. For combine_num_cs(z_num1,z_num2,17,5,0)
    // with after_value 2 there are 5 arguments, so value is 5-2-1 = 2 and the text is 17. For
    // combine_num_ylz(z_num1,z_num2,7) with after_value 0 it is the last one, 7.
    if (args.size() < after_value + 2) return false;
    const std::size_t value = args.size() - after_value - 1;
    // Something like dx(z_num1) before the number means that this is no single-number alarm, and
    // it is not judged here.
    if (!std::all_of(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(value), is_position)) return false;
    std::int32_t v = 0;
    const std::string_view text = args[value];
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole argument has to be a number; an expression such as 7+1 is left to the formula
    // compiler.
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    return v < lowest || v > highest;
}

}  // namespace

// Judges only games whose numbers reach 10 or more; on a digit game the answer is false at once.
// With numbers 1 to 33, an alarm on 0 or 34 watches nothing and one on 7 is fine.
bool alarm_watches_no_number(const talarminfodata& condition, std::int32_t lowest, std::int32_t highest) {
    if (highest < 10) return false;
    const std::string_view f = condition.str_zb;
    for (const auto& args : calls_of(f, "combine_num_ylz"))
        if (watches_number_outside(args, 0, lowest, highest)) return true;
    for (const auto& args : calls_of(f, "combine_num_cs"))
        if (watches_number_outside(args, 2, lowest, highest)) return true;
    // A list test on z_dxhm or z_zxhm is the form of a digit pool, so here it counts as watching
    // no number whatever its entries are.
    for (const auto& args : calls_of(f, "in"))
        if (!args.empty() && (args[0] == "z_dxhm" || args[0] == "z_zxhm")) return true;
    return false;
}

bool alarm_watches_no_position(const talarminfodata& condition, std::int32_t positions) {
    // The shape alarm's number: dx(z_numK), jo(…), zh(…), yy(…) or z_numK>N,
    // the first of the two arguments of its combine_num_ylz.
    for (const auto& args : calls_of(condition.str_zb, "combine_num_ylz")) {
        // Only the two-argument form is a shape alarm; a single-number alarm on two or more
        // positions has more arguments.
        if (args.size() != 2) continue;
        const std::string_view shape = args[0];
        const std::size_t at = shape.find("z_num");
        if (at == std::string_view::npos) continue;
        std::size_t end = at + 5;
        while (end < shape.size() && shape[end] >= '0' && shape[end] <= '9') ++end;
        std::int32_t k = 0;
        const auto [stop, ec] = std::from_chars(shape.data() + at + 5, shape.data() + end, k);
        // With 3 positions dx(z_num5) gives k = 5 and true. When no digits follow z_num, or too
        // many for 32 bits, from_chars reports an error and the call is not judged.
        if (ec == std::errc{} && stop == shape.data() + end && k > positions) return true;
    }
    return false;
}

std::string watching_no_position_text(const std::string& file, const std::vector<talarminfodata>& conditions,
                                      std::int32_t positions) {
    // The captions are gathered first, so that an empty list gives an empty text, by which the
    // caller knows there is nothing to tell.
    std::string listed;
    for (const talarminfodata& c : conditions)
        if (alarm_watches_no_position(c, positions)) listed += "\n" + c.str_caption;
    if (listed.empty()) return {};
    return "警报条件文件" + file + "中的以下形态报警针对的位置不在本玩法中（本玩法共" + std::to_string(positions) +
           "个位置），不会报警，可在警报设置中修改或删除：" + listed;
}

std::string watching_no_number_text(const std::string& file, const std::vector<talarminfodata>& conditions,
                                    std::int32_t lowest, std::int32_t highest) {
    std::string listed;
    for (const talarminfodata& c : conditions)
        if (alarm_watches_no_number(c, lowest, highest)) listed += "\n" + c.str_caption;
    if (listed.empty()) return {};
    return "警报条件文件" + file + "中的以下条件针对的不是本彩种的号码（" + format_two_digits(lowest) + "-" +
           format_two_digits(highest) + "），不会报警，可在警报设置中修改或删除：" + listed;
}

// Counts in the text alone, so a pool too large is found before anything is compiled. A lotto pool
// has one e_hmzh( per ticket, and the count stops at the first one beyond the limit.
bool alarm_pool_beyond_limit(const talarminfodata& condition) {
    const std::string_view f = condition.str_zb;
    std::size_t tickets = 0;
    for (std::size_t at = f.find("e_hmzh("); at != std::string_view::npos; at = f.find("e_hmzh(", at + 1))
        if (++tickets > max_lotto_pool_tickets) return true;
    std::size_t numbers = 0;
    for (const auto& args : calls_of(f, "in"))
        if (!args.empty() && (args[0] == "z_dxhm" || args[0] == "z_zxhm")) numbers += args.size() - 1;
    return numbers > max_digit_pool_numbers;
}

std::string pool_beyond_limit_text(const std::string& file, const std::vector<talarminfodata>& conditions) {
    std::string listed;
    for (const talarminfodata& c : conditions)
        if (alarm_pool_beyond_limit(c)) listed += "\n“" + c.str_caption + "”";
    if (listed.empty()) return {};
    return "警报条件文件" + file + "中的以下大底报警的大底超过大底报警能检查的注数（双色球" +
           std::to_string(max_lotto_pool_tickets) + "注，三位数的彩种" + std::to_string(max_digit_pool_numbers) +
           "个号码），检查它会让程序停顿，不会报警，可在警报设置中修改或删除：" + listed;
}

// Counts characters, not bytes, and cuts only where one begins, so no UTF-8 sequence is split. The
// count runs on to the end of the caption because the shortened text states the full length.
std::string listed_alarm_caption(const std::string& caption) {
    std::size_t chars = 0;
    std::size_t cut = caption.size();
    for (std::size_t at = 0; at < caption.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a character already counted: 大小 is 6 bytes but 2
        // characters.
        if ((static_cast<unsigned char>(caption[at]) & 0xC0) == 0x80) continue;
        if (chars == max_listed_caption_chars) cut = at;
        ++chars;
    }
    if (chars <= max_listed_caption_chars) return caption;
    return caption.substr(0, cut) + "…（共" + std::to_string(chars) + "字）";
}

void LoadAlarmConditions(const std::string& path) {
    std::string beyond;
    try {
        // The assignment happens only after the read has returned, so a throwing read leaves the
        // old list untouched for the handler below.
        alarm_conditions = read_alarm_conditions(path, &beyond);
    } catch (const io_error& e) {
        // The default file stands for the play way in hand: the list of the
        // one before must not stay. A file the user chose changes nothing.
        if (path.empty()) alarm_conditions.clear();
        const std::string file = path.empty() ? default_alarm_conditions_file() : path;
        const std::string text =
            std::string(path.empty() ? broken_default_alarm_file_text : broken_chosen_alarm_file_text) + "\n" +
            e.what() + (file_refused(file) ? std::string("\n") + refused_file_kept_text : std::string());
        // the play way's own file is read again at each switch: its fault is told once
        path.empty() ? notify_fault(text) : notify(text);
        return;
    }
    if (!beyond.empty()) path.empty() ? notify_fault(beyond) : notify(beyond);
    const std::string file = path.empty() ? default_alarm_conditions_file() : path;
    // These conditions stay in alarm_conditions, where the user can modify or delete them; the
    // tests only tell of them, and evaluate_alarm_conditions runs the same three to pass over
    // them.
    if (const std::string told = watching_no_number_text(file, alarm_conditions, main_min, main_max); !told.empty())
        path.empty() ? notify_fault(told) : notify(told);
    if (const std::string told = watching_no_position_text(file, alarm_conditions, position_count); !told.empty())
        path.empty() ? notify_fault(told) : notify(told);
    if (const std::string told = pool_beyond_limit_text(file, alarm_conditions); !told.empty())
        path.empty() ? notify_fault(told) : notify(told);
}

void SaveAlarmConditions(const std::string& path) {
    // The conditions of a default file the load refused are not in memory:
    // the file keeps them. (A named file goes to the write, which refuses it
    // with a message.)
    if (path.empty() && file_refused(default_alarm_conditions_file())) return;
    write_alarm_conditions(path, alarm_conditions);
}

void LoadAlarmHistory() {
    if (const std::string message = read_alarm_history(alarm_history); !message.empty()) notify_fault(message);
}

void SaveAlarmHistory() {
    // After a refused load the alarms live only in memory, until a later read_alarm_history
    // succeeds and clears the mark.
    if (file_refused(alarm_history_file())) return;
    if (!file_exists(alarm_history_file())) create_alarm_history_file();
    write_alarm_history(alarm_history);
}

// ---------------------------------------------------------------- the check

std::string alarm_slot_caption(std::int32_t issue) {
    return issue == forecast_issue ? std::string("预测期") : std::to_string(issue) + "期";
}

std::string alarm_heading(const std::string& slot_caption) { return "警报信息（截至" + slot_caption + "）"; }

// Takes the slot after b_cur in advance, round the ring: with ten slots 9 is followed by 0. The
// slot is emptied before the check and is kept as the current one only if at least one condition
// holds.
alarm_check_result evaluate_alarm_conditions(const std::vector<talarminfodata>& conditions, talarm_calc& ring) {
    alarm_check_result result;
    const std::uint8_t before = ring.b_cur;
    ring.b_cur = static_cast<std::uint8_t>((before + 1) % alarm_slot_count);
    std::vector<talarminfodata>& slot = ring.lists[ring.b_cur];
    slot.clear();

    // Declared before the first Last(), so that it spans the cursor moves down to the end of the
    // function.
    cursor_guard keep(working_draw_data);
    if (working_draw_data.RecordCount() > 0) {
        for (const talarminfodata& c : conditions) {
            // Passed over without an entry in result.skipped, which is for conditions that fail to
            // compile or to evaluate.
            if (alarm_watches_no_number(c, main_min, main_max) || alarm_watches_no_position(c, position_count) ||
                alarm_pool_beyond_limit(c))
                continue;
            const formula_handle root = formula_compiler.Compile(c.str_zb);
            if (!root) {
                result.skipped.push_back(c.str_caption + "：公式有误");
                continue;
            }
            // Set again for each condition, so that each starts from the last record wherever the
            // evaluation before it left the cursor.
            working_draw_data.Last();
            try {
                // Exactly 1 fires the alarm; another nonzero value does not.
                if (evaluate_formula(*root) == 1) slot.push_back(c);
            } catch (const error& e) {
                // Caught inside the loop, so one condition that cannot be computed does not keep
                // the others from being checked.
                result.skipped.push_back(c.str_caption + "：" + e.what());
            }
        }
    }

    if (!slot.empty()) {
        working_draw_data.Last();
        ring.captions[ring.b_cur] = alarm_slot_caption(working_draw_data.FieldValue(0));
        // The game is stored with the slot because the ring is shared by the games;
        // alarm_slot_of_game sorts them out by it.
        ring.games[ring.b_cur] = current_game;
        result.found = true;
    } else {
        // Nothing fired, so the next check takes the same slot again. Its list is empty now, and
        // alarm_slot_of_game passes over slots with empty lists.
        ring.b_cur = before;
    }
    return result;
}

std::string skipped_alarms_text(const std::vector<std::string>& skipped) {
    if (skipped.empty()) return {};
    std::string text = "以下警报条件无法计算，已跳过：";
    for (const std::string& s : skipped) text += "\n" + s;
    return text;
}

bool alarm_slot_of_game(const talarm_calc& ring, std::uint8_t slot, std::int32_t game) {
    // The range test has to come first, since slot is used as an index right after it.
    if (slot >= alarm_slot_count || ring.lists[slot].empty()) return false;
    return ring.games[slot] == game || ring.games[slot] == any_game;
}

namespace {

// The first slot of the game met stepping by step (1 forward, 9 back) from
// from, from itself when with_from; nothing when none.
std::optional<std::uint8_t> step_to_game(const talarm_calc& ring, std::uint8_t from, int step, bool with_from,
                                         std::int32_t game) {
    // Running up to and including alarm_slot_count closes the circle, so from itself is tried last
    // when it was not tried first. Going back uses step 9 to keep the operand of % positive: from
    // slot 2 of ten it visits 1, 0, then 9.
    for (int k = with_from ? 0 : 1; k <= alarm_slot_count; ++k) {
        const auto slot = static_cast<std::uint8_t>((from + k * step) % alarm_slot_count);
        if (alarm_slot_of_game(ring, slot, game)) return slot;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> alarm_slot_newest(const talarm_calc& ring, std::int32_t game) {
    return step_to_game(ring, ring.b_cur, alarm_slot_count - 1, true, game);
}

// The slot after b_cur is the one written longest ago, so walking forward from it meets the oldest
// alarms of the game first.
std::optional<std::uint8_t> alarm_slot_top(const talarm_calc& ring, std::int32_t game) {
    return step_to_game(ring, static_cast<std::uint8_t>((ring.b_cur + 1) % alarm_slot_count), 1, true, game);
}

// The walk has no stop at the oldest slot: one step back from it comes round to the newest.
// Without another slot of the game, shown is returned.
std::uint8_t alarm_slot_prior(const talarm_calc& ring, std::uint8_t shown, std::int32_t game) {
    return step_to_game(ring, shown, alarm_slot_count - 1, false, game).value_or(shown);
}

std::uint8_t alarm_slot_next(const talarm_calc& ring, std::uint8_t shown, std::int32_t game) {
    // Stops at the newest slot, since a further step forward would come round to the oldest.
    if (alarm_slot_newest(ring, game) == shown) return shown;
    return step_to_game(ring, shown, 1, false, game).value_or(shown);
}

std::string no_alarm_history_text(const std::string& game_name) {
    return game_name + "还没有警报记录：警报条件在最新一期成立时，这里才有记录。";
}

}  // namespace luvaro
