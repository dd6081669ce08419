#pragma once

#include "core/Lib.h"

#include <deque>
#include <initializer_list>
#include <random>

namespace play_test {

// Feeds the game's random draws: first the queued raw values, then a seeded
// generator of its own. Restores the built-in generator when it goes.
class ScriptedDraws {
public:
    explicit ScriptedDraws(unsigned seed = 1) : generator(seed) {
        zv::Lib::setRandomSource([this] {
            if (queue.empty()) return static_cast<int>(generator() >> 1);
            const int value = queue.front();
            queue.pop_front();
            return value;
        });
    }
    ~ScriptedDraws() { zv::Lib::setRandomSource(zv::Lib::RandomSource()); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    // Raw draws that read as these fractions of the range.
    void fractions(std::initializer_list<double> values) {
        for (double value : values) queue.push_back(static_cast<int>(value * zv::Lib::kRandMax));
    }
    void raw(int value) { queue.push_back(value); }
    bool empty() const { return queue.empty(); }

private:
    std::deque<int> queue;
    std::mt19937 generator;
};

}  // namespace play_test
