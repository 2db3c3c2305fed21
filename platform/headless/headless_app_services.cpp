/*
 * Builds predictable ids from a counter raised before use: the first ends in 000000000001.
 */
#include "platform/headless/headless_app_services.hpp"

#include <cstdio>

namespace Platform {

std::string HeadlessAppServices::NewGuid() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", ++guidCounter);
    return buf;
}

}  // namespace Platform
