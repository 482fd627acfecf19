#pragma once
#include <cstddef>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace hw {

namespace detail {
std::size_t DrawTypeNumber();
}

/// A small number of the type's own, drawn the first time it is asked for (in this binary).
template <class T>
std::size_t TypeNumber() {
    static const std::size_t number = detail::DrawTypeNumber();
    return number;
}

// Values kept by type, as the engine keeps its services and single instances. A look-up reaches the
// value through the type's number instead of hashing the type's name; the map by type stays the
// truth, so a number drawn twice for one type (in two shared libraries) costs only speed.
//
// Find only reads, so look-ups may run beside each other; Set must not run beside anything.
template <class V>
class TypeMap {
  public:
    template <class T>
    V& Set(V value) {
        V& slot = values_[typeid(T)];  // a node of the map: its address never changes
        slot = std::move(value);
        const std::size_t n = TypeNumber<T>();
        if (n >= fast_.size()) fast_.resize(n + 1);
        fast_[n] = {&typeid(T), &slot};
        return slot;
    }
    template <class T>
    V* Find() const {
        const std::size_t n = TypeNumber<T>();
        if (n < fast_.size() && fast_[n].value && *fast_[n].type == typeid(T)) return fast_[n].value;
        auto it = values_.find(typeid(T));
        return it == values_.end() ? nullptr : const_cast<V*>(&it->second);
    }
    void clear() {
        fast_.clear();
        values_.clear();
    }

  private:
    struct Fast {
        const std::type_info* type = nullptr;
        V* value = nullptr;
    };
    std::unordered_map<std::type_index, V> values_;
    std::vector<Fast> fast_;
};

}  // namespace hw
