// The game in real time in a real browser: the canvas over the window, touches and the mouse as
// the finger, Escape as the back key, sound unlocked by the first touch and paused with the tab,
// pictures fetched when a screen first needs them, settings kept in the page's storage, host
// messages and links out through the page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { decodePng, openPage, servedAndLaunched } from './support.mjs';

const using = servedAndLaunched();

// A small phone's screen: software WebGL draws every frame, and the tests play in real time.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

async function trace(page) {
  return page.$eval('#trace', (element) => element.textContent);
}

async function waitForTrace(page, pattern, timeout = 20000) {
  const source = pattern.source;
  await page.waitForFunction((text) => new RegExp(text, 'm').test(document.getElementById('trace').textContent),
    source, { timeout, polling: 50 });
}

async function start(page, query = '') {
  await page.goto(`${using.server.url}?trace=1${query}`);
  await waitForTrace(page, /entered MainMenu$/);
}

async function tapNode(page, path) {
  const point = await page.evaluate((p) => window.dayloop.pointAt(p), path);
  assert.ok(point, `no node ${path}`);
  await page.touchscreen.tap(point.x, point.y);
}

// A number the gate asks in words: "seven", "thirty".
function numberOf(word) {
  const units = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const tens = ['', 'ten', 'twenty', 'thirty', 'forty', 'fifty', 'sixty', 'seventy', 'eighty', 'ninety'];
  const value = units.includes(word) ? units.indexOf(word) : 10 * tens.indexOf(word);
  assert.ok(value >= 0 && (word === 'zero' || value > 0), `not a number the gate asks: ${word}`);
  return value;
}

async function tapDesign(page, x, y) {
  const point = await page.evaluate(([px, py]) => window.dayloop.designAt(px, py), [x, y]);
  await page.touchscreen.tap(point.x, point.y);
}

test('the start reaches the main menu, its music plays after the first touch, and play reaches the selection',
  async () => {
    const page = await openPage(using.browser, phone);
    // Browsers start sound only after a touch: a context made before one is suspended. Headless
    // chromium lets every page play, so the page is given such a browser's context here.
    await page.addInitScript(() => {
      const Context = window.AudioContext;
      window.AudioContext = class extends Context {
        constructor(...options) {
          super(...options);
          this.suspend();
        }
      };
    });
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await start(page);
    assert.match(await trace(page), /^\d+\.\d+ music sounds\/bg\.mp3$/m);
    await page.waitForTimeout(300);
    assert.equal((await page.evaluate(() => window.dayloop.audio())).context, 'suspended');
    const selection = /\/assets\/(1x\/)?selection\//;
    assert.ok(!requests.some((url) => selection.test(url)), 'the selection is not fetched before');

    await tapDesign(page, 40, 900);
    await page.waitForFunction(() => {
      const audio = window.dayloop.audio();
      return audio.context === 'running' && audio.music === 'sounds/bg.mp3';
    });
    const audio = await page.evaluate(() => window.dayloop.audio());
    assert.equal(audio.musicLoops, true);
    // The tune is 48 beats at 120 bpm, 24 s to the sample (art/sounds/README.md): decoded without
    // the encoder's padding, a loop of the whole file has no silence at its seam.
    assert.ok(Math.abs(audio.musicSamples / audio.musicRate - 24) < 1 / audio.musicRate,
      `${audio.musicSamples} samples at ${audio.musicRate} Hz`);
    assert.equal(audio.volume, 1);

    // Drawn: the window shows the menu, not a black page.
    assert.ok(await litShare(page) > 0.9, 'a black page');

    await tapNode(page, 'play');
    await page.waitForFunction(() => window.dayloop.scene() === 'GamePlaySceneSelection', null, { timeout: 10000 });
    assert.ok(requests.some((url) => selection.test(url)), 'its pictures are fetched when it opens');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

test('the canvas fills the window in device pixels, a landscape window shows the portrait game at full height',
  async () => {
    // Pictures at twice the design size where the canvas has the pixels for them (more than 1.25
    // times the design's width), else those of the design size (under assets/1x/).
    const cases = [
      { viewport: { width: 390, height: 844 }, ratio: 3, css: [390, 844, 0], pixels: [1170, 2532], set: 'double' },
      { viewport: { width: 1280, height: 720 }, ratio: 1, css: [480, 720, 400], pixels: [480, 720], set: '1x' },
      { viewport: { width: 1024, height: 768 }, ratio: 2, css: [512, 768, 256], pixels: [1024, 1536], set: 'double' },
      { viewport: { width: 600, height: 600 }, ratio: 1.5, css: [600, 600, 0], pixels: [900, 900], set: 'double' },
    ];
    for (const c of cases) {
      const page = await openPage(using.browser, { viewport: c.viewport, deviceScaleFactor: c.ratio });
      const pictures = [];
      page.on('request', (request) => request.url().endsWith('.png') && pictures.push(request.url()));
      await page.goto(using.server.url);
      // The splash's pictures, the first the game shows.
      await page.waitForFunction(() => window.dayloop.scene() === 'Splash', null, { polling: 50 });
      await page.waitForFunction(() => window.dayloop.frames().firstDrawnAt !== null);
      const shown = await page.$eval('#game', (canvas) => {
        const box = canvas.getBoundingClientRect();
        return [[Math.round(box.width), Math.round(box.height), Math.round(box.left)], [canvas.width, canvas.height]];
      });
      assert.deepEqual(shown, [c.css, c.pixels], JSON.stringify(c.viewport));
      assert.ok(pictures.length > 0);
      const sets = new Set(pictures.map((url) => (url.includes('/assets/1x/') ? '1x' : 'double')));
      assert.deepEqual([...sets], [c.set], `${JSON.stringify(c.viewport)}: ${pictures.join(' ')}`);
      await page.context().close();
    }
    // And it follows the window.
    const page = await openPage(using.browser, { viewport: { width: 400, height: 700 } });
    await page.goto(using.server.url);
    await page.waitForFunction(() => window.dayloop.scene() !== '');
    await page.setViewportSize({ width: 1400, height: 700 });
    await page.waitForFunction(() => document.getElementById('game').width === 467);
    await page.context().close();
  });

test('only the first finger down touches; the page neither scrolls, zooms nor opens a menu', async () => {
  const page = await openPage(using.browser, phone);
  await start(page);
  const cdp = await page.context().newCDPSession(page);
  const at = async (p) => page.evaluate((path) => window.dayloop.pointAt(path), p);
  const play = await at('play');
  const empty = await page.evaluate(() => window.dayloop.designAt(40, 900));
  const point = (p, id) => ({ x: p.x, y: p.y, id });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(empty, 1)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(empty, 1), point(play, 2)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point(empty, 1)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.dayloop.scene()), 'MainMenu', 'the second finger tapped play');

  const style = await page.$eval('#game', (canvas) => {
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return { touchAction: getComputedStyle(canvas).touchAction, menuPrevented: menu.defaultPrevented,
      overflow: getComputedStyle(document.body).overflow };
  });
  assert.deepEqual(style, { touchAction: 'none', menuPrevented: true, overflow: 'hidden' });

  // The mouse is a finger too.
  const target = await at('play');
  await page.mouse.click(target.x, target.y);
  await page.waitForFunction(() => window.dayloop.scene() === 'GamePlaySceneSelection', null, { timeout: 10000 });
  await page.context().close();
});

test('Escape is the back key, and the exit dialog\'s yes ends the game on the page', async () => {
  const page = await openPage(using.browser, phone);
  await start(page);
  await waitForTrace(page, /^7\.\d+ set touchState true$/);
  await page.keyboard.press('Escape');
  await waitForTrace(page, /anim exitMenu exitIn loop=0$/);
  await page.waitForTimeout(1000);
  await tapNode(page, 'bg/yes');
  await page.waitForSelector('#ended', { state: 'visible', timeout: 10000 });
  assert.equal(await page.evaluate(() => window.dayloop.audio().music), null);
  // A touch or a key after the end does no harm.
  await page.touchscreen.tap(100, 100);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(200);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// The share of the page's pixels that are not black.
async function litShare(page) {
  const shown = decodePng(await page.screenshot());
  let lit = 0;
  for (let i = 0; i < shown.rgba.length; i += 4)
    if (shown.rgba[i] + shown.rgba[i + 1] + shown.rgba[i + 2] > 60) ++lit;
  return lit / (shown.width * shown.height);
}

test('a hidden tab is the game in the background (its clock and sound stand still), and a lost GL context comes back',
  async () => {
  const page = await openPage(using.browser, phone);
  await start(page);
  await tapDesign(page, 40, 900);
  await page.waitForFunction(() => window.dayloop.audio().context === 'running');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const stopped = await page.evaluate(() => window.dayloop.time());
  await page.waitForTimeout(600);
  assert.equal(await page.evaluate(() => window.dayloop.time()), stopped);
  assert.equal((await page.evaluate(() => window.dayloop.audio())).context, 'suspended');
  await setHidden(false);
  await page.waitForFunction((t) => window.dayloop.time() > t + 0.2, stopped);
  await page.waitForFunction(() => window.dayloop.audio().context === 'running');

  // The browser takes the canvas's WebGL context and gives it back: the game is drawn again.
  await page.evaluate(() => {
    window.loseContext = document.getElementById('game').getContext('webgl').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => document.getElementById('game').getContext('webgl').isContextLost());
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !document.getElementById('game').getContext('webgl').isContextLost());
  await page.waitForTimeout(300);
  assert.ok(await litShare(page) > 0.9, 'not drawn again');
  assert.deepEqual(page.consoleLines.filter((line) => line.startsWith('error')), []);
  await page.context().close();
});

test('settings are kept whole in the page\'s storage, read at the next start, and a refusing storage costs a line',
  async () => {
    const page = await openPage(using.browser, phone);
    await start(page);
    await tapDesign(page, 550, 46.17); // the music button: off
    await waitForTrace(page, /set soundState false$/);
    await page.waitForFunction(() => /"soundState": false/.test(localStorage.getItem('dayloop/settings.json') || ''));
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('dayloop/settings.json')));
    assert.equal(stored.soundState, false);
    assert.equal(stored.touchState, true);

    // A host that has a gate of its own switches the game's off in the settings: read from the
    // storage at the next start, the "more" button opens the parents' panel without a question.
    await page.evaluate(() => {
      const settings = JSON.parse(localStorage.getItem('dayloop/settings.json'));
      settings.parentGate = false;
      localStorage.setItem('dayloop/settings.json', JSON.stringify(settings));
    });
    await page.reload();
    await waitForTrace(page, /entered MainMenu$/);
    await waitForTrace(page, /^7\.\d+ set touchState true$/);
    await tapNode(page, 'more');
    await waitForTrace(page, / parents open$/);
    assert.doesNotMatch(await trace(page), / gate ask /);

    // Storage full or switched off: the game plays on, its settings in memory, and says so once.
    await page.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    page.consoleLines.length = 0;
    await page.reload();
    await waitForTrace(page, /entered MainMenu$/);
    const lines = page.consoleLines.filter((line) => line.includes('settings'));
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.match(lines[0], /No space left/);
    await page.context().close();
  });

test('host messages go to the page, its answers come back, and a link opens in a new tab after the gate',
  async () => {
    const page = await openPage(using.browser, phone);
    await page.addInitScript(() => {
      window.hostMessages = [];
      window.addEventListener('dayloop:host', (event) => window.hostMessages.push(event.detail));
    });
    await start(page);
    const sent = [...(await trace(page)).matchAll(/ host-out (.*)$/gm)].map((match) => match[1]);
    assert.ok(sent.some((text) => text.includes('loadAdMobBanner')), sent.join('\n'));
    assert.deepEqual(await page.evaluate(() => window.hostMessages), sent);
    const answer = '{"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}}';
    await page.evaluate((text) => window.dayloop.hostIn(text), answer);
    await waitForTrace(page, / host-in \{"calling_method_name":"returnFromBanner"/);

    // The notice's link to the privacy policy, behind the parent gate, with real touches: the
    // policy ships with the game and opens from the site's copy of the assets.
    await waitForTrace(page, /^7\.\d+ set touchState true$/);
    await tapNode(page, 'privacyBtn');
    await page.waitForTimeout(1000);
    await tapNode(page, 'modal/link');
    await waitForTrace(page, / gate ask \w+ times \w+$/);
    const [, a, b] = (await trace(page)).match(/ gate ask (\w+) times (\w+)$/m);
    const tab = page.context().waitForEvent('page');
    for (const digit of String(numberOf(a) * numberOf(b)))
      await tapNode(page, `key${digit}`);
    await tapNode(page, 'keyTick');
    await waitForTrace(page, / opened page privacy\/policy\.html$/);
    const opened = await tab;
    await opened.waitForLoadState();
    assert.equal(opened.url(), `${using.server.url}assets/privacy/policy.html`);
    assert.match(await opened.content(), /privacy/i);
    await page.context().close();
  });

test('the voice rule holds in the page: lines never sound over each other, effects step back under one',
  async () => {
    const page = await openPage(using.browser, phone);
    await start(page);
    await tapDesign(page, 40, 900);
    await page.waitForFunction(() => window.dayloop.audio().context === 'running');
    const voices = ['sounds/welcome .wav', 'sounds/letsPlay.mp3'];
    const effect = 'sounds/selection.mp3';
    // Decoded once first, so that the lines come in the order asked.
    await page.evaluate((names) => names.forEach((name) => window.dayloop.playSound(name)), [...voices, effect]);
    await page.waitForTimeout(2500);

    // The second line is asked for while the first speaks (again, on a machine too busy for that).
    for (let tries = 0; tries < 3; ++tries) {
      const asked = await page.evaluate(([first, tap]) => {
        window.dayloop.playSound(first);
        window.dayloop.playSound(tap);
        return window.dayloop.audio().now;
      }, [voices[0], effect]);
      await page.waitForFunction((t) => window.dayloop.audio().now > t + 0.2, asked, { polling: 10 });
      const late = await page.evaluate(([second, t]) => {
        window.dayloop.playSound(second);
        return window.dayloop.audio().now - t;
      }, [voices[1], asked]);
      if (late < 1.0) break;
      await page.waitForTimeout(2000);
    }
    await page.waitForTimeout(300);
    // The last schedule of each.
    const sounds = (await page.evaluate(() => window.dayloop.audio().sounds)).slice(-3);
    assert.deepEqual(sounds.map((sound) => sound.name).sort(), [...voices, effect].sort());
    const [first, second] = voices.map((name) => sounds.find((sound) => sound.name === name));
    const tap = sounds.find((sound) => sound.name === effect);
    const gainAt = (sound, t) => {
      let gain = null;
      for (let i = 0; i < sound.ramps.length; i += 4) {
        const [at, from, until, to] = sound.ramps.slice(i, i + 4);
        if (t < at) break;
        gain = until <= at || t >= until ? (until <= at ? from : to) : from + (to - from) * (t - at) / (until - at);
      }
      return gain;
    };
    // The first line makes way for the second: faded out and cut off before the second starts.
    assert.ok(first.stop < first.start + 1.4, `not cut short: ${JSON.stringify(first)}`);
    assert.ok(second.start >= first.stop - 1e-6, `${second.start} < ${first.stop}`);
    assert.ok(gainAt(first, first.stop) < 1e-3, JSON.stringify(first.ramps));
    // The tap's sound plays under the first line at the duck's gain (8 dB down).
    const ducked = gainAt(tap, tap.ramps[0]); // its schedule from the second line on
    assert.ok(Math.abs(ducked - 10 ** (-8 / 20)) < 0.01, `${ducked}: ${JSON.stringify(tap.ramps)}`);

    // Two lines asked at one moment: the newer one speaks, the other is never heard.
    await page.waitForTimeout(1500);
    await page.evaluate((names) => names.forEach((name) => window.dayloop.playSound(name)), voices);
    await page.waitForTimeout(300);
    const [older, newer] = (await page.evaluate(() => window.dayloop.audio().sounds)).slice(-2)
      .sort((a, b) => voices.indexOf(a.name) - voices.indexOf(b.name));
    assert.equal(older.start, Infinity, JSON.stringify(older));
    assert.ok(Number.isFinite(newer.start));
    await page.context().close();
  });

test('a screen waits for its pictures, showing that it loads, and a sound that cannot be had is one line',
  async () => {
    const page = await openPage(using.browser, phone);
    await page.route('**/assets/sounds/bg.mp3', (route) => route.fulfill({ status: 404 }));
    await start(page);
    await tapDesign(page, 40, 900);
    await page.route(/\/assets\/(1x\/)?selection\//, async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.continue();
    });
    await tapNode(page, 'play');
    await page.waitForSelector('#loading', { state: 'visible', timeout: 10000 });
    const held = await page.evaluate(() => window.dayloop.time());
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.dayloop.time()), held, 'the game went on without its pictures');
    await page.waitForSelector('#loading', { state: 'hidden', timeout: 10000 });
    await page.waitForFunction(() => window.dayloop.scene() === 'GamePlaySceneSelection');
    await page.waitForFunction((t) => window.dayloop.time() > t + 0.5, held);

    const lines = page.consoleLines.filter((line) => line.includes('bg.mp3'));
    assert.deepEqual(lines, ['error: sound sounds/bg.mp3: assets/sounds/bg.mp3: HTTP 404; not played']);
    await page.context().close();
  });
