// The trainer's core, compiled to WebAssembly from the program's C++: the layout tables, the
// trainer session and the wave reader. Every rule lives there; this file only carries calls and
// their JSON answers across.

import createCore from "lember-core";

export type Rect = [number, number, number, number];
export type Point = [number, number];
export type Rgb = [number, number, number];

export interface FontLook {
  family: string;
  px: number;
  bold: boolean;
}
export interface LabelLook {
  text: string;
  at: Point;
  font: FontLook;
  colour: Rgb;
  box: Rect;
}
export interface ButtonLook {
  caption: string;
  rect: Rect;
  font: FontLook;
}
export interface PictureLook {
  file: string;
  file2x: string;
  box: Rect;
}
export interface PanelLook {
  outer: "none" | "raised" | "lowered";
  inner: "none" | "raised" | "lowered";
  bevelWidth: number;
  borderWidth: number;
  clientEdge: boolean;
  filled: boolean;
  client: Point;
}
export interface CardText {
  text: string;
  at: Point;
  px: number;
  colour: Rgb;
}
export interface CardLook {
  panel: Rect;
  pictureBox: Rect;
  pictureSize: Rect;
  picture: string;
  picture2x: string;
  texts: CardText[];
}
export interface Layout {
  name: string;
  version: string;
  size: Rect;
  windowFont: FontLook;
  advanceMs: number;
  palette: Record<string, Rgb>;
  topPicture: PictureLook;
  bottomPicture: PictureLook;
  title: LabelLook[];
  cardLook: PanelLook;
  cardFamily: string;
  cardArea: Rect;
  cards: CardLook[];
  letterFont: FontLook;
  letterColour: Rgb;
  letters: { caption: string; rect: Rect }[];
  score: {
    panel: Rect;
    look: PanelLook;
    learningMode: ButtonLook;
    testMode: ButtonLook;
    rightCaption: LabelLook;
    rightCount: LabelLook;
    errorCaption: LabelLook;
    errorCount: LabelLook;
  };
  menu: { file: string; fullScreen: string; exit: string; help: string; about: string };
  voice: {
    load: string;
    remove: string;
    voice: string;
    notKept: string;
    close: string;
    maxBytes: number;
    tooLarge: string;
    noRoom: string;
  };
  about: {
    caption: string;
    size: Rect;
    font: FontLook;
    background: Rgb;
    panel: Rect;
    panelLook: PanelLook;
    icon: PictureLook;
    icon2x: string;
    productName: LabelLook;
    version: LabelLook;
    purpose: LabelLook;
    supervisor: LabelLook;
    firstAuthor: LabelLook;
    secondAuthor: LabelLook;
    contact: LabelLook;
    ok: ButtonLook;
  };
  sounds: string[];
}

export type Arrangement =
  | { upright: false; factor: number; x: number; y: number }
  | {
      upright: true;
      menuBar: Rect;
      cardOrigin: Point;
      cardFactor: number;
      scenery: Rect;
      buttonArea: Rect;
      learningMode: Rect;
      testMode: Rect;
      rightCaption: Rect;
      rightCount: Rect;
      errorCaption: Rect;
      errorCount: Rect;
      letters: Rect[];
      captionPx: number;
    };

// One thing the trainer asks of the page (see web/module/PageSession.h).
export type Step =
  | ["card", number, boolean]
  | ["cardText", number, boolean]
  | ["score", boolean]
  | ["errors", string]
  | ["rights", string]
  | ["timer", boolean]
  | ["sound", string, boolean];

// A voice's archive as the core reads it: refused with a sentence, or whose it is and its sounds.
export type VoiceReading = { refused: string } | { speaker: string; sounds: Map<string, Uint8Array> };

export type Decoded =
  | { refused: string }
  | { rate: number; channels: number; frames: number; samples: Float32Array };

interface CoreModule {
  UTF8ToString(pointer: number): string;
  HEAPU8: Uint8Array;
  HEAPF32: Float32Array;
  _malloc(size: number): number;
  _free(pointer: number): void;
  _lember_layout(): number;
  _lember_arrangement(width: number, height: number): number;
  _lember_letter_pressed(n: number): number;
  _lember_learning_mode(): number;
  _lember_test_mode(): number;
  _lember_timer_elapsed(): number;
  _lember_cue_ended(): number;
  _lember_decode_wave(bytes: number, size: number): number;
  _lember_alert(rate: number): number;
  _lember_samples(): number;
  _lember_read_voice(bytes: number, size: number): number;
  _lember_voice_sound(i: number): number;
  _lember_voice_sound_size(i: number): number;
}

export class Core {
  // Said when the module cannot take a file's copy; taken from the layout, which the page reads
  // before it hands the core any file.
  private noRoomText = "";

  private constructor(private readonly module: CoreModule) {}

  static async load(): Promise<Core> {
    const module = (await createCore()) as CoreModule;
    return new Core(module);
  }

  private json<T>(pointer: number): T {
    return JSON.parse(this.module.UTF8ToString(pointer)) as T;
  }

  layout(): Layout {
    const layout = this.json<Layout>(this.module._lember_layout());
    this.noRoomText = layout.voice.noRoom;
    return layout;
  }
  arrangement(width: number, height: number): Arrangement {
    return this.json(this.module._lember_arrangement(Math.round(width), Math.round(height)));
  }
  letterPressed(n: number): Step[] {
    return this.json(this.module._lember_letter_pressed(n));
  }
  learningMode(): Step[] {
    return this.json(this.module._lember_learning_mode());
  }
  testMode(): Step[] {
    return this.json(this.module._lember_test_mode());
  }
  timerElapsed(): Step[] {
    return this.json(this.module._lember_timer_elapsed());
  }
  cueEnded(): Step[] {
    return this.json(this.module._lember_cue_ended());
  }

  private copySamples(count: number): Float32Array {
    const start = this.module._lember_samples() / 4;
    return this.module.HEAPF32.slice(start, start + count);
  }

  // Hands `bytes` to the core's `call` in a copy of the module's own, freed after it.
  private withBytes<T>(bytes: Uint8Array, call: (at: number, size: number) => number): T {
    const at = this.module._malloc(Math.max(bytes.length, 1));
    if (at === 0) {
      throw new Error(this.noRoomText);
    }
    this.module.HEAPU8.set(bytes, at);
    try {
      return this.json<T>(call(at, bytes.length));
    } finally {
      this.module._free(at);
    }
  }

  // The program's own strict reader: a refused file says why.
  decodeWave(bytes: Uint8Array): Decoded {
    const answer = this.withBytes<{ refused?: string; rate: number; channels: number; frames: number }>(
      bytes,
      (at, size) => this.module._lember_decode_wave(at, size),
    );
    if (answer.refused !== undefined) {
      return { refused: answer.refused };
    }
    return { ...answer, samples: this.copySamples(answer.frames * answer.channels) };
  }

  // The program's alert sound, mono at `rate`.
  alert(rate: number): Float32Array {
    return this.copySamples(this.module._lember_alert(rate));
  }

  // A voice's archive, checked as the desktop checks one it imports.
  readVoice(bytes: Uint8Array): VoiceReading {
    const answer = this.withBytes<{ refused?: string; speaker: string; sounds: string[] }>(bytes, (at, size) =>
      this.module._lember_read_voice(at, size),
    );
    if (answer.refused !== undefined) {
      return { refused: answer.refused };
    }
    const sounds = new Map<string, Uint8Array>();
    answer.sounds.forEach((name, i) => {
      const start = this.module._lember_voice_sound(i);
      sounds.set(name, this.module.HEAPU8.slice(start, start + this.module._lember_voice_sound_size(i)));
    });
    return { speaker: answer.speaker, sounds };
  }
}
