// Which of the program's sound files a recording holds: the recording is cut where it falls
// silent, and each part is matched sample by sample against every file, resampled to the
// recording's rate and aligned at its first sound. A part that is a file played whole scores
// close to 1; a part cut short by the next request scores by the share of the file it holds.

const { readdirSync, readFileSync } = require("node:fs");
const { join } = require("node:path");

const kWindowSeconds = 0.01;
const kSilence = 0.01;

// The loudness (RMS) of each 10 ms of the samples.
function envelope(samples, rate) {
  const size = Math.round(rate * kWindowSeconds);
  const out = [];
  for (let at = 0; at + size <= samples.length; at += size) {
    let sum = 0;
    for (let i = at; i < at + size; ++i) sum += samples[i] * samples[i];
    out.push(Math.sqrt(sum / size));
  }
  return out;
}

// The samples of a 16-bit PCM wave file, mono.
function readWave(path) {
  const bytes = readFileSync(path);
  let at = 12;
  let channels = 1;
  let rate = 0;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString("ascii", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === "fmt ") {
      channels = bytes.readUInt16LE(at + 10);
      rate = bytes.readUInt32LE(at + 12);
    } else if (id === "data") {
      const samples = [];
      for (let i = at + 8; i + 2 * channels <= at + 8 + size; i += 2 * channels) {
        samples.push(bytes.readInt16LE(i) / 32768);
      }
      return { rate, samples };
    }
    at += 8 + size + (size % 2);
  }
  throw new Error(`${path}: no data`);
}

// The samples at another rate, by linear interpolation.
function resample(samples, from, to) {
  const out = new Float32Array(Math.floor((samples.length * to) / from));
  for (let i = 0; i < out.length; ++i) {
    const at = (i * from) / to;
    const k = Math.floor(at);
    const next = k + 1 < samples.length ? samples[k + 1] : 0;
    out[i] = samples[k] + (next - samples[k]) * (at - k);
  }
  return out;
}

// The samples from the first to the last that sound.
function sounding(samples) {
  let first = 0;
  while (first < samples.length && Math.abs(samples[first]) <= kSilence) ++first;
  let last = samples.length - 1;
  while (last > first && Math.abs(samples[last]) <= kSilence) --last;
  return samples.slice(first, last + 1);
}

// The best normalised correlation of a recorded part and a clip, both trimmed to what sounds,
// within a millisecond's shift either way, scaled down by how much their lengths differ.
function waveformMatch(part, clip, rate) {
  const lagLimit = Math.round(rate / 1000);
  let best = 0;
  for (let lag = -lagLimit; lag <= lagLimit; ++lag) {
    let ab = 0, aa = 0, bb = 0;
    for (let i = Math.max(0, -lag); i < part.length && i + lag < clip.length; ++i) {
      const a = part[i];
      const b = clip[i + lag];
      ab += a * b;
      aa += a * a;
      bb += b * b;
    }
    if (aa > 0 && bb > 0) best = Math.max(best, ab / Math.sqrt(aa * bb));
  }
  return best * (Math.min(part.length, clip.length) / Math.max(part.length, clip.length));
}

class SoundLibrary {
  constructor(folder) {
    this.clips = readdirSync(folder)
      .filter((f) => f.endsWith(".wav"))
      .map((file) => {
        const { rate, samples } = readWave(join(folder, file));
        return { file, rate, samples, seconds: samples.length / rate };
      });
  }

  // The parts of a recording between silences longer than `gapSeconds`, each with the file it
  // matches best and how well.
  heard(recording, gapSeconds = 0.15) {
    const rate = recording.rate;
    const window = Math.round(rate * kWindowSeconds);
    const loud = envelope(recording.samples, rate);
    const parts = [];
    let start = -1;
    let quiet = 0;
    const gap = Math.round(gapSeconds / kWindowSeconds);
    for (let i = 0; i <= loud.length; ++i) {
      const sounding = i < loud.length && loud[i] > kSilence;
      if (sounding) {
        if (start < 0) start = i;
        quiet = 0;
      } else if (start >= 0 && (++quiet > gap || i === loud.length)) {
        // A window either side, so that trimming to what sounds finds the same first sample as
        // in the file.
        parts.push(recording.samples.slice(Math.max(0, start - 1) * window, (i - quiet + 2) * window));
        start = -1;
        quiet = 0;
      }
    }
    // Sounds that follow each other with no silence between (the wrong cue, then the letter) make
    // one part: it is read from its start, clip by clip, each taking the length of its file.
    const named = [];
    for (const part of parts) {
      let rest = sounding(part);
      while (rest.length > rate * 0.05) {
        let best = { file: "", score: -1, length: rest.length };
        for (const clip of this.clips) {
          clip.resampled ??= new Map();
          if (!clip.resampled.has(rate)) clip.resampled.set(rate, sounding(resample(clip.samples, clip.rate, rate)));
          const samples = clip.resampled.get(rate);
          const score = waveformMatch(rest.slice(0, samples.length), samples, rate);
          if (score > best.score) best = { file: clip.file, score, length: samples.length };
        }
        named.push({ file: best.file, score: best.score, seconds: Math.min(best.length, rest.length) / rate });
        rest = sounding(rest.slice(best.length));
      }
    }
    return named;
  }
}

module.exports = { SoundLibrary };
