// The page: loads the core, draws the window from its tables, forwards every user event to the
// trainer session and carries out what it answers. Steps after a sound that waits are carried
// out when that sound is over, as the desktop's synchronous cue returns only then.

import { AboutDialog } from "./about";
import { doAhead, programKept } from "./ahead";
import { Core, type Step } from "./core";
import { Drawing } from "./drawing";
import { SoundOutput } from "./sound";
import { Voices } from "./voice";

async function fetchBytes(url: string): Promise<Uint8Array | null> {
  try {
    const response = await fetch(url);
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

function showFailure(sentence: string): void {
  const message = document.createElement("p");
  message.className = "failure";
  message.setAttribute("role", "alert");
  message.textContent = sentence;
  document.body.replaceChildren(message);
}

async function start(): Promise<void> {
  const core = await Core.load();
  const layout = core.layout();
  // Reading the window's size lays the page out: read first, while the page is still empty, it
  // does not lay out every control a first time before they are placed.
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  const host = document.getElementById("app") as HTMLElement;
  const voices = new Voices(core, layout, () => sound.forget());
  // The kept voice's sound when it has one, the program's own otherwise.
  const sound = new SoundOutput(core, async (file) => (await voices.sound(file)) ?? fetchBytes(`sounds/${file}`));

  let timer: number | undefined;
  const setTimer = (running: boolean) => {
    if (!running) {
      window.clearInterval(timer);
      timer = undefined;
    } else if (timer === undefined) {
      timer = window.setInterval(() => void run(core.timerElapsed()), layout.advanceMs);
    }
  };

  const run = async (steps: Step[]): Promise<void> => {
    let waited = false;
    for (const step of steps) {
      if (step[0] === "timer") {
        setTimer(step[1]);
      } else if (step[0] === "sound") {
        if (step[2]) {
          await sound.play(step[1], true);
          waited = true;
        } else {
          void sound.play(step[1], false);
        }
      } else {
        drawing.apply(step);
      }
    }
    if (waited) {
      await run(core.cueEnded());
    }
  };

  // The About box is built when first opened: it is not part of the first frame.
  let about: AboutDialog | undefined;
  const drawing = new Drawing(host, layout, {
    letter: (n) => void run(core.letterPressed(n)),
    learningMode: () => void run(core.learningMode()),
    testMode: () => void run(core.testMode()),
    fullScreen: () => {
      if (document.fullscreenElement) {
        void document.exitFullscreen();
      } else {
        void document.documentElement.requestFullscreen?.().catch(() => undefined);
      }
    },
    about: () => {
      about ??= new AboutDialog(document.body, layout);
      about.open();
    },
  });
  voices.addMenuItems((text, onClick) => drawing.menuItem(text, onClick));

  // Browsers start audio only from a user's gesture: the first touch, click or key makes it, in
  // the capture phase, before the press it belongs to asks for its sound.
  for (const gesture of ["pointerdown", "touchstart", "keydown"]) {
    window.addEventListener(gesture, () => sound.unlock(), { capture: true, passive: true });
  }

  // The menu bar's height is the style sheet's (--menu-height, wide or upright), read without
  // laying the page out: a layout forced here before the controls are placed would be done twice.
  const arrange = ({ width, height } = { width: window.innerWidth, height: window.innerHeight }) => {
    let arrangement = core.arrangement(width, height);
    document.body.classList.toggle("upright", arrangement.upright);
    const menuHeight = parseFloat(getComputedStyle(document.body).getPropertyValue("--menu-height"));
    if (!arrangement.upright) {
      arrangement = core.arrangement(width, height - menuHeight);
    }
    drawing.arrange(arrangement, menuHeight, window.devicePixelRatio);
  };
  window.addEventListener("resize", () => arrange());
  arrange(viewport);
  document.body.classList.add("ready");

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => undefined);
  }

  // After the first frame: the audio context and the cards, then, once the program is kept
  // offline, every sound and the cards' pictures, each read only from that cache (the sounds
  // first: a card drawn a moment late is seen less than a sound started late is heard).
  const cards = layout.cards.map((_, i) => i + 1);
  void doAhead([() => sound.prepare(), ...cards.map((n) => () => drawing.prepareCard(n))])
    .then(programKept)
    .then(() =>
      doAhead([
        ...layout.sounds.map((file) => () => sound.preload(file)),
        ...cards.map((n) => () => drawing.preloadCardPicture(n)),
      ]),
    );
}

// The page's texts come from the core's table; this one is shown when the core itself did not
// load, so it stands in the page beside the others shown without the core.
start().catch((error: unknown) => {
  const opening = document.getElementById("app")?.dataset.startFailure ?? "";
  showFailure(opening + (error instanceof Error ? error.message : String(error)));
});
