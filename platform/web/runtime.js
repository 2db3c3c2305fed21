// The page's side of the browser backend: the canvas, the fonts, sound,
// the store and the events. C++ calls in through `TandorWeb`; events go
// out through the module's exported tandor_* functions.
// (No destructuring or spread here: the toolchain's minifier predates them.)
var TandorWeb = (globalThis.TandorWeb = (function () {
  const FONT_FACES = [
    '"DejaVu Sans", "WenQuanYi Micro Hei", "Noto Sans CJK TC", "PingFang TC", "Microsoft JhengHei", sans-serif',
    '"DejaVu Sans Condensed", "DejaVu Sans", "Arial Narrow", sans-serif-condensed, sans-serif',
    '"DejaVu Serif", Georgia, "Times New Roman", serif',
  ];
  const LETTERBOX = '#06140b';
  const CANVAS_BASE = '#1a5e34';
  const STORE = (() => {
    try {
      const s = window.localStorage;
      s.getItem('tandor/');
      return s;
    } catch (e) {
      return null; // storage switched off: the game runs unsaved
    }
  })();

  let canvas = null, ctx = null, textBox = null;
  let lastW = 0, lastH = 0;
  const sprites = [];
  const tinted = new Map(); // "id|rgb" -> canvas
  let audio = null, unlocked = false;
  const clips = new Map(); // name -> AudioBuffer
  const playing = new Map(); // source id -> {node, gain}
  const pendingLoops = new Map(); // source id -> [name, volume]
  const measureCache = new Map();

  function css(r, g, b, a) {
    const c = (v) => Math.round(Math.min(Math.max(v, 0), 1) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${Math.min(Math.max(a, 0), 1)})`;
  }
  function fontOf(px, style, family) {
    return `${style & 2 ? 'italic ' : ''}${style & 1 ? 'bold ' : ''}${px}px ${FONT_FACES[family | 0] || FONT_FACES[0]}`;
  }
  function makeCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, w);
    c.height = Math.max(1, h);
    return c;
  }

  // A sprite multiplied by a colour (alpha is applied when drawing).
  function tintedSprite(id, r, g, b) {
    const img = sprites[id];
    if (r >= 0.999 && g >= 0.999 && b >= 0.999) return img;
    const key = `${id}|${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)}`;
    let t = tinted.get(key);
    if (t) return t;
    if (tinted.size > 256) tinted.clear();
    t = makeCanvas(img.width, img.height);
    const c = t.getContext('2d');
    c.drawImage(img, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = css(r, g, b, 1);
    c.fillRect(0, 0, t.width, t.height);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(img, 0, 0);
    tinted.set(key, t);
    return t;
  }

  function withMode(a, mode, draw) {
    ctx.save();
    ctx.globalAlpha = Math.min(Math.max(a, 0), 1);
    if (mode === 1) ctx.globalCompositeOperation = 'lighter';
    draw();
    ctx.restore();
  }

  // Lines of a text block: '\n' breaks, and words wrap at `width`
  // (Chinese, which has no spaces, breaks between any two characters).
  function wrap(text, width) {
    const out = [];
    for (const para of text.split('\n')) {
      if (width <= 0 || ctx.measureText(para).width <= width) {
        out.push(para);
        continue;
      }
      const tokens = para.match(/[\u2E80-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]|[^\s\u2E80-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]+|\s+/g) || [];
      let line = '';
      for (const tok of tokens) {
        const trial = line + tok;
        if (line !== '' && ctx.measureText(trial.trimEnd()).width > width) {
          out.push(line.trimEnd());
          line = /^\s+$/.test(tok) ? '' : tok;
        } else {
          line = trial;
        }
      }
      out.push(line.trimEnd());
    }
    return out;
  }
  function lineHeight(px) {
    return Math.ceil(px * 1.17);
  }
  function block(text, px, style, width) {
    ctx.font = fontOf(px, style, 0);
    const lines = wrap(text, width);
    let w = 0;
    for (const l of lines) w = Math.max(w, ctx.measureText(l).width);
    return { lines, w, h: lines.length * lineHeight(px) };
  }
  function fitted(text, px, style, w, h, fitMin) {
    if (fitMin <= 0 || text === '') return px;
    const key = `${text}|${px}|${style}|${Math.round(w)}|${Math.round(h)}|${fitMin}`;
    const known = measureCache.get(key);
    if (known) return known;
    const fits = (s) => {
      const b = block(text, s, style, w);
      return b.w <= w + 0.5 && b.h <= h + 0.5;
    };
    let best = Math.min(fitMin, px);
    if (fits(px)) best = px;
    else {
      let lo = Math.min(fitMin, px), hi = px;
      while (lo <= hi) {
        const mid = (lo + hi) >> 1;
        if (fits(mid)) {
          best = mid;
          lo = mid + 1;
        } else hi = mid - 1;
      }
    }
    if (measureCache.size > 2000) measureCache.clear();
    measureCache.set(key, best);
    return best;
  }

  function unlockAudio() {
    if (unlocked) return;
    unlocked = true;
    if (!audio) return;
    audio.resume().then(() => {
      pendingLoops.forEach((v, id) => TandorWeb.play(id, v.name, true, v.volume));
      pendingLoops.clear();
    }, () => {});
  }

  function passString(name, s, before) {
    Module.ccall(name, null, before.map(() => 'number').concat(['string']), before.concat([s]));
  }

  const keyNames = {
    Enter: 'Return', ' ': 'Space', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up',
    ArrowDown: 'Down', Esc: 'Escape', NumpadEnter: 'KeypadEnter',
  };

  function attach() {
    canvas = document.getElementById('canvas');
    ctx = canvas.getContext('2d', { alpha: false });
    textBox = document.getElementById('textbox');
    const pos = (e) => {
      const r = canvas.getBoundingClientRect();
      const d = canvas.width / Math.max(r.width, 1);
      return { x: (e.clientX - r.left) * d, y: (e.clientY - r.top) * d };
    };
    const button = (e) => (e.button === 2 ? 1 : e.button === 1 ? 2 : 0);
    canvas.addEventListener('pointerdown', (e) => {
      unlockAudio();
      const p = pos(e);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      Module._tandor_pointer(1, p.x, p.y, button(e), e.pointerType === 'mouse' ? 1 : 0);
      // A phone shows its keyboard only for a focus inside the tap itself.
      if (Module._tandor_field_at(p.x, p.y)) textBox.focus({ preventScroll: true });
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      const p = pos(e);
      Module._tandor_pointer(0, p.x, p.y, 0, e.pointerType === 'mouse' ? 1 : 0);
    });
    const up = (e) => {
      const p = pos(e);
      Module._tandor_pointer(2, p.x, p.y, button(e), e.pointerType === 'mouse' ? 1 : 0);
      e.preventDefault();
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    const key = (down) => (e) => {
      unlockAudio();
      const name = keyNames[e.key] || e.key;
      if (name.length > 24) return;
      passString('tandor_key', name, [down ? 1 : 0]);
      // Keys the game takes do not scroll the page or leave it.
      if (['Backspace', 'Tab', 'Space', 'Up', 'Down', 'Left', 'Right'].includes(name) &&
          document.activeElement !== textBox) e.preventDefault();
      if (name === 'Backspace' && document.activeElement === textBox) e.preventDefault();
    };
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));
    textBox.addEventListener('input', () => {
      if (textBox.value) passString('tandor_text', textBox.value, []);
      textBox.value = '';
    });
    window.addEventListener('blur', () => Module._tandor_blur());
  }

  return {
    firstFrameAt: null,
    attach,
    syncCanvasSize() {
      if (!canvas) attach();
      const d = window.devicePixelRatio || 1;
      const r = canvas.getBoundingClientRect();
      const w = Math.max(1, Math.round(r.width * d)), h = Math.max(1, Math.round(r.height * d));
      const changed = w !== lastW || h !== lastH;
      if (changed) {
        canvas.width = w;
        canvas.height = h;
        lastW = w;
        lastH = h;
      }
      return { w, h, changed };
    },
    beginFrame(x, y, w, h) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.fillStyle = LETTERBOX;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.fillStyle = CANVAS_BASE;
      ctx.fillRect(x, y, w, h);
      // Nothing of the scene spills into the bars.
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
    },
    endFrame() {
      ctx.restore();
    },
    uploadSprite(id, rgba, w, h) {
      const c = makeCanvas(w, h);
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      sprites[id] = c;
    },
    drawSprite(id, x, y, w, h, r, g, b, a, mode, sl) {
      const img = sprites[id];
      if (!img) return;
      const src = tintedSprite(id, r, g, b);
      withMode(a, mode, () => {
        if (!sl) {
          ctx.drawImage(src, x, y, w, h);
          return;
        }
        // Nine slices on whole pixels, so neighbours neither overlap nor gap.
        const sl0 = sl[0], st0 = sl[1], sr0 = sl[2], sb0 = sl[3];
        const dl = sl[4], dt = sl[5], dr = sl[6], db = sl[7];
        const us = [0, sl0, img.width - sr0, img.width];
        const vs = [0, st0, img.height - sb0, img.height];
        const xs = [Math.round(x), Math.round(x + dl), Math.round(x + w - dr), Math.round(x + w)];
        const ys = [Math.round(y), Math.round(y + dt), Math.round(y + h - db), Math.round(y + h)];
        for (let j = 0; j < 3; ++j)
          for (let i = 0; i < 3; ++i) {
            const sw = us[i + 1] - us[i], sh = vs[j + 1] - vs[j];
            const dw = xs[i + 1] - xs[i], dh = ys[j + 1] - ys[j];
            if (sw > 0 && sh > 0 && dw > 0 && dh > 0)
              ctx.drawImage(src, us[i], vs[j], sw, sh, xs[i], ys[j], dw, dh);
          }
      });
    },
    drawSpritePart(id, sx, sy, sw, sh, x, y, w, h, r, g, b, a, mode) {
      if (!sprites[id]) return;
      const src = tintedSprite(id, r, g, b);
      withMode(a, mode, () => ctx.drawImage(src, sx, sy, sw, sh, x, y, w, h));
    },
    drawRadial(id, x, y, w, h, amount, r, g, b, a, mode) {
      withMode(a, mode, () => {
        // A fan from the bottom, clockwise.
        const cx = x + w / 2, cy = y + h / 2, R = Math.hypot(w, h);
        ctx.beginPath();
        ctx.rect(x, y, w, h);
        ctx.clip();
        ctx.beginPath();
        ctx.moveTo(cx, cy);
        ctx.arc(cx, cy, R, Math.PI / 2, Math.PI / 2 + amount * 2 * Math.PI, false);
        ctx.closePath();
        ctx.clip();
        if (id >= 0 && sprites[id]) ctx.drawImage(tintedSprite(id, r, g, b), x, y, w, h);
        else {
          ctx.fillStyle = css(r, g, b, 1);
          ctx.fillRect(x, y, w, h);
        }
      });
    },
    fillRect(x, y, w, h, r, g, b, a, mode) {
      withMode(a, mode, () => {
        ctx.fillStyle = css(r, g, b, 1);
        ctx.fillRect(x, y, w, h);
      });
    },
    drawText(text, x, y, w, h, px, style, ax, row, fitMin, r, g, b, a, caret) {
      const size = fitted(text, px, style, w, h, fitMin);
      const bl = block(text, size, style, Math.max(1, w));
      const lh = lineHeight(size);
      const top = row === 0 ? y : row === 1 ? y + (h - bl.h) / 2 : y + h - bl.h;
      ctx.save();
      ctx.fillStyle = css(r, g, b, a);
      ctx.textBaseline = 'middle';
      ctx.textAlign = ax === 0 ? 'left' : ax === 1 ? 'center' : 'right';
      const tx = ax === 0 ? x : ax === 1 ? x + w / 2 : x + w;
      bl.lines.forEach((l, i) => ctx.fillText(l, Math.round(tx), Math.round(top + lh * i + lh / 2)));
      if (caret) {
        const last = bl.lines[bl.lines.length - 1] || '';
        const lw = ctx.measureText(last).width;
        const end = ax === 0 ? x + lw : ax === 1 ? x + (w + lw) / 2 : x + w;
        const cy = text === '' ? (row === 0 ? y : row === 1 ? y + (h - lh) / 2 : y + h - lh)
                               : top + lh * (bl.lines.length - 1);
        ctx.fillRect(Math.round(end + 1), cy + lh * 0.1, Math.max(1.5, size / 14), lh * 0.8);
      }
      ctx.restore();
    },
    drawLabel(text, x, y, w, px, r, g, b, a) {
      ctx.save();
      ctx.font = fontOf(px, 0, 0);
      ctx.textBaseline = 'top';
      const lines = wrap(text, w);
      lines.forEach((l, i) => {
        ctx.fillStyle = css(0, 0, 0, a * 0.8);
        ctx.fillText(l, Math.round(x) + 1, Math.round(y) + 1 + i * lineHeight(px));
        ctx.fillStyle = css(r, g, b, a);
        ctx.fillText(l, Math.round(x), Math.round(y) + i * lineHeight(px));
      });
      ctx.restore();
    },
    glyphMask(text, px, style, family) {
      const m = makeCanvas(1, 1).getContext('2d');
      m.font = fontOf(px, style, family);
      const met = m.measureText(text);
      const w = Math.ceil(met.actualBoundingBoxLeft + met.actualBoundingBoxRight) + 4;
      const h = Math.ceil(px * 1.4) + 4;
      if (w <= 4) return null;
      const c = makeCanvas(w, h);
      const g = c.getContext('2d', { willReadFrequently: true });
      g.font = m.font;
      g.fillStyle = '#fff';
      g.textBaseline = 'alphabetic';
      g.fillText(text, 2 + met.actualBoundingBoxLeft, 2 + Math.ceil(px * 1.05));
      const d = g.getImageData(0, 0, w, h).data;
      const alpha = new Uint8Array(w * h);
      for (let i = 0; i < alpha.length; ++i) alpha[i] = d[i * 4 + 3];
      return { w, h, alpha };
    },
    focusTextBox(x, y, w, h) {
      const d = canvas.width / Math.max(canvas.getBoundingClientRect().width, 1);
      const r = canvas.getBoundingClientRect();
      Object.assign(textBox.style, {
        left: `${r.left + x / d}px`, top: `${r.top + y / d}px`,
        width: `${w / d}px`, height: `${h / d}px`,
      });
      textBox.value = '';
      textBox.focus({ preventScroll: true });
    },
    blurTextBox() {
      textBox.blur();
      textBox.style.left = '-1000px';
    },
    audioRate() {
      if (!audio) {
        const A = window.AudioContext || window.webkitAudioContext;
        if (!A) return 0;
        audio = new A();
      }
      return audio.sampleRate | 0;
    },
    hasClip(name) {
      return clips.has(name);
    },
    uploadClip(name, pcm, frames, rate) {
      const buf = audio.createBuffer(2, Math.max(frames, 1), rate);
      const l = buf.getChannelData(0), r = buf.getChannelData(1);
      for (let i = 0; i < frames; ++i) {
        l[i] = pcm[i * 2] / 32768;
        r[i] = pcm[i * 2 + 1] / 32768;
      }
      clips.set(name, buf);
    },
    play(id, name, loop, volume) {
      const buf = clips.get(name);
      if (!buf || !audio) return;
      if (id) TandorWeb.stop(id);
      if (!unlocked || audio.state !== 'running') {
        // Browsers hold sound back until the first tap; the music waits.
        if (loop && id) pendingLoops.set(id, { name, volume });
        return;
      }
      const node = audio.createBufferSource();
      node.buffer = buf;
      node.loop = loop;
      const gain = audio.createGain();
      gain.gain.value = Math.min(Math.max(volume, 0), 1);
      node.connect(gain).connect(audio.destination);
      if (id) {
        playing.set(id, { node, gain });
        node.onended = () => {
          if (playing.get(id) && playing.get(id).node === node) playing.delete(id);
        };
      }
      node.start();
    },
    stop(id) {
      pendingLoops.delete(id);
      const p = playing.get(id);
      if (!p) return;
      playing.delete(id);
      try { p.node.stop(); } catch (e) {}
    },
    playing(id) {
      return playing.has(id) || pendingLoops.has(id);
    },
    storeGet(key) {
      return STORE ? STORE.getItem(key) : null;
    },
    storeSet(key, value) {
      if (!STORE) return false;
      try {
        STORE.setItem(key, value);
        return true;
      } catch (e) {
        return false;
      }
    },
    storeRemove(key) {
      if (STORE) STORE.removeItem(key);
    },
    storeRemovePrefix(prefix) {
      if (!STORE) return;
      const keys = [];
      for (let i = 0; i < STORE.length; ++i) {
        const k = STORE.key(i);
        if (k && k.startsWith(prefix)) keys.push(k);
      }
      keys.forEach((k) => STORE.removeItem(k));
    },
    pageString(which) {
      if (which === 0) return (navigator.languages && navigator.languages[0]) || navigator.language || '';
      return navigator.userAgent || '';
    },
    openUrl(url) {
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    // What the sound is doing, for the test.
    soundState() {
      return { context: audio ? audio.state : 'none', clips: clips.size, playing: playing.size };
    },
    noteFirstFrame() {
      TandorWeb.firstFrameAt = performance.now();
      const s = document.getElementById('loading');
      if (s) s.remove();
    },
  };
})());

// The test hook: where things are, what the built-in player would tap.
globalThis.tandorTest = {
  nextTap: () => Module.ccall('tandor_test_next_tap', 'string', [], []),
  tapPoint(path) {
    const s = Module.ccall('tandor_test_tap_point', 'string', ['string'], [path]);
    if (!s) return null;
    const xy = s.split(',').map(Number);
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const d = c.width / Math.max(r.width, 1);
    return { x: r.left + xy[0] / d, y: r.top + xy[1] / d };
  },
  state: () => JSON.parse(Module.ccall('tandor_test_state', 'string', [], [])),
  resetFigures: () => Module.ccall('tandor_test_reset_figures', null, [], []),
  firstFrameAt: () => TandorWeb.firstFrameAt,
  text: (path) => Module.ccall('tandor_test_text', 'string', ['string'], [path]),
  sound: () => TandorWeb.soundState(),
};
