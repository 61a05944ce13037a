#pragma once

// What a window keeps of the resources it made for a scale: those of the current scale and those
// of the previous one. Going back and forth between two sizes (fullscreen and back) then makes
// nothing again, while resizing by hand through many sizes does not pile resources up. A value
// lives at least until a key after its own has been asked for, so a control can be given its new
// resource before its old one goes.

#include <array>
#include <optional>
#include <utility>

namespace lember {

template <typename Key, typename Value> class CurrentAndPrevious {
public:
    // The value kept for `key`. The previous key's value becomes the current one again; for a key
    // neither is for, the value that was previous goes first, and then `make()` makes the new
    // current one. The reference holds until the next call: the kept values move between places.
    template <typename Make> Value& get(const Key& key, Make&& make) {
        if (!holds(kept_[0], key)) {
            std::swap(kept_[0], kept_[1]);
            if (!holds(kept_[0], key)) {
                kept_[0].reset();
                kept_[0].emplace(key, std::forward<Make>(make)());
            }
        }
        return kept_[0]->second;
    }

private:
    static bool holds(const std::optional<std::pair<Key, Value>>& kept, const Key& key) {
        return kept.has_value() && kept->first == key;
    }

    std::array<std::optional<std::pair<Key, Value>>, 2> kept_; // the current first
};

} // namespace lember
