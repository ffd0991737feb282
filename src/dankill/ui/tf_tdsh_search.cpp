// 单个公式搜索 and 优化当前方案 of the panels of 提胆与杀号: the extra-number and
// tail panels search with 优化方案 (Tf_scfa), the others with 公式搜索
// (Tf_searchgs) under the panel's own judging rule and value range. A search
// that is cancelled leaves the scheme and its file as they were.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/formula_search.h"
#include "analysis/ui/tf_searchgs.h"
#include "dankill/dankill_paint.h"
#include "dankill/dankill_search.h"
#include "dankill/ui/tf_scfa.h"
#include "dankill/ui/tf_tdsh.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

// What the 公式搜索 dialog judges a panel's formulas by.
judging_rule rule_of(panel_kind p, const std::string& selfsh_code, const shape_info* shape, int base_type) {
    // The caller passes a shape only for xtjs and a base type that matters only for ddtj, so the
    // other cases ignore both arguments. Panels judged by a built-in rule need just the enum
    // value; custom_kill also needs the indicator's code, and own_rule needs a judge function that
    // takes the formula's value and a history record.
    judging_rule rule;
    switch (p) {
        case panel_kind::hmsh: rule.panel = judging_panel::number_kill; break;
        case panel_kind::hmtd: rule.panel = judging_panel::number_dan; break;
        case panel_kind::lmsh: rule.panel = judging_panel::extra_kill; break;
        case panel_kind::fqtd: rule.panel = judging_panel::extra_dan; break;
        case panel_kind::selfsh:
            rule.panel = judging_panel::custom_kill;
            rule.custom_code = selfsh_code;
            break;
        case panel_kind::xtjs:
            // A shape is killed rightly where its value differs from the draw's;
            // 组选二码 has no formula: a code is right unless both digits were drawn.
            if (shape != nullptr && !shape->formula.empty()) {
                rule.panel = judging_panel::custom_kill;
                rule.custom_code = shape->formula;
            } else if (shape != nullptr && shape->display == value_display::two_digits) {
                rule.panel = judging_panel::own_rule;
                rule.judge = pair_value_right;
            }
            break;
        case panel_kind::ddtj:
            rule.panel = judging_panel::own_rule;
            // The base type is captured by value because the rule is used by the dialog after this
            // function has returned; a reference to the parameter would dangle.
            rule.judge = [base_type](std::int32_t value, std::int32_t record) {
                return base_value_right(base_type, value, record);
            };
            break;
        default: break;
    }
    return rule;
}

}  // namespace

void Tf_tdsh::wire_search_buttons(dankill_panel& pn) {
    // A panel without its own search button is left unwired, and the return also protects
    // b_rebuildfa, which is used below without a check.
    if (pn.b_gsss == nullptr) return;
    const panel_kind p = pn.kind;
    connect(pn.b_gsss, &QPushButton::clicked, this, [this, p] { search_formulas(p, false); });
    connect(pn.b_rebuildfa, &QPushButton::clicked, this, [this, p] { search_formulas(p, true); });
    if (p == panel_kind::selfsh) {
        // Usable once a kill set is loaded, which runs the panel.
        for (QPushButton* b : {pn.b_gsss, pn.b_rebuildfa}) b->setEnabled(false);
        // Each reset of the grid model reads kill_set_loaded() again, so the buttons follow the
        // loaded state without the loading code having to know about them.
        connect(pn.model, &QAbstractItemModel::modelReset, this, [this] {
            dankill_panel& q = panel(panel_kind::selfsh);
            for (QPushButton* b : {q.b_gsss, q.b_rebuildfa}) b->setEnabled(kill_set_loaded());
        });
    }
}

// Both commands end in the list found: one formula for the slot shown, or a run of formulas for
// the scheme from its first slot on. Nothing is stored until the searching is over, so each early
// return above the table write leaves the formulas untouched.
void Tf_tdsh::search_formulas(panel_kind p, bool whole_scheme) {
    dankill_panel& pn = panel(p);
    if (p == panel_kind::selfsh && !kill_set_loaded()) {
        notify("请先载入指标杀值!");
        return;
    }
    const int per = formulas_per_scheme(p);
    // A combo box with nothing selected reports index -1; it is taken as the first scheme, which
    // keeps the table offset below from going negative.
    const int scheme = std::max(pn.cb_fa->currentIndex(), 0);
    std::vector<std::string> found;

    if (p == panel_kind::lmsh || p == panel_kind::fqtd || p == panel_kind::hmsw) {
        Tf_scfa& d = scheme_search_dialog();
        const auto [lo, hi] = dankill_value_range(p);
        d.scfa_mode = whole_scheme ? 1 : 0;
        d.scfa_panel = p == panel_kind::lmsh ? 1 : p == panel_kind::fqtd ? 3 : 4;
        d.e_mbzqlfrom->setText(p == panel_kind::lmsh ? "90" : p == panel_kind::fqtd ? "20" : "60");
        d.e_qzfrom->setText(QString::number(lo));
        d.e_qzto->setText(QString::number(hi));
        if (whole_scheme) {
            d.scfa_result_count = per;
            // In Qt setChecked does not emit clicked, so the click handlers are called by hand to
            // bring the dialog in line with the cleared boxes.
            if (p != panel_kind::lmsh) {
                d.cb_fa_contwrong->setChecked(false);
                d.cb_fa_contwrongClick();
                d.cb_contwrong->setChecked(false);
                d.cb_contwrongClick();
            }
        }
        if (d.exec() != 1 || d.scfa_results.empty()) return;
        // At most the requested count is taken, and fewer when the search found fewer: with 10
        // wanted, 12 results give 10 and 7 results give 7.
        found.assign(d.scfa_results.begin(),
                     d.scfa_results.begin() + std::min<std::ptrdiff_t>(d.scfa_result_count, std::ssize(d.scfa_results)));
    } else {
        std::optional<shape_info> shape;
        std::pair<std::int32_t, std::int32_t> range;
        // The range is worked out before a dialog opens, since an unusable shape or formula
        // setting raises here and ends the command with its message.
        try {
            if (p == panel_kind::xtjs) {
                shape = ShapeInfo(current_shape(), current_game);
                range = {shape->lo, shape->hi};
            } else {
                range = value_range(p);
            }
        } catch (const error& e) {
            notify(e.what());
            return;
        }
        const int base_type = p == panel_kind::ddtj ? std::max(pn.cb_ddtj_style->currentIndex(), 0) : 0;
        const judging_rule rule = rule_of(p, selfsh_code, shape ? &*shape : nullptr, base_type);
        // One search per slot: the slot shown, or every slot the panel uses.
        int slot_count = 1;
        if (whole_scheme) {
            // For ddtj the upper limit depends on the chosen base type; the other panels may use
            // as many formulas as a scheme has slots.
            const int max = p == panel_kind::ddtj ? ddtj_base(std::max(pn.cb_ddtj_style->currentIndex(), 0)).count : per;
            const std::optional<std::int32_t> k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, max);
            if (!k) {
                notify("公式个数应为1到" + std::to_string(max) + "之间的整数!");
                return;
            }
            slot_count = *k;
        }
        Tf_searchgs& d = formula_search_dialog();
        for (int i = 1; i <= slot_count; ++i) {
            // The dialog is reused for each slot, so the range is written again every time; bounds
            // the player changed for one slot do not carry over to the next.
            d.e_qzfrom->setText(QString::number(range.first));
            d.e_qzto->setText(QString::number(range.second));
            d.setWindowTitle(whole_scheme ? QString("公式搜索（第%1个公式，共%2个）").arg(i).arg(slot_count) : QString("公式搜索"));
            // Giving up on any slot drops the formulas already found: cancelling the third search
            // of five stores none of the first two.
            if (d.run(rule) != 1 || d.e_ssgs->text().isEmpty()) return;
            // The search writes the interpreter's form.
            found.push_back("[q]" + d.e_ssgs->text().toStdString());
        }
    }

    if (!whole_scheme) {
        // A single result goes through the editor and the same store step as 确认修改, so it gets the
        // same checks and lands in the slot the editor shows.
        pn.e_formula->setText(QString::fromStdString(found.front()));
        store_formula(pn);
        return;
    }
    std::vector<std::string>& table = formula_table(p);
    // The table is a reference to the live formulas, so a copy is needed to undo the change when
    // the file cannot be written; otherwise memory and file would disagree.
    const std::vector<std::string> before = table;
    // Schemes lie one after another in the table: with 60 slots per scheme, scheme index 2 starts
    // at element 120. The bound on per stops a long result from running into the next scheme, and
    // slots beyond the results keep their old formulas.
    for (std::size_t i = 0; i < found.size() && static_cast<int>(i) < per; ++i)
        table[static_cast<std::size_t>(scheme * per) + i] = found[i];
    try {
        save_formula_table(p);
    } catch (const error& e) {
        table = before;
        notify(e.what());
        return;
    }
    // The editor still holds the formula from before the table changed, so it is refreshed before
    // the new run is requested.
    show_formula(pn);
    request_run(p);
}

}  // namespace luvaro
