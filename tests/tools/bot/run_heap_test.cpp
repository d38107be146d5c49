// A forked run's own heap: what it hands out must be usable memory (sized, aligned, apart from everything else),
// what is freed is used again, and the parent's objects are never written to when the child deletes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "isolated_run.hpp"
#include "run_heap.hpp"

using namespace ozla::bot;

namespace {

// Runs `_work` in a forked child (which starts its own heap) and answers its text; "off" when the heap is not
// built in (address sanitizer builds).
std::string InChild(const std::function<std::string()>& _work) {
    return ParallelFor(1, 1, [&](int) { return RunHeap::Active() ? _work() : std::string("off"); }).front();
}

}  // namespace

TEST(RunHeap, BlocksAreAlignedApartAndReusedAfterDelete) {
    const std::string out = InChild([] {
        struct Case {
            std::size_t size;
            std::size_t align;
        };
        const Case cases[] = {{0, 0}, {1, 0}, {15, 0}, {16, 0}, {17, 0}, {1000, 0}, {1025, 0}, {4096, 0},
                              {100000, 0}, {3 << 20, 0}, {24, 64}, {100, 4096}, {5000, 256}};
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int round = 0; round < 3; ++round)
            for (const Case& c : cases) {
                void* p = c.align ? ::operator new(c.size, std::align_val_t(c.align)) : ::operator new(c.size);
                if (!RunHeap::Owns(p)) return std::string("a block outside the heap");
                const std::size_t align = c.align ? c.align : 16;
                if (reinterpret_cast<std::uintptr_t>(p) % align != 0) return "size " + std::to_string(c.size) + " misaligned";
                std::memset(p, static_cast<int>(blocks.size() & 0xff), c.size);
                blocks.emplace_back(static_cast<unsigned char*>(p), c.size);
            }
        // Every block still holds its own pattern: none overlaps another (or the heap's own bookkeeping).
        for (std::size_t i = 0; i < blocks.size(); ++i)
            for (std::size_t k = 0; k < blocks[i].second; ++k)
                if (blocks[i].first[k] != static_cast<unsigned char>(i & 0xff)) return "block " + std::to_string(i) + " was overwritten";
        for (auto& [p, size] : blocks) ::operator delete(p);
        // Freed blocks serve the same sizes again: churn does not grow the heap.
        const std::size_t reserved = RunHeap::Reserved();
        for (int i = 0; i < 1000; ++i) {
            std::map<std::string, std::vector<int>> churn;
            for (int k = 0; k < 50; ++k) churn[std::string(40, static_cast<char>('a' + k % 26)) + std::to_string(k)].assign(k * 10, k);
        }
        const std::size_t grown = RunHeap::Reserved() - reserved;
        if (grown > (1u << 20)) return "the heap grew by " + std::to_string(grown) + " bytes under churn";
        return std::string("ok");
    });
    if (out == "off") GTEST_SKIP() << "built without the run heap";
    EXPECT_EQ(out, "ok");
}

TEST(RunHeap, DeletingTheParentsObjectsLeavesTheirMemoryAlone) {
    // Made before the fork: the parent's, whichever heap it came from.
    auto* parents = new std::vector<std::string>(64, std::string(200, 'p'));
    char* raw = new char[4096];
    std::memset(raw, 'r', 4096);
    const std::string out = InChild([&] {
        if (RunHeap::Owns(raw) || RunHeap::Owns(parents)) return std::string("the parent's memory counts as the child's");
        delete parents;
        delete[] raw;
        // Nothing was written into the parent's pages (no free list link, no header), and the memory is not
        // handed out again.
        std::vector<char*> fresh;
        for (int i = 0; i < 64; ++i) fresh.push_back(new char[4096]);
        for (char* p : fresh)
            if (p == raw) return std::string("the parent's block was handed out again");
        const volatile char* kept = raw;
        for (int k = 0; k < 4096; ++k)
            if (kept[k] != 'r') return std::string("the parent's block was written to");
        // A child of this child starts over: its parent's blocks are not its own either.
        const std::string grandchild = ParallelFor(1, 1, [&](int) {
            return RunHeap::Owns(fresh.front()) ? std::string("inherited blocks count as its own") : std::string("ok");
        }).front();
        return grandchild;
    });
    delete parents;
    delete[] raw;
    if (out == "off") GTEST_SKIP() << "built without the run heap";
    EXPECT_EQ(out, "ok");
}
