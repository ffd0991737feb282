#pragma once
// The function names of the integer formula language: the fixed table that
// maps each name ("max", "ref", "e_fq" ...) to the factory of its node class
// (tbtreenode_max, tbtreenode_ref ...). Names compare exactly, with case. This
// table is the one place a function is added or its node installed.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "indicators/formula_nodes.h"

namespace luvaro {

using function_node_factory = formula_handle (*)(std::vector<formula_handle>&& arguments);

// Arguments that take a function down a path of its own (a window under or
// over the length a cache serves, the whole history), as the engine's
// benchmark calls it there: written as the sample is, under a short name.
struct function_path {
    std::string_view name;
    std::string_view arguments;
};

struct function_entry {
    std::string_view name;
    // Builds the node from the compiled arguments; nullptr while the function's
    // node does not exist, and then a call of the name does not compile.
    function_node_factory factory = nullptr;
    // A call with fewer or more arguments than this does not compile.
    std::size_t min_arguments = 1;
    std::size_t max_arguments = max_call_arguments;
    // A call of the function as the engine's benchmark makes it: the
    // arguments, "M" standing for the argument that chooses a mode, which
    // takes the values 0..modes-1 in turn. Empty: the first number of the
    // draw, then 2, 3 ... up to the least argument count.
    std::string_view sample = {};
    std::int32_t modes = 1;
    // Further calls, each in every mode, that reach paths the sample does not.
    std::span<const function_path> paths = {};
};

// The 99 entries, grouped by kind of function.
std::span<const function_entry> function_table();

// The entry named name, or nullptr.
const function_entry* find_function(std::string_view name);

}  // namespace luvaro
