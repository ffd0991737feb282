#pragma once
// 变换搜索条件设置 (Tf_bh_search_set): the settings of the two kill searches
// of the transformation window: the features, the count limit, the parameter
// range and the forecast issues.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <optional>
#include <vector>

#include "forecast/transform_search.h"

namespace luvaro {

class Tf_bh_search_set final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_bh_search_set(QWidget* parent = nullptr);

    QCheckBox* cb_repeat = nullptr;
    QCheckBox* cb_zx = nullptr;
    QCheckBox* cb_yx = nullptr;
    QComboBox* combo_cs = nullptr;
    QComboBox* combo_param_from = nullptr;
    QComboBox* combo_param = nullptr;
    QComboBox* combo_qsfrom = nullptr;
    QComboBox* combo_qsto = nullptr;
    QPushButton* Button1 = nullptr;  // 确定
    QPushButton* Button2 = nullptr;  // 取消

    // Before each showing: both issue lists hold the issues and a last
    // "未开奖期"; the first forecast issue is the fifth from the end (the
    // first when there are five draws or fewer), the last the undrawn one.
    void FormShow(const std::vector<std::int32_t>& issues);
    // The settings in the boxes; nothing (with the message) when a box does
    // not hold a usable value.
    std::optional<transform_search_settings> settings(std::string* message = nullptr) const;
    // 确定: closes with OK only for settings the search can run with.
    void Button1Click();

private:
    std::int32_t draw_count_ = 0;
};

}  // namespace luvaro
