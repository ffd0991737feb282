#pragma once
// A walker for candidate_values that notes the codes of each walk and walks
// them where asked, or answers as if the user stopped it; unset when it goes.
#include <span>
#include <string>
#include <vector>

#include "indicators/candidate_values.h"

namespace luvaro::test {

class recorded_walks {
public:
    recorded_walks() {
        set_candidate_values_walker([this](std::span<const std::string> codes) {
            walks.emplace_back(codes.begin(), codes.end());
            return stop ? false : prepare_candidate_values(codes);
        });
    }
    ~recorded_walks() { set_candidate_values_walker({}); }
    recorded_walks(const recorded_walks&) = delete;
    recorded_walks& operator=(const recorded_walks&) = delete;

    std::vector<std::vector<std::string>> walks;
    bool stop = false;
};

}  // namespace luvaro::test
