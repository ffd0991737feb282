/*
 * Turns the chart system into an XML tree and back, for the file of the current play-way size, for
 * user copies and for single classes. Saving runs from chart_system_document or SaveChartClass
 * through write_class and write_item to save_document, which checks an existing file before
 * overwriting it. Loading and importing both fill a scratch tgrid_admin through
 * append_chart_classes and touch the shared chart_system only after the last element was read, so
 * an exception on the way leaves it unchanged. Classes, charts and items are taken in document
 * order; the reader does not look at their element names.
 */
#include "shell/chart_system.h"

#include <algorithm>

#include "data/data_globals.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "shell/user_data_stores.h"

namespace luvaro {

chart_system_holder chart_system;

namespace {

// Upper bound on how many numbers one str_num_param may hold. Only the first nine are used.
constexpr int num_param_limit = 51;

xml_document empty_chart_system() { return xml_document("ver_grid"); }

// Keeps the lowest eight bits, so values outside 0..255 wrap instead of failing: 256 becomes 0 and
// -1 becomes 255.
std::uint8_t low_byte(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// The numbers in str_num_param are taken by position, in the order write_item joins them, so the
// two functions must change together.
titem_data_info read_item(const xml_element& e) {
    titem_data_info d;
    d.str_caption = ReadXmlAttribute(e, "str_caption", "");
    d.str_zb = ReadXmlAttribute(e, "str_zb", "");
    d.str_note = ReadXmlAttribute(e, "str_note", "");
    d.str_a = ReadXmlAttribute(e, "str_a", "");
    d.str_b = ReadXmlAttribute(e, "str_b", "");
    d.str_c = ReadXmlAttribute(e, "str_c", "");
    const std::vector<std::string> parts = split_list(ReadXmlAttribute(e, "str_num_param", ""));
    if (parts.size() > static_cast<std::size_t>(num_param_limit))
        throw range_error("str_num_param 中的数超过 " + std::to_string(num_param_limit) + " 个");
    // Starts at zero, so a short list leaves the remaining fields 0 or false: the numbers 1, 0, 2
    // set bln_zx and tz_style 2, and szws stays 0.
    std::array<std::int32_t, 9> p{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Numbers after the ninth are still parsed, then dropped.
        const std::int32_t v = parse_int32(parts[i], "str_num_param");
        if (i < p.size()) p[i] = v;
    }
    d.bln_zx = p[0] != 0;
    d.bln_ylz = p[1] != 0;
    d.tz_style = low_byte(p[2]);
    d.grid_style = low_byte(p[3]);
    d.zbqz_from = p[4];
    d.zbqz_to = p[5];
    // Checked before the cast, which would turn 256 into 0 unnoticed; the two style values above
    // do wrap that way.
    if (p[6] < 0 || p[6] > 255) throw range_error("位数 " + std::to_string(p[6]) + " 超出 0..255");
    d.szws = static_cast<std::uint8_t>(p[6]);
    d.bln_cyli = p[7] != 0;
    d.bln_vari_bgcolor = p[8] != 0;
    return d;
}

void write_item(xml_element& chart, int n, const titem_data_info& d) {
    xml_element e = chart.append(numbered("grid_item", n));
    e.set_attribute("str_caption", d.str_caption);
    e.set_attribute("str_zb", d.str_zb);
    e.set_attribute("str_note", d.str_note);
    e.set_attribute("str_a", d.str_a);
    e.set_attribute("str_b", d.str_b);
    e.set_attribute("str_c", d.str_c);
    // Position is the only key to these values. Flags go out as 1 or 0, and read_item takes any
    // nonzero number as true.
    e.set_attribute("str_num_param",
                    join_numbers({d.bln_zx ? 1 : 0, d.bln_ylz ? 1 : 0, d.tz_style, d.grid_style, d.zbqz_from,
                                  d.zbqz_to, d.szws, d.bln_cyli ? 1 : 0, d.bln_vari_bgcolor ? 1 : 0}));
}

// Appends grid_class<index> with the class's name and its charts in array order.
void write_class(xml_element& root, int index, const tgrid_admin& charts, int class_index) {
    // index only numbers the element, while class_index picks the name and the charts;
    // SaveChartClass passes 0 for whichever class it writes.
    xml_element cls = root.append(numbered("grid_class", index));
    cls.set_attribute("str_grid_class_mm", charts.class_names[static_cast<std::size_t>(class_index)]);
    int j = 0;
    // The clamp keeps the loop inside the fixed array even if grid_count is out of range.
    const int count = std::clamp(charts.grid_count, 0, chart_slots);
    for (int c = 0; c < count; ++c) {
        const tgrid_item& g = charts.grids[static_cast<std::size_t>(c)];
        if (g.grid_class != class_index) continue;
        // j advances only for charts that are written, so the numbers have no gaps: charts 0 and 3
        // of the array become grid0 and grid1.
        xml_element chart = cls.append(numbered("grid", j++));
        chart.set_attribute("str_grid_mm", g.str_grid_mm);
        WriteXmlAttribute(chart, "bln_tjq", g.bln_tjq);
        const int items = std::clamp(g.chart_item_count, 0, chart_item_slots);
        for (int n = 0; n < items; ++n) write_item(chart, n, g.items[static_cast<std::size_t>(n)]);
    }
}

// The document returned by open_store_for_save is discarded. The call is made for its check and
// has to come before save, which overwrites the file.
void save_document(const std::string& file_name, const xml_document& fresh) {
    // A file that is not well-formed or not a chart system file is not
    // replaced; otherwise the whole content is ours.
    if (file_exists(file_name)) (void)open_store_for_save(file_name, &empty_chart_system, "ver_grid", max_chart_system_bytes);
    fresh.save(file_name);
}

}  // namespace

// Drops the held object; the next access through chart_system makes an empty one.
void reset_chart_system() { chart_system = nullptr; }

std::string game_chart_system_file() {
    // Five positions and two extras give vergrid_p52.vg.
    return program_file("save\\vergrid_p" + std::to_string(position_count) + std::to_string(extra_count) + ".vg");
}

void CreateChartSystemFile(const std::string& file_name) { empty_chart_system().save(file_name); }

xml_document chart_system_document(const tgrid_admin& charts) {
    xml_document doc = empty_chart_system();
    xml_element root = doc.root();
    const int classes = std::clamp(charts.class_count, 0, chart_class_slots);
    // A chart appears only under the class its grid_class names, so one that points outside
    // 0..classes-1 is not written.
    for (int k = 0; k < classes; ++k) write_class(root, k, charts, k);
    return doc;
}

// Changes charts while it reads, so a range_error can leave it partly filled. Pass a scratch
// object and drop it on failure, as the load and import functions do.
std::string append_chart_classes(const xml_document& doc, tgrid_admin& charts, bool merge_by_name) {
    std::string last_name;
    for (const xml_element& cls : doc.root().children()) {
        last_name = ReadXmlAttribute(cls, "str_grid_class_mm", "");
        // -1 means no class matched. The search also covers classes added earlier from this
        // document, so two equal names in it become one class when merging and two when not.
        int k = -1;
        if (merge_by_name)
            for (int i = 0; i < charts.class_count; ++i)
                if (charts.class_names[static_cast<std::size_t>(i)] == last_name) {
                    k = i;
                    break;
                }
        if (k < 0) {
            // Tested before the increment, so 50 is the highest class index handed out.
            if (charts.class_count >= chart_class_slots)
                throw range_error("图表分类超过 " + std::to_string(chart_class_slots) + " 个");
            k = charts.class_count++;
            charts.class_names[static_cast<std::size_t>(k)] = last_name;
        }
        for (const xml_element& chart : cls.children()) {
            if (charts.grid_count >= chart_slots)
                throw range_error("图表超过 " + std::to_string(chart_slots) + " 个");
            tgrid_item& g = charts.grids[static_cast<std::size_t>(charts.grid_count++)];
            // Clears whatever the slot held before, so nothing of an earlier chart remains behind
            // the new item count.
            g = tgrid_item{};
            g.grid_class = k;
            g.str_grid_mm = ReadXmlAttribute(chart, "str_grid_mm", "");
            g.bln_tjq = ReadXmlAttribute(chart, "bln_tjq", true);
            const std::vector<xml_element> items = chart.children();
            // Has to precede the copy loop, which would otherwise index past the end of g.items.
            if (items.size() > static_cast<std::size_t>(chart_item_slots))
                throw range_error("图表“" + g.str_grid_mm + "”的项目超过 " + std::to_string(chart_item_slots) +
                                  " 个");
            g.chart_item_count = static_cast<std::int32_t>(items.size());
            for (std::size_t n = 0; n < items.size(); ++n) g.items[n] = read_item(items[n]);
        }
    }
    return last_name;
}

bool LoadChartSystem(const std::string& file_name, bool chosen) {
    return guarded_store_load(file_name, [&] {
        const xml_document doc = open_store_for_load(file_name, &empty_chart_system, "ver_grid", max_chart_system_bytes);
        auto fresh = std::make_unique<tgrid_admin>();
        append_chart_classes(doc, *fresh, false);
        // Several megabytes: the new system takes the place of the old one
        // rather than being copied into it.
        chart_system = std::move(fresh);
    }, chosen);
}

bool SaveChartSystem(const std::string& file_name) {
    if (file_refused(file_name)) return false;
    // The document is built completely before the file is touched.
    save_document(file_name, chart_system_document(*chart_system));
    return true;
}

bool ImportChartClass(const std::string& file_name) {
    std::string last_name;
    const bool ok = guarded_store_load(file_name, [&] {
        // Thrown inside the guard, so a missing file takes the same path as a damaged one. Unlike
        // LoadChartSystem, an import does not create the file.
        if (!file_exists(file_name)) throw io_error("分类图表文件不存在：" + file_name);
        const xml_document doc = xml_document::load(file_name, "ver_grid", max_chart_system_bytes);
        // Starts from a copy of the present charts, so the imported ones follow them and count
        // towards the same limits.
        auto fresh = std::make_unique<tgrid_admin>(*chart_system);
        last_name = append_chart_classes(doc, *fresh, true);
        *chart_system = std::move(*fresh);
    }, true);
    if (!ok) return false;
    const std::string_view pattern = chart_class_loaded_text;
    const std::size_t at = pattern.find("%1");
    // Puts the name in place of %1: for a class A the text is 已加载《A》分类图表到图表系统. If the file holds
    // several classes, only the last is named.
    std::string text(pattern.substr(0, at));
    text += last_name;
    text += pattern.substr(at + 2);
    notify(text);
    return true;
}

void SaveChartClass(const std::string& file_name, int class_index) {
    // The bound is the array size, not class_count; it keeps the class_names index in write_class
    // within the array.
    if (class_index < 0 || class_index >= chart_class_slots)
        throw range_error("图表分类序号 " + std::to_string(class_index) + " 超出范围");
    xml_document doc = empty_chart_system();
    xml_element root = doc.root();
    write_class(root, 0, *chart_system, class_index);
    save_document(file_name, doc);
}

// The path is worked out on each call, so once position_count or extra_count changes, loading and
// saving use another file.
bool LoadGameChartSystem() { return LoadChartSystem(game_chart_system_file()); }

bool SaveGameChartSystem() { return SaveChartSystem(game_chart_system_file()); }

}  // namespace luvaro
