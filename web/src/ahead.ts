// Work the first frame does not need, done in the page's idle time once that frame is drawn, a
// task at a time, so that it never holds up a frame or a press: a press then only shows and
// starts what is ready. While a finger or the mouse button is down none is started, as the
// press's click is still to come.

type Task = () => void | Promise<void>;

// The least idle time left in which a further task is started.
const kTaskMs = 10;
// How long after a pointer is lifted its click may still be on its way.
const kClickMs = 100;

let pointerDown = false;
let lifted: number | undefined;
for (const down of ["pointerdown", "touchstart"]) {
  window.addEventListener(down, () => {
    pointerDown = true;
    window.clearTimeout(lifted);
  }, { capture: true, passive: true });
}
for (const up of ["pointerup", "pointercancel", "touchend", "touchcancel"]) {
  window.addEventListener(up, () => {
    window.clearTimeout(lifted);
    lifted = window.setTimeout(() => (pointerDown = false), kClickMs);
  }, { capture: true, passive: true });
}

function idle(): Promise<IdleDeadline | null> {
  // Some browsers (Safari) have no idle callbacks: a short timeout stands in.
  const idleCallbacks = (window as Partial<Window>).requestIdleCallback !== undefined;
  return new Promise((resolve) => {
    if (idleCallbacks) {
      window.requestIdleCallback(resolve);
    } else {
      window.setTimeout(() => resolve(null), 50);
    }
  });
}

async function idleTime(): Promise<void> {
  for (;;) {
    const deadline = await idle();
    if (!pointerDown && (deadline === null || deadline.timeRemaining() >= kTaskMs)) {
      return;
    }
  }
}

// Resolves once the page has loaded what its first frame shows and that frame is drawn: idle
// time comes before that as well, while the pictures and fonts are still on their way.
async function firstFrameDrawn(): Promise<void> {
  if (document.readyState !== "complete") {
    await new Promise((resolve) => window.addEventListener("load", resolve, { once: true }));
  }
  await new Promise((resolve) => window.requestAnimationFrame(() => window.setTimeout(resolve, 0)));
}

// Runs `tasks` in order in idle periods after the first frame; a task that fails is passed over,
// as its work is then simply done when it is first needed.
export async function doAhead(tasks: Task[]): Promise<void> {
  await firstFrameDrawn();
  for (const task of tasks) {
    await idleTime();
    try {
      await task();
    } catch {
      // done again on demand
    }
  }
}

// Resolves once the service worker keeps the program, so that what is fetched ahead comes from
// its cache rather than over the network a second time; at once where there is none.
export async function programKept(): Promise<void> {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") {
    return;
  }
  await navigator.serviceWorker.ready;
}
