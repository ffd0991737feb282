#pragma once
// What the tests of the indicator management page and of formula entry share:
// the shipped 福彩3D history, the game's system indicator groups and a first
// user group "自定义指标集一" (empty: each test fills its groups), and the page.
#include <memory>

#include "analysis/ui/analysis_view_fixture.h"
#include "analysis/ui/tf_zbpx.h"
#include "data/data_globals.h"
#include "indicators/indicator_catalogue.h"

namespace luvaro::test {

class indicator_page_fixture : public analysis_view_fixture {
protected:
    void SetUp() override {
        analysis_view_fixture::SetUp();
        open_shipped_history();
        zbcollect.clear();
        zbcollect.system_groups = catalogue_system_groups(3, 0);
        zbcollect.user_groups.resize(1);
        zbcollect.user_groups[0].name = "自定义指标集一";
    }
    void TearDown() override {
        page_.reset();
        zbcollect.clear();
        analysis_view_fixture::TearDown();
    }

    std::unique_ptr<Tf_zbpx> page_;
};

}  // namespace luvaro::test
