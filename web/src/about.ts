// The About dialog, drawn from the core's table, opened from the menu bar and closed by its OK
// button or Escape.

import type { Layout } from "./core";
import { label, panel } from "./drawing";

export class AboutDialog {
  private readonly dialog: HTMLDialogElement;

  constructor(host: HTMLElement, layout: Layout) {
    const about = layout.about;
    this.dialog = document.createElement("dialog");
    this.dialog.className = "about";
    this.dialog.setAttribute("aria-label", about.caption);
    host.append(this.dialog);
    const caption = document.createElement("div");
    caption.className = "caption";
    caption.textContent = about.caption;
    this.dialog.append(caption);
    const client = document.createElement("div");
    client.className = "client";
    client.style.width = `${about.size[2]}px`;
    client.style.height = `${about.size[3]}px`;
    const [r, g, b] = about.background;
    client.style.background = `rgb(${r}, ${g}, ${b})`;
    this.dialog.append(client);
    const frame = panel(client, about.panelLook, about.panel, layout);
    const icon = document.createElement("img");
    icon.className = "icon";
    icon.alt = "";
    icon.src = `pictures/${about.icon.file}`;
    icon.srcset = `pictures/${about.icon.file} 1x, pictures/${about.icon2x} 2x`;
    const [x, y, width, height] = about.icon.box;
    Object.assign(icon.style, { left: `${x}px`, top: `${y}px`, width: `${width}px`, height: `${height}px` });
    frame.append(icon);
    label(frame, about.productName, layout.name);
    label(frame, about.version, about.version.text + layout.version);
    label(frame, about.purpose);
    const ok = document.createElement("button");
    ok.type = "button";
    ok.className = "ok";
    ok.textContent = about.ok.caption;
    const [okX, okY, okWidth, okHeight] = about.ok.rect;
    Object.assign(ok.style, { left: `${okX}px`, top: `${okY}px`, width: `${okWidth}px`, height: `${okHeight}px` });
    ok.addEventListener("click", () => this.dialog.close());
    client.append(ok);
  }

  open(): void {
    if (!this.dialog.open) {
      this.dialog.showModal();
    }
  }
}
