#pragma once
// The command 数据变换荐杀: the transformation window over the history of the
// current game, with the main window's caption and items following the style.
namespace luvaro {

class Tf_main;

void install_transform_commands(Tf_main& main);
void n_sjbhClick(Tf_main& main);

}  // namespace luvaro
