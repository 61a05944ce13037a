// Assembles the page as a static folder: type-checks and bundles the TypeScript, and copies the
// core module, the program's pictures, sounds, icons and font files (the fonts from their Debian
// packages) beside it, with the web app manifest and the service worker that keeps them all.
// Usage: node web/tools/assemble.mjs --root SOURCE --build BUILD --npm NODE_MODULES --out FOLDER

import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join, relative } from "node:path";
import { parseArgs } from "node:util";

const { values: options } = parseArgs({
  options: { root: { type: "string" }, build: { type: "string" }, npm: { type: "string" }, out: { type: "string" } },
});
const { root, build, npm, out } = options;
const web = join(root, "web");
const require = createRequire(join(npm, "noop.js"));
const esbuild = require("esbuild");

// Who the program is, from the one place the desktop build takes it.
const cmake = readFileSync(join(root, "CMakeLists.txt"), "utf8");
const name = /set\(LEMBER_DISPLAY_NAME "([^"]+)"\)/.exec(cmake)[1];
const description = /DESCRIPTION "([^"]+)"/.exec(cmake)[1];

for (const config of ["tsconfig.json", "tsconfig.sw.json"]) {
  execFileSync(process.execPath, [join(npm, "typescript/bin/tsc"), "-p", join(web, config)], { stdio: "inherit" });
}

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const copy = (source, target) => {
  mkdirSync(dirname(join(out, target)), { recursive: true });
  copyFileSync(source, join(out, target));
};

const module = join(build, "bin");
await esbuild.build({
  entryPoints: [join(web, "src/main.ts")],
  bundle: true,
  format: "esm",
  target: "es2022",
  minify: true,
  alias: { "lember-core": join(module, "lember-core.mjs") },
  outfile: join(out, "lember.js"),
  logLevel: "warning",
});
copy(join(module, "lember-core.wasm"), "lember-core.wasm");
copy(join(web, "index.html"), "index.html");
copy(join(web, "style.css"), "style.css");

const pictures = join(root, "assets/pictures");
for (const file of readdirSync(pictures).filter((f) => f.endsWith(".jpg"))) {
  copy(join(pictures, file), `pictures/${file}`);
}
copy(join(root, "assets/icons/about.bmp"), "pictures/about.bmp");
copy(join(root, "assets/icons/about@2x.png"), "pictures/about@2x.png");
const sounds = join(root, "assets/sounds");
for (const file of readdirSync(sounds).filter((f) => f.endsWith(".wav"))) {
  copy(join(sounds, file), `sounds/${file}`);
}

const fontFolders = ["/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation", "/usr/share/wine/fonts",
  "/usr/share/fonts/truetype/wine"];
for (const [file, pkg] of [["LiberationSerif-Bold.ttf", "fonts-liberation2"], ["LiberationSerif-Regular.ttf", "fonts-liberation2"],
  ["tahoma.ttf", "fonts-wine"]]) {
  const found = fontFolders.map((folder) => join(folder, file)).find((path) => existsSync(path));
  if (found === undefined) {
    throw new Error(`Font ${file} not found: install the Debian package ${pkg}`);
  }
  copy(found, `fonts/${file}`);
  copy(`/usr/share/doc/${pkg}/copyright`, `fonts/${pkg}.copyright`);
}

// The icons: the desktop's drawing as it is, and a maskable one, the same drawing inside the safe
// zone (the middle 80 %) on a full square of the page's background.
const icons = join(root, "assets/icons/hicolor");
copy(join(icons, "256x256/apps/org.lember.Lember.png"), "icons/lember-256.png");
copy(join(icons, "scalable/apps/org.lember.Lember.svg"), "icons/lember.svg");
const drawing = readFileSync(join(icons, "scalable/apps/org.lember.Lember.svg"), "utf8");
const viewBox = /viewBox="([^"]+)"/.exec(drawing)[1].split(/[ ,]+/).map(Number);
const inner = drawing.replace(/^[\s\S]*?<svg[^>]*>/, "").replace(/<\/svg>\s*$/, "");
const side = Math.max(viewBox[2], viewBox[3]) / 0.8;
writeFileSync(join(out, "icons/lember-maskable.svg"),
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${side} ${side}">` +
  `<rect width="${side}" height="${side}" fill="#efefef"/>` +
  `<svg x="${(side - viewBox[2]) / 2}" y="${(side - viewBox[3]) / 2}" width="${viewBox[2]}" height="${viewBox[3]}" ` +
  `viewBox="${viewBox.join(" ")}">${inner}</svg></svg>\n`);

writeFileSync(join(out, "manifest.webmanifest"), JSON.stringify({
  name,
  short_name: name,
  description,
  lang: "ru",
  start_url: "./",
  scope: "./",
  display: "standalone",
  orientation: "any",
  background_color: "#efefef",
  theme_color: "#efefef",
  icons: [
    { src: "icons/lember-256.png", sizes: "256x256", type: "image/png" },
    { src: "icons/lember.svg", sizes: "any", type: "image/svg+xml" },
    { src: "icons/lember-maskable.svg", sizes: "any", type: "image/svg+xml", purpose: "maskable" },
  ],
}, null, 2) + "\n");

// Every file the service worker keeps, and the version named after all their bytes together.
const files = [];
const walk = (folder) => {
  for (const entry of readdirSync(folder).sort()) {
    const path = join(folder, entry);
    if (statSync(path).isDirectory()) {
      walk(path);
    } else {
      files.push(relative(out, path));
    }
  }
};
walk(out);
const hash = createHash("sha256");
for (const file of files) {
  hash.update(file).update(readFileSync(join(out, file)));
}
const version = hash.digest("hex").slice(0, 16);
await esbuild.build({
  entryPoints: [join(web, "src/sw.ts")],
  bundle: true,
  format: "iife",
  target: "es2022",
  minify: true,
  define: { LEMBER_VERSION: JSON.stringify(version), LEMBER_FILES: JSON.stringify(["./", ...files]) },
  outfile: join(out, "sw.js"),
  logLevel: "warning",
});
console.log(`${basename(out)}: ${files.length + 1} files, version ${version}`);
