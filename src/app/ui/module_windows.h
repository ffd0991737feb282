#pragma once
// The module windows of the shell that the main window embeds as its tab
// pages; their base, module_window, is in platform/ui/module_window.h.
#include <QWidget>

#include "analysis/ui/tf_tjq.h"  // the page 统计区 and f_tjq
#include "forecast/ui/tf_predict.h"  // the page 预测集锦 and f_predict
#include "forecast/ui/tf_zhgl.h"  // the page 追号攻略 and f_zhgl
#include "platform/ui/module_window.h"
#include "trend/ui/tf_fxd.h"  // the page 综合分析 and f_fxd

namespace luvaro {

// The page 定胆杀号: dan and kill schemes.
class Tf_tdsh final : public module_window {
    Q_OBJECT
public:
    explicit Tf_tdsh(QWidget* parent);
    ~Tf_tdsh() override;
};

// The windows above; null while they do not exist. Each window clears its own
// pointer when it is destroyed.
extern Tf_tdsh* f_tdsh;

}  // namespace luvaro
