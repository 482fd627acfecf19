#include "engine/type_map.h"

#include <atomic>

namespace hw::detail {

std::size_t DrawTypeNumber() {
    static std::atomic<std::size_t> next{0};  // the registry of type numbers
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace hw::detail
