// The voice a person gives the page: an archive exported by the desktop studio, chosen with the
// menu's file picker or dropped on the page. The core checks it as the desktop checks an import
// and refuses a hostile one with a sentence, which the page shows. An accepted archive is kept
// whole in the browser's storage (IndexedDB) and read by the core again on every start, so it is
// there after a reload and offline; its sounds are heard in place of the program's own, and the
// program's own for the sounds it lacks.

import type { Core, Layout, VoiceReading } from "./core";

const kDatabase = "lember";
const kStore = "voice";
const kKey = "archive";

// The browser's storage of one archive; null where the browser gives the page none.
class ArchiveStore {
  private constructor(private readonly database: IDBDatabase) {}

  static open(): Promise<ArchiveStore | null> {
    return new Promise((resolve) => {
      try {
        const request = indexedDB.open(kDatabase, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(kStore);
        request.onsuccess = () => resolve(new ArchiveStore(request.result));
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      } catch {
        resolve(null);
      }
    });
  }

  private run<T>(mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
    return new Promise((resolve, reject) => {
      const transaction = this.database.transaction(kStore, mode);
      const request = work(transaction.objectStore(kStore));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error ?? new Error("storage failed"));
      transaction.onabort = () => reject(transaction.error ?? new Error("storage refused"));
    });
  }

  async load(): Promise<Uint8Array | null> {
    const kept = await this.run("readonly", (store) => store.get(kKey) as IDBRequest<unknown>);
    return kept instanceof ArrayBuffer ? new Uint8Array(kept) : null;
  }

  save(bytes: Uint8Array): Promise<unknown> {
    const copy = bytes.slice().buffer;
    return this.run("readwrite", (store) => store.put(copy, kKey));
  }

  remove(): Promise<unknown> {
    return this.run("readwrite", (store) => store.delete(kKey));
  }
}

type Voice = { speaker: string; sounds: Map<string, Uint8Array> };

export class Voices {
  private voice: Voice | null = null;
  private store: ArchiveStore | null = null;
  private readonly ready: Promise<void>;
  private readonly notice: HTMLElement;
  private readonly noticeText: HTMLElement;
  private removeItem: HTMLButtonElement | null = null;

  // `changed` is told when the sounds to be heard have changed.
  constructor(
    private readonly core: Core,
    private readonly layout: Layout,
    private readonly changed: () => void,
  ) {
    this.notice = document.createElement("div");
    this.notice.className = "voice-notice";
    this.notice.hidden = true;
    this.noticeText = document.createElement("p");
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = layout.voice.close;
    close.addEventListener("click", () => (this.notice.hidden = true));
    this.notice.append(this.noticeText, close);
    document.body.append(this.notice);
    this.ready = this.restore();
  }

  // The menu's items: load (a file picker) and, while a voice is kept, remove.
  addMenuItems(item: (text: string, onClick: () => void) => HTMLButtonElement): void {
    const picker = document.createElement("input");
    picker.type = "file";
    picker.accept = ".zip,application/zip";
    picker.hidden = true;
    picker.addEventListener("change", () => {
      const file = picker.files?.[0];
      picker.value = "";
      if (file !== undefined) void this.take(file);
    });
    document.body.append(picker);
    item(this.layout.voice.load, () => picker.click());
    this.removeItem = item(this.layout.voice.remove, () => void this.remove());
    this.removeItem.hidden = true;
    void this.ready.then(() => this.showKept());

    // A file dropped anywhere on the page is taken as a voice.
    window.addEventListener("dragover", (event) => {
      if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
    });
    window.addEventListener("drop", (event) => {
      const file = event.dataTransfer?.files[0];
      if (file === undefined) return;
      event.preventDefault();
      void this.take(file);
    });
  }

  // The bytes of a sound of the kept voice; null when it has none of that name.
  async sound(file: string): Promise<Uint8Array | null> {
    await this.ready;
    return this.voice?.sounds.get(file) ?? null;
  }

  private async restore(): Promise<void> {
    this.store = await ArchiveStore.open();
    const bytes = await this.store?.load().catch(() => null);
    if (bytes === null || bytes === undefined) return;
    const reading = this.core.readVoice(bytes);
    if ("refused" in reading) {
      this.say(reading.refused, true);
      return;
    }
    this.voice = reading;
  }

  private async take(file: File): Promise<void> {
    // Not read at all when larger than any voice: a film dropped by mistake is not taken whole
    // into memory.
    if (file.size > this.layout.voice.maxBytes) {
      this.say(this.layout.voice.tooLarge, true);
      return;
    }
    let bytes: Uint8Array;
    let reading: VoiceReading;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
      reading = this.core.readVoice(bytes);
    } catch (error) {
      this.say(error instanceof Error ? error.message : String(error), true);
      return;
    }
    if ("refused" in reading) {
      this.say(reading.refused, true);
      return;
    }
    await this.ready;
    this.voice = reading;
    this.changed();
    this.showKept();
    const kept = await this.store
      ?.save(bytes)
      .then(() => true)
      .catch(() => false);
    if (kept) {
      this.say(`${this.layout.voice.voice} ${this.name(file.name)}`, false);
    } else {
      this.say(this.layout.voice.notKept, true);
    }
  }

  private async remove(): Promise<void> {
    await this.ready;
    this.voice = null;
    this.changed();
    this.showKept();
    this.notice.hidden = true;
    await this.store?.remove().catch(() => undefined);
  }

  private name(fileName: string): string {
    return this.voice?.speaker || fileName.replace(/\.zip$/i, "");
  }

  private showKept(): void {
    if (this.removeItem !== null) this.removeItem.hidden = this.voice === null;
  }

  // Shows a sentence until closed; a refusal or a failure as an alert.
  private say(sentence: string, alert: boolean): void {
    this.noticeText.setAttribute("role", alert ? "alert" : "status");
    this.noticeText.textContent = sentence;
    this.notice.hidden = false;
  }
}
