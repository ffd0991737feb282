/*
 * Loads and saves two user lists as XML stores: the schemes in mlszh_fa_list and the plan items in
 * ssjh_items. A load opens the store, parses the branch of current_game into a local value and
 * moves that into the global only when parsing succeeded. A save reads the store again, rewrites
 * the branches concerned and writes the whole document back, so other branches survive. Both
 * directions share the two path globals, which must be set before a save, and the record of
 * refused files, which stops saves into a store that failed to load.
 */
#include "shell/user_data_stores.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/data_globals.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/platform_globals.h"
#include "platform/refused_files.h"

namespace luvaro {

std::vector<tmlszh_fa> mlszh_fa_list;
tzhgl_ssjh_item ssjh_items;
// An empty path means that no store has been chosen yet; the save functions then return false
// without opening anything.
std::string predict_store_file;
std::string plan_store_file;

namespace {

constexpr int num_param_limit = 51;

// The numbers of a "\" list: every part a decimal int32, at most 51 parts,
// missing ones 0, padded to count.
std::vector<std::int32_t> read_number_list(const xml_element& e, std::string_view name, std::size_t count) {
    // The length is checked before any part is converted, so an overlong list fails as a whole.
    // With count 9, "4\1\7" gives 4, 1, 7 and six zeros; a list longer than count keeps its extra
    // numbers.
    const std::vector<std::string> parts = split_list(ReadXmlAttribute(e, name, ""));
    if (parts.size() > static_cast<std::size_t>(num_param_limit))
        throw range_error(std::string(name) + " 中的数超过 " + std::to_string(num_param_limit) + " 个");
    std::vector<std::int32_t> numbers(std::max(count, parts.size()), 0);
    for (std::size_t i = 0; i < parts.size(); ++i) numbers[i] = parse_int32(parts[i], name);
    return numbers;
}

// Refuses a value the cast would wrap silently: 256 would become 0 and -1 would become 255. The
// what text names the attribute in the message.
std::uint8_t checked_byte(std::int32_t value, std::string_view what) {
    if (value < 0 || value > 255)
        throw range_error(std::string(what) + " 的值 " + std::to_string(value) + " 超出 0..255");
    return static_cast<std::uint8_t>(value);
}

std::string cp_name(int game) { return numbered("cp", game); }

// code_first only moves str_zb ahead of the other attributes. read_predict_branch fetches
// attributes by name, so both orders load alike.
void write_scheme_item(xml_element& mls_fa, int j, const tmlszh_fa_data& d, bool code_first) {
    xml_element item = mls_fa.append(numbered("data", j));
    // The position in this list is the format: read_predict_branch takes the same nine values back
    // as p[0] to p[8]. A new value belongs at the end, with the count of 9 there raised, so that
    // older stores read it as 0.
    const std::string params = join_numbers({d.category, d.method, d.qz_from, d.qz_to, d.mls_index, d.enabled ? 1 : 0,
                                             d.show_ws ? 1 : 0, d.justify, d.ws});
    if (code_first) item.set_attribute("str_zb", d.zb_code);
    item.set_attribute("str_caption", d.zb_caption);
    item.set_attribute("str_gs", d.gs_code);
    item.set_attribute("str_gs_caption", d.gs_caption);
    if (!code_first) item.set_attribute("str_zb", d.zb_code);
    item.set_attribute("str_num_param", params);
}

void write_schemes(xml_element mls, bool code_first) {
    // The old schemes go first; otherwise the new ones would be appended behind them and deleted
    // schemes would come back on the next load.
    mls.remove_children();
    for (std::size_t i = 0; i < mlszh_fa_list.size(); ++i) {
        const tmlszh_fa& fa = mlszh_fa_list[i];
        xml_element e = mls.append(numbered("mlszh_fa", i));
        e.set_attribute("str_fa_name", fa.fa_name);
        // count is a plain field, so it is bounded before it indexes the fixed items array: a
        // negative count writes no items, one above mlszh_item_slots writes just that many.
        const int count = std::clamp(fa.count, 0, mlszh_item_slots);
        for (int j = 0; j < count; ++j) write_scheme_item(e, j, fa.items[static_cast<std::size_t>(j)], code_first);
    }
}

}  // namespace

// A missing store is created from make_empty and written at once, its folder first. An existing
// one goes through xml_document::load with the expected root name and size limit.
xml_document open_store_for_load(const std::string& path, xml_document (*make_empty)(), std::string_view root,
                                 std::uintmax_t max_bytes) {
    if (!file_exists(path)) {
        xml_document doc = make_empty();
        // A read-only run reads the empty store without writing it.
        if (!write_refused(path)) {
            make_folders(std::filesystem::path(path).parent_path().string());
            doc.save(path);
        }
        return doc;
    }
    return xml_document::load(path, root, max_bytes);
}

// Unlike the loading variant, a missing store is only built in memory here, because the caller
// writes the document itself once its branch is filled in.
xml_document open_store_for_save(const std::string& path, xml_document (*make_empty)(), std::string_view root,
                                 std::uintmax_t max_bytes) {
    if (!file_exists(path)) return make_empty();
    return xml_document::load(path, root, max_bytes);
}

// Runs read and turns its errors into a message and a false result, so callers need no handler for
// them; an exception not derived from the types caught here still passes through. With chosen set
// the text goes through notify, otherwise through notify_fault.
bool guarded_store_load(const std::string& path, const std::function<void()>& read, bool chosen) {
    const auto tell = [chosen](const std::string& text) { chosen ? notify(text) : notify_fault(text); };
    try {
        // memory running out while the store is built is its error too
        refuse_file_on_error(path, [&] { guard_load_memory(path, read); });
        // Handlers are tried in order, so the two specific ones stand before the general error.
        return true;
    } catch (const io_error& e) {
        // An io_error does not by itself mean that the file was refused, so the sentence about the
        // kept file is added only when file_refused confirms it.
        tell(file_refused(path) ? std::string(e.what()) + "\n" + refused_file_kept_text : std::string(e.what()));
    } catch (const out_of_memory_error& e) {
        tell(std::string(e.what()) + "\n" + refused_file_kept_text);
    } catch (const error& e) {
        tell(refused_file_text(path, e.what()));
    }
    return false;
}

// Assigns both paths, so it belongs before LoadPredictSchemes, which replaces the predict path
// with the one for the current counts.
void set_default_store_paths() {
    predict_store_file = program_file("save\\predict_xml_file.xml");
    plan_store_file = program_file("save\\zhgl_xml_file.xml");
}

// Clearing the paths also disables saving, so the emptied lists cannot be written over a store
// before a path is set again. The refusals are forgotten too, which lets the next load try those
// files afresh.
void reset_user_data_stores() {
    mlszh_fa_list.clear();
    ssjh_items = tzhgl_ssjh_item{};
    predict_store_file.clear();
    plan_store_file.clear();
    refused_files.clear();
}

// The two counts are written one after the other: position_count 5 and extra_count 2 give
// save\predict_xml_file_52.xml.
std::string predict_store_path() {
    return program_file("save\\predict_xml_file_" + std::to_string(position_count) + std::to_string(extra_count) +
                        ".xml");
}

xml_document empty_predict_store() {
    xml_document doc("predict");
    xml_element root = doc.root();
    root.append("regular_set");
    xml_element cpstyle = root.append("cpstyle");
    for (int k = 0; k < store_game_slots; ++k) cpstyle.append(cp_name(k)).append("mls");
    return doc;
}

// The item nodes made here sit directly below ssjh. read_plan_branch and SavePlanItems work one
// level deeper, in a "p" node numbered by the position count.
xml_document empty_plan_store() {
    xml_document doc("zhgl");
    xml_element root = doc.root();
    root.append("regular_set");
    xml_element cpstyle = root.append("cpstyle");
    for (int k = 0; k < store_game_slots; ++k) {
        xml_element ssjh = cpstyle.append(cp_name(k)).append("ssjh");
        for (int j = 0; j < ssjh_item_slots; ++j) ssjh.append(numbered("zhgl_ssjh_items", j));
    }
    return doc;
}

// Writes to the path as it stands, so predict_store_file must be set first.
void CreatePredictFile() { empty_predict_store().save(predict_store_file); }

void CreatePlanFile() { empty_plan_store().save(plan_store_file); }

// Returns a new list and touches no global, so a range_error halfway costs the caller nothing.
std::vector<tmlszh_fa> read_predict_branch(xml_document& doc, int game) {
    std::vector<tmlszh_fa> schemes;
    xml_element cpstyle = doc.root().child("cpstyle");
    // A store without game branches holds no schemes: the previous game's
    // list must not stay and be saved into this game's branch.
    if (cpstyle.child_count() == 0) return schemes;
    xml_element mls = cpstyle.child(cp_name(game)).child("mls");
    const std::size_t n = mls.child_count();
    schemes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        tmlszh_fa& fa = schemes[i];
        // Schemes are looked up by number from 0 to n - 1, not by their order in the file, which
        // relies on the gapless numbering write_schemes produces.
        xml_element e = mls.child(numbered("mlszh_fa", i));
        const std::vector<xml_element> items = e.children();
        // items is a fixed array of mlszh_item_slots, so the size must be checked before the loop
        // below writes into it.
        if (items.size() > static_cast<std::size_t>(mlszh_item_slots))
            throw range_error("方案 mlszh_fa" + std::to_string(i) + " 的项目超过 " +
                              std::to_string(mlszh_item_slots) + " 个");
        fa.count = static_cast<std::int32_t>(items.size());
        fa.fa_name = ReadXmlAttribute(e, "str_fa_name", "");
        for (std::size_t j = 0; j < items.size(); ++j) {
            tmlszh_fa_data& d = fa.items[j];
            const xml_element& item = items[j];
            d.zb_code = ReadXmlAttribute(item, "str_zb", "");
            d.zb_caption = ReadXmlAttribute(item, "str_caption", "");
            d.gs_code = ReadXmlAttribute(item, "str_gs", "");
            d.gs_caption = ReadXmlAttribute(item, "str_gs_caption", "");
            // Asking for 9 numbers guarantees that p[0] to p[8] exist even when the attribute is
            // short or missing.
            const std::vector<std::int32_t> p = read_number_list(item, "str_num_param", 9);
            d.category = checked_byte(p[0], "str_num_param");
            d.method = checked_byte(p[1], "str_num_param");
            d.qz_from = p[2];
            d.qz_to = p[3];
            d.mls_index = p[4];
            d.enabled = p[5] != 0;
            d.show_ws = p[6] != 0;
            d.justify = checked_byte(p[7], "str_num_param");
            d.ws = checked_byte(p[8], "str_num_param");
        }
    }
    return schemes;
}

// Fills into in place and may throw after changing part of it, so callers should pass a copy, as
// LoadPlanItems does.
void read_plan_branch(xml_document& doc, int game, int positions, tzhgl_ssjh_item& into) {
    xml_element cpstyle = doc.root().child("cpstyle");
    if (cpstyle.child_count() == 0) {
        // As a position count never used: no items, all options on.
        into.bln_ssjh_sort = into.bln_ssjh_nolong = into.bln_ssjh_getzh = true;
        for (auto& item : into.items) item.str_ssjh_mm.clear();
        return;
    }
    xml_element p = cpstyle.child(cp_name(game)).child("ssjh").child(numbered("p", positions));
    into.bln_ssjh_sort = ReadXmlAttribute(p, "bln_ssjh_sort", true);
    into.bln_ssjh_nolong = ReadXmlAttribute(p, "bln_ssjh_nolong", true);
    into.bln_ssjh_getzh = ReadXmlAttribute(p, "bln_ssjh_getzh", true);
    const std::vector<xml_element> kids = p.children();
    if (kids.size() > static_cast<std::size_t>(ssjh_item_slots))
        throw range_error("追号计划超过 " + std::to_string(ssjh_item_slots) + " 项");
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const xml_element& e = kids[i];
        tzhgl_ssjh_item_data& d = into.items[i];
        d.str_ssjh_mm = ReadXmlAttribute(e, "str_ssjh_mm", "");
        d.str_ssjh_item_type = ReadXmlAttribute(e, "str_ssjh_item_type", "");
        d.b_ssjh_style = ReadXmlAttribute(e, "b_ssjh_style", std::uint8_t{0});
        d.b_ssjh_fa = ReadXmlAttribute(e, "b_ssjh_fa", std::uint8_t{0});
        d.i_ssjh_qs = ReadXmlAttribute(e, "i_ssjh_qs", 20);
        d.b_ssjh_fix_qsq = ReadXmlAttribute(e, "b_ssjh_fix_qsq", std::uint8_t{1});
        d.i_ssjh_fix_qsq = ReadXmlAttribute(e, "i_ssjh_fix_qsq", 1);
        d.i_ssjh_hmgs = ReadXmlAttribute(e, "i_ssjh_hmgs", 3);
        d.i_ssjh_zq = ReadXmlAttribute(e, "i_ssjh_zq", 5);
        const std::vector<std::string> formulas = split_list(ReadXmlAttribute(e, "a_str_ssjh_gs", ""));
        if (formulas.size() > static_cast<std::size_t>(ssjh_formula_slots))
            throw range_error("追号计划“" + d.str_ssjh_mm + "”的公式超过 " + std::to_string(ssjh_formula_slots) +
                              " 个");
        for (std::size_t k = 0; k < formulas.size(); ++k) d.a_str_ssjh_gs[k] = formulas[k];
    }
    // An empty str_ssjh_mm ends the list. With 3 stored items, slots 3 and up lose their names
    // while their other fields keep what into held before.
    for (std::size_t i = kids.size(); i < into.items.size(); ++i) into.items[i].str_ssjh_mm.clear();
}

bool LoadPredictSchemes() {
    const std::string path = predict_store_path();
    // The saves go to this play way's store also when it was refused: they
    // then write nothing, rather than a store of another name.
    predict_store_file = path;
    return guarded_store_load(path, [&] {
        xml_document doc = open_store_for_load(path, &empty_predict_store, "predict", max_store_file_bytes);
        std::vector<tmlszh_fa> schemes = read_predict_branch(doc, current_game);
        // Reached only after the whole branch parsed; on an error the earlier list stays in
        // memory.
        mlszh_fa_list = std::move(schemes);
    });
}

bool LoadPlanItems() {
    if (plan_store_file.empty()) set_default_store_paths();
    const std::string path = plan_store_file;
    return guarded_store_load(path, [&] {
        xml_document doc = open_store_for_load(path, &empty_plan_store, "zhgl", max_store_file_bytes);
        // read_plan_branch works on this copy, so a failure halfway leaves ssjh_items untouched.
        tzhgl_ssjh_item fresh = ssjh_items;
        read_plan_branch(doc, current_game, position_count, fresh);
        ssjh_items = std::move(fresh);
    });
}

// Each load reports its own failure and the results are ignored, so a bad predict store does not
// keep the plan items from loading.
void load_user_data_stores() {
    LoadPredictSchemes();
    LoadPlanItems();
}

// Replaces only the branch of current_game. False means that nothing was attempted; errors from
// opening or writing the store are thrown to the caller, as there is no guard here.
bool SavePredictSchemes() {
    const std::string path = predict_store_file;
    // Nothing to save before start-up gave the path, nor into a damaged file.
    if (path.empty() || file_refused(path)) return false;
    xml_document doc = open_store_for_save(path, &empty_predict_store, "predict", max_store_file_bytes);
    write_schemes(doc.root().child("cpstyle").child(cp_name(current_game)).child("mls"), false);
    doc.save(path);
    return true;
}

bool SavePredictSchemesToAllGames() {
    const std::string path = predict_store_file;
    // Nothing to save before start-up gave the path, nor into a damaged file.
    if (path.empty() || file_refused(path)) return false;
    xml_document doc = open_store_for_save(path, &empty_predict_store, "predict", max_store_file_bytes);
    xml_element cpstyle = doc.root().child("cpstyle");
    // The number of branches comes from the store itself, and every one of them receives the same
    // mlszh_fa_list in place of its own schemes.
    const std::size_t games = cpstyle.child_count();
    for (std::size_t k = 0; k < games; ++k) write_schemes(cpstyle.child(cp_name(static_cast<int>(k))).child("mls"), true);
    doc.save(path);
    return true;
}

bool SavePlanItems() {
    const std::string path = plan_store_file;
    // Nothing to save before start-up gave the path, nor into a damaged file.
    if (path.empty() || file_refused(path)) return false;
    xml_document doc = open_store_for_save(path, &empty_plan_store, "zhgl", max_store_file_bytes);
    xml_element p = doc.root()
                        .child("cpstyle")
                        .child(cp_name(current_game))
                        .child("ssjh")
                        .child(numbered("p", position_count));
    // Clears only the node of this position count; plans kept for other counts of the same game
    // stay.
    p.remove_children();
    WriteXmlAttribute(p, "bln_ssjh_sort", ssjh_items.bln_ssjh_sort);
    WriteXmlAttribute(p, "bln_ssjh_nolong", ssjh_items.bln_ssjh_nolong);
    WriteXmlAttribute(p, "bln_ssjh_getzh", ssjh_items.bln_ssjh_getzh);
    for (int i = 0; i < ssjh_item_slots; ++i) {
        tzhgl_ssjh_item_data& d = ssjh_items.items[static_cast<std::size_t>(i)];
        // Saving stops at the first unnamed item: with slots named "A", "" and "B", only "A" is
        // stored.
        if (d.str_ssjh_mm.empty()) break;
        xml_element e = p.append(numbered("zhgl_ssjh_items", i));
        e.set_attribute("str_ssjh_mm", d.str_ssjh_mm);
        e.set_attribute("str_ssjh_item_type", d.str_ssjh_item_type);
        WriteXmlAttribute(e, "b_ssjh_style", d.b_ssjh_style);
        WriteXmlAttribute(e, "b_ssjh_fa", d.b_ssjh_fa);
        WriteXmlAttribute(e, "i_ssjh_qs", d.i_ssjh_qs);
        WriteXmlAttribute(e, "b_ssjh_fix_qsq", d.b_ssjh_fix_qsq);
        WriteXmlAttribute(e, "i_ssjh_hmgs", d.i_ssjh_hmgs);
        WriteXmlAttribute(e, "i_ssjh_zq", d.i_ssjh_zq);
        // All formula slots are joined, empty ones included, so each formula keeps its slot
        // number.
        e.set_attribute("a_str_ssjh_gs",
                        join_list(std::vector<std::string>(d.a_str_ssjh_gs.begin(), d.a_str_ssjh_gs.end())));
    }
    doc.save(path);
    // The fixed start issue is not stored: after a save it reads 1.
    for (auto& d : ssjh_items.items) {
        if (d.str_ssjh_mm.empty()) break;
        d.i_ssjh_fix_qsq = 1;
    }
    return true;
}

}  // namespace luvaro
