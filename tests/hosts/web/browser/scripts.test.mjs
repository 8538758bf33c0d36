// Every shots script and the demo, played by the page on the virtual clock, must trace what the
// native runner traces, byte for byte (log lines aside); a bad script or seed fails the page with
// the runner's reason; links out go to new tabs; a picture that cannot be had is one line and the
// game goes on.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { test } from 'node:test';
import { nativeTrace, openPage, playScript, servedAndLaunched, source, withoutLogLines } from './support.mjs';

const scripts = [
  ...readdirSync(path.join(source, 'scripts/shots')).filter((name) => name.endsWith('.script'))
    .sort().map((name) => `scripts/shots/${name}`),
  'scripts/demo.txt',
];

const using = servedAndLaunched();

for (const script of scripts) {
  test(`${script} traces in the browser as natively`, async () => {
    const native = await nativeTrace(script);
    assert.equal(native.status, 0, native.stderr);
    const page = await openPage(using.browser);
    const played = await playScript(page, using.server.url, script);
    assert.equal(played.title, 'done');
    assert.equal(withoutLogLines(played.trace), withoutLogLines(native.trace));
    // A shot is due at each of the script's shot lines, in order.
    const shotLines = readFileSync(path.join(source, script), 'utf8').split('\n')
      .map((line) => line.trim().split(/\s+/)).filter((words) => words[0] === 'shot').map((words) => words[1]);
    assert.deepEqual(await page.evaluate(() => window.dayloop.shots), shotLines);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('another seed and a banner height trace as natively', async () => {
  const script = 'scripts/shots/screens.script';
  const native = await nativeTrace(script, 7, ['--banner-height', '50']);
  const page = await openPage(using.browser);
  const played = await playScript(page, using.server.url, script, 7, '&banner-height=50');
  assert.equal(played.title, 'done');
  assert.match(native.trace, /host-in .*returnFromBanner/);
  assert.equal(withoutLogLines(played.trace), withoutLogLines(native.trace));
  await page.context().close();
});

test('a script the runner refuses fails the page with the same reason', async () => {
  const cases = [
    { text: 'wait 1\ntap\n', reason: /^failed: line 2: / },
    { text: 'wait 3.5\ntap noSuchButton\n', reason: /^failed: line 2: no node matches "noSuchButton"$/ },
  ];
  const page = await openPage(using.browser);
  for (const { text, reason } of cases) {
    await page.route('**/scripts/bad.script', (route) => route.fulfill({ body: text, contentType: 'text/plain' }));
    const played = await playScript(page, using.server.url, 'scripts/bad.script');
    assert.match(played.title, reason);
    await page.unroute('**/scripts/bad.script');
  }
  const far = await playScript(page, using.server.url, 'http://example.invalid/a.script');
  assert.match(far.title, /^failed: .*is not on this site/);
  await page.goto(`${using.server.url}?script=scripts/demo.txt&seed=-3`);
  await page.waitForFunction(() => document.title.startsWith('failed'));
  assert.equal(await page.title(), 'failed: seed takes a whole number');
  await page.context().close();
});

// Without a real touch the browser blocks the tabs themselves; the real-time test opens one.
test('links out of the game go to new tabs after the parent gate, as the trace says', async () => {
  const page = await openPage(using.browser);
  await page.addInitScript(() => {
    window.opened = [];
    window.open = new Proxy(window.open, {
      apply(open, self, args) {
        window.opened.push(args);
        return Reflect.apply(open, self, args);
      },
    });
  });
  const played = await playScript(page, using.server.url, 'scripts/shots/gate.script');
  assert.equal(played.title, 'done');
  // An address as it is, a page that ships with the game from the site's copy of the assets.
  const links = [...played.trace.matchAll(/ opened (page|address) (\S+)$/gm)]
    .map(([, kind, link]) => (kind === 'page' ? `assets/${link}` : link));
  assert.equal(links.length, 2, played.trace);
  assert.deepEqual(await page.evaluate(() => window.opened),
    links.map((url) => [url, '_blank', 'noopener,noreferrer']));
  await page.context().close();
});

test('a picture whose download fails is one line, and the game goes on', async () => {
  const script = 'scripts/shots/screens.script';
  const native = await nativeTrace(script);
  const page = await openPage(using.browser);
  // Whichever set of pictures the screen takes it from (1x/ at the design size).
  await page.route(/\/assets\/(1x\/)?mainMenu\/play\.png$/, (route) => route.fulfill({ status: 404 }));
  const played = await playScript(page, using.server.url, script);
  assert.equal(played.title, 'done');
  assert.equal(withoutLogLines(played.trace), withoutLogLines(native.trace));
  const lines = page.consoleLines.filter((line) => line.includes('mainMenu/play.png'));
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /^error: picture (1x\/)?mainMenu\/play\.png: download failed \(HTTP 404\); drawn as nothing$/);
  await page.context().close();
});

test('scripts/web.sh serve serves the page and a copy of scripts/ on 127.0.0.1 and says where', async () => {
  const free = createServer();
  await new Promise((resolve) => free.listen(0, '127.0.0.1', resolve));
  const port = free.address().port;
  await new Promise((resolve) => free.close(resolve));
  const serving = spawn(path.join(source, 'scripts/web.sh'), ['serve', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const address = await new Promise((resolve, reject) => {
      let said = '';
      serving.stdout.on('data', (chunk) => {
        said += chunk;
        const found = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) resolve(found[0]);
      });
      serving.on('exit', () => reject(new Error(`web.sh serve ended: ${said}`)));
    });
    assert.equal(address, `http://127.0.0.1:${port}/`);
    let demo;
    for (let tries = 0; tries < 50 && !demo; ++tries) {
      demo = await fetch(`${address}scripts/demo.txt`).catch(() => null);
      if (!demo) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(demo.status, 200);
    assert.equal(await demo.text(), readFileSync(path.join(source, 'scripts/demo.txt'), 'utf8'));
    assert.match(await (await fetch(address)).text(), /<pre id="trace">/);
  } finally {
    serving.kill();
  }
});
