#pragma once
// Random-operation runs: a fixed list of seeds, each a bounded sequence of
// operations on a fresh object, an invariant checked after every step. A
// failing seed is cut down to the shortest sequence that still fails, which
// is printed with the operations' names, so that the fault can be read and
// made into a plain test.
//
// ARVINTO_RANDOM_SEEDS=N runs N seeds instead of a suite's own count (the
// sanitizer run sets it higher); ARVINTO_RANDOM_FIRST=K starts them at seed
// K instead of the suite's first (so that a long run can be split over
// processes); ARVINTO_RANDOM_TRACE=1 prints every step
// as it is made, for a fault that ends the process before it can be cut
// down.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace randomops {

// One operation: which of the suite's kinds (Op) and a free argument that the
// operation reads as it likes (a row modulo the row count, a key, a flag).
struct Step {
    int Op = 0;
    uint32_t Arg = 0;
};

// The seeds a suite runs: its own count, or ARVINTO_RANDOM_SEEDS.
inline int SeedCount(int Normal)
{
    if (const char* s = std::getenv("ARVINTO_RANDOM_SEEDS")) {
        const int n = std::atoi(s);
        if (n > 0)
            return n;
    }
    return Normal;
}

// The first seed a run takes: the suite's own, or ARVINTO_RANDOM_FIRST.
inline uint32_t FirstSeed(uint32_t Normal)
{
    if (const char* s = std::getenv("ARVINTO_RANDOM_FIRST")) {
        const long n = std::atol(s);
        if (n > 0)
            return uint32_t(n);
    }
    return Normal;
}

inline bool Tracing()
{
    const char* s = std::getenv("ARVINTO_RANDOM_TRACE");
    return s && *s && *s != '0';
}

// The steps of one seed: Count operations drawn evenly from OpCount kinds.
inline std::vector<Step> Steps(uint32_t Seed, int OpCount, int Count)
{
    std::mt19937 rng(Seed);
    std::uniform_int_distribution<int> op(0, OpCount - 1);
    std::vector<Step> steps(Count);
    for (Step& s : steps) {
        s.Op = op(rng);
        s.Arg = rng();
    }
    return steps;
}

// What a suite gives: the names of its operations, a way to start from a
// fresh object, to make one step on it, and to check it (an empty text when
// everything holds, else what does not). A step that throws where the
// operation must not is a failure too.
template <class State>
struct Suite {
    std::vector<std::string> OpNames;
    std::function<std::unique_ptr<State>()> Make;
    std::function<void(State&, const Step&)> Apply;
    std::function<std::string(State&)> Check;
};

inline std::string Describe(const std::vector<std::string>& Names, const std::vector<Step>& Steps)
{
    std::string out;
    for (size_t i = 0; i < Steps.size(); ++i) {
        const Step& s = Steps[i];
        const std::string name = s.Op >= 0 && size_t(s.Op) < Names.size() ? Names[s.Op] : "op" + std::to_string(s.Op);
        out += "  " + std::to_string(i + 1) + ". " + name + "(" + std::to_string(s.Arg) + ")\n";
    }
    return out;
}

// Runs Steps on a fresh object; returns the first failure (and the step it
// came after in FailedAt), or an empty text.
template <class State>
std::string Replay(const Suite<State>& S, const std::vector<Step>& Steps, size_t* FailedAt = nullptr, bool Trace = false)
{
    std::unique_ptr<State> state = S.Make();
    for (size_t i = 0; i < Steps.size(); ++i) {
        if (Trace) {
            std::fprintf(stderr, "step %zu: %s(%u)\n", i + 1, S.OpNames[Steps[i].Op].c_str(), unsigned(Steps[i].Arg));
            std::fflush(stderr);
        }
        std::string fault;
        try {
            S.Apply(*state, Steps[i]);
            fault = S.Check(*state);
        } catch (const std::exception& e) {
            fault = std::string("exception: ") + e.what();
        } catch (...) {
            fault = "exception of an unknown kind";
        }
        if (!fault.empty()) {
            if (FailedAt)
                *FailedAt = i;
            return fault;
        }
    }
    return {};
}

// Cuts a failing sequence down: first to the step that failed, then drops
// runs of steps (halving their length down to one) while the rest still
// fails, with any fault.
template <class State>
std::vector<Step> Shortest(const Suite<State>& S, std::vector<Step> Steps)
{
    size_t at = Steps.size();
    if (!Replay(S, Steps, &at).empty())
        Steps.resize(at + 1);
    for (size_t chunk = Steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t from = 0; from + chunk <= Steps.size();) {
            std::vector<Step> fewer(Steps.begin(), Steps.begin() + from);
            fewer.insert(fewer.end(), Steps.begin() + from + chunk, Steps.end());
            if (!fewer.empty() && !Replay(S, fewer).empty())
                Steps = std::move(fewer);
            else
                from += chunk;
        }
        if (chunk == 1)
            break;
    }
    return Steps;
}

// Runs Seeds seeds (FirstSeed, FirstSeed + 1, ...) of StepCount steps each.
// Returns an empty text when every seed holds; else the first failing
// seed, its fault and its shortest failing sequence.
template <class State>
std::string Run(const Suite<State>& S, uint32_t FirstSeed, int Seeds, int StepCount)
{
    const bool trace = Tracing();
    const uint32_t first = randomops::FirstSeed(FirstSeed);
    for (int k = 0; k < Seeds; ++k) {
        const uint32_t seed = first + uint32_t(k);
        if (trace)
            std::fprintf(stderr, "seed %u\n", unsigned(seed));
        const std::vector<Step> steps = Steps(seed, int(S.OpNames.size()), StepCount);
        const std::string fault = Replay(S, steps, nullptr, trace);
        if (fault.empty())
            continue;
        const std::vector<Step> shortest = Shortest(S, steps);
        const std::string shortFault = Replay(S, shortest);
        return "seed " + std::to_string(seed) + ": " + fault + "\nshortest failing sequence (" +
               std::to_string(shortest.size()) + " steps, ends in: " + shortFault + "):\n" +
               Describe(S.OpNames, shortest);
    }
    return {};
}

} // namespace randomops
