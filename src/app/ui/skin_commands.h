#pragma once
// The skin commands of the main menu (改变皮肤, 载入皮肤, 精简版皮肤) and the
// skin of the start-up: the stored skins are the skin files of the program
// folder's skins/ folder, chosen by index; the index lives in the data
// settings ([cp_show] i_skin_index, -1 for no skin) and is saved when a
// command ends.
#include <QString>
#include <functional>

namespace luvaro {

class Tf_main;

// Installs the skin engine, reads the stored skins and, when the saved index
// names one of them, loads it and switches skinning on.
void skin_at_start_up();

// Shows the skin the data settings name now (a restored configuration's):
// the stored skin of that index, or none for -1; an index no stored skin has
// leaves the skin shown as it is.
void apply_stored_skin();

// Makes the commands of n_changeskin, N16 and n_forbiddenskin.
void install_skin_commands(Tf_main& main);

// 改变皮肤: the next stored skin (after the last, the first), switched on.
void n_changeskinClick();
// 载入皮肤: a skin file chosen by the user, shown (skinning switched on)
// when it loads; a damaged or cut file is refused with a message.
void N16Click(Tf_main& main);
// 精简版皮肤: skinning off; the next start runs unskinned.
void n_forbiddenskinClick();

// Asks for the skin file to load; an empty name when the user cancels.
// Tests replace it.
extern std::function<QString(Tf_main&)> choose_skin_file;

}  // namespace luvaro
