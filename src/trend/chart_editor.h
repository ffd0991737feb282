#pragma once
// The computations behind the chart editor and its helpers: which controls
// of the editor are enabled for a column kind and the check boxes, the item
// that the controls describe, the processed formulas of 指标加工, the class
// list rule of the class editor and the text list files (word replacement
// lists, partitions). No Qt: the dialogs hold widgets and call these.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/item_data_info.h"
#include "shell/chart_system.h"
#include "trend/trend_frame.h"  // feature_type_count

namespace luvaro {

// ---------------------------------------------------------------- the editor's controls

// Column kinds, as stored in grid_style.
enum class column_kind : std::uint8_t { data_column = 0, trend = 1, distribution = 2, list = 3 };

// The feature types of the editor's combo, index + 1 = tz_style.
inline constexpr const char* feature_type_captions[] = {"奇偶",   "质合",   "尾的大小", "尾的阴阳", "升降",      "012路",
                                                        "尾的大中小", "邻孤传", "复隔中",   "升平降",   "尾的冷温热"};

// What the editor's dependent controls show: checked and enabled states and
// the texts that the rules empty.
struct editor_controls {
    column_kind kind = column_kind::trend;
    bool tz_checked = false, tz_enabled = true, combo_tz_enabled = false;
    bool wz_checked = false, wz_enabled = true, e_wz_enabled = false, b_wz_enabled = false;
    std::string wz_text;
    bool vari_checked = false, vari_enabled = false;
    bool szws_checked = false, szws_enabled = true, combo_szws_enabled = false;
    int szws_value = 0;
    std::string fbd_text;
    bool fbd_enabled = false;
    bool cyli_checked = false, cyli_enabled = true;
    bool range_enabled = true;
    bool process_enabled = true;  // 指标加工 and 另选指标

    bool operator==(const editor_controls&) const = default;
};

// The click handlers of the check boxes: each reads its own box and sets the
// boxes that depend on it.
void feature_box_click(editor_controls& c);
void word_box_click(editor_controls& c);
void digits_box_click(editor_controls& c);
// A kind button: empties the instruction and sets the dependent controls.
// The feature box's rule runs last, so that a checked feature always leaves
// word replacement and digits off.
void kind_click(editor_controls& c, column_kind kind);

// The texts of the editor that make an item besides the check boxes.
struct item_texts {
    std::string caption;
    std::string formula;
    std::string note;
    std::string range_from;
    std::string range_to;
    int feature_index = 0;  // of the combo; -1 none selected
};

inline constexpr const char* no_indicator_message = "请先在左侧列表里选中要添加的指标";
inline constexpr const char* empty_instruction_message = "分布图或列表指令处不能为空!";
inline constexpr const char* no_item_selected_message = "请先选中右边的要修改的分项";
inline constexpr const char* item_slots_full_message = "每个走势图最多只能有61个栏目，不能再添加";

// The item the controls describe, for 添加 (modify false) or 修改确认
// (modify true; bln_zx and bln_ylz are then taken from `old`). A missing
// instruction of 分布图 or 列表 or a range edit that is empty or no integer
// is refused with its message; a 列表 item, whose range edits are off,
// takes 0 for such an edit.
std::expected<titem_data_info, std::string> item_from_controls(const editor_controls& c, const item_texts& t,
                                                               bool modify, const titem_data_info& old = {});

// The controls and texts that show an item (the item list's click).
void show_item(const titem_data_info& item, editor_controls& c, item_texts& t);

// The item list line: the caption, then "（特征：" + feature + "）" for a
// feature item.
std::string item_line(const titem_data_info& item);

// Appends an item to the chart; the 62nd is refused with a message.
std::expected<void, std::string> append_chart_item(tgrid_item& chart, const titem_data_info& item);
// Removes item i; later items move up. False for a bad index.
bool delete_chart_item(tgrid_item& chart, int i);
// Swaps item i with item j. False when either is out of the chart.
bool swap_chart_items(tgrid_item& chart, int i, int j);

// A range edit as an integer; nullopt for an empty text or one that is no
// whole number (blanks around it allowed).
std::optional<std::int32_t> range_value(std::string_view text);

// ---------------------------------------------------------------- 指标加工

inline constexpr int processing_count = 21;
// The caption of processing i (0..20).
std::string processing_caption(int i);
// Formula x processed by processing i; x itself for an index outside 0..20.
std::string processed_formula(int i, std::string_view x);

// ---------------------------------------------------------------- classes

// Class names the class editor shows and reads.
inline constexpr int class_editor_rows = 49;

// The longest class name: the tree and the class combo show it whole.
inline constexpr std::size_t max_class_name_chars = 100;

// The class editor's 确定 over the rows as typed (row 1 first, shown as 序号
// 0): names are trimmed; the classes are the rows up to the last named one.
// Refused with a message naming the row (序号), the chart system unchanged: a
// blank row before a named one (the classes after it would be lost), a name
// holding a line break, a name of more than max_class_name_chars characters.
// Names beyond the shown rows that the chart system holds are kept when every
// shown row is filled. A class that would be dropped while a chart still
// belongs to it is refused with a message naming it.
std::expected<void, std::string> apply_class_rows(tgrid_admin& charts, const std::vector<std::string>& rows);

// ---------------------------------------------------------------- text lists

// A text list file's bytes (GBK, lines ended by CR LF or LF) as UTF-8
// entries; a final line end adds no entry. Bytes past text_list_max_bytes
// are refused by load_text_list before they reach this.
std::vector<std::string> parse_text_list(std::string_view bytes);
// The file bytes of the entries: each GBK, each ended by CR LF.
std::string text_list_bytes(const std::vector<std::string>& entries);

inline constexpr std::size_t text_list_max_bytes = 8u << 20;
// The entries of a file; a missing file is an empty list. A file that
// cannot be read or is too large gives a message.
std::expected<std::vector<std::string>, std::string> load_text_list(const std::string& path);
// Writes the whole list through a temporary file; a failure gives the
// message and leaves the old file as it was.
std::expected<void, std::string> save_text_list(const std::string& path, const std::vector<std::string>& entries);

}  // namespace luvaro
