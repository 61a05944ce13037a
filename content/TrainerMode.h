#pragma once

// The trainer's two modes; each of the score panel's two buttons enters one.

#include <cstdint>

namespace lember {

enum class TrainerMode : std::int32_t { Learning = 0, Test = 1 };

} // namespace lember
