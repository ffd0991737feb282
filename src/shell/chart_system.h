#pragma once
// The chart system file: the user-defined vertical trend charts, their classes
// and column items, as save/vergrid_p<positions><extras>.vg per play-way
// size, as user copies (*.tbx) and as single-class files (*.ltb).
//
// Every load and import reads into a copy and replaces the chart system only
// when the whole file was read within the tables' limits; otherwise the user
// is told which file and why, and nothing changes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "indicators/item_data_info.h"
#include "platform/xml_dom.h"

namespace luvaro {

inline constexpr int chart_class_slots = 51;
inline constexpr int chart_slots = 501;
inline constexpr int chart_item_slots = 61;
// The largest chart system file read: every chart slot filled with every item
// is a few megabytes.
inline constexpr std::uintmax_t max_chart_system_bytes = std::uintmax_t{32} << 20;

// One chart: items 0..chart_item_count-1 in use.
struct tgrid_item {
    std::array<titem_data_info, chart_item_slots> items{};
    std::int32_t chart_item_count = 0;
    bool bln_tjq = true;
    std::string str_grid_mm;
    std::int32_t grid_class = 0;

    bool operator==(const tgrid_item&) const = default;
};

struct tgridsetting {
    std::array<tgrid_item, chart_slots> grids{};
    std::int32_t grid_count = 0;

    bool operator==(const tgridsetting&) const = default;
};

struct tgrid_class {
    std::array<std::string, chart_class_slots> class_names{};
    std::int32_t class_count = 0;

    bool operator==(const tgrid_class&) const = default;
};

struct tgrid_admin : tgridsetting, tgrid_class {
    bool operator==(const tgrid_admin&) const = default;
};

// Holds the chart system on the heap and makes an empty one on first use:
// it is several megabytes, and a run that loads a file at start never needs
// the empty one.
class chart_system_holder {
public:
    constexpr chart_system_holder() = default;
    tgrid_admin& operator*() { return get(); }
    tgrid_admin* operator->() { return &get(); }
    // There is always a chart system to use.
    explicit operator bool() const { return true; }
    chart_system_holder& operator=(std::unique_ptr<tgrid_admin> p) {
        held_ = std::move(p);
        return *this;
    }

private:
    tgrid_admin& get() {
        if (!held_) held_ = std::make_unique<tgrid_admin>();
        return *held_;
    }
    std::unique_ptr<tgrid_admin> held_;
};

// The chart system of this run. Loading a file puts a new one in its place:
// keep no reference across LoadChartSystem.
extern chart_system_holder chart_system;
// An empty chart system. For tests.
void reset_chart_system();

// save/vergrid_p<position_count><extra_count>.vg below the program folder.
std::string game_chart_system_file();

// Writes a document holding only the empty root ver_grid.
void CreateChartSystemFile(const std::string& file_name);

// Replaces the chart system by the file (a missing file is created empty
// first, and reads as no classes). False, with the user told, when the file
// is damaged or over the limits; the chart system stays as it was. A file the
// user chose (chosen) tells its fault each time, the game's own once a run.
bool LoadChartSystem(const std::string& file_name, bool chosen = false);
// Writes the whole chart system, charts grouped by class in class order. A
// file that failed to load in this run is left as it is (false). io_error
// when it cannot be written, xml_error when it is not well-formed.
bool SaveChartSystem(const std::string& file_name);
// Appends the classes and charts of a class file (a class of the same name,
// compared exactly, takes the charts) and shows "已加载《…》分类图表到图表系统".
// A missing or damaged file or one that would pass the limits changes nothing.
bool ImportChartClass(const std::string& file_name);
// Writes class class_index and its charts as grid_class0; range_error for an
// index outside 0..50.
void SaveChartClass(const std::string& file_name, int class_index);

bool LoadGameChartSystem();
bool SaveGameChartSystem();

// The chart system as file text, and file text read into a chart system. For
// the operations above, tests and the benchmark.
xml_document chart_system_document(const tgrid_admin& charts);
// Appends the classes of doc to charts (merging by exact class name when
// merge_by_name, else each element a new class); range_error past a limit.
// Returns the name of the last class read.
std::string append_chart_classes(const xml_document& doc, tgrid_admin& charts, bool merge_by_name);

inline constexpr const char* chart_class_loaded_text = "已加载《%1》分类图表到图表系统";

}  // namespace luvaro
