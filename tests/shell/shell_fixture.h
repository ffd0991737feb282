#pragma once
// A program folder holding a small three-digit game: the game table, a draw
// file and the data settings, for the start-up and main-window tests.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "indicators/indicator_globals.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "shell/shell_globals.h"
#include "support/test_support.h"

namespace luvaro::test {

// Every file below folder with its bytes, by path relative to it.
inline std::map<std::string, std::string> files_below(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), folder).string()] = test::file_bytes(e.path().string());
    return out;
}

class shell_folder_test : public program_folder_test {
protected:
    void SetUp() override {
        program_folder_test::SetUp();
        reset_shell_globals();
        reset_indicator_globals();
    }
    void TearDown() override {
        reset_shell_globals();
        program_folder_test::TearDown();
    }

    // Game 0 is a three-digit game 0..9 named "福彩3D"; games 1..20 keep
    // their defaults.
    void write_game_table() const {
        std::array<tcpstyle, game_slot_count> games;
        for (int k = 0; k < game_slot_count; ++k) games[static_cast<std::size_t>(k)] = default_game(k);
        games[0] = digit_game("福彩3D");
        make_folders(path("database"));
        write_game_file(path("database/cps.typ"), games);
    }

    // Draws with issues 2009001 .. 2009000 + count; record k holds the
    // numbers k mod 10, (k + 3) mod 10, (k + 7) mod 10 and the time "t<k>".
    void write_draws(int count) const {
        make_folders(path("database"));
        t_s_dm t;
        t.SetFileName(path("database/basedata0.rec"));
        for (int k = 1; k <= count; ++k) {
            t.Append();
            t.SetFieldValue(0, 2009000 + k);
            t.SetFieldValue(1, k % 10);
            t.SetFieldValue(2, (k + 3) % 10);
            t.SetFieldValue(3, (k + 7) % 10);
            std::string time = "t";
            time += std::to_string(k);
            t.SetText(time);
        }
        t.Save();
    }

    // Play way "123" for game 0 and the draw notice switched as given.
    void write_settings(bool notice_on = true, int interval_ms = 60000) const {
        write_bytes("save/datainfo.ini",
                    utf8_to_gbk("[cur_cp_info]\r\nb_cur_cpindex=0\r\n[direct_update]\r\nb_allow=" +
                                std::string(notice_on ? "1" : "0") + "\r\ni_interval=" + std::to_string(interval_ms) +
                                "\r\n[cp0]\r\nstr_playway_name=原始玩法\r\nstr_playway_site=123\r\n"));
    }

    void write_program_folder(int draws, bool notice_on = true) const {
        write_game_table();
        write_draws(draws);
        write_settings(notice_on);
    }

    // Copies the shipped pictures of the build into the test's program folder.
    void copy_shipped_pictures() const {
        std::filesystem::create_directories(path("pic"));
        for (const char* f : {"pic1.bmp", "pic2.bmp", "pic3.bmp", "pic4.bmp", "pic5.bmp", "zbzs_bg.bmp", "runpic.jpg"})
            std::filesystem::copy_file(shipped_file(std::string("pic/") + f), path(std::string("pic/") + f));
    }

    // Copies the four shipped skins into the test's skins folder.
    void copy_shipped_skins() const {
        std::filesystem::create_directories(path("skins"));
        for (int i = 0; i < 4; ++i) {
            const std::string name = "skins/SkinItem" + std::to_string(i) + ".skn";
            std::filesystem::copy_file(shipped_file(name), path(name));
        }
    }

    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : notes_.messages) out.push_back(m.text);
        return out;
    }
    bool has_message(const std::string& text) const {
        for (const auto& m : notes_.messages)
            if (m.text == text) return true;
        return false;
    }
    // How many messages told so far hold part (a file's path, a phrase).
    std::size_t told_containing(const std::string& part) const {
        std::size_t n = 0;
        for (const auto& m : notes_.messages)
            if (m.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // Every message told so far, each in brackets on a line: for a failure's text.
    std::string all_told() const {
        std::string all;
        for (const auto& m : notes_.messages) all += "[" + m.text + "]\n";
        return all;
    }
};

}  // namespace luvaro::test
