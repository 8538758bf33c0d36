// What the browser tests share: the page served from build/web on a port of its own, Debian's
// chromium driven by playwright-core, and the native runner's trace of the same script.
import { execFile } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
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

export async function playScript(page, base, script, seed = 1, extra = '') {
  await page.goto(`${base}?script=${encodeURIComponent(script)}&seed=${seed}${extra}`);
  await page.waitForFunction(() => document.title === 'done' || document.title.startsWith('failed'), null,
    { timeout: 120000 });
  return { title: await page.title(), trace: await page.$eval('#trace', (element) => element.textContent) };
}

export function withoutLogLines(trace) {
  return trace.split('\n').filter((line) => !/^\d+\.\d{3} log /.test(line)).join('\n');
}

// The native runner's trace (and exit status and error text) for the same script and seed.
export async function nativeTrace(script, seed = 1, extra = []) {
  const work = await mkdtemp(path.join(tmpdir(), 'dayloop-web-'));
  const trace = path.join(work, 'trace');
  let status = 0, stderr = '';
  try {
    await promisify(execFile)(runner, ['--assets', path.join(source, 'assets'), '--strict-assets', '--seed',
      String(seed), '--script', path.join(source, script), '--trace', trace, ...extra]);
  } catch (error) {
    status = error.code;
    stderr = error.stderr;
  }
  const text = existsSync(trace) ? await readFile(trace, 'utf8') : '';
  await rm(work, { recursive: true, force: true });
  return { status, trace: text, stderr };
}
