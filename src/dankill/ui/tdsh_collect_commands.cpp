// The commands that move formulas and results out of and into the panels of
// 提胆与杀号: 收集当前公式, 导入公式文件, 保存公式组, the exports, and the list
// of common indicators behind 编辑 of the shape panel.
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <optional>

#include "dankill/dankill_export.h"
#include "dankill/formula_collection.h"
#include "dankill/ui/tf_collectgs.h"
#include "dankill/ui/tf_tdsh.h"
#include "dankill/ui/tf_zbcollect.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_owner.h"
#include "platform/ui/ui_job.h"
#include "platform/ui/workbook_export.h"

namespace luvaro {

std::function<std::string(const std::string& caption)> dankill_workbook_path = [](const std::string& caption) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toStdString();
    return QDir(folder).filePath(QString::fromStdString(export_workbook_name(caption, stamp))).toStdString();
};

namespace {

constexpr const char* no_kill_set_text = "请先载入指标杀值!";

// The slots of a scheme the panel uses now: ddtj by its base type.
int used_slots(const dankill_panel& pn) {
    if (pn.kind == panel_kind::ddtj) return ddtj_base(std::max(pn.cb_ddtj_style->currentIndex(), 0)).count;
    return formulas_per_scheme(pn.kind);
}

QString object_name(panel_kind p, const char* suffix) {
    return QString("b_%1_%2").arg(QString::fromLatin1(panel_name(p)), QString::fromLatin1(suffix));
}

}  // namespace

void Tf_tdsh::build_collect_commands(dankill_panel& pn) {
    const panel_kind p = pn.kind;
    if (p == panel_kind::xtjs) {
        // The shape panel offers these in its menu.
        for (QAction* a : pn.pm->actions()) {
            const QString t = a->text();
            std::function<void()> run;
            if (t == "导出杀号数据") run = [this] { export_grid(panel_kind::xtjs); };
            else if (t == "收集当前公式") run = [this] { collect_formula(panel_kind::xtjs); };
            else if (t == "保存公式组") run = [this] { save_formula_group(panel_kind::xtjs); };
            else if (t == "导入公式文件") run = [this] { import_formulas(panel_kind::xtjs); };
            if (!run) continue;
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, run);
        }
        return;
    }
    auto button = [&](const QString& name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), pn.sheet);
        b->setObjectName(name);
        return b;
    };
    const bool hmsh = p == panel_kind::hmsh;
    const bool ddtj = p == panel_kind::ddtj;
    pn.b_collect = button(object_name(p, hmsh || ddtj ? "collect" : "collectgs"), "收集当前公式");
    pn.b_dr = button(ddtj ? QString("Button16") : object_name(p, "dr"), "导入公式文件");
    pn.b_savegsz = button(ddtj ? QString("Button18") : object_name(p, "savegsz"), "保存公式组");
    const char* export_suffix = ddtj ? "dcddsj" : p == panel_kind::selfsh ? "dcsj" : "dcshsj";
    pn.b_export = button(object_name(p, export_suffix), export_command_text(p));
    for (QPushButton* b : {pn.b_collect, pn.b_dr, pn.b_savegsz, pn.b_export}) add_panel_command(pn, b);
    connect(pn.b_collect, &QPushButton::clicked, this, [this, p] { collect_formula(p); });
    connect(pn.b_dr, &QPushButton::clicked, this, [this, p] { import_formulas(p); });
    connect(pn.b_savegsz, &QPushButton::clicked, this, [this, p] { save_formula_group(p); });
    connect(pn.b_export, &QPushButton::clicked, this, [this, p] { export_grid(p); });
    if (p == panel_kind::selfsh) {
        // Usable once a kill set is loaded, which runs the panel.
        for (QPushButton* b : {pn.b_collect, pn.b_dr, pn.b_export}) b->setEnabled(false);
        connect(pn.model, &QAbstractItemModel::modelReset, this, [this] {
            dankill_panel& q = panel(panel_kind::selfsh);
            for (QPushButton* b : {q.b_collect, q.b_dr, q.b_export}) b->setEnabled(kill_set_loaded());
        });
    }
}

void Tf_tdsh::collect_formula(panel_kind p) {
    if (p == panel_kind::selfsh && !kill_set_loaded()) {
        notify(no_kill_set_text);
        return;
    }
    collectgs_window().collect(panel(p).e_formula->text());
}

void Tf_tdsh::import_formulas(panel_kind p) {
    dankill_panel& pn = panel(p);
    if (p == panel_kind::selfsh && !kill_set_loaded()) {
        notify(no_kill_set_text);
        return;
    }
    std::string file;
    const std::optional<std::vector<std::string>> lines = open_formula_set(this, &file);
    if (!lines) return;
    // A set with a line that is no formula is refused whole, before any slot changes.
    if (const std::optional<std::string> fault =
            imported_formula_fault(file, used_slots(pn), *lines, import_skips_blank_lines(p))) {
        notify(*fault);
        return;
    }
    const int n = import_formula_set(formula_table(p), formulas_per_scheme(p), std::max(pn.cb_fa->currentIndex(), 0),
                                     used_slots(pn), *lines, import_skips_blank_lines(p));
    if (n == 0) {
        notify(empty_formula_set_text);
        return;
    }
    const bool was_loading = loading_;
    loading_ = true;
    pn.cb_gsgs->setEditText(QString::number(n));
    refill_selector(pn);
    show_formula(pn);
    loading_ = was_loading;
    write_back_settings(p);
    // The file is written and the panel reruns, as after 确认修改.
    save_and_rerun(pn);
}

void Tf_tdsh::save_formula_group(panel_kind p) {
    dankill_panel& pn = panel(p);
    const int used = used_slots(pn);
    int count = used;
    if (!confirm("如果想保存当前整个方案，请选“是”;如果只保存当前所用公式组，请选“否”？", "选择")) {
        const std::optional<std::int32_t> k = parse_box_integer(pn.cb_gsgs->currentText().toStdString(), 1, used);
        if (!k) {
            notify("公式个数应为1到" + std::to_string(used) + "之间的整数!");
            return;
        }
        count = *k;
    }
    const std::optional<std::string> path = ask_formula_set_to_save(this);
    if (!path) return;
    try {
        write_formula_set(*path, scheme_formulas(formula_table(p), formulas_per_scheme(p),
                                                 std::max(pn.cb_fa->currentIndex(), 0), count));
    } catch (const error& e) {
        notify(e.what());
    }
}

void Tf_tdsh::export_grid(panel_kind p) {
    dankill_panel& pn = panel(p);
    if (p == panel_kind::selfsh && !kill_set_loaded()) {
        notify(no_kill_set_text);
        return;
    }
    const grid_model& g = pn.model->grid();
    if (!pn.result || g.rows == 0) {
        notify("请先开始分析，再导出数据。");
        return;
    }
    if (exports_kill_data_file(p)) {
        const kill_data_dialog d = kill_data_dialog_of(p);
        const std::optional<std::string> path = ask_save_folder_file(this, d.title, d.filter, true);
        if (!path) return;
        const int n = static_cast<int>(pn.result->values.size());
        const int issues = pn.result->issues;
        bool failed = false;
        // Sixty formulas over every draw: the text is made and written on the job runner.
        run_long_job(long_work::kill_data_export, "正在导出数据，请稍候...", [&](wait_job_control& control) {
            control.total = 2;
            std::string bytes = kill_data_file_bytes(p, g, n, issues);
            // stopped before the write: the file stays as it was
            if (!control.progress(1, 2)) return;
            try {
                write_file_atomic(*path, bytes);
            } catch (const error&) {
                failed = true;
            }
            control.done = 2;
        });
        if (failed) notify("数据文件保存失败：" + *path);
        return;
    }
    const std::string caption = pc_tdsh->tabText(pc_tdsh->indexOf(pn.sheet)).toStdString();
    // Without a program for it, the workbook's path is shown.
    // The accuracies are numbers the spreadsheet can sum and sort.
    export_workbook(long_work::kill_data_export, dankill_workbook_path(caption), caption,
                    [&g] { return grid_sheet_rows(g); }, workbook_numbers::decimals);
}

void Tf_tdsh::edit_common_indicators() {
    std::vector<std::string> before;
    try {
        before = load_xtjs_zb_list();
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    // The dialog shows each line as the panel does (红号一 z_num1 on 双色球,
    // not a digit's place); a line left as shown goes back as it is written,
    // so that keeping it neither rewrites it nor drops its scheme file.
    std::vector<std::string> shown_before;
    shown_before.reserve(before.size());
    for (const std::string& line : before) shown_before.push_back(shown_zb_item(line));
    Tf_zbcollect& dialog = owned_by(zbcollect_dialog(), this);
    dialog.set_entries(shown_before);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> after = dialog.entries();
    for (std::string& line : after)
        for (std::size_t i = 0; i < before.size(); ++i)
            if (line == shown_before[i]) {
                line = before[i];
                break;
            }
    std::string failure;
    try {
        apply_common_indicators(before, after, current_game);
    } catch (const error& e) {
        failure = e.what();
    }
    std::vector<std::string> shown;
    try {
        shown = load_xtjs_zb_list();
    } catch (const error& e) {
        if (failure.empty()) failure = e.what();
    }
    dankill_panel& pn = panel(panel_kind::xtjs);
    const bool was_loading = loading_;
    loading_ = true;
    fill_common_indicators(shown);
    loading_ = was_loading;
    if (!failure.empty()) notify(failure);
    if (pn.shapes->checkedId() == xtjs_zb_mode) {
        LoadShapeSchemes();
        request_run(panel_kind::xtjs);
    }
}

}  // namespace luvaro
