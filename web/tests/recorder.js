// Injected before the page's own scripts: whatever the page connects to its audio output goes
// through a tap that also feeds a recorder on the audio thread (an AudioWorklet, which sees every
// rendered sample even when the machine is too busy to play them on time), so that a test reads
// what the page really played. window.lemberRecording() hands over what was recorded since the
// last call, as {rate, samples}, mixed to mono. The worklet's code comes from a blob, so the page
// runs with its content security policy bypassed; the policy has a test of its own.
(() => {
  const recorded = [];
  let rate = 0;
  const worklet = URL.createObjectURL(new Blob([`
    registerProcessor("lember-recorder", class extends AudioWorkletProcessor {
      process(inputs) {
        const input = inputs[0];
        if (input.length > 0) {
          const left = input[0];
          const right = input[1] ?? left;
          const mono = new Float32Array(left.length);
          for (let i = 0; i < left.length; ++i) mono[i] = (left[i] + right[i]) / 2;
          this.port.postMessage(mono, [mono.buffer]);
        } else {
          this.port.postMessage(new Float32Array(128));
        }
        return true;
      }
    });`], { type: "text/javascript" }));
  const connect = AudioNode.prototype.connect;
  const taps = new WeakMap();
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      rate = this.sampleRate;
      const tap = this.createGain();
      connect.call(tap, this.destination);
      const ready = this.audioWorklet.addModule(worklet).then(() => {
        const recorder = new AudioWorkletNode(this, "lember-recorder", { numberOfInputs: 1, numberOfOutputs: 1 });
        recorder.port.onmessage = (event) => {
          for (const sample of event.data) recorded.push(sample);
        };
        const silent = this.createGain();
        silent.gain.value = 0;
        connect.call(tap, recorder);
        connect.call(recorder, silent);
        connect.call(silent, this.destination);
      });
      taps.set(this, { tap, ready });
    }
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && taps.has(target.context)) {
      return connect.call(this, taps.get(target.context).tap, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
  // A sound started before the recorder is ready starts when it is, so that none is missed.
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const entry = taps.get(this.context);
    if (entry === undefined) return start.apply(this, args);
    entry.ready.then(() => start.apply(this, args));
  };
  window.lemberRecording = () => ({ rate, samples: recorded.splice(0) });
})();
