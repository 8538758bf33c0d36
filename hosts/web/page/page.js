'use strict';
// The page around the game (dayloop.js and .wasm, built from the same C++ as every other host).
//
//   index.html                      the game in real time: the canvas fills the window (a
//                                   landscape window shows the portrait game at full height),
//                                   touches and the mouse are the finger, Escape is the back key
//   index.html?script=PATH&seed=N   plays a runner script (a file of this site) on the virtual
//                                   clock, writes its trace into <pre id="trace"> and sets the
//                                   title to "done" at the end, or "failed: REASON"
//   &banner-height=N                answers the game's banner requests with N, as the runner's
//                                   --banner-height does
//   &shot-scale=2                   a script's shots (the canvas) at twice the design size
//   &trace=1                        the game in real time writes its trace too
//
// Node files come in one pack before the game starts; pictures and sounds are fetched when the
// game first needs each one, and the game is held (showing that it is loading) until a screen's
// pictures have come. Settings live in localStorage. Messages for the host layer are sent to the
// page as "dayloop:host" events on window; window.dayloop.hostIn(TEXT) answers them.
(() => {
  const DESIGN = { width: 640, height: 960 };
  const MAX_SCRIPT_BYTES = 16 << 20; // as the runner reads them
  // What the game may open, after its parent gate: web pages and the store's app.
  const LINK_SCHEMES = ['https:', 'http:', 'market:'];
  const Script = { PLAYING: 0, SHOT: 1, DONE: 2, FAILED: 3 };
  const Frame = { WAITED: 0, DRAWN: 1, LOADING: 2, ENDED: 3 };
  const Touch = { DOWN: 0, MOVE: 1, UP: 2, CANCEL: 3 };
  const Log = { DEBUG: 0, ERROR: 1, MISSING: 2 };
  // Loading that ends sooner than this is not worth a flash of the notice.
  const LOADING_NOTICE_AFTER_MS = 150;

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('game');
  const traceView = document.getElementById('trace');
  const loadingNotice = document.getElementById('loading');
  const endedNotice = document.getElementById('ended');
  let game = null; // the module, once made

  function fail(reason) {
    document.title = 'failed: ' + reason;
    console.warn('error: ' + reason);
  }

  // A name under the asset folder as an address of this site ("sounds/welcome .wav").
  function assetAddress(name) {
    return 'assets/' + name.split('/').map(encodeURIComponent).join('/');
  }

  async function fetchOrThrow(address) {
    const response = await fetch(address);
    if (!response.ok) throw new Error(`${address}: HTTP ${response.status}`);
    return response;
  }

  // --- what the C++ side calls (hosts/web/PageCalls.cpp) ------------------------------------------

  const downloads = {
    settled: [], // resolved whenever a download ends
    ended() {
      for (const resolve of this.settled.splice(0)) resolve();
    },
    next() {
      return new Promise((resolve) => this.settled.push(resolve));
    },
  };

  function writeFile(path, bytes) {
    game.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    game.FS.writeFile(path, bytes);
  }

  function fetchPicture(name) {
    fetchOrThrow(assetAddress(name))
      .then((response) => response.arrayBuffer())
      .then(
        (bytes) => {
          writeFile('/assets/' + name, new Uint8Array(bytes));
          game.ccall('dayloop_arrived', null, ['string', 'number', 'string'], [name, 1, '']);
        },
        (error) => {
          const why = String(error.message || error).replace(/^.*: /, '');
          game.ccall('dayloop_arrived', null, ['string', 'number', 'string'], [name, 0, why]);
        })
      .finally(() => downloads.ended());
  }

  // Sound through Web Audio. The context starts suspended until the first touch (browsers allow
  // sound only after one) and is suspended again while the tab is hidden.
  class PageAudio {
    constructor() {
      this.context = null;
      this.buffers = new Map(); // name -> Promise<AudioBuffer or null>
      this.effects = new Map(); // id -> its buffer, nodes and schedule
      this.schedules = new Map(); // id -> the last schedule of the last sounds, for the page's tests
      this.nextId = 1;
      this.generation = 0; // stopAllEffects() drops effects still loading
      this.music = { name: null, source: null, serial: 0 };
      this.volume = 1;
      this.hidden = document.hidden;
    }

    ready() {
      if (this.context) return this.context;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      this.context = new Context();
      this.musicGain = this.context.createGain();
      this.musicGain.gain.value = this.volume;
      this.musicGain.connect(this.context.destination);
      return this.context;
    }

    unlock() {
      const context = this.ready();
      if (context && context.state === 'suspended' && !this.hidden) context.resume();
    }

    setHidden(hidden) {
      this.hidden = hidden;
      if (!this.context) return;
      if (hidden) this.context.suspend();
      else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
        this.context.resume();
    }

    // Decoded once; a sound that cannot be had is one line, and silence.
    buffer(name) {
      if (!this.buffers.has(name)) {
        const context = this.ready();
        this.buffers.set(name, fetchOrThrow(assetAddress(name))
          .then((response) => response.arrayBuffer())
          .then((bytes) => context.decodeAudioData(bytes))
          .catch((error) => {
            page.log(Log.ERROR, `sound ${name}: ${error.message || error}; not played`);
            return null;
          }));
      }
      return this.buffers.get(name);
    }

    // Decoded, then handed to the game's voice rule, which says when it starts and how loud it is
    // from moment to moment (schedule()).
    playEffect(id, name, loop, pitch, pan, gain) {
      const context = this.ready();
      if (!context) return game._dayloop_sound_dropped(id);
      const generation = this.generation;
      const asked = performance.now();
      this.buffer(name).then((buffer) => {
        // Late by more than a moment, a tap's sound would answer nothing the child did.
        if (!buffer || generation !== this.generation || (!loop && performance.now() - asked > 1000)) {
          game._dayloop_sound_dropped(id);
          return;
        }
        const level = context.createGain();
        level.gain.value = gain > 0 ? Math.min(gain, 1) : 0;
        const rule = context.createGain(); // the voice rule's part
        rule.gain.value = 0;
        const panner = context.createStereoPanner();
        panner.pan.value = Number.isFinite(pan) ? Math.max(-1, Math.min(1, pan)) : 0;
        level.connect(rule).connect(panner).connect(context.destination);
        const rate = pitch > 0.25 && pitch < 4 ? pitch : 1;
        this.effects.set(id, { name, buffer, loop, rate, level, rule, source: null, start: null });
        game._dayloop_sound_ready(id, buffer.duration, context.currentTime);
      });
    }

    // Sound `id` from the voice rule: its start, its gain as ramps [at, from, until, to, ...] and
    // where it is cut off, on the context's clock. A start of Infinity: it gave way unheard.
    schedule(id, start, stop, ramps) {
      const sound = this.effects.get(id);
      if (!sound) return;
      this.schedules.delete(id);
      this.schedules.set(id, { name: sound.name, start, ramps: Array.from(ramps), stop });
      if (this.schedules.size > 32) this.schedules.delete(this.schedules.keys().next().value);
      if (!Number.isFinite(start)) {
        if (sound.source) sound.source.stop();
        this.effects.delete(id);
        return;
      }
      const context = this.context;
      if (sound.source === null || sound.start !== start) {
        // Not started yet and moved (a waiting line behind a newer one): made again.
        if (sound.source) sound.source.stop();
        const source = context.createBufferSource();
        source.buffer = sound.buffer;
        source.loop = sound.loop;
        source.playbackRate.value = sound.rate;
        source.connect(sound.level);
        source.onended = () => {
          if (this.effects.get(id)?.source === source) this.effects.delete(id);
        };
        source.start(Math.max(start, context.currentTime));
        sound.source = source;
        sound.start = start;
      }
      const gain = sound.rule.gain;
      gain.cancelScheduledValues(0);
      for (let i = 0; i + 3 < ramps.length; i += 4) {
        gain.setValueAtTime(ramps[i + 1], ramps[i]);
        if (ramps[i + 2] > ramps[i]) gain.linearRampToValueAtTime(ramps[i + 3], ramps[i + 2]);
      }
      if (Number.isFinite(stop)) sound.source.stop(Math.max(stop, context.currentTime));
    }

    stopAllEffects() {
      this.generation++;
      for (const sound of this.effects.values()) sound.source?.stop();
      this.effects.clear();
    }

    // From its start, as the mixer does; a loop plays the whole decoded file again and again.
    playMusic(name, loop) {
      this.stopMusic();
      const context = this.ready();
      if (!context) return;
      const serial = ++this.music.serial;
      this.music.name = name;
      this.buffer(name).then((buffer) => {
        if (!buffer || serial !== this.music.serial) return;
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(this.musicGain);
        source.start();
        this.music.source = source;
      });
    }

    stopMusic() {
      this.music.serial++;
      if (this.music.source) this.music.source.stop();
      this.music.source = null;
      this.music.name = null;
    }

    setMusicVolume(volume) {
      this.volume = volume;
      if (this.musicGain) this.musicGain.gain.value = volume;
    }

    // For the page's tests: what is heard now.
    state() {
      const source = this.music.source;
      return {
        context: this.context ? this.context.state : 'none',
        music: source ? this.music.name : null,
        musicLoops: source ? source.loop : false,
        musicSamples: source ? source.buffer.length : 0,
        musicRate: source ? source.buffer.sampleRate : 0,
        volume: this.volume,
        now: this.context ? this.context.currentTime : 0,
        sounds: [...this.schedules.values()],
      };
    }
  }

  const page = {
    fetchPicture,
    audio: new PageAudio(),
    hostOut(text) {
      window.dispatchEvent(new CustomEvent('dayloop:host', { detail: text }));
    },
    // An address, or a page of this site (the game's shipped pages, under assets/).
    openLink(url) {
      let scheme = '';
      try {
        scheme = new URL(url, location.href).protocol;
      } catch (error) {
        scheme = '';
      }
      if (!LINK_SCHEMES.includes(scheme)) {
        page.log(Log.ERROR, `link ${url}: not opened (only ${LINK_SCHEMES.join(' ')})`);
        return;
      }
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    storageGet(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (error) {
        return null;
      }
    },
    // One setItem: the storage holds the old text or the new one, never a part.
    storagePut(key, text) {
      try {
        window.localStorage.setItem(key, text);
        return null;
      } catch (error) {
        return String(error.name || error);
      }
    },
    // A text for the C++ side: a copy on its heap that it frees, or 0 for null.
    heapCopy(text) {
      if (text === null) return 0;
      const size = game.lengthBytesUTF8(text) + 1;
      const copy = game._malloc(size);
      game.stringToUTF8(text, copy, size);
      return copy;
    },
    log(kind, line) {
      if (kind === Log.DEBUG) console.log('log ' + line);
      else console.warn((kind === Log.MISSING ? 'missing: ' : 'error: ') + line);
    },
  };

  // --- the assets -----------------------------------------------------------------------------------

  // The asset list and the node files' pack, fetched while the module compiles.
  function fetchAssetList() {
    return Promise.all([
      fetchOrThrow('assets.json').then((response) => response.json()),
      fetchOrThrow('core.pack').then((response) => response.arrayBuffer()),
    ]);
  }

  // The node files from their pack; every picture and sound listed as an empty file until it comes.
  function loadAssetList([list, pack]) {
    const bytes = new Uint8Array(pack);
    let at = 0;
    for (const [name, size] of list.core) {
      if (at + size > bytes.length) throw new Error('core.pack is shorter than assets.json says');
      writeFile('/assets/' + name, bytes.subarray(at, at + size));
      at += size;
    }
    for (const name of [...Object.keys(list.pictures), ...list.sounds]) writeFile('/assets/' + name, new Uint8Array(0));
    game.FS.writeFile('/assets.json', JSON.stringify({ pictures: list.pictures }));
  }

  async function picturesHere() {
    while (game._dayloop_pending() > 0) await downloads.next();
  }

  // --- a script on the virtual clock ---------------------------------------------------------------

  // Only a file of this site: the parameter is outside text.
  function scriptAddress(path) {
    const address = new URL(path, location.href);
    if (address.origin !== location.origin) throw new Error(`${path} is not on this site`);
    return address.href;
  }

  function wholeNumber(name, text, fallback) {
    if (text === null) return fallback;
    if (!/^\d{1,9}$/.test(text)) throw new Error(`${name} takes a whole number`);
    return Number(text);
  }

  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  // Lets the browser run what waits (downloads, painting) between slices of a script.
  function nextTurn() {
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  function showTrace() {
    const text = game.ccall('dayloop_trace', 'string');
    if (text) traceView.append(text);
  }

  // The canvas is a shot's size: the design's, times `shotScale` (2 shows the pictures at their
  // full resolution, as the runner's --shot-scale 2).
  async function playScript(text, seed, bannerHeight, shotScale) {
    document.body.classList.add('script');
    canvas.width = DESIGN.width * shotScale;
    canvas.height = DESIGN.height * shotScale;
    canvas.style.width = DESIGN.width + 'px';
    canvas.style.height = DESIGN.height + 'px';
    // On the heap, not the stack: a script may be long.
    const copy = page.heapCopy(text);
    const refused = game.ccall('dayloop_start', 'string', ['number', 'number', 'number', 'number', 'number', 'number'],
      [copy, seed, bannerHeight, canvas.width, canvas.height, 1]);
    game._free(copy);
    if (refused) return fail(refused);
    window.dayloop.shots = [];
    window.dayloop.shotPictures = new Map(); // name -> {width, height, rgba}
    for (;;) {
      const state = game._dayloop_advance(2000);
      showTrace();
      if (state === Script.DONE) {
        document.title = 'done';
        return;
      }
      if (state === Script.FAILED) return fail(game.ccall('dayloop_failure', 'string'));
      if (state === Script.SHOT) {
        await picturesHere();
        const name = game.ccall('dayloop_shot_name', 'string');
        const pixels = game._dayloop_shot();
        const width = game._dayloop_shot_width(), height = game._dayloop_shot_height();
        window.dayloop.shots.push(name);
        window.dayloop.shotPictures.set(name, { width, height, rgba: game.HEAPU8.slice(pixels, pixels + width * height * 4) });
      }
      await nextTurn();
    }
  }

  // --- the game in real time -----------------------------------------------------------------------

  // The canvas over the whole window in device pixels, as the phone's screen; on a landscape
  // window the portrait game at full height, with black beside it.
  function fitCanvas() {
    const width = window.innerWidth, height = window.innerHeight;
    const ratio = window.devicePixelRatio || 1;
    const shownWidth = width > height ? Math.min(width, Math.round(height * DESIGN.width / DESIGN.height)) : width;
    canvas.style.width = shownWidth + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((width - shownWidth) / 2) + 'px';
    canvas.style.top = '0px';
    canvas.width = Math.max(1, Math.round(shownWidth * ratio));
    canvas.height = Math.max(1, Math.round(height * ratio));
  }

  function canvasPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * canvas.width / box.width, (event.clientY - box.top) * canvas.height / box.height];
  }

  function listen() {
    const down = new Set(); // pointers that are down on the canvas
    const send = (kind, event) => {
      const [x, y] = canvasPoint(event);
      game._dayloop_touch(kind, event.pointerId, x, y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      page.audio.unlock();
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      if (event.pointerId < 0) return;
      down.add(event.pointerId);
      canvas.setPointerCapture(event.pointerId);
      send(Touch.DOWN, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (down.has(event.pointerId)) send(Touch.MOVE, event);
    });
    const end = (kind) => (event) => {
      if (!down.delete(event.pointerId)) return;
      send(kind, event);
    };
    canvas.addEventListener('pointerup', end(Touch.UP));
    canvas.addEventListener('pointercancel', end(Touch.CANCEL));
    canvas.addEventListener('lostpointercapture', end(Touch.CANCEL));
    for (const name of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
      canvas.addEventListener(name, (event) => event.preventDefault());

    window.addEventListener('keydown', (event) => {
      page.audio.unlock();
      if (event.key === 'Escape' || event.key === 'Backspace') event.preventDefault();
    });
    window.addEventListener('keyup', (event) => {
      if (event.key === 'Escape') game._dayloop_key(0);
      else if (event.key === 'Backspace') game._dayloop_key(1);
    });
    const visibility = () => {
      page.audio.setHidden(document.hidden);
      game._dayloop_visible(document.hidden ? 0 : 1);
    };
    document.addEventListener('visibilitychange', visibility);
    window.addEventListener('pagehide', () => game._dayloop_visible(0));
    window.addEventListener('resize', () => {
      fitCanvas();
      game._dayloop_resize(canvas.width, canvas.height);
    });
  }

  // How long the game's frames take (stepped and drawn), and when the first was drawn.
  const frameTimes = {
    firstDrawnAt: null, // performance.now() at the end of the first drawn frame
    recent: [], // milliseconds, the last 120 frames
    note(began) {
      const now = performance.now();
      if (this.firstDrawnAt === null) this.firstDrawnAt = now;
      this.recent.push(now - began);
      if (this.recent.length > 120) this.recent.shift();
    },
  };

  function playRealTime(seed, bannerHeight, traced) {
    fitCanvas();
    if (traced) document.body.classList.add('script');
    const refused = game.ccall('dayloop_start', 'string', ['number', 'number', 'number', 'number', 'number', 'number'],
      [0, seed, bannerHeight, canvas.width, canvas.height, traced ? 1 : 0]);
    if (refused) return fail(refused);
    listen();
    if (document.hidden) game._dayloop_visible(0);
    let loadingSince = null;
    const frame = (milliseconds) => {
      const began = performance.now();
      const result = game._dayloop_frame(milliseconds / 1000);
      if (result === Frame.DRAWN) frameTimes.note(began);
      if (traced) showTrace();
      if (result === Frame.LOADING) loadingSince = loadingSince === null ? milliseconds : loadingSince;
      else loadingSince = null;
      loadingNotice.hidden = loadingSince === null || milliseconds - loadingSince < LOADING_NOTICE_AFTER_MS;
      if (result === Frame.ENDED) {
        page.audio.stopAllEffects();
        page.audio.stopMusic();
        endedNotice.hidden = false;
        return;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // --- start ---------------------------------------------------------------------------------------

  function onPage(canvasPixels) {
    if (!canvasPixels) return null;
    const [x, y] = canvasPixels.split(' ').map(Number);
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height };
  }

  window.dayloop = {
    hostIn(text) {
      game.ccall('dayloop_host_in', null, ['string'], [String(text)]);
    },
    scene() {
      return game ? game.ccall('dayloop_scene', 'string') : '';
    },
    // Where a node of the running screen (a runner path), or a design point, is on the page in
    // CSS pixels; null when there is no such node.
    pointAt(path) {
      return onPage(game.ccall('dayloop_node_at', 'string', ['string'], [path]));
    },
    designAt(x, y) {
      return onPage(game.ccall('dayloop_design_at', 'string', ['number', 'number'], [x, y]));
    },
    time: () => game._dayloop_time(),
    playSound(path) {
      game.ccall('dayloop_play_sound', null, ['string'], [path]);
    },
    audio: () => page.audio.state(),
    frames: () => ({ firstDrawnAt: frameTimes.firstDrawnAt, recent: [...frameTimes.recent] }),
    // Milliseconds a frame, stepped and drawn `count` times in a row (after a script, for speed figures).
    timeFrames: (count) => game._dayloop_time_frames(count),
    // A shot of a script, as base64 of its RGBA pixels (for the page's tests).
    shotPicture(name) {
      const shot = this.shotPictures?.get(name);
      if (!shot) return null;
      let text = '';
      for (let i = 0; i < shot.rgba.length; i += 0x8000) text += String.fromCharCode(...shot.rgba.subarray(i, i + 0x8000));
      return { width: shot.width, height: shot.height, rgba: btoa(text) };
    },
  };

  async function main() {
    let script = null, seed = 1, bannerHeight = -1, shotScale = 1;
    try {
      seed = wholeNumber('seed', params.get('seed'), 1);
      bannerHeight = wholeNumber('banner-height', params.get('banner-height'), -1);
      shotScale = wholeNumber('shot-scale', params.get('shot-scale'), 1);
      if (shotScale !== 1 && shotScale !== 2) throw new Error('shot-scale takes 1 or 2');
      if (params.has('script')) {
        const response = await fetchOrThrow(scriptAddress(params.get('script')));
        script = await response.text();
        if (script.length > MAX_SCRIPT_BYTES) throw new Error(`the script is larger than ${MAX_SCRIPT_BYTES} bytes`);
      }
      loadingNotice.hidden = false;
      const assets = fetchAssetList();
      assets.catch(() => {}); // taken up below, once the module is made
      game = await createDayLoop({ dayloopPage: page });
      loadAssetList(await assets);
      loadingNotice.hidden = true;
    } catch (error) {
      loadingNotice.hidden = true;
      return fail(String(error.message || error));
    }
    if (script !== null) await playScript(script, seed, bannerHeight, shotScale);
    else playRealTime(seed, bannerHeight, params.get('trace') === '1');
  }

  main();
})();
