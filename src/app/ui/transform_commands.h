#pragma once
// The command 数据变换荐杀: the transformation window over the history of the
// current game, with the main window's caption and items following the style,
// and 隔期处理, the interval processing window.
namespace luvaro {

class Tf_main;

void install_transform_commands(Tf_main& main);
// Both commands first close the indicator analysis view.
void close_indicator_view();
void n_sjbhClick(Tf_main& main);
// The working history was rebuilt from the draws (a game or play-way change,
// an update): no style is in force any more, and the caption and the items
// say so.
void transformed_history_replaced(Tf_main& main);
// 隔期处理: the interval window; the pages follow when it closes.
void n_gqclClick(Tf_main& main);

}  // namespace luvaro
