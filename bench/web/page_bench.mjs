// The browser page's speed figures (README, speed table): its code gzipped, the time from the
// page's load to its first drawn frame, and one frame's time (stepped and drawn) on the busiest
// screen, in Debian's headless chromium (WebGL on its software rasteriser). Medians of runs.
//
//   scripts/web.sh bench
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, openPage, pageRoot, serve, source } from '../../tests/hosts/web/browser/support.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const code = ['dayloop.wasm', 'dayloop.js', 'page.js'].map((name) => {
  const bytes = readFileSync(path.join(pageRoot, name));
  return { name, bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
});

const server = await serve();
const browser = await launch();

// From the start of the page's navigation to the end of its first drawn frame (the splash).
const firstFrames = [];
for (let run = 0; run < 5; ++run) {
  const page = await openPage(browser, phone);
  await page.goto(server.url);
  await page.waitForFunction(() => window.dayloop.frames().firstDrawnAt !== null, null, { timeout: 30000 });
  firstFrames.push(await page.evaluate(() => window.dayloop.frames().firstDrawnAt));
  await page.context().close();
}

// The busiest screen by draw calls (the runner's --stats over every shots script): the outfit's,
// at 36.4 s of scripts/shots/outfit.script. Played there, then frames from that moment on, drawn
// on a phone-sized canvas of the design size (the shots').
const busiestAt = 36.4;
const lines = [];
let time = 0;
for (const line of readFileSync(path.join(source, 'scripts/shots/outfit.script'), 'utf8').split('\n')) {
  const [verb, value] = line.trim().split(/\s+/);
  if (verb === 'wait' && time + Number(value) >= busiestAt) {
    lines.push(`wait ${(busiestAt - time).toFixed(3)}`);
    break;
  }
  if (verb === 'wait') time += Number(value);
  lines.push(line);
}
const frameTimes = [];
for (let run = 0; run < 5; ++run) {
  const page = await openPage(browser);
  await page.route('**/bench/busiest.script', (route) => route.fulfill({ body: lines.join('\n') + '\n' }));
  await page.goto(`${server.url}?script=bench/busiest.script&seed=1`);
  await page.waitForFunction(() => document.title === 'done' || document.title.startsWith('failed'), null,
    { timeout: 60000 });
  if (await page.title() !== 'done') throw new Error(await page.title());
  frameTimes.push(await page.evaluate(() => window.dayloop.timeFrames(60)));
  await page.context().close();
}
await browser.close();
await server.close();

for (const file of code) console.log(`${file.name}: ${file.bytes} bytes, ${file.gzipped} gzipped`);
console.log(`code gzipped: ${code.reduce((sum, file) => sum + file.gzipped, 0)} bytes`);
console.log(`load to the first drawn frame: median ${median(firstFrames).toFixed(0)} ms (${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`a frame of the busiest screen, stepped and drawn: median ${median(frameTimes).toFixed(2)} ms (${frameTimes.map((t) => t.toFixed(2)).join(', ')})`);
