// One libFuzzer program per target: TANDOR_FUZZ_TARGET names it.
#include <cstdlib>

#include "fuzz/targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TandorFuzz::Target* target = TandorFuzz::FindTarget(TANDOR_FUZZ_TARGET);
    if (target == nullptr) std::abort();
    target->run(data, size);
    return 0;
}
