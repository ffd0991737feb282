/*
 * Carries the results of a dan-and-kill panel over to the combination builder, its result list, a
 * frequency dialog or the scheme window. build_handover_commands makes the buttons and wires the
 * menu entries, while enable_handover_commands and base_row_listed unlock buttons once a run or a
 * row click has given them something to read. The handlers that add a condition look for the
 * builder window, check that the target table has room, compute the handover, ask about tolerance
 * and then add the row. Refusals inside a handler are thrown as error and shown through notify at
 * its end. The grid and formula count come from the panel's last run, not from its input boxes.
 */
#include "dankill/ui/tdsh_handover.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "combination/combination_globals.h"
#include "combination/condition_door.h"
#include "combination/result_list.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/number_group_page.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_zh.h"
#include "combination/ui/value_pickers.h"
#include "dankill/dankill_handover.h"
#include "dankill/dankill_paint.h"
#include "dankill/ui/tf_fazh.h"
#include "data/data_globals.h"
#include "indicators/attribute_kinds.h"
#include "indicators/candidate_values.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"

namespace luvaro {

// Empty until it is assigned. bring_forward tests it first, because calling an empty std::function
// throws.
std::function<void()> show_combination_builder;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A button is named by panel and suffix: suffix "jq" on a panel named X gives "b_X_jq".
// build_handover_commands names the buttons through this function and button_of finds them through
// it, so the two cannot drift apart.
QString object_name(panel_kind p, const char* suffix) {
    return QString("b_%1_%2").arg(QString::fromLatin1(panel_name(p)), QString::fromLatin1(suffix));
}

// Null both when the panel has no sheet and when its kind has no such button. Callers can
// therefore loop over one common list of suffixes and skip what is absent.
QPushButton* button_of(dankill_panel& pn, const char* suffix) {
    return pn.sheet == nullptr ? nullptr : pn.sheet->findChild<QPushButton*>(object_name(pn.kind, suffix));
}

shape_choice shape_of(const Tf_tdsh& w) { return w.current_shape(); }

// The formulas of the grid shown: those of the last run (the count box may
// have been edited since).
int formula_count(const dankill_panel& pn) { return pn.result ? static_cast<int>(pn.result->values.size()) : 0; }

// The builder with its pages built; null (and told) when there is none.
Tf_zh* builder_window() {
    if (f_zh == nullptr) {
        notify("rizu尚未打开。");
        return nullptr;
    }
    // Callers take page pointers such as ts_zh_selfzb from the window straight after this, so the
    // pages have to exist before it is returned.
    f_zh->ensure_built();
    return f_zh;
}

// A null page raises the builder without choosing a page; base_to_bets uses that after it has
// already switched to the result list.
void bring_forward(Tf_zh& zh, QWidget* page) {
    if (show_combination_builder) show_combination_builder();
    if (page != nullptr) zh.show_handed_over(page);
}

// A full table is refused with its message before anything is chosen.
bool room(bool full, const char* message) {
    if (full) notify(message);
    return !full;
}
// The figures 100, 600 and 1000 appear here only as message text. The test itself is the table's
// own full(), so a changed capacity needs these texts changed too.
bool tail_room() { return room(tail_group_conds.full(), "最多可添加100个出号条件，条件表已满。"); }
bool number_room() { return room(number_group_conds.full(), "最多可添加600个自设条件，条件表已满。"); }
bool selfzb_room() { return room(selfzb_conds.full(), "最多可添加1000个自定义指标条件，条件表已满。"); }

// Hands a formula condition to rizu's door, which lists it on 自定义指标 and says so.
bool hand_formula(const formula_handover& h, bool tolerant) {
    // False means that the row was not taken; callers that would bring the builder forward stop
    // there.
    return take_formula_condition(condition_list::main_formulas, {h.name, h.code, tolerant, h.values});
}

// True for the two-number mode with two_code at 0. Both xtjs handlers refuse that choice before
// they ask for a shape's formula.
bool two_code_pairs(Tf_tdsh& w) {
    const shape_choice c = shape_of(w);
    return c.mode == xtjs_2m_mode && c.two_code == 0;
}

}  // namespace

// hmsh and hmtd produce a group condition, selfsh and xtjs a formula condition, and any other kind
// does nothing. In each branch the cheap refusals stand before ask_tolerance, so the user is not
// questioned about a condition that cannot be listed.
void forecast_to_condition(Tf_tdsh& w, panel_kind p) {
    dankill_panel& pn = w.panel(p);
    const grid_model& g = pn.model->grid();
    const int n = formula_count(pn);
    try {
        if (p == panel_kind::hmsh || p == panel_kind::hmtd) {
            Tf_zh* zh = builder_window();
            if (zh == nullptr) return;
            // This picks the table whose room is checked, while h.whole_numbers below picks the
            // table that is written. The two must agree, or a full table could pass the check.
            const bool whole = judged_by_numbers(p);
            if (!(whole ? number_room() : tail_room())) return;
            const group_handover h = forecast_group(p, g, n, main_min, main_max);
            // told before the question: nothing is handed over for such a group
            const std::string why = group_condition_refusal(
                h.whole_numbers ? condition_list::number_groups : condition_list::tail_groups, {h.numbers, false, false, h.hits});
            if (!why.empty()) {
                notify(why);
                return;
            }
            // The refusal check above ran with tolerance false, as the answer was not known yet.
            // The row is built anew here with the user's choice.
            const bool tolerant = ask_tolerance();
            const group_condition_input row{h.numbers, tolerant, false, h.hits};
            if (!take_group_condition(h.whole_numbers ? condition_list::number_groups : condition_list::tail_groups, row))
                return;
            // The two page pointers may have different classes, so one arm is cast to QWidget* to
            // give the conditional a common type.
            bring_forward(*zh, h.whole_numbers ? static_cast<QWidget*>(zh->ts_zh_selfcond) : zh->ts_zh_selfcond_ws);
            return;
        }
        if (p == panel_kind::selfsh) {
            // The throw lands in the catch at the end of this function, which turns it into a
            // message; the builder has not been touched yet.
            if (reads_extra_number(w.selfsh_code)) throw error(extra_indicator_refusal);
            Tf_zh* zh = builder_window();
            if (zh == nullptr || !selfzb_room()) return;
            const formula_handover h = selfsh_forecast_condition(g, n, w.selfsh_code, pn.e_selfsh_zb_caption->text().toStdString(),
                                                                 w.selfsh_from, w.selfsh_to);
            const bool tolerant = ask_tolerance();
            if (!hand_formula(h, tolerant)) return;
            bring_forward(*zh, zh->ts_zh_selfzb);
            return;
        }
        if (p == panel_kind::xtjs) {
            if (two_code_pairs(w)) throw error(pair_code_refusal);
            const shape_choice c = shape_of(w);
            const shape_info shape = ShapeInfo(c, current_game);
            // The refusal concerns only games with extra numbers: with extra_count at 0 the
            // formula goes through whatever it reads.
            if (extra_count > 0 && reads_extra_number(shape.formula)) throw error(extra_number_refusal(shape.caption));
            Tf_zh* zh = builder_window();
            if (zh == nullptr || !selfzb_room()) return;
            const formula_handover h = xtjs_forecast_condition(g, n, shape, ShapeValueNames(c.mode));
            const bool tolerant = ask_tolerance();
            if (!hand_formula(h, tolerant)) return;
            bring_forward(*zh, zh->ts_zh_selfzb);
        }
    } catch (const error& e) {
        notify(e.what());
    }
}

// xtjs picks its values in a dialog filled here and adds the row itself. The other kinds only open
// a dialog that belongs to the builder, which then does the rest.
void open_builder_condition(Tf_tdsh& w, panel_kind p) {
    try {
        if (p == panel_kind::xtjs) {
            if (two_code_pairs(w)) throw error(pair_code_refusal);
            const shape_choice c = shape_of(w);
            const shape_info shape = ShapeInfo(c, current_game);
            if (extra_count > 0 && reads_extra_number(shape.formula)) throw error(extra_number_refusal(shape.caption));
            Tf_zh* zh = builder_window();
            // a full table is refused before the user picks anything
            if (zh == nullptr || !selfzb_room()) return;
            // every value a ticket can take, so that a value the history never reached can be kept
            const std::vector<std::int32_t> offered = candidate_values(shape.formula);
            Tf_xtqz& d = xtqz_dialog();
            QStringList items;
            // The loop after exec reads list row i as offered[i], so the items have to stand in
            // the order of offered, one for each value.
            for (const std::string& item : xtjs_pick_items(shape, offered, ShapeValueNames(c.mode))) items << qs(item);
            d.fill(items);
            d.zb_code = shape.formula;
            d.e_zbmm->setText(qs(shape.caption));
            // 1 is QDialog::Accepted; any other result leaves the condition table as it was.
            if (d.exec() != 1) return;
            std::vector<std::int32_t> values;
            // Bounded by both lengths, so a list longer than offered cannot index past its end.
            // With offered {4, 5, 6} and the first and third rows ticked, values becomes {4, 6}.
            for (int i = 0; i < d.cb_xtqz->count() && i < static_cast<int>(offered.size()); ++i)
                if (d.cb_xtqz->item(i)->checkState() == Qt::Checked) values.push_back(offered[static_cast<std::size_t>(i)]);
            // a row without values filters nothing: said here, not skipped by the filter
            if (values.empty()) throw error("没有勾选任何取值，未添加过滤条件。");
            formula_handover h;
            // The name is read back from the box, which held the caption when the dialog opened,
            // so a changed text is what gets listed. The code still comes from the shape.
            h.name = d.e_zbmm->text().toStdString();
            h.code = shape.formula;
            h.values = values;
            const bool tolerant = d.cb_xtqz_rc->isChecked();
            // The result is not needed, because nothing follows in either case. Unlike
            // forecast_to_condition, this path does not bring the builder forward.
            hand_formula(h, tolerant);
            return;
        }
        Tf_zh* zh = builder_window();
        if (zh == nullptr) return;
        // Kinds other than hmsw and selfsh end in addforselfcond; of those,
        // build_handover_commands offers this command only for hmsh and hmtd.
        if (p == panel_kind::hmsw) zh->addforselfcond_ws();
        else if (p == panel_kind::selfsh) zh->addforselfzb(w.selfsh_code, w.selfsh_code);
        else zh->addforselfcond();
    } catch (const error& e) {
        notify(e.what());
    }
}

namespace {

// The base numbers of the memo; nullopt when there is nothing to take (told
// when the hint is still there).
std::optional<std::vector<std::int32_t>> memo_numbers(dankill_panel& pn, const char* hint) {
    const QString text = pn.m_hm->toPlainText();
    if (text.isEmpty()) return std::nullopt;
    std::vector<std::string> lines;
    // Empty lines are kept by split, so memo_base_numbers sees each memo line at its own position.
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    const base_numbers b = memo_base_numbers(lines);
    // Tested before the empty check below: that one returns silently, and the user would not learn
    // that a row has to be clicked first.
    if (b.need_click) {
        notify(hint);
        return std::nullopt;
    }
    if (b.numbers.empty()) return std::nullopt;
    return b.numbers;
}

}  // namespace

// The memo is read before the builder is looked up, so with nothing to hand over the user hears
// nothing about a builder that is not open.
void base_to_condition(Tf_tdsh& w) {
    dankill_panel& pn = w.panel(panel_kind::ddtj);
    try {
        const auto numbers = memo_numbers(pn, base_condition_click_hint);
        if (!numbers) return;
        Tf_zh* zh = builder_window();
        if (zh == nullptr || !selfzb_room()) return;
        // currentIndex is -1 when nothing is selected; max turns that into the first style.
        const formula_handover h = base_condition(*numbers, std::max(pn.cb_ddtj_style->currentIndex(), 0));
        const bool tolerant = ask_tolerance();
        if (!hand_formula(h, tolerant)) return;
        bring_forward(*zh, zh->ts_zh_selfzb);
    } catch (const error& e) {
        notify(e.what());
    }
}

// The numbers become entries of the result list, not a condition, so neither the room check nor
// the tolerance question applies here.
void base_to_bets(Tf_tdsh& w) {
    dankill_panel& pn = w.panel(panel_kind::ddtj);
    try {
        const auto numbers = memo_numbers(pn, base_bets_click_hint);
        if (!numbers) return;
        Tf_zh* zh = builder_window();
        if (zh == nullptr) return;
        const std::vector<combination_entry> bets = base_bets(*numbers, position_count);
        // A refused list ends the command here, before the page is switched and before the success
        // message below.
        if (!publish_result_list(zh->builder(), bets)) return;
        zh->show_new_result_list();
        bring_forward(*zh, nullptr);
        notify("已将上面结果栏中号码转至rizu中的投注结果列表，用户可以在此基础上，通过设置过滤条件，利用继续过滤进一步缩小投注注数。");
    } catch (const error& e) {
        notify(e.what());
    }
}

void show_row_frequency(Tf_tdsh& w, panel_kind p) {
    dankill_panel& pn = w.panel(p);
    frequency_request r;
    r.kind = p;
    // Without a current cell the request carries row -1, and row_frequency has to deal with it.
    r.row = pn.sg->currentIndex().isValid() ? pn.sg->currentIndex().row() : -1;
    r.n = formula_count(pn);
    r.positions = position_count;
    try {
        // Sets the value range by panel kind. There is no default case, so a kind added to
        // panel_kind needs its own case, or its request keeps the initial lo and hi.
        switch (p) {
            case panel_kind::hmsh:
            case panel_kind::hmtd: r.lo = main_min; r.hi = main_max; break;
            case panel_kind::lmsh:
            case panel_kind::fqtd: r.lo = extra_min; r.hi = extra_max; break;
            case panel_kind::hmsw: r.lo = 0; r.hi = 9; break;
            case panel_kind::selfsh: r.lo = w.selfsh_from; r.hi = w.selfsh_to; break;
            case panel_kind::ddtj:
                r.lo = 0;
                r.hi = 999;
                r.ddtj_type = std::max(pn.cb_ddtj_style->currentIndex(), 0);
                break;
            case panel_kind::xtjs: {
                const shape_choice c = shape_of(w);
                const shape_info shape = ShapeInfo(c, current_game);
                r.lo = shape.lo;
                r.hi = shape.hi;
                r.display = shape.display;
                r.names = ShapeValueNames(c.mode);
                break;
            }
        }
        const frequency_lines lines = row_frequency(pn.model->grid(), r);
        // The dialog is found by the object name its constructor sets. It is created at the first
        // request, owned by the window and then reused, so changing that name in one place would
        // create a new dialog on each call.
        auto* dialog = w.findChild<Tf_resultjq*>("f_resultjq");
        if (dialog == nullptr) dialog = new Tf_resultjq(&w);
        dialog->show_lines(lines);
        dialog->exec();
    } catch (const error& e) {
        notify(e.what());
    }
}

// ---------------------------------------------------------------- buttons and entries

void build_handover_commands(Tf_tdsh& w, dankill_panel& pn) {
    const panel_kind p = pn.kind;
    // The window is the context object of the connection, so Qt drops the connection when the
    // window is destroyed.
    auto button = [&](const char* suffix, const char* text, bool enabled, std::function<void()> run) {
        auto* b = new QPushButton(QString::fromUtf8(text), pn.sheet);
        b->setObjectName(object_name(p, suffix));
        b->setEnabled(enabled);
        QObject::connect(b, &QPushButton::clicked, &w, std::move(run));
        add_panel_command(pn, b);
    };
    // The handlers run long after this function has returned, so they capture this pointer and the
    // kind by value instead of referring to locals.
    Tf_tdsh* win = &w;
    // Buttons that read a grid or the memo start disabled and wait for enable_handover_commands or
    // base_row_listed. On hmsh, hmtd and hmsw the filter button starts enabled, since it only
    // opens a dialog of the builder.
    switch (p) {
        case panel_kind::hmsh:
        case panel_kind::hmtd:
            button("filter", "过滤条件", true, [win, p] { open_builder_condition(*win, p); });
            button("convtocond", "预测转至过滤", false, [win, p] { forecast_to_condition(*win, p); });
            break;
        case panel_kind::hmsw:
            button("filter", "过滤条件", true, [win] { open_builder_condition(*win, panel_kind::hmsw); });
            break;
        case panel_kind::selfsh:
            // Both wait for a kill set, whose loading runs the panel.
            button("filter", "过滤条件", false, [win] { open_builder_condition(*win, panel_kind::selfsh); });
            button("convtocond", "预测转至过滤", false, [win] { forecast_to_condition(*win, panel_kind::selfsh); });
            break;
        case panel_kind::ddtj:
            button("jq", "频率统计", false, [win] { show_row_frequency(*win, panel_kind::ddtj); });
            button("convtocond", "形成条件", false, [win] { base_to_condition(*win); });
            button("zztz", "转至投注", false, [win] { base_to_bets(*win); });
            break;
        // lmsh, fqtd and xtjs get no button here; they are served by the menu entries below.
        default: break;
    }
    // The menu's entries of these commands.
    for (QAction* a : pn.pm->actions()) {
        // Entries are recognised by their visible text, so rewording one in the menu without
        // changing it here leaves it unconnected.
        const QString text = a->text();
        std::function<void()> run;
        if (text == QString::fromUtf8("当前行频率统计")) run = [win, p] { show_row_frequency(*win, p); };
        else if (text == QString::fromUtf8("方案综合")) run = [win] { show_scheme_window(*win); };
        else if (p == panel_kind::xtjs && text == QString::fromUtf8("预测转至过滤")) run = [win] { forecast_to_condition(*win, panel_kind::xtjs); };
        else if (p == panel_kind::xtjs && text == QString::fromUtf8("过滤条件")) run = [win] { open_builder_condition(*win, panel_kind::xtjs); };
        // An entry that matches none of the texts keeps its state and its other connections.
        if (!run) continue;
        // Menu entries are enabled at once, unlike the grid buttons. Chosen before any run, a
        // handler therefore works with a formula count of 0.
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &w, std::move(run));
    }
}

void enable_handover_commands(dankill_panel& pn) {
    // "zztz" is left out because it depends on a clicked row, not on a run; base_row_listed
    // enables it.
    for (const char* suffix : {"convtocond", "filter", "jq"})
        if (QPushButton* b = button_of(pn, suffix)) {
            // The base panel's 形成条件 waits for a click on a row.
            if (pn.kind == panel_kind::ddtj && std::string_view(suffix) == "convtocond") continue;
            b->setEnabled(true);
        }
}

void base_row_listed(dankill_panel& pn) {
    if (pn.kind != panel_kind::ddtj) return;
    for (const char* suffix : {"convtocond", "zztz"})
        if (QPushButton* b = button_of(pn, suffix)) b->setEnabled(true);
}

// ---------------------------------------------------------------- Tf_resultjq

Tf_resultjq::Tf_resultjq(QWidget* parent) : QDialog(parent) {
    setObjectName("f_resultjq");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QString::fromUtf8("按号码序（括号内的数字是运算中出现的次数）："), this);
    m_resultjq_1 = new QPlainTextEdit(this);
    m_resultjq_1->setObjectName("m_resultjq_1");
    m_resultjq_1->setReadOnly(true);
    Label2 = new QLabel(QString::fromUtf8("按次数序："), this);
    m_resultjq_2 = new QPlainTextEdit(this);
    m_resultjq_2->setObjectName("m_resultjq_2");
    m_resultjq_2->setReadOnly(true);
    Button1 = new QPushButton(QString::fromUtf8("返回"), this);
    Button1->setObjectName("Button1");
    // done ends exec and hides the dialog without deleting it, which lets show_row_frequency use
    // it again.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    layout->addWidget(Label1);
    layout->addWidget(m_resultjq_1, 1);
    layout->addWidget(Label2);
    layout->addWidget(m_resultjq_2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(620, 360);
}

// The dialog is reused, so both boxes are cleared first; appendPlainText would otherwise add the
// new lines below those of the previous row.
void Tf_resultjq::show_lines(const frequency_lines& lines) {
    m_resultjq_1->clear();
    m_resultjq_2->clear();
    m_resultjq_1->appendPlainText(qs(lines.by_value));
    m_resultjq_2->appendPlainText(qs(lines.by_count));
    setWindowTitle(qs(lines.caption));
}

}  // namespace luvaro
