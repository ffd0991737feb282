// Luvaro: the program's entry point.
#include <QApplication>
#include <cstdio>

#include "data/data_globals.h"
#include "data/game_table.h"
#include "platform/errors.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Luvaro");
    using namespace luvaro;
    try {
        load_game_table(0);
        raw_draw_data.SetFileName(program_file("database\\basedata" + std::to_string(current_game) + ".rec"));
        raw_draw_data.Open();
        std::printf("Luvaro: %s, %d draws loaded from %s\n", game_table[current_game].name.c_str(),
                    raw_draw_data.RecordCount(), raw_draw_data.GetFileName().c_str());
        std::printf("The main window is not built yet.\n");
    } catch (const error& e) {
        std::fprintf(stderr, "Luvaro: %s\n", e.what());
        return 1;
    }
    return 0;
}
