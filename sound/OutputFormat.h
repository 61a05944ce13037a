#pragma once

namespace lember {

// What an output device takes: interleaved 32-bit float frames at this rate and channel count.
struct OutputFormat {
    int sampleRate = 44100;
    int channels = 2;
};

} // namespace lember
