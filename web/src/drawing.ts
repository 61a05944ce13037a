// The page's controls, built from the core's layout tables: the scenery, the title, the 60 cards
// (each made when first shown), the 60 letter buttons, the score panel and the menu bar. The
// drawing is designed at the tables' size; arrange() shows it scaled and centred in a wide
// viewport, as the desktop's fullscreen does, or, on an upright one, places every control where
// the core's upright layout puts it. TrainerView's calls arrive as steps (see apply()).

import type { Arrangement, CardLook, FontLook, LabelLook, Layout, PanelLook, Rect, Rgb, Step } from "./core";

const kKabardian = "kbd";

export interface DrawingEvents {
  letter(n: number): void;
  learningMode(): void;
  testMode(): void;
  fullScreen(): void;
  about(): void;
}

function rgb([r, g, b]: Rgb): string {
  return `rgb(${r}, ${g}, ${b})`;
}

function place(element: HTMLElement, [x, y, width, height]: Rect): void {
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
  element.style.width = `${width}px`;
  element.style.height = `${height}px`;
}

function setFont(element: HTMLElement, font: FontLook, px = font.px): void {
  element.style.fontFamily = `"${font.family}"`;
  element.style.fontSize = `${px}px`;
  element.style.fontWeight = font.bold ? "700" : "400";
}

function element<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  className: string,
  parent: HTMLElement,
): HTMLElementTagNameMap[K] {
  const made = document.createElement(tag);
  made.className = className;
  parent.append(made);
  return made;
}

export function label(parent: HTMLElement, look: LabelLook, text = look.text): HTMLSpanElement {
  const made = element("span", "label", parent);
  made.textContent = text;
  made.style.left = `${look.at[0]}px`;
  made.style.top = `${look.at[1]}px`;
  if (look.box[2] > 0) {
    made.style.width = `${look.box[2]}px`;
    made.style.height = `${look.box[3]}px`;
    made.classList.add("wraps");
  }
  setFont(made, look.font);
  made.style.color = rgb(look.colour);
  return made;
}

// A panel's bevels as borders: raised is light above and left, dark below and right.
export function panel(parent: HTMLElement, look: PanelLook, box: Rect, layout: Layout): HTMLDivElement {
  const made = element("div", "panel", parent);
  place(made, box);
  const light = rgb(layout.palette.light);
  const dark = rgb(layout.palette.shadow);
  const bevel = (kind: PanelLook["outer"]) =>
    kind === "raised" ? [light, dark] : kind === "lowered" ? [dark, light] : null;
  const outer = bevel(look.outer);
  if (outer !== null) {
    made.style.borderStyle = "solid";
    made.style.borderWidth = `${look.bevelWidth}px`;
    made.style.borderColor = `${outer[0]} ${outer[1]} ${outer[1]} ${outer[0]}`;
  }
  const inner = bevel(look.inner);
  const shadows: string[] = [];
  if (inner !== null) {
    shadows.push(`inset ${look.bevelWidth}px ${look.bevelWidth}px 0 ${inner[0]}`);
    shadows.push(`inset -${look.bevelWidth}px -${look.bevelWidth}px 0 ${inner[1]}`);
  }
  if (look.clientEdge) {
    shadows.push(`0 0 0 ${look.client[0]}px ${rgb(layout.palette.mid)}`);
  }
  made.style.boxShadow = shadows.join(", ");
  if (look.filled) {
    made.style.background = rgb(layout.palette.window);
  }
  return made;
}

// A picture drawn unscaled from the top-left corner of its box and clipped to it; the double-size
// file on a screen where a CSS pixel is more than one device pixel.
class Picture {
  readonly box: HTMLDivElement;
  private readonly image: HTMLImageElement;
  constructor(
    parent: HTMLElement,
    private readonly file: string,
    private readonly file2x: string,
    rect: Rect,
  ) {
    this.box = element("div", "picture", parent);
    place(this.box, rect);
    this.image = element("img", "", this.box);
    this.image.alt = "";
    this.image.draggable = false;
  }
  // Drawn at its own size in CSS pixels, or, with `cover`, filling its box (the upright layout's
  // scenery).
  show(density: number, cover = false): void {
    this.image.classList.toggle("cover", cover);
    this.load(density);
  }
  // Fetches the file for `density` if it is not the one set yet; resolves once it is decoded, so
  // that a picture loaded ahead draws at once when shown.
  load(density: number): Promise<void> {
    const double = density > 1;
    const wanted = `pictures/${double ? this.file2x : this.file}`;
    if (this.image.getAttribute("src") !== wanted) {
      this.image.onload = () => {
        this.image.style.width = `${this.image.naturalWidth / (double ? 2 : 1)}px`;
        this.image.style.height = `${this.image.naturalHeight / (double ? 2 : 1)}px`;
      };
      this.image.src = wanted;
    }
    return this.image.decode().catch(() => undefined);
  }
}

interface Card {
  panel: HTMLDivElement;
  picture: Picture;
  texts: HTMLSpanElement[];
}

export class Drawing {
  readonly root: HTMLDivElement;
  private readonly menuBar: HTMLElement;
  private readonly cardLayer: HTMLDivElement;
  private readonly top: Picture;
  private readonly bottom: Picture;
  private readonly title: HTMLSpanElement[] = [];
  private readonly cards = new Map<number, Card>();
  readonly letters: HTMLButtonElement[] = [];
  private readonly scorePanel: HTMLDivElement;
  readonly learningMode: HTMLButtonElement;
  readonly testMode: HTMLButtonElement;
  private readonly counts: HTMLSpanElement[];
  private readonly rightCount: HTMLSpanElement;
  private readonly errorCount: HTMLSpanElement;
  private density = 1;

  constructor(
    host: HTMLElement,
    private readonly layout: Layout,
    events: DrawingEvents,
  ) {
    document.body.style.background = rgb(layout.palette.window);
    this.menuBar = this.createMenu(host, events);
    this.root = element("div", "drawing", host);
    place(this.root, layout.size);
    this.top = new Picture(this.root, layout.topPicture.file, layout.topPicture.file2x,
      layout.topPicture.box);
    this.bottom = new Picture(this.root, layout.bottomPicture.file, layout.bottomPicture.file2x,
      layout.bottomPicture.box);
    for (const word of layout.title) {
      const made = label(this.root, word);
      made.lang = kKabardian;
      this.title.push(made);
    }
    this.cardLayer = element("div", "cards", this.root);
    layout.letters.forEach(({ caption, rect }, index) => {
      const button = element("button", "letter", this.root);
      button.type = "button";
      button.textContent = caption;
      button.lang = kKabardian;
      place(button, rect);
      setFont(button, layout.letterFont);
      button.style.color = rgb(layout.letterColour);
      button.addEventListener("click", () => events.letter(index + 1));
      this.letters.push(button);
    });
    const score = layout.score;
    this.scorePanel = panel(this.root, score.look, score.panel, layout);
    const modeButton = (look: Layout["score"]["learningMode"], id: string, onClick: () => void) => {
      const button = element("button", "mode", this.root);
      button.id = id;
      button.type = "button";
      button.textContent = look.caption;
      setFont(button, look.font);
      button.addEventListener("click", onClick);
      return button;
    };
    this.learningMode = modeButton(score.learningMode, "learning-mode", () => events.learningMode());
    this.testMode = modeButton(score.testMode, "test-mode", () => events.testMode());
    this.counts = [score.rightCaption, score.rightCount, score.errorCaption, score.errorCount].map(
      (look) => label(this.root, look),
    );
    this.rightCount = this.counts[1];
    this.errorCount = this.counts[3];
    this.rightCount.setAttribute("aria-live", "polite");
    this.errorCount.setAttribute("aria-live", "polite");
  }

  private createMenu(host: HTMLElement, events: DrawingEvents): HTMLElement {
    const bar = element("nav", "menu-bar", host);
    const menu = this.layout.menu;
    // The file menu's one command a browser has (a page does not close its own tab), and the
    // help menu's About, each as a button of its own.
    this.menuItem(menu.fullScreen, () => events.fullScreen(), bar);
    this.menuItem(menu.about, () => events.about(), bar);
    return bar;
  }

  // A command of the menu bar's, after those there are.
  menuItem(text: string, onClick: () => void, bar = this.menuBar): HTMLButtonElement {
    const button = element("button", "menu-item", bar);
    button.type = "button";
    button.textContent = text;
    button.addEventListener("click", onClick);
    return button;
  }

  private card(n: number): Card | undefined {
    const look: CardLook | undefined = this.layout.cards[n - 1];
    if (look === undefined) {
      return undefined;
    }
    let card = this.cards.get(n);
    if (card === undefined) {
      const [areaX, areaY] = this.layout.cardArea;
      const [x, y, width, height] = look.panel;
      const made = panel(this.cardLayer, this.layout.cardLook, [x - areaX, y - areaY, width, height], this.layout);
      made.classList.add("card");
      made.hidden = true;
      const texts = look.texts.slice(0, 2).map((text) => this.cardText(made, text));
      const picture = new Picture(made, look.picture, look.picture2x, look.pictureBox);
      texts.push(...look.texts.slice(2).map((text) => this.cardText(made, text)));
      card = { panel: made, picture, texts };
      this.cards.set(n, card);
    }
    return card;
  }

  private cardText(parent: HTMLElement, text: CardLook["texts"][number]): HTMLSpanElement {
    const made = element("span", "label", parent);
    made.textContent = text.text;
    made.lang = kKabardian;
    made.style.left = `${text.at[0]}px`;
    made.style.top = `${text.at[1]}px`;
    setFont(made, { family: this.layout.cardFamily, px: text.px, bold: true });
    made.style.color = rgb(text.colour);
    return made;
  }

  // Carries out one of the trainer's view calls; sounds and the timer are the page's.
  apply(step: Step): void {
    switch (step[0]) {
      case "card": {
        const card = step[2] ? this.card(step[1]) : this.cards.get(step[1]);
        if (card !== undefined) {
          card.panel.hidden = !step[2];
          if (step[2]) {
            card.picture.show(this.density);
          }
        }
        break;
      }
      case "cardText":
        this.card(step[1])?.texts.forEach((text) => (text.hidden = !step[2]));
        break;
      case "score":
        this.counts.forEach((count) => (count.hidden = !step[1]));
        break;
      case "errors":
        this.errorCount.textContent = step[1];
        break;
      case "rights":
        this.rightCount.textContent = step[1];
        break;
      default:
        break;
    }
  }

  // Builds card `n` while it is hidden, so that showing it only unhides it.
  prepareCard(n: number): void {
    this.card(n);
  }

  // Fetches and decodes card `n`'s picture while the card is hidden.
  async preloadCardPicture(n: number): Promise<void> {
    await this.card(n)?.picture.load(this.density);
  }

  visibleCard(): number {
    for (const [n, card] of this.cards) {
      if (!card.panel.hidden) {
        return n;
      }
    }
    return 0;
  }

  // Shows the drawing in a viewport of the given size below the menu bar.
  arrange(arrangement: Arrangement, menuHeight: number, devicePixelRatio: number): void {
    const layout = this.layout;
    const score = layout.score;
    const [panelX, panelY] = score.panel;
    const [clientX, clientY] = score.look.client;
    const inPanel = ([x, y, w, h]: Rect): Rect => [panelX + clientX + x, panelY + clientY + y, w, h];
    const at = (look: LabelLook): Rect => inPanel([look.at[0], look.at[1], 0, 0]);
    const unsized = (element: HTMLElement, [x, y]: Rect) => {
      element.style.left = `${x}px`;
      element.style.top = `${y}px`;
      element.style.width = "";
      element.style.height = "";
    };
    document.body.classList.toggle("upright", arrangement.upright);
    if (!arrangement.upright) {
      this.menuBar.style.width = "";
      place(this.root, layout.size);
      this.root.style.transform =
        `translate(${arrangement.x}px, ${menuHeight + arrangement.y}px) scale(${arrangement.factor})`;
      this.density = devicePixelRatio * arrangement.factor;
      place(this.top.box, layout.topPicture.box);
      place(this.bottom.box, layout.bottomPicture.box);
      const [cardX, cardY] = layout.cardArea;
      this.cardLayer.style.transform = `translate(${cardX}px, ${cardY}px)`;
      layout.letters.forEach(({ rect }, i) => {
        place(this.letters[i], rect);
        this.letters[i].style.fontSize = `${layout.letterFont.px}px`;
      });
      this.scorePanel.hidden = false;
      place(this.learningMode, inPanel(score.learningMode.rect));
      place(this.testMode, inPanel(score.testMode.rect));
      this.learningMode.style.fontSize = `${score.learningMode.font.px}px`;
      this.testMode.style.fontSize = `${score.testMode.font.px}px`;
      [score.rightCaption, score.rightCount, score.errorCaption, score.errorCount].forEach((look, i) =>
        unsized(this.counts[i], at(look)));
      this.title.forEach((word) => (word.hidden = false));
    } else {
      const a = arrangement;
      this.root.style.transform = `translate(0px, 0px)`;
      const width = a.menuBar[2];
      const bottom = Math.max(...a.letters.map(([, y, , h]) => y + h)) + 6;
      place(this.root, [0, 0, width, bottom]);
      this.menuBar.style.width = `${width}px`;
      this.density = devicePixelRatio * Math.max(a.cardFactor, 1);
      place(this.top.box, a.scenery);
      place(this.bottom.box, a.buttonArea);
      this.cardLayer.style.transform =
        `translate(${a.cardOrigin[0]}px, ${a.cardOrigin[1]}px) scale(${a.cardFactor})`;
      a.letters.forEach((rect, i) => {
        place(this.letters[i], rect);
        this.letters[i].style.fontSize = `${a.captionPx}px`;
      });
      this.scorePanel.hidden = true;
      place(this.learningMode, a.learningMode);
      place(this.testMode, a.testMode);
      this.learningMode.style.fontSize = `${a.captionPx * 0.75}px`;
      this.testMode.style.fontSize = `${a.captionPx * 0.75}px`;
      [a.rightCaption, a.rightCount, a.errorCaption, a.errorCount].forEach((rect, i) =>
        unsized(this.counts[i], rect));
      this.title.forEach((word) => (word.hidden = true));
    }
    this.top.show(this.density, arrangement.upright);
    this.bottom.show(this.density, arrangement.upright);
    for (const card of this.cards.values()) {
      if (!card.panel.hidden) {
        card.picture.show(this.density);
      }
    }
  }
}
