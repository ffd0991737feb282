#pragma once
// The per-user XML stores of the forecasting windows, in the save folder: the
// magic kill scheme store (save/predict_xml_file_<positions><extras>.xml, one
// branch cp<game> per game) and the chase plan store (save/zhgl_xml_file.xml,
// a branch cp<game>/ssjh/p<positions>). Memory holds the current game's
// branch only.
//
// A load reads into a copy and changes memory only when the whole branch was
// read; a file it cannot read is reported by name, kept as it is and not
// written by later saves of this run, so a damaged file is never overwritten
// with what memory held.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/xml_dom.h"

namespace luvaro {

// ---------------------------------------------------------------- records

// One magic-kill scheme item.
struct tmlszh_fa_data {
    std::string zb_code;
    std::string zb_caption;
    std::string gs_code;
    std::string gs_caption;
    std::int32_t qz_from = 0;
    std::int32_t qz_to = 0;
    std::int32_t mls_index = 0;
    std::uint8_t category = 0;
    std::uint8_t method = 0;
    bool enabled = false;
    bool show_ws = false;
    std::uint8_t justify = 0;
    std::uint8_t ws = 0;

    bool operator==(const tmlszh_fa_data&) const = default;
};

inline constexpr int mlszh_item_slots = 100;

// One magic-kill scheme: items 0..count-1 are in use.
struct tmlszh_fa {
    std::array<tmlszh_fa_data, mlszh_item_slots> items{};
    std::int32_t count = 0;
    std::string fa_name;

    bool operator==(const tmlszh_fa&) const = default;
};

inline constexpr int ssjh_formula_slots = 20;
inline constexpr int ssjh_item_slots = 150;

// One chase-plan item; an empty name means no item.
struct tzhgl_ssjh_item_data {
    std::string str_ssjh_mm;
    std::string str_ssjh_item_type;
    std::uint8_t b_ssjh_style = 0;
    std::uint8_t b_ssjh_fa = 0;
    std::uint8_t b_ssjh_fix_qsq = 0;
    std::int32_t i_ssjh_qs = 0;
    std::int32_t i_ssjh_hmgs = 0;
    std::int32_t i_ssjh_zq = 0;
    std::int32_t i_ssjh_fix_qsq = 0;
    std::array<std::string, ssjh_formula_slots> a_str_ssjh_gs{};

    bool operator==(const tzhgl_ssjh_item_data&) const = default;
};

// The chase plans of the current game and position count: three options and
// the items before the first empty name.
struct tzhgl_ssjh_item {
    bool bln_ssjh_sort = true;
    bool bln_ssjh_nolong = true;
    bool bln_ssjh_getzh = true;
    std::array<tzhgl_ssjh_item_data, ssjh_item_slots> items{};

    bool operator==(const tzhgl_ssjh_item&) const = default;
};

// The current game's magic-kill schemes, in list order.
extern std::vector<tmlszh_fa> mlszh_fa_list;
// The current game's chase plans.
extern tzhgl_ssjh_item ssjh_items;

// The scheme store's path: computed by every successful load, used by the
// saves. The plan store's path is fixed at start-up.
extern std::string predict_store_file;
extern std::string plan_store_file;

// Start-up: the default paths, save/predict_xml_file.xml and
// save/zhgl_xml_file.xml below the program folder.
void set_default_store_paths();

// Empty lists, default paths unset, no file marked refused. For tests.
void reset_user_data_stores();

// ---------------------------------------------------------------- files

inline constexpr int store_game_slots = 21;

// The largest predict or plan store read: every game's schemes and plan items
// at their slot limits stay well below it.
inline constexpr std::uintmax_t max_store_file_bytes = std::uintmax_t{64} << 20;

// save/predict_xml_file_<position_count><extra_count>.xml
std::string predict_store_path();

// The empty stores, as a new installation writes them.
xml_document empty_predict_store();
xml_document empty_plan_store();

// Write the empty store at the kept path (io_error when it cannot be written).
void CreatePredictFile();
void CreatePlanFile();

// Loads the current game's schemes (keeping the computed path) or the current
// game's and position count's plans, creating a missing store first. On a
// damaged store the user is told which file, memory keeps what it held and
// false is returned. A store without game branches empties the list.
bool LoadPredictSchemes();
bool LoadPlanItems();

// Both loads, as the forecasting windows run them when the game changes.
void load_user_data_stores();

// Writes memory into the current game's branch (SavePredictSchemesToAllGames:
// into every branch) of the store. A store that failed to load in this run is
// left as it is (false). io_error when the file cannot be written; xml_error
// when it is not well-formed (the file is not touched).
bool SavePredictSchemes();
bool SavePredictSchemesToAllGames();
bool SavePlanItems();

// Reading a branch into records; range_error, convert_error on bad content.
// The branch is found or created on doc, as the stores do.
std::vector<tmlszh_fa> read_predict_branch(xml_document& doc, int game);
void read_plan_branch(xml_document& doc, int game, int positions, tzhgl_ssjh_item& into);

// ---------------------------------------------------------------- shared by the XML stores

// The store at path with root element root: a missing one is written from
// make_empty first (a read-only run only reads the empty one). xml_error when
// it is not well-formed or has another root.
// A file over max_bytes raises io_error unread.
xml_document open_store_for_load(const std::string& path, xml_document (*make_empty)(), std::string_view root,
                                 std::uintmax_t max_bytes);
// As above for a save: a missing store starts from make_empty in memory.
xml_document open_store_for_save(const std::string& path, xml_document (*make_empty)(), std::string_view root,
                                 std::uintmax_t max_bytes);
// Runs read. A failure (memory running out included) is reported naming the
// file; when a file stands at path it is marked refused (refused_files.h), so
// no save of this run writes over it. True when read ran through (the mark is
// then lifted). A store the program reads by itself tells its fault once in a
// run (notify_fault); one the user chose (chosen) each time.
bool guarded_store_load(const std::string& path, const std::function<void()>& read, bool chosen = false);

}  // namespace luvaro
