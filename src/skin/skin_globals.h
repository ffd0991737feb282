#pragma once
// Global state of the skin engine: the main window's skin component and its
// store of skins, the one skin manager, the system colours and the gradient
// cache. reset_skin_globals() puts everything back as at program start.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "skin/img_util.h"
#include "skin/skin_manager.h"
#include "skin/skin_source.h"

namespace luvaro {

inline constexpr int gradient_slot_count = 16;

struct gradient_cache {
    std::array<std::vector<skin_colour>, gradient_slot_count> ramps;
    std::array<bool, gradient_slot_count> used{};
    int next = 0;
    int builds = 0;
};

extern gradient_cache skin_gradient_cache;
extern std::array<skin_colour, system_colour_count> skin_system_colours;

// The main window's skin component and store.
extern TSkinSource SkinSource1;
extern TSkinShelf SkinShelf1;

// The skin manager; created by the first skin component's load step.
extern std::unique_ptr<TSkinManager> skin_manager;

// Starts (delay in milliseconds) the one-shot timer whose event runs
// skin_manager->RunAction(); the user interface installs it. Without one,
// requests wait until a test runs the action.
extern std::function<void(int)> skin_timer_start;

void reset_skin_globals();

}  // namespace luvaro
