#pragma once

// A value, or why there is none: what a step that may refuse its input hands on.

#include <utility>
#include <variant>

namespace lember {

template <typename Value, typename Refusal> class Outcome {
public:
    Outcome(Value value) : result_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Refusal refusal) : result_(std::in_place_index<1>, std::move(refusal)) {}

    bool accepted() const { return result_.index() == 0; }
    explicit operator bool() const { return accepted(); }

    // Only when accepted.
    const Value& operator*() const& { return std::get<0>(result_); }
    Value&& operator*() && { return std::get<0>(std::move(result_)); }
    const Value* operator->() const { return &std::get<0>(result_); }

    // Only when refused.
    const Refusal& refusal() const { return std::get<1>(result_); }

private:
    std::variant<Value, Refusal> result_;
};

} // namespace lember
