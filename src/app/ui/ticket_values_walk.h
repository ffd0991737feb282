#pragma once
// The values an indicator takes over every ticket (candidate_values), walked
// on the job runner when a command on the window thread asks for a code not
// kept yet: the window goes on painting, and 取消 stops the walk.
namespace luvaro {

void install_ticket_values_walk();

}  // namespace luvaro
