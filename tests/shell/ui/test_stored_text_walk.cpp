// What is typed or pasted reaches a store only if the store can write it and
// read it back, in every box the window tree shows on 福彩3D and on 双色球:
// into each box the walk finds (line boxes, editable combos, memos, table
// cells; spin boxes take digits only) it pastes a NUL, a control character,
// an emoji, half a surrogate pair, full-width digits and 2 MB. The box either
// holds the text whole, and then its store (GBK text unless the box says XML)
// holds every character of it, or refuses it in a message that names the
// box. After the walk the program exits, saving what it holds, and starts
// again on the same folder: every store reads whole, with no message.
#include <gtest/gtest.h>

#include <QApplication>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/ui/main_block.h"
#include "platform/notifier.h"
#include "platform/text_shape.h"
#include "platform/ui/typed_box.h"
#include "shipped_main_window.h"
#include "support/ui/bad_input_walk.h"

using namespace luvaro;

namespace {

struct stored_text {
    const char* what;
    QString text;
};

const std::vector<stored_text>& stored_texts() {
    static const std::vector<stored_text> texts = {
        {"NUL", QStringLiteral("组") + QChar(0) + QStringLiteral("B")},
        {"U+0007", QStringLiteral("z") + QChar(7) + QStringLiteral("1")},
        {"emoji", QStringLiteral("组😀A")},
        {"lone surrogate", QStringLiteral("组") + QChar(0xD83D) + QStringLiteral("A")},
        {"full-width digits", QStringLiteral("\uFF11\uFF12\uFF13")},
        {"2 MB", test::bad_input_detail::big_paste()},
    };
    return texts;
}

// Whether the text is one a store of kind writes and reads back unchanged.
bool storable(const QString& text, text_store_kind kind, bool lines) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate()) return false;
    }
    return !first_unstorable_char(text.toStdString(), kind, lines).has_value();
}

class StoredTextWalk : public test::shipped_main_window_test, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(StoredTextWalk, EveryBoxTakesOnlyWhatItsStoreHoldsAndEveryStoreReadsBackWhole) {
    const int game = GetParam();
    open_shipped(test::install_program_commands);
    // what a start tells of the machine (a small screen), not of a store
    std::set<std::string> told_at_first_start;
    for (const auto& m : notes_.messages) told_at_first_start.insert(m.text);
    if (game != 0) choose_game(game);
    std::set<QString> seen;                      // window and box
    std::map<std::string, int> boxes_by_store;   // "GBK 文本" / "XML"
    std::map<std::string, int> refused_by_text;  // what was pasted -> refusals naming the box
    std::map<std::string, int> held_by_text;     // what was pasted -> held whole (its store holds it)
    int tries = 0;
    int spins = 0;
    std::set<QString> unnamed;  // boxes whose refusal named no box of its own ("这个框")
    test::walk_windows(*window_, [&](const test::walk_stop& s) {
        if (s.what == test::walk_stop::kind::file_dialog || s.what == test::walk_stop::kind::message_box) return;
        // the refusals are read here, not shown: no window comes up under the walk
        test::recording_notifier told;
        notifier* const before = installed_notifier();
        replace_notifier(&told);
        const std::shared_ptr<void> give_back(nullptr, [before](void*) { replace_notifier(before); });
        for (const test::bad_input_detail::found_box& b : test::bad_input_detail::typed_boxes(s.page, s.window)) {
            const QString key = s.window->objectName() + "/" + b.name;
            if (!seen.insert(key).second) continue;
            if (b.what == test::bad_input_detail::found_box::kind::spin) {
                ++spins;
                continue;
            }
            const QWidget* box = b.widget;
            const text_store_kind store = box_store(box);
            ++boxes_by_store[store == text_store_kind::xml ? "XML" : "GBK 文本"];
            const bool memo = b.what == test::bad_input_detail::found_box::kind::memo;
            const QString original = test::bad_input_detail::text_of(b);
            for (const stored_text& t : stored_texts()) {
                told.messages.clear();
                ++tries;
                if (test::bad_input_detail::paste_into(b, t.text, test::paste_path::ctrl_v) !=
                    test::bad_input_detail::paste_outcome::pasted)
                    continue;
                QApplication::processEvents();
                if (b.widget == nullptr) break;
                const QString held = test::bad_input_detail::text_of(b);
                const std::string where = key.toStdString() + " (" + b.caption.toStdString() + ") at " + s.place().toStdString();
                bool names_itself = false;
                for (const auto& m : told.messages)
                    if (test::bad_input_detail::names_box(QString::fromStdString(m.text), b.caption, t.text)) names_itself = true;
                if (held == t.text) {
                    ++held_by_text[t.what];
                    EXPECT_TRUE(storable(held, store, memo))
                        << where << " holds the " << t.what << " its store cannot write and read back";
                } else if (names_itself) {
                    ++refused_by_text[t.what];
                    for (const auto& m : told.messages)
                        if (QString::fromStdString(m.text).startsWith(QStringLiteral("这个框"))) unnamed.insert(key);
                } else {
                    ADD_FAILURE() << where << " holds \"" << held.left(40).toStdString() << "\" after the " << t.what
                                  << " was pasted, and no message named the box"
                                  << (told.messages.empty() ? std::string() : ": " + told.messages[0].text);
                }
                test::bad_input_detail::put_text(b, original);
            }
        }
    });
    // the exit saves what the run holds; the next start reads every store whole
    set_notifier(&notes_);
    notes_.messages.clear();
    save_game_on_exit();
    for (const auto& m : notes_.messages) ADD_FAILURE() << "the exit told: " << m.text;
    window_.reset();
    QApplication::processEvents();
    reset_shell_globals();
    reset_indicator_globals();
    reset_data_globals();
    notes_.messages.clear();
    window_ = std::make_unique<Tf_main>();
    test::install_program_commands(*window_);
    window_->show();
    QApplication::processEvents();
    show_every_page();
    int start_messages = 0;
    for (const auto& m : notes_.messages)
        if (!told_at_first_start.contains(m.text)) {
            ++start_messages;
            ADD_FAILURE() << "the next start told: " << m.text;
        }

    std::cout << "game " << game << ": " << seen.size() << " boxes (" << spins << " spin boxes of digits not pasted into; ";
    for (const auto& [store, n] : boxes_by_store) std::cout << store << " " << n << ", ";
    std::cout << "), " << stored_texts().size() << " texts, " << tries << " pastes; refused naming the box: ";
    for (const auto& [what, n] : refused_by_text) std::cout << what << " " << n << ", ";
    std::cout << "held whole: ";
    for (const auto& [what, n] : held_by_text) std::cout << what << " " << n << ", ";
    std::cout << "; stores read back whole after the restart: " << (start_messages == 0 ? "all" : "not all")
              << "; boxes named only \"这个框\": " << unnamed.size() << "\n";
    for (const QString& b : unnamed) std::cout << "  这个框: " << b.toStdString() << "\n";
    EXPECT_GT(seen.size(), 50U);
}

INSTANTIATE_TEST_SUITE_P(Games, StoredTextWalk, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("fc3d") : std::string("ssq");
                         });
