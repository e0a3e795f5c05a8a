// What the random sessions draw with: a small generator with a fixed sequence per seed on every
// build, and the choice of the next action by weights. Platform-free, nothing of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sessions {

struct Rng {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }
};

// An action a session may take next, as likely as its weight among the others.
struct Choice {
    int weight;
    int kind;
};

// The next action: `confirm` with `confirmPerMille` chances in a thousand, `cancel` with
// `cancelPerMille` more, else one of the choices (at least one) by their weights.
inline int DrawAction(Rng& rng, const std::vector<Choice>& choices, int confirmPerMille,
                      int confirm, int cancelPerMille, int cancel) {
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int pick = rng.Below(total);
    const int closing = rng.Below(1000);
    if (closing < confirmPerMille) return confirm;
    if (closing < confirmPerMille + cancelPerMille) return cancel;
    for (const Choice& c : choices) {
        if (pick < c.weight) return c.kind;
        pick -= c.weight;
    }
    return choices.back().kind;
}

}  // namespace sessions
