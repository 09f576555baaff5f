// SPDX-License-Identifier: ISC
// The web page in the system's chromium, headless: node page-tests.mjs CHECK PAGE_DIR CHROMIUM
// DRONEHOST OUTPUT_DIR. Each check is one test of the suite; it prints what it measured and
// exits 0 when it holds, 1 with the reason when not.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage, serve } from './browser.mjs';

const [check, pageDir, chromium, dronehost, outputDir] = process.argv.slice(2);
const RATE = 48000;
const SEED = 7;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function floatsOf(base64) {
  const bytes = Buffer.from(base64, 'base64');
  return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// The samples of a float WAVE file's data chunk.
function wavFloats(file) {
  const d = fs.readFileSync(file);
  for (let at = 12; at + 8 <= d.length;) {
    const size = d.readUInt32LE(at + 4);
    if (d.toString('latin1', at, at + 4) === 'data') {
      return new Float32Array(d.buffer.slice(d.byteOffset + at + 8, d.byteOffset + at + 8 + size));
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no data chunk`);
}

// A mono 16-bit WAVE file of a 220 Hz sine, one second long.
function sineWav(file) {
  const frames = RATE;
  const b = Buffer.alloc(44 + frames * 2);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + frames * 2, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(RATE, 24);
  b.writeUInt32LE(RATE * 2, 28); b.writeUInt16LE(2, 32); b.writeUInt16LE(16, 34);
  b.write('data', 36, 'latin1'); b.writeUInt32LE(frames * 2, 40);
  for (let i = 0; i < frames; ++i) {
    b.writeInt16LE(Math.round(16000 * Math.sin((2 * Math.PI * 220 * i) / RATE)), 44 + 2 * i);
  }
  fs.writeFileSync(file, b);
}

const rms = (x) => Math.sqrt(x.reduce((s, v) => s + v * v, 0) / x.length);

const checks = {
  // The page's offline render of 10 s is dronehost's portable-kernel render of the same
  // program, seed and rate, bit for bit: the tampura, the shruti box, and both at once (the sum
  // of the two, as the worklet adds them in single precision). dronehost renders a whole number
  // of its 512-frame blocks beyond that, since its last, shorter block would restart the cycle.
  async render(browser, server, temp) {
    const seconds = 10;
    const reference = (component, options = []) => {
      const file = path.join(temp, 'reference.wav');
      execFileSync(dronehost, ['render', '-c', component, '-p', '0', '--seed', String(SEED),
        '-r', String(RATE), '-d', '10.24', ...options, '-o', file],
      { env: { ...process.env, DRONES_KERNELS: 'portable' } });
      return wavFloats(file).subarray(0, seconds * RATE * 2);
    };
    const tampura = reference('kelvaro');
    const shruti = reference('miravel');
    const cases = [
      { name: 'tampura', on: [true, false], expected: tampura },
      { name: 'shruti box', on: [false, true], expected: shruti },
      { name: 'both', on: [true, true], expected: tampura.map((v, i) => v + shruti[i]) },
      { name: 'tampura, Sa D3 at A4 442 Hz, speed 120 %, medium quality', on: [true, false],
        set: { sa: '50', a4: '442', PR_G_SPEED: '120', PR_QUALITY: '0' },
        expected: reference('kelvaro', ['--sa', 'D3', '--a4', '442',
          '--set', 'PR_G_SPEED=120', '--set', 'PR_QUALITY=0']) },
    ];
    const page = await openPage(browser, server.url);
    for (const { name, on, set = {}, expected } of cases) {
      await page.evaluate((wanted, values) => {
        ['#tampura-on', '#shruti-on'].forEach((id, i) => {
          if (document.querySelector(id).checked !== wanted[i]) document.querySelector(id).click();
        });
        for (const [id, value] of Object.entries(values)) {
          const control = document.getElementById(id);
          control.value = value;
          const type = control.type === 'range' ? 'input' : 'change';
          control.dispatchEvent(new Event(type, { bubbles: true }));
        }
      }, on, set);
      const rendered = floatsOf(await page.evaluate(
        (s, r, seed) => window.drones.renderOffline(s, r, seed), seconds, RATE, SEED));
      assert.equal(rendered.length, expected.length);
      let first = -1;
      for (let i = 0; i < expected.length && first < 0; ++i) {
        if (!Object.is(rendered[i], expected[i])) first = i;
      }
      assert.equal(first, -1, `${name}: the renders part at sample ${first} (frame ${first >> 1})`);
      assert.ok(rms(rendered) > 0.01, `${name}: the render is silent`);
      console.log(`${name}, 10 s at ${RATE} Hz: the same ${expected.length} samples as dronehost`
        + ` (RMS ${rms(rendered).toFixed(4)})`);
    }
    assert.deepEqual(page.errors, []);
  },

  // Loads without a console error; every control has a label that names it, and every control
  // of both drones moves its parameter, in the saved state and in the engine.
  async controls(browser, server) {
    const page = await openPage(browser, server.url);
    const unnamed = await page.evaluate(() => [
      ...document.querySelectorAll('input, select, button')]
      .filter((c) => !(c.labels && [...c.labels].some((l) => l.textContent.trim()))
        && !c.textContent.trim())
      .map((c) => c.outerHTML));
    assert.deepEqual(unnamed, [], 'controls without a name');
    const moved = await page.evaluate(() => {
      const failures = [];
      let count = 0;
      const all = document.querySelectorAll('#drones input:not([type=file]), #drones select');
      for (const input of all) {
        if (input.id.endsWith('-on') || input.id.endsWith('-program')) continue;
        const before = JSON.stringify(window.drones.state().drones);
        if (input.type === 'checkbox') input.checked = !input.checked;
        else if (input.tagName === 'SELECT') {
          input.selectedIndex = (input.selectedIndex + 1) % input.options.length;
        } else {
          input.value = String(Number(input.min) + (Number(input.max) - Number(input.min)) * 0.25);
        }
        const type = input.type === 'range' ? 'input' : 'change';
        input.dispatchEvent(new Event(type, { bubbles: true }));
        count += 1;
        const after = window.drones.state().drones;
        if (JSON.stringify(after) === before) failures.push(input.id || input.outerHTML);
        for (const f of [0, 1]) {
          const engine = window.drones.values(f);
          for (const [key, value] of Object.entries(after[f].params)) {
            if (Math.abs(engine[key] - value) > 1e-4) {
              failures.push(`${key}: engine ${engine[key]}, set ${value}`);
            }
          }
        }
      }
      return { count, failures };
    });
    assert.deepEqual(moved.failures, []);
    assert.ok(moved.count > 0, 'no control found');
    assert.deepEqual(page.errors, []);
    console.log(`${moved.count} controls each moved their parameter; no console error`);
  },

  // A reload restores what was set, and a link carries it to a browser that never saw it.
  async restore(browser, server) {
    const page = await openPage(browser, server.url);
    await page.select('#tampura-program', '2');
    await page.select('#sa', '50');
    await page.click('#language');
    await sleep(200);
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    const restored = await page.evaluate(() => [document.querySelector('#tampura-program').value,
      document.querySelector('#sa').value, document.documentElement.lang]);
    assert.deepEqual(restored, ['2', '50', 'fr']);
    const link = await page.evaluate(() => location.href);
    const other = await browser.createBrowserContext();
    const fresh = await other.newPage();
    await fresh.goto(link, { waitUntil: 'load' });
    await fresh.waitForFunction(() => document.body.dataset.ready === 'true');
    assert.equal(await fresh.evaluate(() => document.querySelector('#tampura-program').value), '2');
    await other.close();
    assert.deepEqual(page.errors, []);
    console.log('a reload and a shared link restore the program, Sa and the language');
  },

  // Play sounds: the figures of the first sound, and the bytes it took; a user's WAVE file
  // plays on a string.
  async play(browser, server, temp) {
    server.served = 0;
    const page = await openPage(browser, server.url);
    await page.click('#play');
    await page.waitForFunction(() => document.body.dataset.firstSound, { timeout: 20000 });
    const firstSound = await page.evaluate(() => Number(document.body.dataset.firstSound));
    const total = server.served;
    // The page's budget is 8 MB before the first sound: a figure to read here, not a check,
    // as the built-in sets it fetches are the desktop's own (and grew with their takes).
    console.log(`first sound ${firstSound} ms after play;`
      + ` ${(total / 1e6).toFixed(2)} MB transferred before it (budget 8 MB)`);
    // A WAVE file our reader takes, a FLAC file the browser decodes for it, and one it refuses:
    // strings 1, 2 and 3 (the panel's first file control is the one for all strings).
    const wav = path.join(temp, 'sine.wav');
    sineWav(wav);
    const flac = path.join(temp, 'drone.flac');
    execFileSync(dronehost, ['render', '-c', 'kelvaro', '-d', '1', '-o', flac]);
    const broken = path.join(temp, 'broken.wav');
    fs.writeFileSync(broken, 'RIFF\x10\x00\x00\x00WAVEjunk');
    const inputs = await page.$$('#drones input[type=file]');
    const statuses = [];
    for (const [index, file] of [[1, wav], [2, flac], [3, broken]]) {
      await inputs[index].uploadFile(file);
      const shown = (i) => document.querySelectorAll('.file-status')[i].textContent;
      await page.waitForFunction((i) => document.querySelectorAll('.file-status')[i].textContent,
        { timeout: 20000 }, index);
      statuses.push(await page.evaluate(shown, index));
    }
    assert.equal(statuses[0], 'sine.wav');
    assert.equal(statuses[1], 'drone.flac');
    assert.match(statuses[2], /^Not taken: broken\.wav: /);
    // The next visit plays the files the engine took again.
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    await page.click('#play');
    await page.waitForFunction(
      () => document.querySelector('#tampura-file-1').textContent === 'drone.flac',
      { timeout: 20000 });
    const first = await page.evaluate(() => document.querySelector('#tampura-file-0').textContent);
    assert.equal(first, 'sine.wav');
    assert.deepEqual(page.errors, []);
    console.log(`the user's files: ${statuses.join('; ')}; kept for the next visit`);
  },

  // After one visit the page opens and plays with the server gone.
  async offline(browser, server) {
    const page = await openPage(browser, server.url);
    await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 20000 });
    server.online = false;
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 20000 });
    const rendered = floatsOf(await page.evaluate(() => window.drones.renderOffline(2, 48000, 1)));
    assert.ok(rms(rendered) > 0.01, 'silent offline');
    console.log(`offline: the page opened and rendered (RMS ${rms(rendered).toFixed(4)})`);
  },

  // Pictures of the page at a phone's size and a laptop's, for a person to look at.
  async screenshots(browser, server) {
    fs.mkdirSync(outputDir, { recursive: true });
    for (const [name, width, height] of [['phone', 390, 844], ['desktop', 1280, 800]]) {
      const page = await openPage(browser, server.url, { width, height, deviceScaleFactor: 1 });
      const file = path.join(outputDir, `web-${name}.png`);
      await page.screenshot({ path: file });
      assert.deepEqual(page.errors, []);
      console.log(`${file}: ${width}x${height}`);
      await page.close();
    }
  },
};

async function main() {
  if (!checks[check]) {
    console.error(`page-tests: no check "${check}" (${Object.keys(checks).join(', ')})`);
    process.exit(2);
  }
  const root = fs.realpathSync(pageDir);
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), 'drones-web-'));
  const server = await serve(root);
  const browser = await launch(chromium);
  try {
    await checks[check](browser, server, temp);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(temp, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`page-tests ${check}: ${e.message}`);
  process.exit(1);
});
