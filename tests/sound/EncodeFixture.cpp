// Writes a short tone in one of the compressed formats phones make, for the decoder's tests: a
// program of its own, so that the tests' process does not load the library it tests the loading
// of. Usage: lember_encode_fixture flac|vorbis|opus|mp3 OUT RATE CHANNELS SECONDS

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s flac|vorbis|opus|mp3 OUT RATE CHANNELS SECONDS\n", argv[0]);
        return 2;
    }
    const std::string codec = argv[1];
    SF_INFO info{};
    info.samplerate = std::atoi(argv[3]);
    info.channels = std::atoi(argv[4]);
    const double seconds = std::atof(argv[5]);
    if (codec == "flac") {
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    } else if (codec == "vorbis") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else if (codec == "opus") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
    } else if (codec == "mp3") {
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    } else {
        std::fprintf(stderr, "unknown codec %s\n", codec.c_str());
        return 2;
    }
    SNDFILE* file = sf_open(argv[2], SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[2], sf_strerror(nullptr));
        return 1;
    }
    // A 440 Hz tone at a quarter of full scale, the same on every channel.
    const auto frames = static_cast<std::size_t>(seconds * info.samplerate);
    std::vector<float> samples;
    for (std::size_t f = 0; f < frames; ++f) {
        const auto value =
            static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 440.0 *
                                               static_cast<double>(f) / info.samplerate));
        samples.insert(samples.end(), static_cast<std::size_t>(info.channels), value);
    }
    const sf_count_t written =
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return written == static_cast<sf_count_t>(frames) ? 0 : 1;
}
