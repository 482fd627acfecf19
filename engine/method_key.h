#pragma once
#include <array>
#include <cstring>
#include <typeindex>

namespace hw {

// Names a delayed call by the method it calls, so it can be cancelled or queried by that method.
struct MethodKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes), "member pointer larger than expected");
        MethodKey key;
        key.type = typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const MethodKey& other) const { return type == other.type && bytes == other.bytes; }
};

}  // namespace hw
