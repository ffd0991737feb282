#pragma once
// The stores the damaged-store table takes one by one through a start and an
// exit. Every file a walked run reads is taken too, all at once for each
// damage (WalkedStores), from the walk's own list.

namespace luvaro::test {

// The stores of the program folder that a start-up of the 福彩3D folder as
// shipped reads, and the exit writes or keeps.
inline constexpr const char* damaged_store_table[] = {
    "save/predict_xml_file_30.xml",  // magic-kill schemes
    "save/zhgl_xml_file.xml",        // chase plans
    "save/vergrid_p30.vg",           // chart system
    "save/alarm_calc.xml",           // alarm history
    "save/control.ini",              // panel settings and window size
    "database/procinfo.ini",         // program settings
    "save/tdsh/xtjs_zb.txt",         // common indicators of the shape panel
    "save/tdsh/hmsh0.txt",           // a dan/kill scheme file
    "save/lwrset.lwr",               // cold/warm/hot settings
    "save/selfzbcollect.zbc",        // the user's indicator collection
    "skins/SkinItem0.skn",           // the start-up skin
    "save/usinggs.mug",              // 预测集锦's four key formulas
    "save/hnssort.txt",              // the matrix list of 号码矩阵
    "save/zbzhfx.txt",               // the lists of 指标组合 (empty as shipped)
    "save/zbzhxt.txt",
    "database/syszbcollect_p30.zbc",  // the system indicator collection (shipped, never written)
    "database/notice.ini",            // the notice address (shipped empty): the start goes on without it
};


}  // namespace luvaro::test
