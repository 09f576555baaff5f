// SPDX-License-Identifier: ISC
// The page's control thread: the controls, the state they edit, and the audio graph that the
// worklet (the render thread) plays. Every change goes to the state (saved at once) and, while
// the worklet runs, to the engine.
import {
  Catalogue, DroneClient, FAMILIES, compiledModule, fetchSample, fetchedSamples,
} from './engine.js';
import { loadState, saveState, shareLink } from './state.js';
import { EDITOR, LANGUAGES, PAGE, browserLanguage } from './texts.js';
import { forgetUserFiles, keepUserFile, userFiles } from './userfiles.js';
import { wavOfAudioBuffer } from './wav.js';

const PREFIX = ['PR_', 'PR_MV_'];
const VOICES = 5;
const LEVEL_FLOOR_DB = -60;  // the slider's bottom: silence
const DB_PER_DECADE = 19.931568;  // 6 dB per doubling, as the editor's faders
const TUNING_KEYS = ['G_SEMI', 'G_CENTS', 'G_TENTHS'];
// A user's file is held whole in the module's memory (at most 1 GB) beside its decoded frames.
const MAX_USER_FILE_BYTES = 256 * 1024 * 1024;

let catalogue = null;
let state = null;
let context = null;
let client = null;
let starting = null;
const programBase = [null, null];  // each drone's general tuning before Sa moves it
// Each drone's parameter keys, each with the controls that show it: [{ input, show(value) }].
const controls = [new Map(), new Map()];
const SWARAS = ['Sa', 're', 'Re', 'ga', 'Ga', 'ma', 'Ma', 'Pa', 'dha', 'Dha', 'ni', 'Ni'];

const $ = (selector) => document.querySelector(selector);
const words = () => PAGE[state.lang];
const language = () => LANGUAGES[state.lang];
const key = (family, suffix) => PREFIX[family] + suffix;

function dbOfLevel(level) {
  if (!(level > 0)) return LEVEL_FLOOR_DB;
  return Math.max(LEVEL_FLOOR_DB, Math.min(6, DB_PER_DECADE * Math.log10(level)));
}

function levelOfDb(db) {
  return db <= LEVEL_FLOOR_DB ? 0 : 10 ** (Math.min(6, db) / DB_PER_DECADE);
}

function noteName(note) {
  const names = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];
  return `${names[note % 12]}${Math.floor(note / 12) - 1}`;
}

function element(tag, attributes = {}, children = []) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'text') e.textContent = value;
    else if (name.startsWith('on')) e.addEventListener(name.slice(2), value);
    else e.setAttribute(name, value);
  }
  for (const child of children) e.append(child);
  return e;
}

let uniqueId = 0;
// A labelled control: the label names it for assistive technology and takes clicks and taps.
function labelled(labelText, input, extra) {
  input.id = input.id || `c${++uniqueId}`;
  const label = element('label', { for: input.id, 'data-text': labelText });
  const row = element('div', { class: 'field' }, [label, input]);
  if (extra) row.append(extra);
  return row;
}

function addControl(family, paramKey, control) {
  if (!controls[family].has(paramKey)) controls[family].set(paramKey, []);
  controls[family].get(paramKey).push(control);
}

// A semitone offset as a swara: the note's name, a comma for each octave below, an apostrophe
// for each octave above.
function swaraName(semitones) {
  const octave = Math.floor(semitones / 12);
  const name = SWARAS[semitones - octave * 12];
  return octave < 0 ? `${','.repeat(-octave)}${name}` : `${name}${"'".repeat(octave)}`;
}

// Stores a value the user chose, shows it in every control of its parameter, and hands it to
// the engine.
function change(family, paramKey, value) {
  state.drones[family].params[paramKey] = value;
  for (const c of controls[family].get(paramKey) || []) c.show(value);
  if (client) client.set(family, paramKey, value);
  saveState(state);
}

function numberControl(family, suffix, { min, max, step = 1, scale = 1 }) {
  const paramKey = key(family, suffix);
  const input = element('input', {
    type: 'number', id: paramKey, min, max, step, inputmode: 'decimal',
  });
  input.addEventListener('change', () => {
    const shown = Math.min(max, Math.max(min, Number(input.value)));
    if (!Number.isFinite(shown)) return;
    input.value = shown;
    change(family, paramKey, Math.round(shown * scale));
  });
  addControl(family, paramKey, { input, show: (v) => { input.value = +(v / scale).toFixed(2); } });
  return input;
}

function rangeControl(family, suffix, { min, max, step, toShown, fromShown, format }) {
  const paramKey = key(family, suffix);
  const input = element('input', { type: 'range', id: paramKey, min, max, step });
  const output = element('output', { for: '' });
  const show = (shown) => {
    output.textContent = format(shown);
    input.setAttribute('aria-valuetext', format(shown));
  };
  input.addEventListener('input', () => {
    show(Number(input.value));
    change(family, paramKey, fromShown(Number(input.value)));
  });
  addControl(family, paramKey, {
    input,
    show: (v) => { input.value = toShown(v); show(Number(input.value)); },
  });
  return { input, output };
}

function levelControl(family, suffix) {
  return rangeControl(family, suffix, {
    min: LEVEL_FLOOR_DB, max: 6, step: 0.5,
    toShown: dbOfLevel, fromShown: levelOfDb,
    format: (db) => (db <= LEVEL_FLOOR_DB ? '−∞ dB'
      : `${db > 0 ? '+' : ''}${db.toFixed(1)} dB`),
  });
}

function switchControl(family, suffix) {
  const paramKey = key(family, suffix);
  const input = element('input', { type: 'checkbox', id: paramKey });
  input.addEventListener('change', () => change(family, paramKey, input.checked ? 1 : 0));
  addControl(family, paramKey, { input, show: (v) => { input.checked = v >= 0.5; } });
  return input;
}

// The string's or voice's pitch as a swara: the semitones, two octaves either way of Sa.
function swaraControl(family, suffix) {
  const paramKey = key(family, suffix);
  const input = element('select', { id: `${paramKey}-swara` });
  for (let s = -24; s <= 24; ++s) input.append(element('option', { value: s, text: swaraName(s) }));
  input.addEventListener('change', () => change(family, paramKey, Number(input.value)));
  addControl(family, paramKey, { input, show: (v) => { input.value = String(v); } });
  return input;
}

function fileControl(family, slot) {
  const input = element('input', {
    type: 'file', accept: 'audio/*,.wav,.aif,.aiff,.aifc,.flac,.ogg,.opus',
  });
  const status = element('span', {
    class: 'file-status', role: 'status', id: `${FAMILIES[family]}-file-${slot}`,
  });
  input.addEventListener('change', () => loadUserFile(family, slot, input, status));
  const row = labelled('', input, status);
  row.querySelector('label').dataset.prompt = String(slot < 0 ? 5 : slot);
  return row;
}

function voiceCard(family, i) {
  const n = i + 1;
  const level = levelControl(family, `S_${n}_FADER`);
  const card = element('fieldset', { class: 'voice' }, [
    element('legend', { 'data-text': family === 0 ? 'string' : 'voice', 'data-suffix': ` ${n}` }),
    labelled('on', switchControl(family, `S_${n}_ON`)),
    labelled('level', level.input, level.output),
  ]);
  if (family === 0) {
    const gap = numberControl(family, `S_GAP_${n}`, { min: 0.4, max: 12, step: 0.05, scale: 1000 });
    card.append(labelled('editor:gap', gap));
  }
  card.append(
    labelled('swara', swaraControl(family, `S_${n}_SEMI`)),
    labelled('editor:semitones', numberControl(family, `S_${n}_SEMI`, { min: -24, max: 24 })),
    labelled('editor:cents', numberControl(family, `S_${n}_CENT`, { min: -50, max: 50 })),
    labelled('editor:tenths', numberControl(family, `S_${n}_TENTH`, { min: -9, max: 9 })),
    fileControl(family, i),
  );
  return card;
}

function dronePanel(family) {
  const name = FAMILIES[family];
  const on = element('input', { type: 'checkbox', id: `${name}-on` });
  on.addEventListener('change', () => {
    state.drones[family].on = on.checked;
    saveState(state);
    if (!client) return;
    if (on.checked && !client.applied[family]) applyToEngine(client, family);
    else client.setOn(family, on.checked);
  });
  const program = element('select', { id: `${name}-program` });
  catalogue.programs(family).forEach((p, n) => {
    program.append(element('option', { value: n, text: p }));
  });
  program.addEventListener('change', () => chooseProgram(family, Number(program.value)));
  const quality = element('select', { id: key(family, 'QUALITY') });
  [0, 1, 2].forEach((q) => quality.append(element('option', { value: q, 'data-quality': q })));
  const qualityKey = key(family, 'QUALITY');
  quality.addEventListener('change', () => change(family, qualityKey, Number(quality.value)));
  addControl(family, qualityKey, { input: quality, show: (v) => { quality.value = String(v); } });
  const level = levelControl(family, 'G_FADER');
  const general = element('div', { class: 'general' }, [
    labelled('program', program),
    labelled('editor:main', level.input, level.output),
    labelled('quality', quality),
  ]);
  if (family === 0) {
    const speed = rangeControl(family, 'G_SPEED', {
      min: 25, max: 300, step: 1, toShown: (v) => v, fromShown: (v) => v, format: (v) => `${v} %`,
    });
    const fuzz = rangeControl(family, 'G_FUZZ_AMOUNT', {
      min: 0, max: 100, step: 1, toShown: (v) => Math.round(v * 100), fromShown: (v) => v / 100,
      format: (v) => `${v} %`,
    });
    general.append(labelled('speed', speed.input, speed.output),
      labelled('variation', fuzz.input, fuzz.output));
  }
  general.append(fileControl(family, -1));
  const voices = element('div', { class: 'voices' });
  for (let i = 0; i < VOICES; ++i) voices.append(voiceCard(family, i));
  return element('section', { class: 'drone', 'aria-labelledby': `${name}-title` }, [
    element('div', { class: 'drone-head' }, [
      element('h2', { id: `${name}-title`, 'data-text': name }),
      labelled('sound', on),
    ]),
    general,
    voices,
  ]);
}

function applyTexts() {
  const w = words();
  document.documentElement.lang = state.lang;
  document.title = w.title;
  for (const e of document.querySelectorAll('[data-text]')) {
    const name = e.dataset.text;
    if (!name) continue;
    const text = name.startsWith('editor:')
      ? catalogue.panelText(EDITOR[name.slice(7)], language()) : w[name];
    e.textContent = text + (e.dataset.suffix || '');
  }
  for (const e of document.querySelectorAll('[data-prompt]')) {
    e.textContent = catalogue.dialogPrompt(Number(e.dataset.prompt), language());
  }
  for (const e of document.querySelectorAll('[data-quality]')) {
    e.textContent = w.qualities[Number(e.dataset.quality)];
  }
  $('#play').textContent = context && context.state === 'running' ? w.stop : w.play;
  $('#language').textContent = w.language;
}

function showValues(family, params) {
  for (const [paramKey, value] of Object.entries(params)) {
    for (const c of controls[family].get(paramKey) || []) c.show(value);
  }
}

// The general tuning that puts Sa where the user chose, over the program's own.
function saParams(family) {
  const base = programBase[family];
  if (!base) return {};
  const program = state.drones[family].program;
  const note = state.sa ?? catalogue.programSa(family, program);
  const offset = catalogue.saOffset(family, program, note, state.a4);
  const params = {};
  TUNING_KEYS.forEach((suffix, i) => { params[key(family, suffix)] = base[i] + offset[i]; });
  return params;
}

function refresh(family) {
  const drone = state.drones[family];
  const params = catalogue.values(family, drone);
  programBase[family] = TUNING_KEYS.map((suffix) => params[key(family, suffix)]);
  $(`#${FAMILIES[family]}-on`).checked = drone.on;
  $(`#${FAMILIES[family]}-program`).value = String(drone.program);
  showValues(family, params);
  // Sa as the tampura's program has it, until the user chooses another.
  if (family === 0) {
    $('#sa').options[0].textContent = `— ${noteName(catalogue.programSa(0, drone.program))}`;
  }
}

// A drone that is off gets its state (and its samples are fetched) when it is switched on.
async function applyToEngine(target, family) {
  if (!state.drones[family].on) {
    target.setOn(family, false);
    target.applied[family] = false;
    return;
  }
  target.applied[family] = true;
  // Sa's tuning goes with the drone's own values, in the one message the worklet applies before
  // it renders again.
  const drone = state.drones[family];
  const tuning = state.sa !== null || state.a4 !== 440 ? saParams(family) : {};
  await target.applyState(family, catalogue, { ...drone, params: { ...drone.params, ...tuning } });
  if (target.restoresUserFiles) await restoreUserFiles(target, family);
}

// A program brings its own files: the user's files of the drone are forgotten.
async function chooseProgram(family, number) {
  state.drones[family].program = number;
  state.drones[family].params = {};
  forgetUserFiles(family);
  for (const e of document.querySelectorAll(`[id^=${FAMILIES[family]}-file-]`)) e.textContent = '';
  saveState(state);
  refresh(family);
  if (client) await applyToEngine(client, family);
}

function chooseSa() {
  const sa = $('#sa').value;
  state.sa = sa === '' ? null : Number(sa);
  const a4 = Number($('#a4').value);
  if (a4 >= 415 && a4 <= 466) state.a4 = a4;
  $('#a4').value = state.a4;
  saveState(state);
  if (client) {
    for (let f = 0; f < FAMILIES.length; ++f) {
      for (const [paramKey, value] of Object.entries(saParams(f))) client.set(f, paramKey, value);
    }
  }
}

// The worklet in `audioContext` with the drones as they are set; the live one also gets the
// user's kept files.
async function startAudio(audioContext, { seed, live = false } = {}) {
  const c = await DroneClient.create(audioContext, { seed });
  c.restoresUserFiles = live;
  for (let f = 0; f < FAMILIES.length; ++f) await applyToEngine(c, f);
  return c;
}

async function togglePlay() {
  const w = words();
  if (context && context.state === 'running') {
    await context.suspend();
    stopTimer();
    $('#status').textContent = w.stopped;
    $('#play').textContent = w.play;
    return;
  }
  const pressed = performance.now();
  if (!context) {
    // Made inside the press, so that the browser lets it sound.
    context = new AudioContext({ latencyHint: 'playback' });
    $('#status').textContent = w.loading;
    starting = startAudio(context, { live: true }).then((c) => { client = c; });
  }
  await context.resume();
  await starting;
  $('#status').textContent = w.playing;
  $('#play').textContent = w.stop;
  if ('mediaSession' in navigator) {
    navigator.mediaSession.metadata = new MediaMetadata({ title: w.title });
    navigator.mediaSession.setActionHandler('pause', () => togglePlay());
    navigator.mediaSession.setActionHandler('play', () => togglePlay());
  }
  // How long the press took to sound, for the tests' figures.
  document.body.dataset.firstSound = String(Math.round(performance.now() - pressed));
}

async function loadUserFile(family, slot, input, status) {
  const file = input.files && input.files[0];
  if (!file) return;
  if (!context) await togglePlay();
  await starting;
  const refuse = (reason) => {
    status.textContent = `${words().fileRefused}: ${file.name}: ${reason}`;
  };
  if (file.size > MAX_USER_FILE_BYTES) {
    refuse(`larger than ${MAX_USER_FILE_BYTES >> 20} MB`);
    return;
  }
  const safeName = file.name.replace(/[^A-Za-z0-9._ -]/g, '_').slice(0, 200);
  const bytes = await file.arrayBuffer();
  let kept = { shown: file.name, name: safeName, bytes };
  const written = await client.writeUserFile(safeName, bytes.slice(0));
  if (!written) {
    refuse('out of memory');
    return;
  }
  let result = await client.requestFile(family, slot, written);
  if (result.status === 6) {
    // A format our readers do not take: the browser decodes it, and our WAVE reader reads that.
    try {
      const decoded = await context.decodeAudioData(bytes.slice(0));
      kept = { shown: file.name, name: `${safeName}.wav`, bytes: wavOfAudioBuffer(decoded) };
      const path = await client.writeUserFile(kept.name, kept.bytes.slice(0));
      result = path ? await client.requestFile(family, slot, path)
        : { status: 8, reason: 'out of memory' };
    } catch (e) {
      result = { status: 6, reason: String(e.message || e) };
    }
  }
  if (result.status !== 0) {
    refuse(result.reason);
    return;
  }
  showFile(family, slot, file.name);
  keepUserFile(family, slot, kept);
  if (result.values) showValues(family, result.values.params);
}

// The file a slot plays; one for all slots is shown at each of them.
function showFile(family, slot, shown) {
  const slots = slot < 0 ? [-1, 0, 1, 2, 3, 4] : [slot];
  for (const s of slots) $(`#${FAMILIES[family]}-file-${s}`).textContent = shown;
}

// The files the user gave the drone on an earlier visit, into the worklet's engine again.
async function restoreUserFiles(target, family) {
  for (const [slot, file] of await userFiles(family)) {
    const path = await target.writeUserFile(file.name, file.bytes.slice(0));
    const result = path ? await target.requestFile(family, slot, path) : null;
    if (result && result.status === 0) showFile(family, slot, file.shown);
  }
}

let timer = null;
function stopTimer() {
  if (timer) clearInterval(timer);
  timer = null;
  $('#timer-left').textContent = '';
}

function startTimer() {
  const minutes = Number($('#timer-minutes').value);
  if (!(minutes > 0)) return;
  stopTimer();
  const end = Date.now() + minutes * 60000;
  const tick = () => {
    const left = Math.max(0, end - Date.now());
    const m = Math.floor(left / 60000);
    const s = Math.floor((left % 60000) / 1000);
    $('#timer-left').textContent = `${m}:${String(s).padStart(2, '0')} ${words().timerLeft}`;
    if (left === 0) {
      stopTimer();
      if (context && context.state === 'running') togglePlay();
    }
  };
  if (!context || context.state !== 'running') togglePlay();
  tick();
  timer = setInterval(tick, 1000);
}

function buildPage() {
  const sa = $('#sa');
  sa.append(element('option', { value: '', text: '—' }));
  for (let note = 36; note <= 59; ++note) {
    sa.append(element('option', { value: note, text: noteName(note) }));
  }
  sa.value = state.sa === null ? '' : String(state.sa);
  $('#a4').value = state.a4;
  sa.addEventListener('change', chooseSa);
  $('#a4').addEventListener('change', chooseSa);
  $('#play').addEventListener('click', togglePlay);
  $('#language').addEventListener('click', () => {
    state.lang = state.lang === 'fr' ? 'en' : 'fr';
    saveState(state);
    applyTexts();
  });
  $('#share').addEventListener('click', async () => {
    const link = shareLink(state);
    try {
      await navigator.clipboard.writeText(link);
      $('#status').textContent = words().copied;
    } catch (e) {
      $('#status').textContent = link;
    }
  });
  $('#timer-start').addEventListener('click', startTimer);
  document.addEventListener('keydown', (event) => {
    const typing = event.target.closest && event.target.closest('input, select, textarea, button');
    if (event.key === ' ' && !typing) {
      event.preventDefault();
      togglePlay();
    }
  });
  const panels = $('#drones');
  for (let f = 0; f < FAMILIES.length; ++f) {
    panels.append(dronePanel(f));
    refresh(f);
  }
  applyTexts();
}

// Tests: renders `seconds` of the page's drones as they are set, offline, and answers the
// interleaved stereo float samples in base 64.
async function renderOffline(seconds, rate, seed) {
  const frames = Math.round(seconds * rate);
  const offline = new OfflineAudioContext({
    numberOfChannels: 2, length: frames, sampleRate: rate,
  });
  await startAudio(offline, { seed });
  const rendered = await offline.startRendering();
  const left = rendered.getChannelData(0);
  const right = rendered.getChannelData(1);
  const interleaved = new Float32Array(frames * 2);
  for (let i = 0; i < frames; ++i) {
    interleaved[2 * i] = left[i];
    interleaved[2 * i + 1] = right[i];
  }
  const bytes = new Uint8Array(interleaved.buffer);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}

// The offline copy gets the samples this visit fetched before the worker was there to see it.
async function keepOffline(registration) {
  const samples = await Promise.all(fetchedSamples().map(async (name) => ({
    url: `samples/${encodeURIComponent(name)}.spcmi`, bytes: await fetchSample(name),
  })));
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => {
      if (event.data === 'kept') document.body.dataset.offline = 'ready';
      else console.info(event.data);
      resolve();
    };
    registration.active.postMessage({ type: 'keep', samples }, [channel.port2]);
  });
}

async function main() {
  compiledModule();
  state = loadState(browserLanguage());
  catalogue = await Catalogue.load();
  // The samples of the programs set are fetched now, so that play sounds at once.
  for (let f = 0; f < FAMILIES.length; ++f) {
    const drone = state.drones[f];
    if (drone.on) catalogue.programSamples(f, drone.program).forEach(fetchSample);
  }
  buildPage();
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
      .then((registration) => keepOffline(registration))
      .catch((e) => console.info(`no offline copy: ${e.message}`));
  }
  window.drones = {
    renderOffline, state: () => state, values: (f) => catalogue.values(f, state.drones[f]),
  };
  document.body.dataset.ready = 'true';
}

main();
