// Serves a static folder on localhost, as any static web host would, with the page's content
// security policy as a header as well, and text, the module and fonts gzipped for a browser that
// takes it. Prints the address once it listens.
// Usage: node web/tools/serve.mjs FOLDER [PORT]

import { createReadStream, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const folder = normalize(process.argv[2]);
const port = Number(process.argv[3] ?? 8080);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".bmp": "image/bmp",
  ".wav": "audio/wav",
  ".ttf": "font/ttf",
  ".copyright": "text/plain; charset=utf-8",
};
const compressed = new Set([".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".svg", ".bmp", ".ttf"]);
const gzipped = new Map(); // file -> { modified, bytes }

function gzippedBytes(file, modified) {
  let kept = gzipped.get(file);
  if (kept === undefined || kept.modified !== modified) {
    kept = { modified, bytes: gzipSync(readFileSync(file), { level: 9 }) };
    gzipped.set(file, kept);
  }
  return kept.bytes;
}

const policy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; " +
  "font-src 'self'; connect-src 'self'; media-src 'self'; worker-src 'self'; manifest-src 'self'; " +
  "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  let file = normalize(join(folder, path));
  if (file !== folder && !file.startsWith(folder + sep)) {
    response.writeHead(403).end();
    return;
  }
  try {
    if (statSync(file).isDirectory()) {
      file = join(file, "index.html");
    }
    const { size, mtimeMs } = statSync(file);
    const headers = {
      "Content-Type": types[extname(file)] ?? "application/octet-stream",
      "Content-Length": size,
      "Content-Security-Policy": policy,
      "X-Content-Type-Options": "nosniff",
      "Cache-Control": "no-cache",
      Vary: "Accept-Encoding",
    };
    if (compressed.has(extname(file)) && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "")) {
      const bytes = gzippedBytes(file, mtimeMs);
      response.writeHead(200, { ...headers, "Content-Length": bytes.length, "Content-Encoding": "gzip" });
      response.end(request.method === "HEAD" ? undefined : bytes);
      return;
    }
    response.writeHead(200, headers);
    createReadStream(file).pipe(response);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
  }
});
server.on("error", (error) => {
  console.error(`Cannot serve on port ${port}: ${error.message}`);
  process.exit(1);
});
// Port 0 takes any free port; the address printed names the one taken.
server.listen(port, "127.0.0.1", () => {
  console.log(`http://localhost:${server.address().port}/`);
});
