#pragma once
// The module page 指标管理: browse the system indicators, keep custom
// indicators in named groups, find an indicator by code or name, and start the
// analysis of one indicator or formula in the indicator analysis view.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "data/collections.h"
#include "platform/ui/module_window.h"

namespace luvaro {

// The page 指标管理: custom indicator groups, the system indicators and their search.
class Tf_zbpx final : public module_window {
    Q_OBJECT
public:
    explicit Tf_zbpx(QWidget* parent);
    ~Tf_zbpx() override;

    // ---- choosing the indicator
    QRadioButton* rb_yyzb = nullptr;
    QLineEdit* e_yyzb = nullptr;
    QRadioButton* rb_selfzb = nullptr;
    QLineEdit* e_selfzb = nullptr;
    QPushButton* b_fzsr = nullptr;
    QLineEdit* e_zbmm = nullptr;
    QLineEdit* me_zbqzfrom = nullptr;
    QLineEdit* me_zbqzto = nullptr;
    QPushButton* b_ok = nullptr;

    // ---- pages
    QTabWidget* pg_zbcollect = nullptr;  // 编辑自定义指标, 系统指标, 指标检索
    enum page : int { page_custom, page_system, page_search };
    QComboBox* cb_fz = nullptr;
    QPushButton* b_editfz = nullptr;
    QListWidget* lb_save = nullptr;
    QPushButton* b_add = nullptr;
    QPushButton* b_modify = nullptr;
    QPushButton* b_delete = nullptr;
    QPushButton* b_simplemodify = nullptr;
    QPushButton* b_dcselfzb = nullptr;
    QPushButton* b_drselfzb = nullptr;
    QTreeWidget* tv_syszb = nullptr;
    QRadioButton* rb_js_zbcode = nullptr;
    QRadioButton* rb_js_zbcaption = nullptr;
    QLineEdit* e_js_zbcode = nullptr;
    QLineEdit* e_js_zbcaption = nullptr;
    QPushButton* b_js = nullptr;
    QPlainTextEdit* m_js_result = nullptr;

    void rb_yyzbClick();
    void lb_saveClick();
    void tv_syszbChange(QTreeWidgetItem* item);
    void b_fzsrClick();
    void b_okClick();
    void cb_fzChange();
    void b_addClick();
    void b_modifyClick();
    void b_deleteClick();
    void b_simplemodifyClick();
    void b_editfzClick();
    void b_dcselfzbClick();
    void b_drselfzbClick();
    void b_jsClick();
    // What 导出 and 导入 do with the file the dialog chose.
    void export_to(const QString& path);
    void import_from(const QString& path);

    // The show handlers of the two list pages.
    void show_custom_page();
    void show_system_page();

    // The caption e_zbmm starts with follows the play way (百位 for a three-digit
    // one) until the user picks an indicator.
    void follow_default_caption();
    QString default_caption_;

    // The custom group cb_fz selects (nullptr when there is none).
    tzbcollect_node* selected_group();

    void receive(change_message message) override;

protected:
    void refresh_active_page() override;

private:
    void fill_list(int select);
    void indicators_changed(int select);
};

// The indicator management window; null while it does not exist.
extern Tf_zbpx* f_zbpx;

}  // namespace luvaro
