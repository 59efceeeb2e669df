// Starts Brixel in the page: checks what the browser must offer, downloads the game (its own
// progress bar, before the game's launcher counts), checks the data package, mounts the saves
// from the browser's storage and writes them back after every save, and turns any failure into
// a plain message on the page.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  let failed = false;

  function fail(text) {
    if (failed) return;
    failed = true;
    $('boot').hidden = true;
    $('canvas').hidden = true;
    const m = $('message');
    m.textContent = text;
    m.hidden = false;
    console.log('[page] stopped: ' + text.replace(/\n/g, ' '));
  }

  let noteShown = false;
  function noteOnce(text) {
    if (noteShown) return;
    noteShown = true;
    const n = $('note');
    n.textContent = text;
    n.hidden = false;
    console.log('[page] ' + text);
    setTimeout(() => { n.hidden = true; }, 8000);
  }

  // When each step of the start was done, in ms since the page began loading (told with the
  // start line, where the browser test reads them).
  const marks = {};
  const mark = (what) => { marks[what] = Math.round(performance.now()); };

  function progress(fraction) {
    const pct = Math.floor(fraction * 100);
    $('fill').style.width = pct + '%';
    $('status').textContent = 'Brixel ' + pct + ' %';
  }

  // 32-bit FNV-1a: enough to tell a damaged or cut download (the page may not be in a secure
  // context, where crypto.subtle is missing).
  function fnv1a(bytes) {
    let h = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i++) {
      h ^= bytes[i];
      h = Math.imul(h, 0x01000193) >>> 0;
    }
    return ('0000000' + h.toString(16)).slice(-8);
  }

  async function download(file, onBytes) {
    let response;
    try {
      response = await fetch(file.name, { cache: 'no-cache' });
    } catch (e) {
      throw new Error('could not be downloaded (' + e.message + ')');
    }
    if (!response.ok) throw new Error('could not be downloaded (HTTP ' + response.status + ')');
    const parts = [];
    let got = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    if (got !== file.size || fnv1a(bytes) !== file.fnv1a)
      throw new Error('arrived damaged (' + got + ' of ' + file.size + ' bytes, or other bytes than built)');
    return bytes;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(src + ' could not be loaded'));
      document.body.appendChild(s);
    });
  }

  // Saves live in /data, an IndexedDB-backed folder. It is read in before the game starts and
  // written back after each save (the game writes a temporary file and renames it over the old).
  function mountSaves(Module) {
    const FS = Module.FS;
    FS.mkdir('/data');
    let persistent = true;
    try {
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
    } catch (e) {
      persistent = false;
    }
    const refused = (why) => {
      persistent = false;
      noteOnce('This browser does not keep the game\'s saves here, so progress lasts only until the page closes.');
      console.log('[page] storage refused: ' + why);
    };
    let syncing = false, again = false;
    const sync = () => {
      if (!persistent) return;
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, (err) => {
        syncing = false;
        if (err) return refused(err);
        console.log('[page] saves stored');
        if (again) { again = false; sync(); }
      });
    };
    let queued = false;
    const soon = (path) => {
      if (!path || !String(path).startsWith('/data/') || queued) return;
      queued = true;
      setTimeout(() => { queued = false; sync(); }, 0);
    };
    // The file system's own calls, wrapped: the game's renames, writes and deletes go through them.
    const rename = FS.rename, write = FS.write, unlink = FS.unlink;
    FS.rename = (from, to) => { const r = rename(from, to); soon(to); return r; };
    FS.write = (stream, ...rest) => { const r = write(stream, ...rest); soon(stream.path); return r; };
    FS.unlink = (path) => { const r = unlink(path); soon(path); return r; };
    if (!persistent) return refused('IndexedDB file system unavailable');
    Module.addRunDependency('brixel-saves');
    FS.syncfs(true, (err) => {
      if (err) refused(err);
      mark('saves read');
      Module.removeRunDependency('brixel-saves');
    });
  }

  // Browsers start sound only after the player touches the page.
  function resumeAudioOnTouch(Module) {
    const resume = () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown'])
      window.addEventListener(type, resume, { capture: true, passive: true });
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return fail('Brixel cannot run in this browser: WebAssembly is switched off or not available.');

    let manifest;
    try {
      const r = await fetch('manifest.json', { cache: 'no-cache' });
      if (!r.ok) throw new Error('HTTP ' + r.status);
      manifest = await r.json();
    } catch (e) {
      return fail('Brixel could not be downloaded (manifest.json: ' + e.message + ').\nReload the page to try again.');
    }
    const total = manifest.wasm.size + manifest.data.size;
    let got = 0;
    const onBytes = (n) => { got += n; progress(Math.min(1, got / total)); };
    // The code compiles as soon as it is here, while the data still downloads and the scripts load.
    const refused = (e) => fail('Brixel cannot run in this browser: its WebAssembly code was refused (' + e.message + ').');
    let compiled, data;
    try {
      const code = download(manifest.wasm, onBytes).catch((e) => { throw new Error('The game code ' + e.message); });
      compiled = code.then((bytes) => {
        mark('code downloaded');
        return WebAssembly.compile(bytes).then((m) => { mark('code compiled'); return m; });
      });
      compiled.catch(() => {});
      const both = Promise.all([
        code,
        download(manifest.data, onBytes).catch((e) => { throw new Error('The game data ' + e.message); }),
      ]);
      both.catch(() => {});
      // The first WebGL context of a page can take long to make (the browser starts its drawing
      // process); the downloads run meanwhile.
      const probe = document.createElement('canvas');
      if (!(probe.getContext('webgl2') || probe.getContext('webgl')))
        return fail('Brixel cannot draw in this browser: WebGL is switched off or not available.');
      mark('drawing checked');
      [, data] = await both;
      mark('data downloaded');
    } catch (e) {
      return fail(e.message + '.\nReload the page to try again.');
    }

    const canvas = $('canvas');
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      fail('The browser took the game\'s drawing surface away.\nReload the page to go on playing.');
    });
    const Module = {
      canvas,
      print: (line) => console.log(line),
      // The game's error lines are console errors; its other lines are plain logs.
      printErr: (line) => (line.startsWith('[error]') ? console.error(line) : console.log(line)),
      getPreloadedPackage: () => data.buffer,
      instantiateWasm: (imports, done) => {
        compiled.then((m) => WebAssembly.instantiate(m, imports).then((instance) => done(instance, m)))
          .catch(refused);
        return {};
      },
      preRun: [() => mountSaves(Module)],
      onRuntimeInitialized: () => {
        $('boot').hidden = true;
        mark('runtime ready');
        console.log('[page] game started (ms after the page began loading: ' +
          Object.entries(marks).map(([k, v]) => k + ' ' + v).join(', ') + ')');
      },
      onAbort: (what) => fail('Brixel stopped with an error (' + what + ').\nReload the page to go on playing; your saved progress is kept.'),
      brixelClosed: () => fail('Brixel has closed.\nReload the page to play again.'),
    };
    window.Module = Module;
    resumeAudioOnTouch(Module);
    try {
      await loadScript(manifest.dataLoader);
      mark('data unpacked');
      await loadScript(manifest.script);
      mark('script loaded');
    } catch (e) {
      fail('Brixel could not be downloaded (' + e.message + ').\nReload the page to try again.');
    }
  }

  window.addEventListener('error', (e) => {
    if (!failed) fail('Brixel stopped with an error (' + (e.message || e) + ').\nReload the page to go on playing.');
  });
  start();
})();
