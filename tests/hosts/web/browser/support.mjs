// What the browser tests share: the page served from build/web on a port of its own, Debian's
// chromium driven by playwright-core, and the native runner's trace of the same script.
import { execFile } from 'node:child_process';
import { createReadStream, existsSync, readdirSync, statSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = path.dirname(new URL(import.meta.url).pathname);
export const source = path.resolve(here, '../../../..');
export const pageRoot = process.env.DAYLOOP_WEB_ROOT || path.join(source, 'build/web');
export const runner = process.env.DAYLOOP_RUNNER || path.join(source, 'build/release/hosts/headless/dayloop-headless');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.png': 'image/png', '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav', '.txt': 'text/plain; charset=utf-8', '.script': 'text/plain; charset=utf-8',
};

// build/web on 127.0.0.1, on a free port.
export async function serve() {
  const server = createServer((request, response) => {
    const address = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(pageRoot, path.normalize(decodeURIComponent(address.pathname)));
    if (!file.startsWith(pageRoot + path.sep) && file !== pageRoot) {
      response.writeHead(403).end();
      return;
    }
    const target = existsSync(file) && statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    if (!existsSync(target)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream' });
    createReadStream(target).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// Debian's chromium (or DAYLOOP_CHROMIUM), headless, kept off the network. Its sandbox stays on
// unless this runs as root, where chromium cannot start with it.
export function launch() {
  const executablePath = process.env.DAYLOOP_CHROMIUM || '/usr/bin/chromium';
  return chromium.launch({
    executablePath,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

// The page served and chromium started for the tests of one file: `using.server`, `using.browser`.
export function servedAndLaunched() {
  const using = {};
  before(async () => {
    using.server = await serve();
    using.browser = await launch();
  });
  after(async () => {
    await using.browser?.close();
    await using.server?.close();
  });
  return using;
}

// A page that records what it says on its console.
export async function openPage(browser, options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

// Plays `script` in the page; its title and trace.
export async function playScript(page, base, script, seed = 1, extra = '') {
  await page.goto(`${base}?script=${encodeURIComponent(script)}&seed=${seed}${extra}`);
  await page.waitForFunction(() => document.title === 'done' || document.title.startsWith('failed'), null,
    { timeout: 120000 });
  return { title: await page.title(), trace: await page.$eval('#trace', (element) => element.textContent) };
}

export function withoutLogLines(trace) {
  return trace.split('\n').filter((line) => !/^\d+\.\d{3} log /.test(line)).join('\n');
}

// The native runner's trace (and exit status and error text) for the same script and seed, and
// with `shots` its shots drawn by OpenGL ES 2.0 (as RGBA pictures by name) at that scale.
export async function nativeTrace(script, seed = 1, extra = [], shots = 0) {
  const work = await mkdtemp(path.join(tmpdir(), 'dayloop-web-'));
  const trace = path.join(work, 'trace');
  const drawn = shots ? ['--shots', path.join(work, 'shots'), '--shot-scale', String(shots), '--renderer', 'gles'] : [];
  let status = 0, stderr = '';
  try {
    await promisify(execFile)(runner, ['--assets', path.join(source, 'assets'), '--strict-assets', '--seed',
      String(seed), '--script', path.join(source, script), '--trace', trace, ...drawn, ...extra]);
  } catch (error) {
    status = error.code;
    stderr = error.stderr;
  }
  const text = existsSync(trace) ? await readFile(trace, 'utf8') : '';
  const pictures = new Map();
  if (shots && existsSync(path.join(work, 'shots'))) {
    for (const file of readdirSync(path.join(work, 'shots')))
      pictures.set(file.replace(/\.png$/, ''), decodePng(await readFile(path.join(work, 'shots', file))));
  }
  await rm(work, { recursive: true, force: true });
  return { status, trace: text, stderr, pictures };
}

// A PNG as the runner writes its shots (8-bit RGB or RGBA, not interlaced) as RGBA pixels.
export function decodePng(bytes) {
  let at = 8, width = 0, height = 0, colour = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('not an 8-bit RGB or RGBA PNG without interlacing');
      colour = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = colour === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[i * 4 + c] = rows[i * channels + c];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The share of pixels that differ by more than `by` in some channel (the GLES tests' measure).
export function differingShare(a, b, by = 8) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let c = 0; c < 4; ++c) {
      if (Math.abs(a.rgba[i + c] - b.rgba[i + c]) > by) {
        ++differing;
        break;
      }
    }
  }
  return differing / (a.width * a.height);
}

// The page's shot of that name, as RGBA.
export async function pageShot(page, name) {
  const shot = await page.evaluate((n) => window.dayloop.shotPicture(n), name);
  return shot && { width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba, 'base64') };
}
