// The page's sound output on the Web Audio API, with the desktop player's behaviour: a request
// replaces whatever is playing, and a request that waits is played to its end before the caller
// is told it is over. A file that is missing or that the core's reader refuses plays the
// program's alert sound instead. Browsers keep audio off until the user first touches the page:
// unlock() is called from that first touch, before the press it belongs to asks for its sound.

import type { Core } from "./core";

// The fade that ends a replaced sound without a click.
const kFadeSeconds = 0.005;
// How much longer than its clip a waiting request may take before it is taken as over (a stalled
// or missing audio device must never hold the page).
const kWaitSlackMs = 500;

type Clip = { buffer: AudioBuffer | null; seconds: number };

export class SoundOutput {
  private context: AudioContext | null = null;
  private readonly clips = new Map<string, Promise<Clip>>();
  private current: { source: AudioBufferSourceNode; gain: GainNode } | null = null;
  private latest = 0; // the number of the newest request; older ones that are still loading give way

  constructor(
    private readonly core: Core,
    private readonly soundUrl: (file: string) => Promise<Uint8Array | null>,
  ) {}

  // Makes the audio context ahead of the first touch: browsers keep it suspended until then, but
  // making it (its audio thread, its device) is then no part of the touch.
  prepare(): void {
    if (this.context === null) {
      try {
        this.context = new AudioContext();
      } catch {
        // no audio here: requests still keep their timing
      }
    }
  }

  // Makes the audio context within a user's gesture, or wakes it.
  unlock(): void {
    this.prepare();
    if (this.context?.state === "suspended") {
      void this.context.resume();
    }
  }

  // Reads and converts `file` ahead of its first request, so that the request only starts it.
  async preload(file: string): Promise<void> {
    await this.clip(file);
  }

  // Forgets the clips kept so far, after a voice has been loaded or removed.
  forget(): void {
    this.clips.clear();
  }

  // Plays `file`; when `wait`, resolves once it has played to its end.
  async play(file: string, wait: boolean): Promise<void> {
    const number = ++this.latest;
    const clip = await this.clip(file);
    if (number !== this.latest) {
      return; // replaced before it could start
    }
    this.stop();
    const context = this.context;
    let ended: Promise<void> = Promise.resolve();
    if (clip.buffer !== null && context !== null) {
      const source = context.createBufferSource();
      source.buffer = clip.buffer;
      const gain = context.createGain();
      source.connect(gain).connect(context.destination);
      ended = new Promise((resolve) => source.addEventListener("ended", () => resolve()));
      source.start();
      this.current = { source, gain };
    }
    if (!wait) {
      return;
    }
    const bound = new Promise<void>((resolve) =>
      window.setTimeout(resolve, clip.seconds * 1000 + kWaitSlackMs),
    );
    await Promise.race([ended, bound]);
  }

  private stop(): void {
    if (this.current === null || this.context === null) {
      return;
    }
    const { source, gain } = this.current;
    const now = this.context.currentTime;
    gain.gain.setValueAtTime(1, now);
    gain.gain.linearRampToValueAtTime(0, now + kFadeSeconds);
    source.stop(now + kFadeSeconds);
    this.current = null;
  }

  private clip(file: string): Promise<Clip> {
    let clip = this.clips.get(file);
    if (clip === undefined) {
      clip = this.load(file);
      this.clips.set(file, clip);
    }
    return clip;
  }

  private async load(file: string): Promise<Clip> {
    const bytes = await this.soundUrl(file);
    const decoded = bytes !== null ? this.core.decodeWave(bytes) : null;
    if (decoded === null || "refused" in decoded) {
      return this.alertClip();
    }
    return {
      buffer: this.buffer(decoded.samples, decoded.channels, decoded.rate),
      seconds: decoded.frames / decoded.rate,
    };
  }

  private alertClip(): Clip {
    const rate = this.context?.sampleRate ?? 44100;
    const samples = this.core.alert(rate);
    return { buffer: this.buffer(samples, 1, rate), seconds: samples.length / rate };
  }

  private buffer(samples: Float32Array, channels: number, rate: number): AudioBuffer | null {
    const frames = samples.length / channels;
    if (frames === 0) {
      return null;
    }
    const buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
    for (let c = 0; c < channels; ++c) {
      const channel = new Float32Array(frames);
      for (let f = 0; f < frames; ++f) {
        channel[f] = samples[f * channels + c];
      }
      buffer.copyToChannel(channel, c);
    }
    return buffer;
  }
}
