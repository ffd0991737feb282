#include "combination/ui/result_list_tools.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include "combination/result_list.h"
#include "combination/result_tools.h"
#include "combination/two_zone.h"
#include "analysis/ui/tf_zbpxz.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "data/game_table.h"
#include "data/text_routines.h"
#include "data/ui/tf_xgzh.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/typed_box.h"
#include "shell/shell_globals.h"
#include "data/ui/sound_player.h"

namespace luvaro {

result_list_tools::result_list_tools(Tf_zh& window) : QObject(&window), window_(window) {
    setObjectName("result_list_tools");
    f_zq_lczh = new Tf_zq_lczh(&window);
    f_jqys = new Tf_jqys(&window);
    f_lcfslh = new Tf_lcfslh(&window);
    f_qh = new Tf_qh(&window);
    f_printzh = new Tf_printzh(&window);
    // 滤除组号 reads the lines before it closes: one that does not read keeps
    // the dialog open with them, the box marked.
    f_zq_lczh->check = [this]() -> std::optional<std::string> {
        const auto bets = read_removal_bets(f_zq_lczh->lines());
        if (!bets) return bets.error();
        return std::nullopt;
    };
    open_text_file = [](const QString& path) { open_written_file(path); };

    QMenu* m = window.pm_result;
    const auto named = [m](const char* name) -> QAction* {
        for (QAction* a : m->actions())
            if (a->objectName() == name) return a;
        return nullptr;
    };
    // Inserted before `before` (appended when the menu lacks it).
    const auto add = [this, m](QAction* before, const char* name, const QString& caption, auto fn) {
        auto* a = new QAction(caption, m);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, fn);
        m->insertAction(before, a);
        return a;
    };
    QAction* save = named("N1");
    QAction* clear_list = named("n_zq_clearzh");
    add(save ? save : clear_list, "n_dtoz", "单转组", [this] { n_dtozClick(); });
    add(save ? save : clear_list, "n_ztod", "组转单", [this] { n_ztodClick(); });
    QAction* clear_predict = named("n_clearpredict");
    add(clear_predict, "N5", "加到预测区", [this] { N5Click(); });
    QAction* after_predict = nullptr;
    if (clear_predict) {
        const auto all = m->actions();
        const auto at = all.indexOf(clear_predict);
        after_predict = at + 1 < all.size() ? all[at + 1] : nullptr;
    }
    // The menu order puts 滤除组号 before 清除组号 and the rest after it.
    if (clear_list) m->removeAction(clear_list);
    add(after_predict, "N6", "添加组号", [this] { N6Click(); });
    add(after_predict, "N7", "删除组号", [this] { N7Click(); });
    add(after_predict, "n_xgzh", "修改组号", [this] { n_xgzhClick(); });
    add(after_predict, "n_zq_lczh", "滤除组号", [this] { n_zq_lczhClick(); });
    if (clear_list) m->insertAction(after_predict, clear_list);
    add(after_predict, "n_jqys", "交集运算", [this] { n_jqysClick(); });
    add(after_predict, "N9", "打印投注结果", [this] { N9Click(); });
    add(after_predict, "n_zqreward", "对奖", [this] { n_zqrewardClick(); });
    add(after_predict, "N_lcfslh", "滤除复式邻号", [this] { N_lcfslhClick(); });
    show_digit_commands(*m);
}

void show_digit_commands(QMenu& menu) {
    const bool digits = bets_are_digits_by_position();
    for (QAction* a : menu.actions())
        if (a->objectName() == "n_dtoz" || a->objectName() == "n_ztod") {
            a->setVisible(digits);
            a->setEnabled(digits);
        }
}

void result_list_tools::refresh(bool count_label) {
    combination_builder& b = window_.builder();
    // A list that was never shown has no page yet.
    if (b.result_page < 1 && combination_count > 0) b.result_page = 1;
    window_.show_page(ShowResultPage(b));
    if (count_label) window_.l_zhgl_tzresult->setText(QString::fromStdString(result_count_label(combination_count)));
    play_sound_async("sound\\chimes.wav");
}

std::int32_t result_list_tools::selected_bet() const {
    const QModelIndex at = window_.sg_zqresult->currentIndex();
    if (!at.isValid()) return 0;
    const std::int32_t n = at.row() + 1 + (window_.builder().result_page - 1) * result_page_size;
    return n <= combination_count ? n : 0;
}

void result_list_tools::n_dtozClick() {
    single_to_group(window_.builder());
    refresh(true);
}

void result_list_tools::n_ztodClick() {
    group_to_single(window_.builder());
    refresh(true);
}

void result_list_tools::N5Click() {
    // The analysis view shows the history as it was; it must not outlive the new row.
    if (f_zbpxz != nullptr) f_zbpxz->close();
    const std::int32_t n = selected_bet();
    if (n == 0) {
        notify("请先在上边的列表中选择一组号码");
        return;
    }
    add_to_prediction(n);
    // The module windows re-read the history with its prediction row; the draw file is not written.
    change_broadcast.BroadcastMessage(WM_DATACHANGED);
}

bool result_list_tools::group_play() const {
    return bets_are_digits_by_position() && window_.current_settings().type != bet_type::dx;
}

std::optional<combination_entry> result_list_tools::typed_bet(const QString& caption, const QString& text,
                                                              std::int32_t replacing) {
    Tf_xgzh& d = modify_dialog();
    const QString old_caption = d.windowTitle();
    d.setWindowTitle(caption);
    for (QWidget* w : std::initializer_list<QWidget*>{d.e_qs, d.l_qs, d.e_spec, d.l_spec}) w->hide();
    d.e_zh->show();
    d.l_zh->show();
    const QString old_label = d.l_zh->text();
    // The box takes a bet of the list, no draw: on a lotto its main numbers,
    // and the refusals name it so.
    d.l_zh->setText(bets_are_digits_by_position() ? QString("组号")
                                                  : QString::fromStdString(game_table[current_game].main_label));
    d.e_zh->setText(text);
    // The bet is read before the dialog closes: one that cannot be taken
    // keeps the dialog open with what was typed, its box marked.
    std::optional<combination_entry> bet;
    const bool group = group_play();
    d.take = [&d, &bet, group, replacing]() -> Tf_xgzh::refusal {
        auto read = parse_typed_bet(d.e_zh->text().toStdString(), group);
        if (!read) return {d.e_zh, read.error()};
        // A bet already listed would stand twice; the one being changed does not count.
        const bool any_order = group || !bets_are_digits_by_position();
        if (const std::int32_t twin = find_bet(*read, any_order, replacing); twin != 0)
            return {d.e_zh, "组号" + typed_bet_text(*read) + "已在列表中（第" + std::to_string(twin) + "条），" +
                                (replacing == 0 ? "未添加。" : "未修改。")};
        bet = *read;
        return {};
    };
    const int result = d.exec();
    d.take = nullptr;
    mark_box(d.e_zh, {});
    for (QLineEdit* e : {d.e_qs, d.e_zh, d.e_spec}) e->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{d.e_qs, d.l_qs, d.e_spec, d.l_spec}) w->show();
    d.l_zh->setText(old_label);
    d.setWindowTitle(old_caption);
    if (result != 1) return std::nullopt;
    return bet;
}

void result_list_tools::N6Click() {
    const auto bet = typed_bet("添加组号", {});
    if (!bet) return;
    if (auto message = append_bet(*bet)) {
        notify(*message);
        return;
    }
    refresh(true);
}

void result_list_tools::N7Click() {
    const std::int32_t n = selected_bet();
    if (n == 0) {
        notify("请先在上边的列表中选择一组需要删除的号码");
        return;
    }
    delete_bet(n);
    refresh(true);
}

void result_list_tools::n_xgzhClick() {
    const std::int32_t n = selected_bet();
    if (n == 0) {
        notify("请先在上边的列表中选择一组需要修改的号码");
        return;
    }
    const auto bet = typed_bet("修改组号", QString::fromStdString(typed_bet_text(n)), n);
    if (!bet) return;
    combination_entry& e = combination_table[static_cast<std::size_t>(n)];
    const std::uint8_t status = e[static_cast<std::size_t>(std::clamp(position_count, 1, 7))];
    e = *bet;
    e[static_cast<std::size_t>(std::clamp(position_count, 1, 7))] = status;
    refresh(false);
}

void result_list_tools::n_zq_lczhClick() {
    if (f_zq_lczh->exec() != 1) return;
    if (auto message = remove_typed_bets(window_.builder(), f_zq_lczh->lines())) {
        notify(*message);
        refresh(false);  // the statuses were reset
        return;
    }
    refresh(true);
}

void result_list_tools::n_jqysClick() {
    if (f_jqys->exec() != 1) return;
    const auto bets = bets_from_lines(f_jqys->result_lines());
    if (!bets) {
        notify(bets.error());
        return;
    }
    if (!publish_result_list(window_.builder(), *bets)) return;
    refresh(true);
    // The result's repeats (加集) are listed once: the count says so.
    std::size_t lines = 0;
    for (const std::string& l : f_jqys->result_lines()) lines += trim_text(l).empty() ? 0 : 1;
    if (lines > bets->size())
        window_.l_zhgl_tzresult->setText(QString::fromStdString(
            result_count_label(combination_count) + "（运算结果" + std::to_string(lines) + "注，其中" +
            std::to_string(lines - bets->size()) + "注重复，只放一注）"));
}

void result_list_tools::N9Click() {
    // Digit games print their numbers without separators; lotto games ask,
    // but only between numbers (the list holds the main numbers alone),
    // offering a blank first: two-digit numbers run together do not read.
    if (game_table[current_game].kind == 1) {
        f_printzh->show_zone_separator(false);
        f_printzh->cb_redandred->setCurrentText("空格");
        const int answer = f_printzh->exec();
        f_printzh->show_zone_separator(true);
        if (answer != 1) return;
    } else {
        f_printzh->cb_redandred->setCurrentText("无");
    }
    const std::string sep = print_separator(f_printzh->cb_redandred->currentText().toStdString());
    // The program's own temporary folder: the current folder may be read-only or the user's.
    const QString path = QString::fromStdString(print_file_path());
    try {
        write_file_atomic(path.toStdString(), format_print_list(sep));
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    open_text_file(path);
}

void result_list_tools::n_zqrewardClick() {
    if (f_qh->exec() != 1) return;
    bool ok = false;
    const std::int32_t issue = f_qh->cb_qh->currentText().trimmed().toInt(&ok);
    if (!ok) {
        notify(QString("\"%1\"不是有效的期号").arg(f_qh->cb_qh->currentText()).toStdString());
        return;
    }
    if (auto message = prize_check_issue(window_.builder(), issue)) {
        notify(*message);
        return;
    }
    refresh(false);
}

void result_list_tools::N_lcfslhClick() {
    if (f_lcfslh->exec() != 1) return;
    // The dialog closes only on lines that read.
    if (const std::optional<std::string> problem = remove_compound_neighbours(window_.builder(), f_lcfslh->lines())) {
        notify(*problem);
        return;
    }
    refresh(true);
}

result_list_tools* install_result_list_tools(Tf_zh& window) {
    if (auto* existing = window.findChild<result_list_tools*>("result_list_tools", Qt::FindDirectChildrenOnly))
        return existing;
    return new result_list_tools(window);
}

}  // namespace luvaro
