#pragma once
// Running the parts of one piece of work on every core.

#include <system_error>
#include <thread>
#include <vector>

namespace qelt {

// Runs work(0) … work(parts - 1): part 0 on the calling thread, each other part on a thread of
// its own (or on the calling thread, in turn, when no thread is to be had), and returns when
// all are done.
template <typename Work> void RunParts(int parts, const Work& work) {
    std::vector<std::thread> threads;
    for (int p = 1; p < parts; ++p) {
        try {
            threads.emplace_back(work, p);
        } catch (const std::system_error&) {
            work(p);
        }
    }
    if (parts > 0) work(0);
    for (std::thread& th : threads)
        th.join();
}

} // namespace qelt
