#pragma once
// Every parser of what the game reads from outside (its store, its assets,
// its standard input), each as one entry that takes any bytes. libFuzzer runs
// them one per program (fuzz/fuzz_main.cpp); the test suite replays the
// checked-in corpus and every past crash through the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TandorFuzz {

struct Target {
    const char* name;  // also the folder of its corpus and crashes
    void (*run)(const uint8_t* data, size_t size);
};

const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

}  // namespace TandorFuzz
