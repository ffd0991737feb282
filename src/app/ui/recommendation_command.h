#pragma once
// 智能推荐 from the main menu: the modal window and the hand-over of its
// result to rizu.
namespace luvaro {

class Tf_main;
class Tf_zntj;

void install_recommendation_command(Tf_main& main);

// Asks before emptying rizu's result list, shows the window, hands over its
// result and saves the schemes.
void n_zntjClick(Tf_main& main);

// Single-bet page: the bets replace rizu's result list; multiple-bet page: the
// numbers become a number-group condition. Without a result rizu's list is
// emptied, since the window rebuilt the tables it lived in.
void hand_recommendation_to_builder(const Tf_zntj& window);

}  // namespace luvaro
