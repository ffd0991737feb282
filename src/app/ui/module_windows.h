#pragma once

// The module pages of the main window, each in the folder of its subsystem.
#include "analysis/ui/tf_tjq.h"      // the page 统计区 and f_tjq
#include "dankill/ui/tf_tdsh.h"      // the page 定胆杀号 and f_tdsh
#include "forecast/ui/tf_predict.h"  // the page 预测集锦 and f_predict
#include "forecast/ui/tf_zhgl.h"     // the page 追号攻略 and f_zhgl
#include "trend/ui/tf_fxd.h"         // the page 综合分析 and f_fxd
