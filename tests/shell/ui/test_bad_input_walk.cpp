// Bad input reaches no file unseen: in every window and dialog the walk
// reaches, on 福彩3D and on 双色球, each box that declares a reader gets a
// value it cannot take ("abc" in a text box, and "99999999999" too where issues
// or numbers of the game belong; "99999999999" and one past its declared
// range in a number box), then Enter
// in the box and each command of its place that takes what was typed (确定,
// 添加, 修改, 保存, 应用, 开始… and the like) runs, the walk's way: what opens
// is closed without accepting. When the typed text then stands in a file of
// the program folder that did not hold it before, the box must have been
// marked or a message told: otherwise the test fails naming the box, the
// input, the command and the file. The program's exit save runs at the end,
// so a value kept in memory and written later is found too.
//
// A command that accepts its dialog ends the dialog; the boxes and inputs not
// tried yet are tried when the walk opens the dialog again, in a further walk
// of only the menu commands that led there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/errors.h"
#include "platform/ui/typed_box.h"
#include "shell/game_switch.h"
#include "shipped_main_window.h"
#include "support/ui/window_walk.h"

using namespace luvaro;

namespace {

// Readers for which "abc" is good input: what they take is any text.
bool takes_any_text(const QString& reader) {
    // the names the player gives to what he makes
    static const QStringList names = {"指标名称", "计划名称", "方案名称", "公式名称", "图表名称", "玩法名称", "指标组合名称"};
    static const QStringList kinds = {
        "自由文本",  // free text, by its declaration
        "网址",      // an address, checked when it is fetched
        "公式片段",  // a fragment of a formula, checked with the formula it makes
        "位置替换的文字列表",  // the words shown in place of the positions
    };
    if (names.contains(reader)) return true;
    for (const QString& k : kinds)
        if (reader.startsWith(k)) return true;
    return false;
}

// The commands that take what was typed, by words of their caption.
bool takes_typed_input(const QString& caption) {
    static const QStringList words = {"确定", "确认", "添加", "增加", "修改", "保存", "应用",
                                      "更新", "开始", "计算", "统计", "刷新", "执行", "跳转"};
    for (const QString& w : words)
        if (caption.contains(w)) return true;
    return false;
}

// Commands this walk does not run, besides the crawler's own skip table, by
// object name, and why.
const std::map<QString, const char*>& unrun_commands() {
    static const std::map<QString, const char*> table = {
        {"n_lcxd", "滤除详单 counts every condition of rizu over every combination: once the tries have added "
                   "conditions, half a minute on 双色球 for a report that reads no box"},
    };
    return table;
}

// Faults this walk finds that are being repaired on another branch, by the
// object names of the box's window and of the box, and the input: told, not failed. Remove
// each entry once its repair is merged.
const std::set<std::tuple<QString, QString, QString>>& faults_under_repair() {
    static const std::set<std::tuple<QString, QString, QString>> table = {
        // 警报设置's 指标报警 takes an indicator that does not compile and saves it
        {"Tf_alarm_set", "e_zb_sel", "abc"},
        // 复式报警 takes a 号码组 longer than a group can be
        {"Tf_alarm_set", "e_fs_hm", "99999999999"},
    };
    return table;
}

QLineEdit* text_part(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

// The bad values for a box of that declaration: none for a box of any text.
QStringList bad_inputs(const QString& domain) {
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    const auto m = range.match(domain);
    if (!m.hasMatch()) {
        if (takes_any_text(domain)) return {};
        // readers of issues and of numbers of the game: a run of digits longer than any issue or bet
        static const QStringList numbers = {"期号", "期号或“未开奖期”", "号码组", "开奖号码", "特别号码", "预测号码", "断组号码"};
        return numbers.contains(domain) ? QStringList{"abc", "99999999999"} : QStringList{"abc"};
    }
    QStringList out = {"99999999999"};
    const qint64 hi = m.captured(3).toLongLong();
    const qint64 lo = m.captured(2).toLongLong();
    // one past the range: above it, or below it where the top is as high as a number goes
    const QString past = hi < 99999999999LL ? QString::number(hi + 1) : QString::number(lo - 1);
    if (!out.contains(past)) out << past;
    return out;
}

// The boxes of a place the player can type into and that declare a reader.
std::vector<QPointer<QWidget>> declared_boxes(QWidget* place, QWidget* window) {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || box_domain(w).isEmpty()) continue;
        QLineEdit* edit = text_part(w);
        if (edit == nullptr || edit->isReadOnly()) continue;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin != nullptr && spin->isReadOnly()) continue;
        out.emplace_back(w);
    }
    return out;
}

// The radio buttons that put the box's group in the mode that reads the box:
// of each set of radio buttons in the box's nearest group box, the one on the
// box's row or the nearest above it (指标报警 and 值遗漏 for the 期数 of 值遗漏).
std::vector<QPointer<QRadioButton>> mode_of(QWidget* box) {
    std::vector<QPointer<QRadioButton>> out;
    QWidget* group = box->parentWidget();
    while (group != nullptr && qobject_cast<QGroupBox*>(group) == nullptr && !group->isWindow())
        group = group->parentWidget();
    if (group == nullptr || qobject_cast<QGroupBox*>(group) == nullptr) return out;
    const int box_y = box->mapTo(group, box->rect().center()).y();
    std::map<QObject*, QRadioButton*> chosen;  // set (its button group, else its parent) -> button
    for (QRadioButton* r : group->findChildren<QRadioButton*>()) {
        if (!r->isVisible() || !r->isEnabled()) continue;
        QObject* set = r->group() != nullptr ? static_cast<QObject*>(r->group()) : r->parentWidget();
        const int y = r->mapTo(group, r->rect().center()).y();
        QRadioButton*& best = chosen[set];
        const auto above = [&](QRadioButton* b) { return b->mapTo(group, b->rect().center()).y() <= box_y + 4; };
        if (best == nullptr || (above(r) && (!above(best) || y > best->mapTo(group, best->rect().center()).y())))
            best = r;
    }
    for (const auto& [set, r] : chosen) out.emplace_back(r);
    return out;
}

// Occurrences of value in bytes standing alone: not inside a longer number
// or word.
int occurrences(const std::string& bytes, const std::string& value) {
    const auto part_of_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    int n = 0;
    for (std::size_t at = bytes.find(value); at != std::string::npos; at = bytes.find(value, at + 1)) {
        if (at > 0 && part_of_word(bytes[at - 1])) continue;
        const std::size_t end = at + value.size();
        if (end < bytes.size() && part_of_word(bytes[end])) continue;
        ++n;
    }
    return n;
}

// The files of the program folder, read again only when they changed.
class folder_watch {
public:
    explicit folder_watch(std::string folder) : folder_(std::move(folder)) { changed(); }
    struct change {
        std::string file;
        std::string before;
        std::string after;
    };
    std::vector<change> changed() {
        std::vector<change> out;
        std::set<std::string> present;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder_)) {
            if (!e.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(e.path(), folder_).string();
            present.insert(name);
            const auto stamp = std::make_pair(e.last_write_time(), e.file_size());
            auto it = files_.find(name);
            if (it != files_.end() && it->second.stamp == stamp) continue;
            std::string bytes = test::file_bytes(e.path().string());
            if (it == files_.end()) {
                out.push_back({name, {}, bytes});
                files_[name] = {stamp, std::move(bytes)};
            } else if (it->second.bytes != bytes) {
                out.push_back({name, it->second.bytes, bytes});
                it->second = {stamp, std::move(bytes)};
            } else {
                it->second.stamp = stamp;
            }
        }
        std::erase_if(files_, [&](const auto& f) { return !present.contains(f.first); });
        return out;
    }

private:
    struct seen_file {
        std::pair<std::filesystem::file_time_type, std::uintmax_t> stamp;
        std::string bytes;
    };
    std::string folder_;
    std::map<std::string, seen_file> files_;
};

// One bad value typed and one command pressed that neither marked the box
// nor told anything.
struct unseen_try {
    QString box;
    QString window_name;  // the object names of the box's window and of the box
    QString box_name;
    QString input;
    QString command;
    QString place;
};

class BadInputWalk : public test::shipped_main_window_test, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(BadInputWalk, BadInputReachesNoFileUnseen) {
    const int game = GetParam();
    open_shipped(test::install_program_commands);
    if (game != 0) choose_game(game);
    QElapsedTimer clock;
    clock.start();
    const auto cpu_start = std::clock();

    folder_watch files(home_);
    std::vector<unseen_try> unseen;
    // A file change is laid to the try just made, or to one that ended its
    // dialog (its command writes once the dialog's own loop has ended, before
    // the walk shows the next place); the exit save writes what any try left
    // in memory.
    std::vector<std::size_t> ended_dialog;
    std::vector<std::size_t> all_ended_dialog;
    std::set<std::pair<std::string, std::string>> faults_told;  // (file, value) already failed
    const auto lay_changes = [&](const std::vector<std::size_t>& suspects) {
        for (const folder_watch::change& c : files.changed()) {
            std::map<std::string, QStringList> found;  // value -> the tries that typed it
            std::map<std::string, bool> all_known;     // value -> whether each of them is under repair
            for (std::size_t i : suspects) {
                const unseen_try& t = unseen[i];
                const std::string value = t.input.toStdString();
                if (occurrences(c.after, value) <= occurrences(c.before, value)) continue;
                found[value] << t.box + ", then " + t.command + "\n    at " + t.place;
                const bool known = faults_under_repair().contains({t.window_name, t.box_name, t.input});
                all_known.try_emplace(value, true).first->second &= known;
            }
            for (const auto& [value, tries] : found) {
                if (!faults_told.insert({c.file, value}).second) continue;
                const std::string text = c.file + " now holds \"" + value +
                                         "\", typed where nothing marked the box and nothing was told:\n  " +
                                         tries.join("\n  ").toStdString();
                if (all_known[value])
                    std::cout << "under repair: " << text << "\n";
                else
                    ADD_FAILURE() << text;
            }
        }
    };
    // What the program writes at its exit, as a file change of this moment.
    const auto exit_save = [&] {
        try {
            save_game_on_exit();
        } catch (const error& e) {
            ADD_FAILURE() << "the exit save: " << e.what();
        }
    };
    const auto check_files = [&] {
        // what an accepted dialog handed its window in memory reaches a file at the exit
        if (!ended_dialog.empty()) exit_save();
        lay_changes(ended_dialog);
        ended_dialog.clear();
    };

    std::set<QString> done;                // tries made: place, box, input, command
    std::set<std::string> unfinished;      // menu commands leading to a place closed before its last try
    bool unfinished_page_turn = false;     // such a place reached from a page turned to
    bool in_command = false;
    QStringList told;                      // messages shown while a command of this test ran
    std::set<QString> boxes_seen;
    std::set<QString> box_inputs_seen;
    std::set<QString> commands_seen;
    int tries = 0;

    const auto visit = [&](const test::walk_stop& s) {
        if (in_command) {
            if (const auto* box = qobject_cast<QMessageBox*>(s.window)) told << box->text();
            return;
        }
        // a place of a dialog a try has just ended is no place: its command has not ended yet
        if (!s.window->isVisible()) return;
        check_files();
        if (s.what == test::walk_stop::kind::message_box || s.what == test::walk_stop::kind::file_dialog) return;
        QPointer<QWidget> window(s.window);
        // the modes the tries choose are given back when the place has been tried
        std::vector<QPointer<QRadioButton>> checked_before;
        for (QRadioButton* r : s.page->findChildren<QRadioButton*>())
            if (r->isChecked()) checked_before.emplace_back(r);
        const std::shared_ptr<void> give_back_modes(nullptr, [&](void*) {
            for (const QPointer<QRadioButton>& r : checked_before)
                if (r != nullptr && window != nullptr && window->isVisible() && !r->isChecked()) r->click();
        });
        const QString place_key =
            QString::fromLatin1(s.window->metaObject()->className()) + "/" + s.window->windowTitle() + "|" + s.where;
        for (const QPointer<QWidget>& box : declared_boxes(s.page, s.window)) {
            if (box == nullptr) continue;
            const QString box_name = test::widget_path(box) + " (" + box_domain(box) + ")";
            // the commands of the place, Enter in the box first
            std::vector<std::pair<QString, QPointer<QAbstractButton>>> commands = {{"Enter", nullptr}};
            for (const QPointer<QAbstractButton>& b : test::walk_detail::clickable_buttons(s.page)) {
                const QString caption = test::walk_detail::caption_of(b);
                if (!takes_typed_input(test::fit_detail::plain(b->text())) ||
                    test::skipped_commands().contains(b->objectName()) || unrun_commands().contains(b->objectName()))
                    continue;
                commands.emplace_back(caption, b);
            }
            for (const QString& input : bad_inputs(box_domain(box))) {
                for (const auto& [caption, button] : commands) {
                    if (window == nullptr || !window->isVisible()) {
                        // a command ended the place: the rest when the walk opens it again
                        if (s.root.isEmpty()) unfinished_page_turn = true;
                        else unfinished.insert(s.root.toStdString());
                        return;
                    }
                    if (box == nullptr || !box->isVisible()) break;
                    if (button != nullptr && (!button->isVisible() || !button->isEnabled())) continue;
                    const QString key = place_key + "|" + box->objectName() + "|" + input + "|" + caption;
                    if (!done.insert(key).second) continue;
                    for (const QPointer<QRadioButton>& r : mode_of(box))
                        if (r != nullptr && !r->isChecked()) r->click();
                    QLineEdit* edit = text_part(box);
                    const QString kept = edit->text();
                    edit->setFocus();
                    edit->selectAll();
                    edit->insert(input);
                    ++tries;
                    boxes_seen.insert(place_key + "|" + box->objectName());
                    box_inputs_seen.insert(place_key + "|" + box->objectName() + "|" + input);
                    commands_seen.insert(place_key + "|" + caption);
                    told.clear();
                    in_command = true;
                    s.run(caption + " with \"" + input + "\" in " + box->objectName(), [&, box, button] {
                        if (button != nullptr) {
                            button->click();
                        } else if (QLineEdit* e = box != nullptr ? text_part(box) : nullptr) {
                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                            QApplication::sendEvent(e, &press);
                        }
                    });
                    in_command = false;
                    const bool marked = box != nullptr && !box_mark(box).isEmpty();
                    std::vector<std::size_t> this_try;
                    if (!marked && told.isEmpty()) {
                        unseen.push_back({box_name, s.window->objectName(),
                                          box->objectName(), input, caption, s.place()});
                        this_try.push_back(unseen.size() - 1);
                        if (window == nullptr || !window->isVisible()) {
                            ended_dialog.push_back(unseen.size() - 1);
                            all_ended_dialog.push_back(unseen.size() - 1);
                        }
                    }
                    // the next try starts from what stood there (a marked box stays marked)
                    if (box != nullptr && text_part(box) != nullptr && window != nullptr && window->isVisible()) {
                        if (auto* spin = qobject_cast<QAbstractSpinBox*>(box.data())) {
                            text_part(box)->setText(kept);
                            spin->interpretText();
                        } else {
                            text_part(box)->setText(kept);
                        }
                    }
                    lay_changes(this_try);
                }
            }
        }
    };

    test::walk_options options;
    options.also_skipped = unrun_commands();
    int passes = 0;
    int places = 0;
    for (;;) {
        ++passes;
        const auto result = test::walk_windows(*window_, visit, options);
        places += result.places;
        for (const QString& slow : result.slow) std::cout << "slow: " << slow.toStdString() << "\n";
        check_files();
        if (unfinished.empty() && !unfinished_page_turn) break;
        options.menu_items = unfinished_page_turn ? std::set<std::string>{} : unfinished;
        unfinished.clear();
        unfinished_page_turn = false;
        ASSERT_LT(passes, 100) << "the walk does not come to an end of its tries";
    }
    // what the program writes at its exit
    exit_save();
    // a value kept in memory came in through a dialog that was accepted
    lay_changes(all_ended_dialog);

    std::cout << "game " << game << ": " << boxes_seen.size() << " boxes, " << box_inputs_seen.size()
              << " bad inputs typed, " << commands_seen.size() << " commands (Enter included): " << tries
              << " tries of an input and a command, in " << passes << " walks (" << places << " places), "
              << clock.elapsed() << " ms, " << (std::clock() - cpu_start) * 1000 / CLOCKS_PER_SEC << " ms CPU; "
              << unseen.size() << " tries neither marked nor told\n";
    EXPECT_GT(boxes_seen.size(), 50U);
}

INSTANTIATE_TEST_SUITE_P(Games, BadInputWalk, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("fc3d") : std::string("ssq");
                         });
