// The shipped program on a disk that works against it: folders that take no
// new file, a full disk, damaged stores read again at each game switch. The
// player keeps switching games, hears of each fault once, and no store that
// did not change is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTabWidget>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/data_commands.h"
#include "app/ui/tf_main.h"
#include "combination/condition_set_file.h"
#include "combination/ui/condition_set_commands.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/draw_table.h"
#include "data/ui/tf_gxsjq.h"
#include "indicators/indicator_globals.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/ui/module_window.h"
#include "platform/write_probe.h"
#include "shell/game_switch.h"
#include "shell/shell_globals.h"
#include "shipped_main_window.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;
namespace fs = std::filesystem;

namespace {

// Inode and bytes of every regular file below folder but the lock.
std::map<std::string, std::pair<ino_t, std::string>> file_states(const std::string& folder) {
    std::map<std::string, std::pair<ino_t, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().filename() == folder_lock_file) continue;
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        out[fs::relative(e.path(), folder).string()] = {st.st_ino, test::file_bytes(e.path().string())};
    }
    return out;
}

class StoreFaults : public test::shipped_main_window_test {
protected:
    void SetUp() override {
        shipped_main_window_test::SetUp();
        plain_ = QApplication::palette();
    }
    void TearDown() override {
        set_new_file_fault({});
        window_.reset();
        QApplication::setPalette(plain_);
        shipped_main_window_test::TearDown();
    }
    void first_run() {
        shipped_after_a_first_run();
        QApplication::setPalette(plain_);
    }
    void start_again() {
        notice_address.clear();
        window_ = std::make_unique<Tf_main>();
        install_data_commands(*window_);
        window_->show();
        QApplication::processEvents();
    }
    // The data-update dialog adds the draw `issue` (numbers 1 2 3) and 返回
    // saves it on a disk that is full.
    void add_a_draw_on_a_full_disk(std::int32_t issue) {
        set_new_file_fault([](const std::string&) { return ENOSPC; });
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_gxsjq*>(w);
            ASSERT_NE(d, nullptr);
            raw_draw_data.Last();
            raw_draw_data.Append();
            raw_draw_data.SetFieldValue(0, issue);
            for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
            d->b_return->click();
        });
        window_->run_command("n_gxsjq");
        QApplication::processEvents();
    }
    QPalette plain_;
};

}  // namespace

// The lock file can be written, the folders cannot take a new file: the run
// is read-only from its start, says so, and 彩种选择 works.
TEST_F(StoreFaults, FoldersThatTakeNoNewFileStartReadOnlyAndTheGameSwitches) {
    const std::string closed = path("save");
    set_new_file_fault([closed](const std::string& at) {
        return fs::path(at + "/").lexically_normal() == fs::path(closed + "/").lexically_normal() ? EACCES : 0;
    });
    open_shipped(install_data_commands);
    EXPECT_TRUE(read_only());
    EXPECT_EQ(told_containing("只读"), 1u) << all_told();
    EXPECT_EQ(told_containing(closed), 1u) << all_told();
    const auto before = file_states(home_);
    notes_.messages.clear();
    choose_game(2);
    choose_game(0);
    EXPECT_EQ(told_containing("无法写入"), 0u) << all_told();
    EXPECT_EQ(told_containing("不能保存"), 0u) << all_told();
    EXPECT_NO_THROW(save_game_on_exit());
    EXPECT_EQ(file_states(home_), before);
}

// A full disk: switches and the exit write nothing that did not change, so
// nothing fails; a history that did change stops the switch, which says so.
TEST_F(StoreFaults, AFullDiskBlocksNothingThatNeedsNoWriteAndAFailedSaveKeepsTheGame) {
    first_run();
    start_again();
    const auto before = file_states(home_);
    notes_.messages.clear();
    set_new_file_fault([](const std::string&) { return ENOSPC; });
    choose_game(2);
    choose_game(0);
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
    EXPECT_NO_THROW(save_game_on_exit());
    EXPECT_EQ(file_states(home_), before);

    // a draw added: the history must be written before the switch
    raw_draw_data.Last();
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, last + 1);
    for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
    window_->run_command("n_cpstyle");
    QApplication::processEvents();
    EXPECT_EQ(current_game, 0);
    ASSERT_EQ(notes_.messages.size(), 1u) << all_told();
    EXPECT_NE(notes_.messages[0].text.find(path("database/basedata0.rec")), std::string::npos) << all_told();
    EXPECT_NE(notes_.messages[0].text.find(std::string(switch_not_done_text) + "福彩3D"), std::string::npos)
        << all_told();
    EXPECT_EQ(file_states(home_), before);
    // room again: the switch saves the draw and goes through
    set_new_file_fault({});
    choose_game(2);
    EXPECT_NE(file_states(home_).at("database/basedata0.rec").second, before.at("database/basedata0.rec").second);
}

// A full disk with a draw added: 返回 tells the failed save once, naming the
// file, the reason and the draw not saved; the switches it then refuses do
// not tell the same failure again; the exit names the draw that is lost.
TEST_F(StoreFaults, AFullDiskTellsAFailedSaveOnceWithTheDrawsNotSaved) {
    first_run();
    start_again();
    const std::string file = path("database/basedata0.rec");
    const std::string before = read_bytes("database/basedata0.rec");
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    const std::string added = std::to_string(last + 1);
    notes_.messages.clear();
    add_a_draw_on_a_full_disk(last + 1);
    ASSERT_EQ(notes_.messages.size(), 1u) << all_told();
    const std::string& told = notes_.messages[0].text;
    EXPECT_NE(told.find(file), std::string::npos) << told;
    EXPECT_NE(told.find("磁盘空间不足"), std::string::npos) << told;
    EXPECT_NE(told.find(added), std::string::npos) << told;

    // two tries to switch: refused, without the failure again
    for (int k = 0; k < 2; ++k) {
        window_->run_command("n_cpstyle");
        QApplication::processEvents();
        EXPECT_EQ(current_game, 0);
    }
    EXPECT_EQ(told_containing("磁盘空间不足"), 1u) << all_told();
    EXPECT_EQ(told_containing(added), 1u) << all_told();
    EXPECT_EQ(told_containing(switch_not_done_text), 2u) << all_told();

    // the exit: the draw still unsaved is named once more
    std::string exit_message;
    try {
        save_game_on_exit();
    } catch (const error& e) {
        exit_message = e.what();
    }
    EXPECT_NE(exit_message.find(added), std::string::npos) << exit_message;
    EXPECT_NE(exit_message.find(file), std::string::npos) << exit_message;
    EXPECT_EQ(read_bytes("database/basedata0.rec"), before);
}

// Room again after a failed save: the exit saves the draw and says nothing.
TEST_F(StoreFaults, AfterAFailedSaveTheExitSavesWhatIsLeftAndTellsNothingMore) {
    first_run();
    start_again();
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    notes_.messages.clear();
    add_a_draw_on_a_full_disk(last + 1);
    ASSERT_EQ(notes_.messages.size(), 1u) << all_told();
    set_new_file_fault({});
    EXPECT_NO_THROW(save_game_on_exit());
    EXPECT_EQ(notes_.messages.size(), 1u) << all_told();
    EXPECT_EQ(read_bytes("database/basedata0.rec").size(),
              static_cast<std::size_t>(raw_draw_data.RecordCount()) * draw_record_size);
}

// Stores read at start-up and again at every switch or when a page is first
// built: each fault is told once in the run.
TEST_F(StoreFaults, EachFaultIsToldOnceInARunWithTwoSwitches) {
    first_run();
    const char* damaged[] = {"save/alarm_calc.xml", "save/zhgl_xml_file.xml", "save/lwrset.lwr",
                             "database/syszbcollect_p30.zbc", "save/predict_xml_file_30.xml"};
    std::mt19937 gen(77);
    for (const char* store : damaged) {
        std::string bytes(300, '\0');
        for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
        write_bytes(store, bytes);
    }
    start_again();
    show_every_page();
    // 预测集锦 on 断组, the page a lotto cannot run
    window_->show_module_page(module_page::predict);
    QWidget* predict = window_->module(module_page::predict);
    ASSERT_NE(predict, nullptr);
    auto* pages = predict->findChild<QTabWidget*>("pc_predict");
    auto* break_groups = predict->findChild<QWidget*>("ts_dz");
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(break_groups, nullptr);
    pages->setCurrentWidget(break_groups);
    QApplication::processEvents();
    choose_game(2);
    choose_game(0);
    show_every_page();
    for (const char* store : damaged) EXPECT_EQ(told_containing(path(store)), 1u) << store << "\n" << all_told();
    EXPECT_EQ(told_containing("断组只适合福彩3D、排列三这样每位是0到9的三位数字彩种"), 1u) << all_told();
}

// A condition set of another game is not put on this one's numbers.
TEST_F(StoreFaults, TheExitSetOfAnotherGameIsRefusedAndTheHistoryRingStartsEmpty) {
    open_shipped(install_data_commands);
    show_every_page();
    // the builder's set as the exit of a 福彩3D run writes it
    ASSERT_NE(f_zh, nullptr);
    ASSERT_TRUE(f_zh->SaveConditionSet(exit_set_file()));
    f_zh->tjlq.Advance();
    choose_game(2);
    EXPECT_TRUE(f_zh->tjlq.IsEmpty());
    notes_.messages.clear();
    EXPECT_FALSE(f_zh->LoadConditionSet(exit_set_file()));
    ASSERT_EQ(notes_.messages.size(), 1u) << all_told();
    EXPECT_NE(notes_.messages[0].text.find(exit_set_file()), std::string::npos) << all_told();
    EXPECT_NE(notes_.messages[0].text.find("“福彩3D”"), std::string::npos) << all_told();
}

// 覆盖常规过滤条件 over a set written for another game asks first: 否
// writes nothing, 是 replaces it; a set of the same game is replaced without
// a question.
TEST_F(StoreFaults, OverwritingTheRegularSetOfAnotherGameAsksFirst) {
    open_shipped(install_data_commands);
    show_every_page();
    ASSERT_NE(f_zh, nullptr);
    QAction* overwrite = nullptr;
    for (QAction* a : f_zh->set_commands->N12->actions())
        if (a->objectName() == "N15") overwrite = a;
    ASSERT_NE(overwrite, nullptr);
    choose_game(2);
    ASSERT_TRUE(f_zh->SaveConditionSet(regular_set_file()));
    const std::string lotto_set = read_bytes("save/cgset.zh");
    choose_game(0);
    notes_.messages.clear();
    notes_.answer = false;
    overwrite->trigger();
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& question = notes_.questions[0].text;
    EXPECT_NE(question.find(regular_set_file()), std::string::npos) << question;
    EXPECT_NE(question.find("“双色球”"), std::string::npos) << question;
    EXPECT_NE(question.find("“福彩3D”"), std::string::npos) << question;
    EXPECT_EQ(read_bytes("save/cgset.zh"), lotto_set);
    EXPECT_TRUE(notes_.messages.empty()) << all_told();

    notes_.answer = true;
    overwrite->trigger();
    EXPECT_EQ(notes_.questions.size(), 2u);
    EXPECT_NE(read_bytes("save/cgset.zh"), lotto_set);
    EXPECT_TRUE(f_zh->LoadConditionSet(regular_set_file()));
    // now 福彩3D's own: replaced without a word
    overwrite->trigger();
    EXPECT_EQ(notes_.questions.size(), 2u);
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
}

// A shipped game whose draw file is gone starts an empty history, and the
// player hears of it once.
TEST_F(StoreFaults, AMissingDrawFileOfAShippedGameIsToldOnce) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    fs::remove(path("database/basedata2.rec"));
    notice_address.clear();
    window_ = std::make_unique<Tf_main>();
    install_data_commands(*window_);
    window_->show();
    QApplication::processEvents();
    EXPECT_EQ(told_containing("basedata2.rec"), 0u) << all_told();
    choose_game(2);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(0);
    choose_game(2);
    EXPECT_EQ(told_containing(path("database/basedata2.rec")), 1u) << all_told();
    EXPECT_EQ(told_containing("“双色球”"), 1u) << all_told();
    EXPECT_TRUE(fs::is_regular_file(path("database/basedata2.rec")));
}

namespace {

// The shipped game table with records (of 162 bytes) moved: slot to[k] gets
// the record that stood in slot from[k].
std::string moved_games(const std::string& table, std::vector<std::pair<int, int>> moves) {
    std::string out = table;
    for (const auto& [from, to] : moves)
        out.replace(static_cast<std::size_t>(162 * to), 162, table.substr(static_cast<std::size_t>(162 * from), 162));
    return out;
}

}  // namespace

// 福彩3D and 双色球 swapped in the game table: each history read as the other
// game is refused whole, named once with the table as the likely cause, and
// no switch and no exit writes a draw file or makes a copy of one.
TEST_F(StoreFaults, AGameTableWithTwoGamesSwappedLeavesEveryDrawFileAsItIs) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    write_bytes("database/cps.typ", moved_games(read_bytes("database/cps.typ"), {{0, 2}, {2, 0}}));
    const auto before = file_states(home_);
    start_again();
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(2);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(0);
    choose_game(2);
    save_game_on_exit();
    const auto after = file_states(home_);
    for (const char* f : {"database/basedata0.rec", "database/basedata1.rec", "database/basedata2.rec"}) {
        ASSERT_TRUE(after.contains(f)) << f;
        EXPECT_EQ(after.at(f), before.at(f)) << f;
    }
    for (const auto& [name, state] : after) EXPECT_FALSE(name.find(".damaged") != std::string::npos) << name;
    for (const char* f : {"database/basedata0.rec", "database/basedata2.rec"}) {
        EXPECT_EQ(told_containing(path(f)), 1u) << f << "\n" << all_told();
        for (const auto& m : notes_.messages) {
            if (m.text.find(path(f)) != std::string::npos) {
                EXPECT_NE(m.text.find(path("database/cps.typ")), std::string::npos) << m.text;
            }
        }
    }
}

// The shipped games moved to slots 3..5: their draw files are not there, and
// each switch to one that makes an empty file says so, naming it, once.
TEST_F(StoreFaults, AMissingDrawFileIsToldForAGameInAnySlot) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    write_bytes("database/cps.typ",
                moved_games(read_bytes("database/cps.typ"), {{0, 3}, {1, 4}, {2, 5}, {3, 0}, {4, 1}, {5, 2}}));
    start_again();
    choose_game(3);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(5);
    choose_game(3);
    choose_game(5);
    const struct {
        const char* file;
        const char* game;
    } cases[] = {{"database/basedata3.rec", "“福彩3D”"}, {"database/basedata5.rec", "“双色球”"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(fs::is_regular_file(path(c.file))) << c.file;
        ASSERT_EQ(told_containing(path(c.file)), 1u) << c.file << "\n" << all_told();
        for (const auto& m : notes_.messages) {
            if (m.text.find(path(c.file)) != std::string::npos) {
                EXPECT_NE(m.text.find(c.game), std::string::npos) << m.text;
            }
        }
    }
}

// A draw file of no byte starts an empty history: the player hears of it
// once, by the file's name, over the start and two switches.
TEST_F(StoreFaults, AnEmptyDrawFileIsToldOnce) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    write_bytes("database/basedata0.rec", "");
    start_again();
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(2);
    choose_game(0);
    EXPECT_EQ(told_containing(path("database/basedata0.rec")), 1u) << all_told();
    EXPECT_EQ(told_containing("0 字节"), 1u) << all_told();
    save_game_on_exit();
    EXPECT_EQ(read_bytes("database/basedata0.rec"), "");
}

// A draw file over the size the program reads: the message says what the run
// does about it (the history is empty, the file kept), once over the start
// and two switches, and the file is not written.
TEST_F(StoreFaults, ADrawFileOverTheLimitIsToldWithWhatTheRunDoes) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    const std::string file = path("database/basedata0.rec");
    const std::string head = read_bytes("database/basedata0.rec").substr(0, draw_record_size);
    write_bytes("database/basedata0.rec", head);
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(max_draw_file_bytes + 1)), 0);
    start_again();
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    choose_game(2);
    choose_game(0);
    save_game_on_exit();
    ASSERT_EQ(told_containing(file), 1u) << all_told();
    for (const auto& m : notes_.messages) {
        if (m.text.find(file) == std::string::npos) continue;
        EXPECT_NE(m.text.find("“福彩3D”的开奖历史本次运行为空"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("该文件保持原样，本次运行不会覆盖它。"), std::string::npos) << m.text;
    }
    EXPECT_EQ(fs::file_size(file), max_draw_file_bytes + 1);
    EXPECT_EQ(read_bytes("database/basedata0.rec").substr(0, draw_record_size), head);
}

// The system indicator collection is gone: the collections at start and
// rizu's common indicators (read at start, at each switch and settings load)
// both miss it; the player hears of the one missing file once.
TEST_F(StoreFaults, AMissingSystemCollectionIsToldOnce) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    fs::remove(path("database/syszbcollect_p30.zbc"));
    start_again();
    show_every_page();
    choose_game(2);
    choose_game(0);
    show_every_page();
    EXPECT_EQ(told_containing(path("database/syszbcollect_p30.zbc")), 1u) << all_told();
}

// A draw file read in part is read again at each switch back to its game:
// the player hears of it once, by the file's name, over the start and two
// switches, whether the switch could write the part it read or (a run that
// can make no new file, so read-only) not. A file cut inside its last
// record, and one with a few records of another game (双色球's first three
// draws after 福彩3D's own).
struct part_read {
    const char* name;
    std::string (*damage)(const std::string& own, const std::string& lotto);
    const char* says;
    bool read_only = false;
};
void PrintTo(const part_read& c, std::ostream* os) { *os << c.name; }
static std::string cut_inside_its_last_record(const std::string& own, const std::string&) { return own + "12345"; }
static std::string three_records_of_the_lotto(const std::string& own, const std::string& lotto) {
    return own + lotto.substr(0, 3 * draw_record_size);
}

class DrawFileReadInPart : public StoreFaults, public ::testing::WithParamInterface<part_read> {};

TEST_P(DrawFileReadInPart, IsToldOnceOverTwoSwitches) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    write_bytes("database/basedata0.rec",
                GetParam().damage(read_bytes("database/basedata0.rec"), read_bytes("database/basedata2.rec")));
    if (GetParam().read_only) set_new_file_fault([](const std::string&) { return EACCES; });
    start_again();
    ASSERT_EQ(read_only(), GetParam().read_only);
    choose_game(2);
    choose_game(0);
    EXPECT_EQ(told_containing(path("database/basedata0.rec")), 1u) << all_told();
    EXPECT_EQ(told_containing(GetParam().says), 1u) << all_told();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DrawFileReadInPart,
    ::testing::Values(part_read{"cut_inside_its_last_record", cut_inside_its_last_record, "不足一条记录"},
                      part_read{"three_records_of_the_lotto", three_records_of_the_lotto, "这些记录未读入"},
                      part_read{"cut_inside_its_last_record_read_only", cut_inside_its_last_record, "不足一条记录",
                                true},
                      part_read{"three_records_of_the_lotto_read_only", three_records_of_the_lotto, "这些记录未读入",
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program wrote the draw file after this one read it. No to "是否用
// 本程序中的数据覆盖它？" keeps that file and takes it as the history (the
// draw entered here is dropped, and the player is told so); the switch goes
// on, and later switches and the exit ask nothing more.
TEST_F(StoreFaults, NoToOverwritingTheChangedDrawFileTakesItAndTheSwitchGoesOn) {
    open_shipped(install_data_commands);
    const std::int32_t count = raw_draw_data.RecordCount();
    ASSERT_GT(count, 0);
    const std::int32_t last = raw_draw_data.Record(count).fields[0];
    raw_draw_data.Last();
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, last + 1);
    for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
    // theirs: the draw after the last one, 4 5 6, drawn at "2099-01-01"
    draw_record r;
    r.fields[0] = last + 1;
    r.fields[1] = 4;
    r.fields[2] = 5;
    r.fields[3] = 6;
    r.text.length = 10;
    std::memcpy(r.text.bytes.data(), "2099-01-01", 10);
    std::string record(draw_record_size, '\0');
    encode_draw_record(r, record.data());
    const std::string theirs = read_bytes("database/basedata0.rec") + record;
    write_bytes("database/basedata0.rec", theirs);

    notes_.answer = false;
    notes_.messages.clear();
    choose_game(2);
    EXPECT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs);
    ASSERT_EQ(told_containing(path("database/basedata0.rec")), 1u) << all_told();
    EXPECT_EQ(told_containing("改动已放弃"), 1u) << all_told();

    choose_game(0);
    ASSERT_EQ(raw_draw_data.RecordCount(), count + 1);
    EXPECT_EQ(raw_draw_data.Record(count + 1).fields[1], 4);
    EXPECT_EQ(raw_draw_data.Record(count + 1).text.view(), "2099-01-01");
    choose_game(2);
    save_game_on_exit();
    EXPECT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs);
}

// Another program deleted the draw file after this one read it, and a draw
// was added here. No to "是否用本程序中的数据覆盖它？" takes the deletion: the
// history is empty, no file is made again (not at the switch after it, the
// switch back, nor the exit), and nothing blames an empty file.
TEST_F(StoreFaults, NoToOverwritingADeletedDrawFileMakesNoFile) {
    open_shipped(install_data_commands);
    const std::string file = path("database/basedata0.rec");
    ASSERT_GT(raw_draw_data.RecordCount(), 0);
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    notes_.answer = false;
    notes_.messages.clear();
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_gxsjq*>(w);
        ASSERT_NE(d, nullptr);
        raw_draw_data.Last();
        raw_draw_data.Append();
        raw_draw_data.SetFieldValue(0, last + 1);
        for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
        fs::remove(file);
        d->b_return->click();
    });
    window_->run_command("n_gxsjq");
    QApplication::processEvents();
    EXPECT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    EXPECT_FALSE(fs::exists(file));
    choose_game(2);
    EXPECT_FALSE(fs::exists(file));
    choose_game(0);
    EXPECT_EQ(raw_draw_data.RecordCount(), 0);
    save_game_on_exit();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(notes_.questions.size(), 1u);
    EXPECT_EQ(told_containing(file), 1u) << all_told();
    EXPECT_EQ(told_containing("0 字节"), 0u) << all_told();
    EXPECT_EQ(told_containing("已被其他程序删除"), 1u) << all_told();
}

// exitset.zh holds the conditions in force at the last exit, of whatever
// game: a set 载入上次退出前的过滤条件 refused (damaged, or of another game)
// is replaced at exit by the conditions in force.
TEST_F(StoreFaults, TheExitSetIsRewrittenAtExitWhateverItHeld) {
    open_shipped(install_data_commands);
    show_every_page();
    ASSERT_NE(f_zh, nullptr);
    std::mt19937 gen(5);
    std::string noise(400, '\0');
    for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
    write_bytes("exitset.zh", noise);
    EXPECT_FALSE(f_zh->LoadConditionSet(exit_set_file()));
    notes_.messages.clear();
    EXPECT_TRUE(f_zh->SaveExitConditionSet());
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
    EXPECT_NE(read_bytes("exitset.zh"), noise);
    EXPECT_TRUE(f_zh->LoadConditionSet(exit_set_file()));

    // 福彩3D's set read on 双色球: refused, then the exit writes 双色球's
    choose_game(2);
    EXPECT_FALSE(f_zh->LoadConditionSet(exit_set_file()));
    EXPECT_TRUE(f_zh->SaveExitConditionSet());
    notes_.messages.clear();
    EXPECT_TRUE(f_zh->LoadConditionSet(exit_set_file()));
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
}

namespace {

// One 福彩3D draw record: issue, numbers a b c, drawn at "2099-01-01".
std::string draw_bytes(std::int32_t issue, int a, int b, int c) {
    draw_record r;
    r.fields[0] = issue;
    r.fields[1] = a;
    r.fields[2] = b;
    r.fields[3] = c;
    r.text.length = 10;
    std::memcpy(r.text.bytes.data(), "2099-01-01", 10);
    std::string record(draw_record_size, '\0');
    encode_draw_record(r, record.data());
    return record;
}

}  // namespace

// Another program appends a draw after this run read the file, and this run
// changes nothing: no switch and no exit asks about the file or writes it;
// the draw is there on disk and in the history after the switch back.
TEST_F(StoreFaults, AnotherProgramsDrawStandsWhenThisRunChangedNothing) {
    open_shipped(install_data_commands);
    const std::int32_t count = raw_draw_data.RecordCount();
    const std::int32_t last = raw_draw_data.Record(count).fields[0];
    const std::string theirs = read_bytes("database/basedata0.rec") + draw_bytes(last + 1, 4, 5, 6);
    write_bytes("database/basedata0.rec", theirs);
    notes_.answer = true;  // a question answered yes would write this run's copy back
    notes_.messages.clear();
    choose_game(2);
    EXPECT_TRUE(notes_.questions.empty()) << notes_.questions.front().text;
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs);
    choose_game(0);
    ASSERT_EQ(raw_draw_data.RecordCount(), count + 1);
    EXPECT_EQ(raw_draw_data.Record(count + 1).fields[0], last + 1);
    write_bytes("database/basedata0.rec", theirs + draw_bytes(last + 2, 7, 8, 9));
    save_game_on_exit();
    EXPECT_TRUE(notes_.questions.empty());
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs + draw_bytes(last + 2, 7, 8, 9));
    EXPECT_EQ(told_containing("已放弃"), 0u) << all_told();
}

// Both sides changed the file: the question names the other program's draw
// and this run's.
TEST_F(StoreFaults, TheOverwriteQuestionSaysWhatEachSideHolds) {
    open_shipped(install_data_commands);
    const std::int32_t count = raw_draw_data.RecordCount();
    const std::int32_t last = raw_draw_data.Record(count).fields[0];
    raw_draw_data.Last();
    raw_draw_data.Append();
    raw_draw_data.SetFieldValue(0, last + 1);
    for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
    const std::string theirs = read_bytes("database/basedata0.rec") + draw_bytes(last + 2, 4, 5, 6);
    write_bytes("database/basedata0.rec", theirs);
    notes_.answer = false;
    choose_game(2);
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& q = notes_.questions[0].text;
    EXPECT_NE(q.find("其他程序：新加第" + std::to_string(last + 2) + "期"), std::string::npos) << q;
    EXPECT_NE(q.find("本程序：新加第" + std::to_string(last + 1) + "期"), std::string::npos) << q;
    EXPECT_NE(q.find("是否用本程序中的数据覆盖它？"), std::string::npos) << q;
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs);
}

// A full disk keeps two draws unsaved: the exit question names them and 否
// stays; 是 quits without a further message.
TEST_F(StoreFaults, TheExitQuestionNamesDrawsNotSavedAndNoStays) {
    first_run();
    start_again();
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    add_a_draw_on_a_full_disk(last + 1);
    add_a_draw_on_a_full_disk(last + 2);
    const std::size_t told_before = notes_.messages.size();
    notes_.answer = false;
    notes_.questions.clear();
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& q = notes_.questions[0].text;
    EXPECT_NE(q.find("是否退出本软件？"), std::string::npos) << q;
    EXPECT_NE(q.find(std::to_string(last + 1)), std::string::npos) << q;
    EXPECT_NE(q.find(std::to_string(last + 2)), std::string::npos) << q;
    EXPECT_NE(q.find("留在本程序"), std::string::npos) << q;
    notes_.answer = true;
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->exit_saved());
    EXPECT_EQ(notes_.messages.size(), told_before) << all_told();
    EXPECT_EQ(notes_.questions.size(), 2u);
}

// Before, room again before the exit left the question naming both draws
// (the save came only after 是): now the question is made after a last try
// to save, so it names only what still cannot be saved.
TEST_F(StoreFaults, TheExitQuestionIsMadeAfterALastTryToSave) {
    first_run();
    start_again();
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    add_a_draw_on_a_full_disk(last + 1);
    add_a_draw_on_a_full_disk(last + 2);
    // still full: both named, 否 stays
    notes_.answer = false;
    notes_.questions.clear();
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 1u);
    EXPECT_NE(notes_.questions[0].text.find(std::to_string(last + 1)), std::string::npos) << notes_.questions[0].text;
    EXPECT_NE(notes_.questions[0].text.find(std::to_string(last + 2)), std::string::npos) << notes_.questions[0].text;
    // room again: the second close saves both and asks the plain question
    set_new_file_fault({});
    const std::size_t told_before = notes_.messages.size();
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(notes_.questions[1].text, exit_question_text);
    EXPECT_EQ(read_bytes("database/basedata0.rec").size(),
              static_cast<std::size_t>(raw_draw_data.RecordCount()) * draw_record_size);
    t_s_dm on_disk;
    on_disk.SetFileName(path("database/basedata0.rec"));
    ASSERT_TRUE(on_disk.Open());
    EXPECT_EQ(on_disk.Record(on_disk.RecordCount()).fields[0], last + 2);
    notes_.answer = true;
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(notes_.questions.size(), 3u);
    EXPECT_EQ(notes_.messages.size(), told_before) << all_told();
}

// A folder where the lock file belongs, in a folder that takes new files: the
// run is read-only and says that the lock file is what is wrong, not the folder.
TEST_F(StoreFaults, ABrokenLockFileIsToldAsTheLockFile) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    fs::create_directory(path(folder_lock_file));
    start_again();
    EXPECT_TRUE(read_only());
    EXPECT_EQ(told_containing(path(folder_lock_file)), 1u) << all_told();
    EXPECT_EQ(told_containing("程序文件夹 " + program_folder + " 不能写入"), 0u) << all_told();
    EXPECT_EQ(told_containing("不能写入"), 0u) << all_told();
}

// Random bytes in a draw file are a damaged file: nothing of them is a draw
// of another game, so the game table is not blamed.
TEST_F(StoreFaults, RandomBytesInADrawFileAreNotBlamedOnTheGameTable) {
    fs::copy(test::shipped_file(""), home_, fs::copy_options::recursive);
    std::string random(draw_record_size * 40, '\0');
    std::mt19937 gen(96);
    for (char& c : random) c = static_cast<char>(gen() & 0xFF);
    write_bytes("database/basedata0.rec", random);
    start_again();
    ASSERT_EQ(told_containing(path("database/basedata0.rec")), 1u) << all_told();
    EXPECT_EQ(told_containing("cps.typ"), 0u) << all_told();
    EXPECT_EQ(told_containing("已损坏"), 1u) << all_told();
    save_game_on_exit();
    EXPECT_EQ(read_bytes("database/basedata0.rec"), random);
}

// 数据更新 adds a draw, then another program zero-fills the draw file while
// the dialog is open. The zeros once read as thousands of draws of issue 0:
// the question listed them as 新加第0期, and 否 made them the history. The
// file as it is now passes the start's check before the question: it is named
// damaged, 否 takes nothing of it and keeps this run's draws (unsaved, named
// by the exit question), 是 keeps the zeros aside before it writes.
namespace {
class ZeroFilledDrawFile : public StoreFaults, public ::testing::WithParamInterface<bool> {};
}  // namespace

TEST_P(ZeroFilledDrawFile, IsJudgedAsTheStartWouldBeforeTheOverwriteQuestion) {
    const bool overwrite = GetParam();
    {
        open_shipped(install_data_commands);
        const std::string file = path("database/basedata0.rec");
        const std::int32_t count = raw_draw_data.RecordCount();
        ASSERT_GT(count, 100);
        const std::int32_t last = raw_draw_data.Record(count).fields[0];
        const std::string zeros(read_bytes("database/basedata0.rec").size() + draw_record_size, '\0');
        notes_.answer = overwrite;
        notes_.messages.clear();
        notes_.questions.clear();
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_gxsjq*>(w);
            ASSERT_NE(d, nullptr);
            raw_draw_data.Last();
            raw_draw_data.Append();
            raw_draw_data.SetFieldValue(0, last + 1);
            for (int f = 1; f <= 3; ++f) raw_draw_data.SetFieldValue(f, f);
            write_bytes("database/basedata0.rec", zeros);
            d->b_return->click();
        });
        window_->run_command("n_gxsjq");
        QApplication::processEvents();
        ASSERT_EQ(notes_.questions.size(), 1u);
        const std::string q = notes_.questions[0].text;
        EXPECT_EQ(q.find("第0期"), std::string::npos) << q;
        EXPECT_NE(q.find("已损坏"), std::string::npos) << q;
        EXPECT_NE(q.find("本程序：新加第" + std::to_string(last + 1) + "期"), std::string::npos) << q;
        // this run's history either way: never a row of issue 0
        ASSERT_EQ(raw_draw_data.RecordCount(), count + 1) << all_told();
        for (std::int32_t r = 1; r <= raw_draw_data.RecordCount(); ++r)
            ASSERT_GT(raw_draw_data.Record(r).fields[0], 0) << r;
        EXPECT_EQ(raw_draw_data.Record(count + 1).fields[0], last + 1);
        working_draw_data.Last();
        EXPECT_EQ(working_draw_data.FieldValue(0), last + 1);
        EXPECT_EQ(told_containing("已读入该文件现在的内容"), 0u) << all_told();
        if (overwrite) {
            // the zeros aside, this run's draws in the file
            EXPECT_EQ(read_bytes("database/basedata0.rec.damaged"), zeros);
            t_s_dm back;
            back.SetFileName(file);
            ASSERT_TRUE(back.Open());
            ASSERT_EQ(back.RecordCount(), count + 1);
            EXPECT_EQ(back.Record(count + 1).fields[0], last + 1);
            return;
        }
        EXPECT_EQ(read_bytes("database/basedata0.rec"), zeros);
        EXPECT_EQ(told_containing(file), 1u) << all_told();
        // the exit asks nothing more about the file, writes nothing over it,
        // and its question names the draw that was not saved
        notes_.answer = false;
        window_->close();
        EXPECT_TRUE(window_->isVisible());
        ASSERT_EQ(notes_.questions.size(), 2u);
        const std::string exit_q = notes_.questions[1].text;
        EXPECT_EQ(exit_q.rfind(exit_question_text, 0), 0u) << exit_q;
        EXPECT_NE(exit_q.find("新加第" + std::to_string(last + 1) + "期"), std::string::npos) << exit_q;
        EXPECT_EQ(read_bytes("database/basedata0.rec"), zeros);
    }
}

INSTANTIATE_TEST_SUITE_P(OverwriteAnswers, ZeroFilledDrawFile, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

// After 否 to overwriting another program's change at exit the history is
// that program's file: the exit question names no draw of this run.
TEST_F(StoreFaults, AfterNoToOverwritingAtExitTheExitQuestionNamesNoDroppedDraw) {
    first_run();
    start_again();
    const std::int32_t last = raw_draw_data.Record(raw_draw_data.RecordCount()).fields[0];
    add_a_draw_on_a_full_disk(last + 1);
    set_new_file_fault({});
    const std::string theirs = read_bytes("database/basedata0.rec") + draw_bytes(last + 2, 4, 5, 6);
    write_bytes("database/basedata0.rec", theirs);
    notes_.answer = false;
    notes_.questions.clear();
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 2u);
    EXPECT_NE(notes_.questions[0].text.find("是否用本程序中的数据覆盖它？"), std::string::npos);
    const std::string& q = notes_.questions[1].text;
    EXPECT_EQ(q, exit_question_text) << q;
    EXPECT_EQ(read_bytes("database/basedata0.rec"), theirs);
}

// exitset.zh replaced by a folder while the program runs: the exit question
// names it as a save before the player answers (once the plain question, and
// after 是 "不能读取 …exitset.zh", a write called a read).
TEST_F(StoreFaults, TheExitQuestionNamesAnExitSetItCannotWrite) {
    first_run();
    start_again();
    show_every_page();
    ASSERT_NE(f_zh, nullptr);
    fs::remove_all(path("exitset.zh"));
    fs::create_directory(path("exitset.zh"));
    notes_.messages.clear();
    notes_.questions.clear();
    notes_.answer = false;
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(notes_.questions.size(), 1u);
    const std::string& q = notes_.questions[0].text;
    EXPECT_NE(q.find(exit_set_file()), std::string::npos) << q;
    EXPECT_NE(q.find("保存"), std::string::npos) << q;
    EXPECT_EQ(q.find("读取"), std::string::npos) << q;
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
    // with the folder gone the conditions in force reach the file
    fs::remove(path("exitset.zh"));
    notes_.answer = true;
    window_->close();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(notes_.questions.size(), 2u);
    EXPECT_EQ(notes_.questions[1].text, exit_question_text);
    EXPECT_TRUE(fs::is_regular_file(path("exitset.zh")));
    EXPECT_TRUE(notes_.messages.empty()) << all_told();
}
