#include <cstdio>

#include "platform/app_services.hpp"

namespace Platform {

std::string HeadlessAppServices::NewGuid() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", ++guidCounter);
    return buf;
}

}  // namespace Platform
