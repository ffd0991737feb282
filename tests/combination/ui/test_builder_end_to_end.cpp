// The builder from end to end, the way a user works it: five conditions of
// different kinds set through the pages and their dialogs (a common indicator,
// a custom condition, a tail group, a condition group packed from two custom
// conditions and an advanced row), the total tolerance set, 常规过滤 clicked and
// the survivors compared with a plain loop over the 1000 combinations; then the
// set saved, reset, loaded and run again, and the set of the exit save loaded
// into a new window after the old one is gone. A name the set file could not
// hold is refused when its condition is added.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "combination/builder_fixture.h"
#include "combination/common_indicators.h"
#include "combination/condition_set_file.h"
#include "combination/ui/advanced_rows_page.h"
#include "combination/ui/condition_set_commands.h"
#include "combination/ui/custom_conditions_page.h"
#include "combination/ui/picker_dialogs.h"
#include "combination/ui/tail_group_page.h"
#include "combination/ui/tf_tjfz.h"
#include "combination/ui/tf_zbchoose.h"
#include "combination/ui/tf_zh.h"
#include "data/collections.h"
#include "indicators/ui/tf_getchoiceextend_plus.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "shell/game_switch.h"
#include "platform/pictures.h"
#include "shell/shell_globals.h"
#include "shell/startup.h"
#include "support/ui/modal_dialogs.h"

namespace luvaro {
namespace {

// The conditions the test sets, judged by hand for the candidate a b c.
//  和值 (common indicator, tolerant): a + b + c in 9..18
//  跨度 (custom condition): max - min in 3..7
//  出号设置: exactly one of the digits 1, 3, 5 occurs (each counted once)
//  group "甲" (tolerant, 保留): 百位 in 0..4 and 个位 in 5..9 with at most one wrong
//  自由匹配 (advanced row through the stand-in builder, tolerant): 十位 is not 5
// and at most one of the tolerant ones may fail (0 <= 总容错 <= 1).
bool survives(int a, int b, int c) {
    const int span = std::max({a, b, c}) - std::min({a, b, c});
    if (span < 3 || span > 7) return false;
    int marked = 0;
    for (int d : {1, 3, 5})
        if (a == d || b == d || c == d) ++marked;
    if (marked != 1) return false;
    int failed = 0;
    const int sum = a + b + c;
    if (sum < 9 || sum > 18) ++failed;
    const int wrong_members = (a > 4 ? 1 : 0) + (c < 5 ? 1 : 0);
    if (wrong_members > 1) ++failed;
    if (a == 5 || b == 5 || c == 5) ++failed;  // 自由匹配: no 5
    return failed <= 1;
}

// The 二码过滤 line of the values 00..09, 20..29, ..., 80..89 with hit 1.
std::string even_hundreds_line() {
    std::string s;
    for (int v = 0; v < 100; ++v)
        if (v / 10 % 2 == 0) {
            s.push_back(s.empty() ? '|' : ',');
            s.push_back(static_cast<char>('0' + v / 10));
            s.push_back(static_cast<char>('0' + v % 10));
        }
    s.insert(s.begin(), '0');
    s.append(":1;");
    return s;
}

std::vector<int> expected_survivors() {
    std::vector<int> out;
    for (int v = 0; v < 1000; ++v)
        if (survives(v / 100, v / 10 % 10, v % 10)) out.push_back(v);
    return out;
}

// Ticks the items of a check list whose texts are the values.
void tick_values(QListWidget* list, const std::vector<int>& values) {
    for (int v : values) {
        const auto found = list->findItems(QString::number(v), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << "no item " << v;
        found.front()->setCheckState(Qt::Checked);
    }
}

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int v = from; v <= to; ++v) out.push_back(v);
    return out;
}

std::vector<std::string> lines_of(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

using lines = std::vector<std::string>;

class builder_end_to_end_test : public test::builder_test {
protected:
    void SetUp() override {
        builder_test::SetUp();
        // Ranges over this history: 百位 0..9, 个位 1..9, 和值 1..26, 跨度 0..9.
        set_draws({{0, 0, 1}, {9, 9, 8}, {1, 5, 9}, {0, 9, 4}, {2, 2, 2}, {3, 6, 1}});
        write_bytes("database/syszbcollect_p30.zbc",
                    utf8_to_gbk("<<<号码\r\n百位 z_num1\r\n十位 z_num2\r\n<<<和值\r\n和值 z_hz\r\n跨度 z_kd\r\n"));
        write_bytes("database/funcpart.fp", utf8_to_gbk("自由匹配\r\n二码过滤\r\n"));
        make_folders(path("save"));
        // What the indicator chooser offers.
        zbcollect.system_groups.resize(1);
        zbcollect.system_groups[0].name = "号码";
        zbcollect.system_groups[0].add_entry("百位", "z_num1");
        zbcollect.system_groups[0].add_entry("个位", "z_num3");
        zbcollect.system_groups[0].add_entry("跨度", "z_kd");
        zbcollect.system_groups[0].add_entry("和值", "z_hz");
    }

    void TearDown() override {
        window.reset();
        delete f_zbchoose;
        zbcollect.clear();
        reset_shell_globals();
        builder_test::TearDown();
    }

    void open_window() {
        window = std::make_unique<Tf_zh>(nullptr);
        window->resize(1200, 700);
        window->show();
        QApplication::processEvents();
    }

    QAction* action(QMenu* menu, const char* name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
        ADD_FAILURE() << "no menu item " << name;
        return nullptr;
    }

    // The grid row that shows an indicator after the last draw of the table.
    int grid_row(std::int32_t entry) {
        const t_s_grid& grid = *window->sg_loadzb;
        for (int r = 1; r < grid.painted_rows; ++r) {
            const std::int32_t t = grid.top_record + r - 2;
            if (t < 0 || t >= window->builder().loadallinfo().count) break;
            if (window->builder().loadallinfo().rows[static_cast<std::size_t>(t)].kind == entry) return r;
        }
        ADD_FAILURE() << "indicator " << entry << " is not drawn";
        return -1;
    }

    // A left click on an indicator's cell of the common-indicator table.
    void click_cell(std::int32_t entry, std::int32_t column) {
        const t_s_grid& grid = *window->sg_loadzb;
        const int r = grid_row(entry);
        if (r < 0) return;
        const t_s_cell& cell = grid.cells(column, r);
        const QPoint at(10 + cell.x + grid.GetColWidth(column) / 2, 10 + cell.y + indicator_table_row_height / 2);
        QTest::mouseClick(window->i_loadzb, Qt::LeftButton, {}, at);
    }

    // 添加 on 自定义指标: the chooser answered with the indicator of code, the
    // picker with the values, the name (when one is given) and 是否容错.
    void add_custom_condition(const QString& code, const std::vector<int>& values, const QString& name = {},
                              bool tolerant = false) {
        bool picked = false;
        test::when_modal([&, code, values, name, tolerant](QWidget* w) {
            auto* chooser = qobject_cast<Tf_zbchoose*>(w);
            ASSERT_NE(chooser, nullptr);
            QTreeWidgetItem* leaf = nullptr;
            for (int g = 0; g < chooser->tv_zbzs->topLevelItemCount(); ++g)
                for (int k = 0; k < chooser->tv_zbzs->topLevelItem(g)->childCount(); ++k)
                    if (chooser->tv_zbzs->topLevelItem(g)->child(k)->data(0, Qt::UserRole + 1).toString() == code)
                        leaf = chooser->tv_zbzs->topLevelItem(g)->child(k);
            ASSERT_NE(leaf, nullptr) << code.toStdString();
            chooser->tv_zbzs->setCurrentItem(leaf);
            test::when_modal([&, values, name, tolerant](QWidget* p) {
                auto* d = qobject_cast<Tf_getchoiceextend_plus*>(p);
                ASSERT_NE(d, nullptr);
                tick_values(d->CheckListBox1, values);
                EXPECT_FALSE(d->cb_selfzbrc->isChecked());
                if (!name.isEmpty()) d->e_zbmm->setText(name);
                if (tolerant) d->cb_selfzbrc->click();
                picked = true;
                d->b_ok->click();
            });
            chooser->b_ok->click();
        });
        window->ts_zh_selfzb->b_addselfzb->click();
        ASSERT_TRUE(picked) << code.toStdString();
    }

    void set_five_conditions() {
        const tloadzbinfo& info = window->builder().loadzbinfo();
        ASSERT_EQ(info.count, 4);
        ASSERT_EQ(info.entries[2].code, "z_hz");

        // 常用指标: 和值 ticked, 9..18 picked in the value dialog, 容错 ticked.
        click_cell(2, column_selected);
        bool picked = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "和值(取值选择)");
            EXPECT_EQ(d->value_lo(), 1);
            EXPECT_EQ(d->value_hi(), 26);
            tick_values(d->CheckListBox1, range(9, 18));
            picked = true;
            d->b_ok->click();
        });
        click_cell(2, column_pick);
        ASSERT_TRUE(picked);
        click_cell(2, column_tolerant);

        // 自定义指标: three conditions; 百位 and 个位 are packed into a group.
        add_custom_condition("z_num1", range(0, 4));
        add_custom_condition("z_kd", range(3, 7));
        add_custom_condition("z_num3", range(5, 9));
        custom_conditions_page& custom = *window->ts_zh_selfzb;
        ASSERT_EQ(custom.lb_selfzb->count(), 3);
        custom.lb_selfzb->clearSelection();
        custom.lb_selfzb->item(0)->setSelected(true);
        custom.lb_selfzb->item(2)->setSelected(true);
        bool grouped = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_tjfz*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(lines_of(d->lb_tjfz), (lines{"百位 取值: 0 1 2 3 4 ", "个位 取值: 5 6 7 8 9 "}));
            d->e_fzcaption->setText("甲");
            d->e_rcfrom->setValue(0);
            d->e_rcto->setValue(1);
            d->rb_retain->click();
            d->cb_rc->setChecked(true);
            grouped = true;
            d->b_ok->click();
        });
        custom.n_selfzb_selectto->trigger();  // 更多 → 所选条件打包到条件分组
        ASSERT_TRUE(grouped);

        // 出号设置: the digits 1, 3, 5 with the hit count 1, each counted once.
        tail_group_page& tail = *window->ts_zh_selfcond_ws;
        bool set = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_wsset*>(w);
            ASSERT_NE(d, nullptr);
            tick_values(d->cb1, {1, 3, 5});
            tick_values(d->clb_gs, {1});
            d->cb_selfcond_ws_rc->setChecked(false);
            d->cb_onlyone->setChecked(true);
            set = true;
            d->b_ok->click();
        });
        tail.b_wsset_add->click();
        ASSERT_TRUE(set);

        // 高级条件: 自由匹配 ticked, set through its dialog, 容错 ticked.
        advanced_rows_page& advanced = *window->TabSheet1;
        ASSERT_EQ(advanced.rows.size(), 2u);
        advanced.rows[0].select->click();
        bool built = false;
        test::when_modal([&](QWidget* w) {
            auto* d = qobject_cast<Tf_adv_zypp*>(w);
            ASSERT_NE(d, nullptr);
            d->clb_hm->item(5)->setCheckState(Qt::Checked);
            d->clb_gs->item(0)->setCheckState(Qt::Checked);
            d->b_add->click();
            built = true;
            d->b_ok->click();
        });
        advanced.rows[0].set->click();
        ASSERT_TRUE(built);
        advanced.rows[0].tolerant->click();

        // 0 <= 总容错 <= 1.
        window->cb_rcnumlimit->click();
        window->combo_rcnum_from->setCurrentText("0");
        window->combo_rcnum_to->setCurrentText("1");
    }

    // Every page shows the five conditions (texts as the pages write them).
    void expect_pages_show_the_conditions(const char* when) {
        SCOPED_TRACE(when);
        window->DrawIndicatorTable();
        const t_s_grid& grid = *window->sg_loadzb;
        for (std::int32_t entry = 0; entry < 4; ++entry) {
            const int r = grid_row(entry);
            ASSERT_GE(r, 0);
            const bool chosen = entry == 2;
            EXPECT_EQ(grid.cells(column_selected, r).digit, chosen ? 1 : 0) << entry;
            EXPECT_EQ(grid.cells(column_tolerant, r).digit, chosen ? 1 : 0) << entry;
            EXPECT_EQ(grid.GetCellText(column_values, r), chosen ? "9-18" : "") << entry;
        }
        EXPECT_EQ(lines_of(window->ts_zh_selfzb->lb_selfzb),
                  (lines{"跨度 取值: 3 4 5 6 7 ", "E|0-1,K-甲{[百位],[个位]},容错"}));
        EXPECT_EQ(lines_of(window->ts_zh_selfcond_ws->lb_wsset), (lines{"号码组: 1 3 5 ;命中个数: 1 (重复号码不累加)"}));
        const advanced_rows_page& advanced = *window->TabSheet1;
        ASSERT_EQ(advanced.rows.size(), 2u);
        EXPECT_TRUE(advanced.rows[0].select->isChecked());
        EXPECT_EQ(advanced.rows[0].text->text(), "K-0|5:0;");
        EXPECT_TRUE(advanced.rows[0].tolerant->isChecked());
        EXPECT_TRUE(advanced.rows[0].set->isEnabled());
        EXPECT_TRUE(advanced.rows[0].tolerant->isEnabled());
        EXPECT_FALSE(advanced.rows[1].select->isChecked());
        EXPECT_FALSE(advanced.rows[1].set->isEnabled());
        EXPECT_TRUE(window->cb_rcnumlimit->isChecked());
        EXPECT_TRUE(window->combo_rcnum_to->isEnabled());
        EXPECT_EQ(window->combo_rcnum_from->currentText(), "0");
        EXPECT_EQ(window->combo_rcnum_to->currentText(), "1");
    }

    void expect_pages_show_nothing(const char* when) {
        SCOPED_TRACE(when);
        window->DrawIndicatorTable();
        const t_s_grid& grid = *window->sg_loadzb;
        for (std::int32_t entry = 0; entry < 4; ++entry) {
            const int r = grid_row(entry);
            ASSERT_GE(r, 0);
            EXPECT_EQ(grid.cells(column_selected, r).digit, 0) << entry;
            EXPECT_EQ(grid.cells(column_tolerant, r).digit, 0) << entry;
            EXPECT_EQ(grid.GetCellText(column_values, r), "") << entry;
        }
        EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 0);
        EXPECT_EQ(window->ts_zh_selfcond_ws->lb_wsset->count(), 0);
        for (const advanced_rows_page::row_controls& row : window->TabSheet1->rows) {
            EXPECT_FALSE(row.select->isChecked());
            EXPECT_EQ(row.text->text(), "");
            EXPECT_FALSE(row.tolerant->isChecked());
            EXPECT_FALSE(row.set->isEnabled());
        }
        EXPECT_FALSE(window->cb_rcnumlimit->isChecked());
        EXPECT_FALSE(window->combo_rcnum_to->isEnabled());
    }

    std::vector<int> run() {
        QTest::mouseClick(window->b_filter, Qt::LeftButton);
        return result_numbers();
    }

    std::unique_ptr<Tf_zh> window;
};

TEST_F(builder_end_to_end_test, conditions_set_through_the_pages_survive_saving_loading_and_a_restart) {
    open_window();
    set_five_conditions();
    expect_pages_show_the_conditions("as set");

    const std::vector<int> expected = expected_survivors();
    ASSERT_GT(expected.size(), 20u);
    ASSERT_LT(expected.size(), 500u);
    EXPECT_EQ(run(), expected);
    EXPECT_TRUE(window->l_zhgl_tzresult->text().startsWith(QString("投注结果：共%1注").arg(expected.size())))
        << window->l_zhgl_tzresult->text().toStdString();

    // 保存条件, answered in the file dialog.
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("save/mine")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    action(window->pm_gl, "N8")->trigger();
    ASSERT_TRUE(file_exists(path("save/mine.zh")));
    // What the pages made, as the set file holds it: every number a candidate,
    // no banker, the options 0,0,0,1 and the range 0..1; the group as one row
    // of its combine_cond code with the allowed value 1 (保留).
    EXPECT_EQ(gbk_to_utf8(read_bytes("save/mine.zh")),
              "{常规参数}\r\n"
              "1,1,1,1,1,1,1,1,1,1\\0,0,0,0,0,0,0,0,0,0\\0,0,0,1,0,1\\\r\n"
              "{常用指标}\r\n"
              "和值\\z_hz\\9,10,11,12,13,14,15,16,17,18\\1\r\n"
              "{自定义指标}\r\n"
              "跨度\\z_kd\\3,4,5,6,7\\0\r\n"
              "E|0-1,K-甲{[百位],[个位]},容错\\combine_cond(in(z_num1,0,1,2,3,4),in(z_num3,5,6,7,8,9),0,1)\\1\\1\r\n"
              "{出号设置}\r\n"
              "{尾号设置}\r\n"
              "1,3,5\\1\\1\\0\r\n"
              "{高级条件}\r\n"
              "K-0|5:0;\\combine_cond(in(e_whzh(0,0,5),0),0,0)\\0\\1\r\n");

    action(window->pm_gl, "N4")->trigger();  // 重置
    expect_pages_show_nothing("after 重置");
    EXPECT_EQ(run().size(), 1000u);

    // 载入条件, answered in the file dialog.
    test::when_modal([this](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(path("save/mine.zh")));
        QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
    });
    action(window->pm_gl, "N10")->trigger();
    expect_pages_show_the_conditions("loaded");
    EXPECT_EQ(run(), expected);

    // 恢复上一次过滤条件: the set of the run after 重置 (none), then that of the first run.
    action(window->set_commands->N12, "N18")->trigger();
    expect_pages_show_nothing("one set back");
    action(window->set_commands->N12, "N18")->trigger();
    expect_pages_show_the_conditions("two sets back");
    EXPECT_EQ(run(), expected);

    // The end of the program: the exit save, the history sets removed, the
    // window gone. A new window starts empty and takes the exit set back.
    window->SaveConditionSet(exit_set_file());
    EXPECT_EQ(read_bytes("exitset.zh"), read_bytes("save/mine.zh"));
    remove_history_condition_sets();
    window.reset();
    reset_combination_globals();
    combination_count = 0;
    open_window();
    expect_pages_show_nothing("after the restart");
    action(window->set_commands->N12, "N17")->trigger();  // 载入上次退出前的过滤条件
    expect_pages_show_the_conditions("after the restart, loaded");
    EXPECT_EQ(run(), expected);
    // The value dialog of 和值 opens with the loaded values ticked.
    std::vector<int> shown;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        for (std::int32_t v = d->value_lo(); v <= d->value_hi(); ++v)
            if (d->ticked(v)) shown.push_back(v);
        d->b_cancel->click();
    });
    click_cell(2, column_pick);
    EXPECT_EQ(shown, range(9, 18));
    // The packing notice is the only message of the whole session.
    std::string said;
    for (const auto& m : notes_.messages) said += m.text + "\n";
    EXPECT_EQ(notes_.messages.size(), 1u) << said;

    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    for (std::size_t k = 0; k < 5; ++k) {  // the tick sprites of the table
        std::string name = ball_strip_files[k];
        std::replace(name.begin(), name.end(), '\\', '/');
        ball_strips[k] = load_picture_file(test::shipped_file(name));
    }
    window->DrawIndicatorTable();
    const std::pair<QWidget*, const char*> pages[] = {
        {window->ts_loadzb, "builder_e2e_common_indicators.png"},
        {window->ts_zh_selfzb, "builder_e2e_custom_conditions.png"},
        {window->ts_zh_selfcond_ws, "builder_e2e_tail_groups.png"},
        {window->TabSheet1, "builder_e2e_advanced_rows.png"},
    };
    for (const auto& [page, file] : pages) {
        window->PageControl2->setCurrentWidget(page);
        QApplication::processEvents();
        const QString name = QString::fromUtf8(dir) + "/" + file;
        EXPECT_TRUE(window->grab().save(name, "PNG")) << file;
    }
}


// A second set with the other choices of the pages: values typed as a range in
// 快速取值, an indicator ticked without values (ignored with a warning), a
// tolerant custom condition renamed in the picker, a 滤除 group without a
// caption and without tolerance, a tolerant tail group that counts repeats,
// the second advanced row, and a total tolerance that asks for at least one
// failed tolerant condition. It goes through the regular set file
// (覆盖常规过滤条件, 重置, 载入常规过滤条件), and the group opens again in its editor.
// 常用指标's 取: 和值 with 取值范围 12..14 ticked and 确定 pressed, without
// 按以上条件设置取值, takes 12..14, and 常规过滤 keeps the sums 12..14.
TEST_F(builder_end_to_end_test, a_common_indicator_takes_the_range_its_picker_shows) {
    open_window();
    ASSERT_EQ(window->builder().loadzbinfo().entries[2].code, "z_hz");
    click_cell(2, column_selected);
    bool picked = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        d->cb_qzfw->click();
        d->me_qzfwfrom->setCurrentText("12");
        d->me_qzfwto->setCurrentText("14");
        picked = true;
        d->b_ok->click();
    });
    click_cell(2, column_pick);
    ASSERT_TRUE(picked);
    const tloadzbinfo_data& e = window->builder().loadzbinfo().entries[2];
    EXPECT_EQ(std::vector<std::int32_t>(e.values.begin(), e.values.begin() + e.value_count),
              (std::vector<std::int32_t>{12, 13, 14}));

    QTest::mouseClick(window->b_filter, Qt::LeftButton);
    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v)
        if (const int sum = v / 100 + v / 10 % 10 + v % 10; sum >= 12 && sum <= 14) expected.push_back(v);
    EXPECT_EQ(result_numbers(), expected);
    EXPECT_TRUE(notes_.messages.empty());
}

TEST_F(builder_end_to_end_test, a_second_set_through_the_regular_set_file) {
    open_window();
    // 常用指标: 跨度 2..6 typed as a range; 百位 ticked without values.
    click_cell(3, column_selected);
    bool typed = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_quickqz*>(w);
        ASSERT_NE(d, nullptr);
        d->rb_setfw->click();
        d->gb_from->setCurrentText("2");
        d->gb_to->setCurrentText("6");
        typed = true;
        d->b_ok->click();
    });
    click_cell(3, column_values);
    ASSERT_TRUE(typed);
    click_cell(0, column_selected);

    // 自定义指标: 和值 10..20, tolerant, renamed in the picker; 百位 {0,1,2}
    // and 个位 {7,8,9} packed into a 滤除 group that must have no wrong member.
    add_custom_condition("z_hz", range(10, 20), "我的 和值", true);
    add_custom_condition("z_num1", {0, 1, 2});
    add_custom_condition("z_num3", {7, 8, 9});
    custom_conditions_page& custom = *window->ts_zh_selfzb;
    ASSERT_EQ(custom.lb_selfzb->count(), 3);
    custom.lb_selfzb->clearSelection();
    custom.lb_selfzb->item(1)->setSelected(true);
    custom.lb_selfzb->item(2)->setSelected(true);
    bool grouped = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        d->e_fzcaption->clear();
        d->e_rcfrom->setValue(0);
        d->e_rcto->setValue(0);
        d->rb_exclude->click();
        d->cb_rc->setChecked(false);
        grouped = true;
        d->b_ok->click();
    });
    custom.n_selfzb_selectto->trigger();
    ASSERT_TRUE(grouped);

    // 出号设置: no 0 and no 9 in any position, tolerant.
    bool set = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_wsset*>(w);
        ASSERT_NE(d, nullptr);
        tick_values(d->cb1, {0, 9});
        tick_values(d->clb_gs, {0});
        d->cb_selfcond_ws_rc->setChecked(true);
        d->cb_onlyone->setChecked(false);
        set = true;
        d->b_ok->click();
    });
    window->ts_zh_selfcond_ws->b_wsset_add->click();
    ASSERT_TRUE(set);

    // 高级条件: the second row, 二码过滤, 百位 even.
    advanced_rows_page& advanced = *window->TabSheet1;
    advanced.rows[1].select->click();
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_adv_2mgl*>(w);
        ASSERT_NE(d, nullptr);
        // 百、十位二码 with an even 百位, hit 1.
        for (int i = 0; i < d->clb_hm->count(); ++i)
            if (d->clb_hm->item(i)->text().toInt() / 10 % 2 == 0) d->clb_hm->item(i)->setCheckState(Qt::Checked);
        d->clb_gs->item(1)->setCheckState(Qt::Checked);
        d->b_add->click();
        d->b_ok->click();
    });
    advanced.rows[1].set->click();

    // 1 <= 总容错 <= 2.
    window->cb_rcnumlimit->click();
    window->combo_rcnum_from->setCurrentText("1");
    window->combo_rcnum_to->setCurrentText("2");

    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10, c = v % 10;
        const int span = std::max({a, b, c}) - std::min({a, b, c});
        if (span < 2 || span > 6) continue;
        if (a <= 2 && c >= 7) continue;  // the group is right: 滤除
        if (a % 2 != 0) continue;
        int failed = 0;
        if (a + b + c < 10 || a + b + c > 20) ++failed;
        int zeros_and_nines = 0;
        for (int d : {a, b, c})
            if (d == 0 || d == 9) ++zeros_and_nines;
        if (zeros_and_nines != 0) ++failed;
        if (failed >= 1 && failed <= 2) expected.push_back(v);
    }
    ASSERT_GT(expected.size(), 20u);
    ASSERT_LT(expected.size(), 500u);

    const std::string ignored =
        "常用指标“百位”选中后尚未取值，过滤时将被忽略：请单击它的“取”勾选取值，或单击它的“取值显示”直接写出取值。";
    const auto check_pages = [&](const char* when) {
        SCOPED_TRACE(when);
        window->DrawIndicatorTable();
        const t_s_grid& grid = *window->sg_loadzb;
        struct row_state {
            int selected;
            const char* values;
        } const states[4] = {{1, ""}, {0, ""}, {0, ""}, {1, "2-6"}};
        for (std::int32_t entry = 0; entry < 4; ++entry) {
            const int r = grid_row(entry);
            ASSERT_GE(r, 0);
            EXPECT_EQ(grid.cells(column_selected, r).digit, states[entry].selected) << entry;
            EXPECT_EQ(grid.cells(column_tolerant, r).digit, 0) << entry;
            EXPECT_EQ(grid.GetCellText(column_values, r), states[entry].values) << entry;
        }
        EXPECT_EQ(lines_of(window->ts_zh_selfzb->lb_selfzb),
                  (lines{"我的 和值 容错 取值: 10 11 12 13 14 15 16 17 18 19 20 ", "E|0-0,D-{[百位],[个位]}"}));
        EXPECT_EQ(lines_of(window->ts_zh_selfcond_ws->lb_wsset), (lines{"号码组: 0 9 ;命中个数: 0 容错"}));
        EXPECT_FALSE(advanced.rows[0].select->isChecked());
        EXPECT_TRUE(advanced.rows[1].select->isChecked());
        EXPECT_EQ(advanced.rows[1].text->text(), QString::fromStdString(even_hundreds_line()));
        EXPECT_FALSE(advanced.rows[1].tolerant->isChecked());
        EXPECT_TRUE(advanced.rows[1].set->isEnabled());
        EXPECT_TRUE(window->cb_rcnumlimit->isChecked());
        EXPECT_EQ(window->combo_rcnum_from->currentText(), "1");
        EXPECT_EQ(window->combo_rcnum_to->currentText(), "2");
    };
    check_pages("as set");
    EXPECT_EQ(run(), expected);
    ASSERT_EQ(notes_.messages.size(), 2u);  // the packing notice, then the warning of the run
    EXPECT_EQ(notes_.messages[1].text, ignored);

    action(window->set_commands->N12, "N15")->trigger();  // 覆盖常规过滤条件
    ASSERT_TRUE(file_exists(path("save/cgset.zh")));
    action(window->pm_gl, "N4")->trigger();
    expect_pages_show_nothing("after 重置");
    action(window->set_commands->N12, "N14")->trigger();  // 载入常规过滤条件
    check_pages("loaded");
    EXPECT_EQ(run(), expected);
    ASSERT_EQ(notes_.messages.size(), 3u);
    EXPECT_EQ(notes_.messages[2].text, ignored);

    // 修改 on the group's line brings the group back into its editor.
    custom.lb_selfzb->setCurrentRow(1);
    bool edited = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(lines_of(d->lb_tjfz), (lines{"百位 取值: 0 1 2 ", "个位 取值: 7 8 9 "}));
        EXPECT_EQ(d->e_fzcaption->text(), "");
        EXPECT_EQ(d->e_rcfrom->value(), 0);
        EXPECT_EQ(d->e_rcto->value(), 0);
        EXPECT_TRUE(d->rb_exclude->isChecked());
        EXPECT_FALSE(d->cb_rc->isChecked());
        edited = true;
        d->b_ok->click();
    });
    custom.b_selfzb_modify->click();
    ASSERT_TRUE(edited);
    check_pages("after the group is stored again");
    EXPECT_EQ(run(), expected);
}

// A name typed in the picker or a group caption that a condition set could not
// hold ("\" splits its fields) is refused when the condition is added (on the
// page and by the export of another window) or the group is stored; what is
// added still reaches the history set of a run and the exit set.
TEST_F(builder_end_to_end_test, a_name_the_set_file_could_not_hold_is_refused_when_the_condition_is_added) {
    open_window();
    const std::string refused = "指标名称(跨度\\甲)中含有“\\”或换行，不能保存到过滤条件文件中，条件未添加。";
    add_custom_condition("z_kd", range(3, 7), "跨度\\甲");
    EXPECT_EQ(selfzb_conds.count, 0);
    EXPECT_EQ(window->ts_zh_selfzb->lb_selfzb->count(), 0);
    ASSERT_EQ(notes_.messages.size(), 1u);
    EXPECT_EQ(notes_.messages[0].text, refused);

    test::when_modal([](QWidget* w) {
        auto* d = qobject_cast<Tf_getchoiceextend_plus*>(w);
        ASSERT_NE(d, nullptr);
        tick_values(d->CheckListBox1, {3});
        d->e_zbmm->setText("跨度\\甲");
        d->b_ok->click();
    });
    EXPECT_FALSE(window->addforselfzb("z_kd", "跨度"));
    EXPECT_EQ(selfzb_conds.count, 0);
    ASSERT_EQ(notes_.messages.size(), 2u);
    EXPECT_EQ(notes_.messages[1].text, refused);

    add_custom_condition("z_kd", range(3, 7), "跨度甲");
    ASSERT_EQ(selfzb_conds.count, 1);

    // 条件分组 takes no caption with "\" either: OK says so and the dialog stays.
    bool grouped = false;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<Tf_tjfz*>(w);
        ASSERT_NE(d, nullptr);
        d->e_rcfrom->setValue(0);
        d->e_rcto->setValue(0);
        d->rb_retain->click();
        d->e_fzcaption->setText("甲\\乙");
        d->b_ok->click();
        EXPECT_TRUE(d->isVisible());
        d->e_fzcaption->setText("甲乙");
        grouped = true;
        d->b_ok->click();
    });
    window->ts_zh_selfzb->n_selfzb_allto->trigger();
    ASSERT_TRUE(grouped);
    ASSERT_EQ(notes_.messages.size(), 4u);  // the packing notice comes before the dialog
    EXPECT_EQ(notes_.messages[3].text, "条件分组的命名中含有“\\”或换行，不能保存到过滤条件文件中，请修改后再确定。");
    EXPECT_EQ(lines_of(window->ts_zh_selfzb->lb_selfzb), (lines{"E|0-0,K-甲乙{[跨度甲]}"}));

    std::vector<int> expected;
    for (int v = 0; v < 1000; ++v) {
        const int a = v / 100, b = v / 10 % 10, c = v % 10;
        const int span = std::max({a, b, c}) - std::min({a, b, c});
        if (span >= 3 && span <= 7) expected.push_back(v);
    }
    EXPECT_EQ(run(), expected);
    EXPECT_NE(gbk_to_utf8(read_bytes("hfset0.zh")).find("E|0-0,K-甲乙{[跨度甲]}\\combine_cond(in(z_kd,3,4,5,6,7),0,0)\\1\\0\r\n"),
              std::string::npos);
    EXPECT_TRUE(window->SaveConditionSet(exit_set_file()));
    EXPECT_TRUE(file_exists(exit_set_file()));
    EXPECT_EQ(notes_.messages.size(), 4u);
}

}  // namespace
}  // namespace luvaro
