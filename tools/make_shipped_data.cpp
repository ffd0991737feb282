// Builds the data the program ships with from the real draw histories kept in
// data/history/: the game table and one draw file per game, plus the first
// data settings. Run by the build; writes into the folder given.
//
//   make_shipped_data <history folder> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dankill/kill_value_sets.h"
#include "data/data_globals.h"
#include "data/collections.h"
#include "data/data_settings.h"
#include "data/draw_table.h"
#include "data/game_records.h"
#include "data/game_table.h"
#include "indicators/indicator_catalogue.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace {

using namespace luvaro;

std::vector<std::string> split_csv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    return cells;
}

// One CSV of the history folder (header "issue[,date],n1,..") into a draw file.
void convert(const std::string& csv_path, const std::string& rec_path) {
    std::ifstream in(csv_path);
    if (!in) throw io_error("cannot read " + csv_path);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header = split_csv(line);
    int date_column = -1;
    for (std::size_t c = 0; c < header.size(); ++c)
        if (header[c] == "date") date_column = static_cast<int>(c);

    t_s_dm table;
    table.SetFileName(rec_path);
    int line_no = 1;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = split_csv(line);
        if (cells.size() != header.size())
            throw convert_error(csv_path + ":" + std::to_string(line_no) + ": wrong number of columns");
        table.Append();
        int field = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (static_cast<int>(c) == date_column) {
                table.SetText(cells[c]);
                continue;
            }
            try {
                table.SetFieldValue(field++, std::stoi(cells[c]));
            } catch (const std::logic_error&) {
                throw convert_error(csv_path + ":" + std::to_string(line_no) + ": not a number: " + cells[c]);
            }
        }
    }
    table.Save();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <history folder> <output folder>\n", argv[0]);
        return 2;
    }
    const std::string history = argv[1];
    const std::string out = std::string(argv[2]) + "/";
    try {
        make_folders(out + "database");
        make_folders(out + "save");

        std::array<tcpstyle, game_slot_count> games;
        for (int k = 0; k < game_slot_count; ++k) games[static_cast<std::size_t>(k)] = shipped_game(k);
        write_game_file(out + "database/cps.typ", games);

        convert(history + "/fc3d.csv", out + "database/basedata0.rec");
        convert(history + "/pl3.csv", out + "database/basedata1.rec");
        convert(history + "/ssq.csv", out + "database/basedata2.rec");

        // System indicator groups for every play way a game of the table can
        // have (1..7 positions, 0..2 extra numbers), made from the indicator
        // catalogue, and an empty user set.
        for (int p = 1; p <= 7; ++p)
            for (int e = 0; e <= 2; ++e)
                write_file_atomic(out + "database/syszbcollect_p" + std::to_string(p) + std::to_string(e) + ".zbc",
                                  utf8_to_gbk(format_collection(catalogue_system_groups(p, e))));
        std::vector<tzbcollect_node> user(1);
        user[0].name = "自定义指标";
        write_file_atomic(out + "save/selfzbcollect.zbc", utf8_to_gbk(format_collection(user)));

        // An example kill set of the sum for each real game, where 自定义杀's
        // 载入指标杀值 opens: the sums three digits can make, and those of six
        // different red numbers of 1..33 (1+..+6 to 28+..+33).
        make_folders(out + "save/tdsh");
        save_kill_value_set(out + "save/tdsh/" + example_kill_set_file_name(games[0].name), example_sum_kill_set(0, 27));
        save_kill_value_set(out + "save/tdsh/" + example_kill_set_file_name(games[1].name), example_sum_kill_set(0, 27));
        save_kill_value_set(out + "save/tdsh/" + example_kill_set_file_name(games[2].name), example_sum_kill_set(21, 183));

        // The three real games work on all their positions from the first start.
        program_folder = out;
        data_settings = tcpdatainfo{};
        data_settings.games[0].playway_site = "123";
        data_settings.games[1].playway_site = "123";
        data_settings.games[2].playway_site = "123456";
        current_game = 0;
        std::filesystem::remove(out + "save/datainfo.ini");  // generated whole, not merged
        save_data_info();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_shipped_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
