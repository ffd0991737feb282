#pragma once
// Bad input reaches no file unseen, over every window the crawler reaches:
//
//   bad_input_result walk_bad_input(Tf_main& main, folder, options)
//
// In each place the walk shows, each box that declares a reader gets a value
// it cannot take ("abc" in a text box; "99999999999" too where issues or
// numbers of the game belong, "6abc" where a formula does; "99999999999" and
// one past its declared range in a number box), the radio buttons of its
// group set to the mode that reads it and the first item of each list chosen
// where none is; then Enter in the box and each command of its place that
// takes typed input (确定, 添加, 修改, 保存, 应用, 开始… and the like) run, the
// crawler's way: what opens is closed without accepting. When the typed value then stands in
// a file below folder that did not hold it before, the box must have been
// marked or a message told (any message: which box it names is not read):
// otherwise the walk fails naming the file, the value, the box, the command
// and the place. After a dialog a try accepted,
// and at the end, the program's exit save runs, so that a value the window
// kept in memory and writes later is found too.
//
// A command that accepts its dialog ends the dialog: the boxes and inputs
// not tried yet are tried when the crawler opens the dialog again, in a
// further walk of only the menu commands that led there.
//
// Every key is kept or told: into every declared box (free text too) the walk
// also types, key by key, "-3", "1.5", one past its declared maximum and
// "99999999999", and pastes a line break and 2 MB of text. After the typing
// and after each command, the box must show exactly what was typed, or be
// marked, or a message told since the typing must name the box (its caption)
// or quote the text: a box that drops or changes a key unseen fails, naming
// the box, the text and the place. The program must live through every
// command (a command that raises fails the walk where it is delivered).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/tf_main.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/number_box.h"
#include "shell/game_switch.h"
#include "support/test_support.h"
#include "support/ui/window_walk.h"

namespace luvaro::test {

struct bad_input_options {
    // the crawler's options (menu items to walk, commands it skips besides its own table)
    walk_options walk;
    // Faults being repaired elsewhere, by the object names of the box's window
    // and of the box, and the input: written out, not failed.
    std::set<std::tuple<QString, QString, QString>> under_repair;
};

struct bad_input_result {
    int boxes = 0;        // boxes tried, each in each place it shows
    int inputs = 0;       // bad values typed into them
    int commands = 0;     // commands of the places pressed with them, Enter in a box counted once a place
    int tries = 0;        // a value typed and a command run
    int unseen = 0;       // tries after which the box was unmarked and nothing told
    int typed = 0;        // texts typed or pasted into a box and checked as shown or told
    int walks = 0;
    int places = 0;
    std::vector<std::string> under_repair;  // the faults found that are being repaired
};

namespace bad_input_detail {

// Readers for which "abc" is good input: what they take is any text.
inline bool takes_any_text(const QString& reader) {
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
inline bool takes_typed_input(const QString& caption) {
    static const QStringList words = {"确定", "确认", "添加", "增加", "修改", "保存", "应用",
                                      "更新", "开始", "计算", "统计", "刷新", "执行", "跳转"};
    for (const QString& w : words)
        if (caption.contains(w)) return true;
    return false;
}

inline QLineEdit* text_part(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

// The bad values for a box of that declaration: none for a box of any text.
inline QStringList bad_inputs(const QString& domain) {
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    const auto m = range.match(domain);
    if (!m.hasMatch()) {
        if (takes_any_text(domain)) return {};
        // readers of issues and of numbers of the game: a run of digits longer than any issue or bet
        static const QStringList numbers = {"期号", "期号或“未开奖期”", "号码组", "开奖号码", "特别号码", "预测号码", "断组号码"};
        if (numbers.contains(domain)) return {"abc", "99999999999"};
        // a formula: also a number run into letters, which is no number and no name
        if (domain == "公式") return {"abc", "6abc"};
        return {"abc"};
    }
    QStringList out = {"99999999999"};
    const qint64 hi = m.captured(3).toLongLong();
    const qint64 lo = m.captured(2).toLongLong();
    // one past the range: above it, or below it where the top is as high as a number goes
    const QString past = hi < 99999999999LL ? QString::number(hi + 1) : QString::number(lo - 1);
    if (!out.contains(past)) out << past;
    return out;
}

// The texts every box gets, typed key by key or pasted: a sign, a fraction,
// one past its declared maximum, a number past 32 bits, a line break and
// 2 MB. The last two are pasted (no key makes them in a line).
inline const QString& big_paste() {
    static const QString text = [] {
        QString t;
        while (t.size() < 2 * 1024 * 1024) t += QStringLiteral("z_num1+12 ");
        return t;
    }();
    return text;
}
inline const QString line_break_text() { return QStringLiteral("12\n34"); }
inline QStringList typed_texts(const QString& domain) {
    QStringList out = {"-3", "1.5"};
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    if (const auto m = range.match(domain); m.hasMatch() && m.captured(3).toLongLong() < 99999999999LL)
        out << QString::number(m.captured(3).toLongLong() + 1);
    out << "99999999999" << line_break_text() << big_paste();
    return out;
}
inline bool pasted(const QString& text) { return text.contains(QLatin1Char('\n')) || text.size() > 100; }
// A whole number the declared range takes: typed, it may stand in a file.
inline bool taken_by_range(const QString& domain, const QString& text) {
    static const QRegularExpression range(QStringLiteral("^(整数|数值) (-?\\d+)\\.\\.(-?\\d+)$"));
    const auto m = range.match(domain);
    if (!m.hasMatch()) return true;  // a text reader: judged by what it shows and tells only
    bool whole = false;
    const qlonglong v = text.toLongLong(&whole);
    return whole && v >= m.captured(2).toLongLong() && v <= m.captured(3).toLongLong();
}

// Whether a message names the box: its caption, or the text typed in it quoted.
inline bool names_box(const QString& message, const QString& caption, const QString& typed) {
    if (!caption.isEmpty() && message.contains(caption)) return true;
    const QString t = typed.trimmed();
    return !t.isEmpty() && t.size() <= 60 && message.contains(QStringLiteral("“") + t);
}

// The boxes of a place the player can type into and that declare a reader.
inline std::vector<QPointer<QWidget>> declared_boxes(QWidget* place, QWidget* window) {
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : place->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || box_domain(w).isEmpty()) continue;
        QLineEdit* edit = text_part(w);
        // an edit line the player cannot see (an up-down's hidden number) takes no typing
        if (edit == nullptr || edit->isReadOnly() || !edit->isVisible()) continue;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin != nullptr && spin->isReadOnly()) continue;
        out.emplace_back(w);
    }
    return out;
}

// The radio buttons that put the box's group in the mode that reads the box:
// of each set of radio buttons in the box's nearest group box, the one on the
// box's row or the nearest above it (指标报警 and 值遗漏 for the 期数 of 值遗漏).
inline std::vector<QPointer<QRadioButton>> mode_of(QWidget* box) {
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
inline int occurrences(const std::string& bytes, const std::string& value) {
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



// Hands every message on to the notifier installed before, keeping its text:
// what a box's typing told is read whichever way the test shows messages.
class watching_notifier final : public notifier {
public:
    explicit watching_notifier(notifier* next) : next_(next) {}
    void show_message(const std::string& text, const std::string& caption) override {
        told.push_back(QString::fromStdString(text));
        next_->show_message(text, caption);
    }
    bool ask_yes_no(const std::string& text, const std::string& caption) override {
        told.push_back(QString::fromStdString(text));
        return next_->ask_yes_no(text, caption);
    }
    QStringList told;

private:
    notifier* next_;
};

}  // namespace bad_input_detail

inline bad_input_result walk_bad_input(Tf_main& main, const std::string& folder, const bad_input_options& options) {
    using namespace bad_input_detail;
    bad_input_result out;
    notifier* const before = installed_notifier();
    watching_notifier watch(before);
    replace_notifier(&watch);
    const std::shared_ptr<void> give_back_notifier(nullptr, [before](void*) { replace_notifier(before); });
    folder_watch files(folder);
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
                const bool known = options.under_repair.contains({t.window_name, t.box_name, t.input});
                all_known.try_emplace(value, true).first->second &= known;
            }
            for (const auto& [value, tries] : found) {
                if (!faults_told.insert({c.file, value}).second) continue;
                const std::string text = c.file + " now holds \"" + value +
                                         "\", typed where nothing marked the box and nothing was told:\n  " +
                                         tries.join("\n  ").toStdString();
                if (all_known[value])
                    out.under_repair.push_back(text);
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
    QStringList told;                      // messages shown while a try's command ran
    std::set<QString> boxes_seen;
    std::set<QString> box_inputs_seen;
    std::set<QString> commands_seen;
    std::set<QString> typed_seen;   // place, box, text: typed and checked once
    std::set<QString> keys_failed;  // place, box, text: failed as not shown once
    int typed_checks = 0;
    int tries = 0;

    const auto visit = [&](const walk_stop& s) {
        if (in_command) {
            if (const auto* box = qobject_cast<QMessageBox*>(s.window)) told << box->text();
            return;
        }
        // a place of a dialog a try has just ended is no place: its command has not ended yet
        if (!s.window->isVisible()) return;
        check_files();
        if (s.what == walk_stop::kind::message_box || s.what == walk_stop::kind::file_dialog) return;
        QPointer<QWidget> window(s.window);
        // the modes the tries choose are given back when the place has been tried
        std::vector<QPointer<QRadioButton>> checked_before;
        for (QRadioButton* r : s.page->findChildren<QRadioButton*>())
            if (r->isChecked()) checked_before.emplace_back(r);
        const std::shared_ptr<void> give_back_modes(nullptr, [&](void*) {
            for (const QPointer<QRadioButton>& r : checked_before)
                if (r != nullptr && window != nullptr && window->isVisible() && !r->isChecked()) r->click();
        });
        // 修改 and the like act on the item chosen in a list: the first is chosen where none is
        for (QAbstractItemView* list : s.page->findChildren<QAbstractItemView*>()) {
            if (list->window() != s.window || !list->isVisible() || !list->isEnabled() || list->model() == nullptr) continue;
            if (list->currentIndex().isValid() || list->model()->rowCount() == 0) continue;
            if (qobject_cast<QComboBox*>(list->parentWidget()) != nullptr || fit_detail::inside_composite(list, s.window))
                continue;
            list->setCurrentIndex(list->model()->index(0, 0));
        }
        const QString place_key =
            QString::fromLatin1(s.window->metaObject()->className()) + "/" + s.window->windowTitle() + "|" + s.where;
        for (const QPointer<QWidget>& box : declared_boxes(s.page, s.window)) {
            if (box == nullptr) continue;
            const QString box_name = widget_path(box) + " (" + box_domain(box) + ")";
            // the commands of the place, Enter in the box first
            std::vector<std::pair<QString, QPointer<QAbstractButton>>> commands = {{"Enter", nullptr}};
            for (const QPointer<QAbstractButton>& b : walk_detail::clickable_buttons(s.page)) {
                const QString caption = walk_detail::caption_of(b);
                if (!takes_typed_input(fit_detail::plain(b->text())) ||
                    skipped_commands().contains(b->objectName()) || options.walk.also_skipped.contains(b->objectName()))
                    continue;
                commands.emplace_back(caption, b);
            }
            const QString domain = box_domain(box);
            const QString caption_of_box = box_caption(box);
            // the bad values whose reaching a file unseen fails, then the texts
            // every box must show as typed or tell of
            const QStringList bad = bad_inputs(domain);
            QStringList inputs = bad;
            for (const QString& t : typed_texts(domain))
                if (!inputs.contains(t)) inputs << t;
            for (const QString& input : inputs) {
                // a paste is judged by what the box shows and tells, not looked for in files
                const bool judged_in_files = bad.contains(input) || (!pasted(input) && !taken_by_range(domain, input));
                const QString input_id = input.size() > 100 ? QStringLiteral("<paste %1>").arg(input.size()) : input;
                const QString shown_input = input.size() > 40 ? QStringLiteral("<%1 个字符的粘贴>").arg(input.size())
                                                              : QString(input).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                // whether the box shows what was typed, or its mark or a message since told names it
                const auto shown_or_told = [&](qsizetype told_from) {
                    if (box == nullptr) return true;
                    if (QLineEdit* e = text_part(box); e != nullptr && e->text() == input) return true;
                    if (!box_mark(box).isEmpty()) return true;
                    for (qsizetype i = told_from; i < watch.told.size(); ++i)
                        if (names_box(watch.told[i], caption_of_box, input)) return true;
                    for (const QString& m : told)
                        if (names_box(m, caption_of_box, input)) return true;
                    return false;
                };
                const auto fail_shown = [&](const QString& when) {
                    const std::tuple<QString, QString, QString> id{s.window->objectName(), box->objectName(), input_id};
                    if (!keys_failed.insert(place_key + "|" + box->objectName() + "|" + input_id).second) return;
                    const QString shown_now = text_part(box) != nullptr ? text_part(box)->text().left(40) : QString();
                    const std::string text = (box_name + " shows \"" + shown_now + "\" " + when + " \"" + shown_input +
                                              "\" was typed; no mark, no message names the box\n    at " + s.place())
                                                 .toStdString();
                    // an entry with the input "*" stands for every text typed into that box
                    if (options.under_repair.contains(id) ||
                        options.under_repair.contains({s.window->objectName(), box->objectName(), QStringLiteral("*")}))
                        out.under_repair.push_back(text);
                    else
                        ADD_FAILURE() << text;
                };
                const auto type_in = [&](const QString& what) {
                    QLineEdit* edit = text_part(box);
                    edit->setFocus();
                    edit->selectAll();
                    if (pasted(what)) {
                        edit->insert(what);
                    } else {
                        edit->del();
                        QTest::keyClicks(edit, what);
                    }
                };
                if (window == nullptr || !window->isVisible()) {
                    // a command ended the place: the rest when the walk opens it again
                    if (s.root.isEmpty()) unfinished_page_turn = true;
                    else unfinished.insert(s.root.toStdString());
                    return;
                }
                // the typing itself, once a place: shown as typed, or told
                if (window != nullptr && window->isVisible() && box != nullptr && box->isVisible() &&
                    typed_seen.insert(place_key + "|" + box->objectName() + "|" + input_id).second) {
                    for (const QPointer<QRadioButton>& r : mode_of(box))
                        if (r != nullptr && !r->isChecked()) r->click();
                    const QString kept = text_part(box)->text();
                    const qsizetype told_from = watch.told.size();
                    told.clear();
                    // typed the walk's way: a message the typing opens is read and closed
                    in_command = true;
                    s.run("typing \"" + shown_input + "\" in " + box->objectName(), [&] { type_in(input); });
                    in_command = false;
                    ++typed_checks;
                    boxes_seen.insert(place_key + "|" + box->objectName());
                    box_inputs_seen.insert(place_key + "|" + box->objectName() + "|" + input_id);
                    if (box != nullptr && !shown_or_told(told_from)) fail_shown("after");
                    if (box != nullptr && text_part(box) != nullptr && window != nullptr && window->isVisible()) {
                        const qsizetype before_restore = watch.told.size();
                        text_part(box)->setText(kept);
                        watch.told.resize(before_restore);
                    }
                }
                // the commands run with the texts a file must not get unseen; a paste,
                // or a text a box of any text takes, is judged by the typing alone
                // (which keeps the walk's time within reason)
                if (takes_any_text(domain) || !judged_in_files) continue;
                for (const auto& [caption, button] : commands) {
                    if (window == nullptr || !window->isVisible()) {
                        // a command ended the place: the rest when the walk opens it again
                        if (s.root.isEmpty()) unfinished_page_turn = true;
                        else unfinished.insert(s.root.toStdString());
                        return;
                    }
                    if (box == nullptr || !box->isVisible()) break;
                    if (button != nullptr && (!button->isVisible() || !button->isEnabled())) continue;
                    const QString key = place_key + "|" + box->objectName() + "|" + input_id + "|" + caption;
                    if (!done.insert(key).second) continue;
                    for (const QPointer<QRadioButton>& r : mode_of(box))
                        if (r != nullptr && !r->isChecked()) r->click();
                    QLineEdit* edit = text_part(box);
                    const QString kept = edit->text();
                    const qsizetype told_from = watch.told.size();
                    told.clear();
                    in_command = true;
                    s.run("typing \"" + shown_input + "\" in " + box->objectName(), [&] { type_in(input); });
                    in_command = false;
                    ++tries;
                    boxes_seen.insert(place_key + "|" + box->objectName());
                    box_inputs_seen.insert(place_key + "|" + box->objectName() + "|" + input_id);
                    commands_seen.insert(place_key + "|" + caption);
                    in_command = true;
                    s.run(caption + " with \"" + shown_input + "\" in " + box->objectName(), [&, box, button] {
                        if (button != nullptr) {
                            button->click();
                        } else if (QLineEdit* e = box != nullptr ? text_part(box) : nullptr) {
                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                            QApplication::sendEvent(e, &press);
                        }
                    });
                    in_command = false;
                    // a handler that raised was caught and told: the program lives, the command failed
                    for (qsizetype i = told_from; i < watch.told.size(); ++i)
                        if (watch.told[i].startsWith(QStringLiteral("这一步没能做完")))
                            ADD_FAILURE() << (caption + " with \"" + shown_input + "\" in " + box_name + " raised: " +
                                              watch.told[i] + "\n    at " + s.place())
                                                 .toStdString();
                    const bool marked = box != nullptr && !box_mark(box).isEmpty();
                    const bool any_told = !told.isEmpty() || watch.told.size() > told_from;
                    // after the command, while its place stands, the box still shows the text or tells of it
                    if (box != nullptr && box->isVisible() && window != nullptr && window->isVisible() &&
                        !shown_or_told(told_from))
                        fail_shown("after " + caption + " with");
                    std::vector<std::size_t> this_try;
                    if (!marked && !any_told && judged_in_files) {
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
                        const qsizetype before_restore = watch.told.size();
                        if (auto* spin = qobject_cast<QAbstractSpinBox*>(box.data())) {
                            text_part(box)->setText(kept);
                            spin->interpretText();
                        } else {
                            text_part(box)->setText(kept);
                        }
                        // putting back what stood there is no typing of the player's
                        watch.told.resize(before_restore);
                    }
                    lay_changes(this_try);
                }
            }
        }
    };

    walk_options walk = options.walk;
    for (;;) {
        ++out.walks;
        out.places += walk_windows(main, visit, walk).places;
        check_files();
        if (unfinished.empty() && !unfinished_page_turn) break;
        walk.menu_items = unfinished_page_turn ? std::set<std::string>{} : unfinished;
        unfinished.clear();
        unfinished_page_turn = false;
        if (out.walks >= 100) {
            ADD_FAILURE() << "the walk does not come to an end of its tries";
            break;
        }
    }
    exit_save();
    // a value kept in memory came in through a dialog that was accepted
    lay_changes(all_ended_dialog);
    out.boxes = static_cast<int>(boxes_seen.size());
    out.inputs = static_cast<int>(box_inputs_seen.size());
    out.commands = static_cast<int>(commands_seen.size());
    out.tries = tries;
    out.unseen = static_cast<int>(unseen.size());
    out.typed = typed_checks;
    return out;
}

}  // namespace luvaro::test
