// SPDX-License-Identifier: ISC
// Control thread (the page's main thread): the compiled engine module, a catalogue of what the
// engines offer (program names and texts, parameter keys, the editor's texts, Sa tunings) from an
// instance of its own, and the client of the worklet that renders.
import createDronesModule from './drones.mjs';

export const FAMILIES = ['tampura', 'shruti'];

let compiled = null;

// The module, fetched and compiled once; the worklet gets it compiled.
export function compiledModule() {
  if (!compiled) {
    compiled = fetch('drones.wasm').then((response) => {
      if (!response.ok) throw new Error(`drones.wasm: ${response.status}`);
      return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
  }
  return compiled;
}

async function instantiate() {
  const wasmModule = await compiledModule();
  return createDronesModule({
    locateFile: (name) => name,  // the glue's own default needs URL, which a worklet lacks
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => done(instance));
      return {};
    },
    print: () => {},
    printErr: () => {},
  });
}

// Mac Roman's upper half, for the editor's panel texts.
const MAC_ROMAN = 'ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü'
  + '†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø'
  + '¿¡¬√ƒ≈∆«»…\u00a0ÀÃÕŒœ–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ'
  + '‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uf8ffÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ';

export class Catalogue {
  static async load() {
    const c = new Catalogue();
    c.M = await instantiate();
    c.handles = FAMILIES.map((_, family) => c.M._drones_create(family));
    return c;
  }

  text(pointer) {
    return this.M.UTF8ToString(pointer);
  }

  // The texts the module names by number, 0 ... count - 1, for the drone's handle.
  texts(family, count, nameOf) {
    const h = this.handles[family];
    return Array.from({ length: count(h) }, (_, i) => this.text(nameOf(h, i)));
  }

  programs(family) {
    return this.texts(family, this.M._drones_program_count, this.M._drones_program_name);
  }

  // The built-in samples ("::name") program `number` names.
  programSamples(family, number) {
    const text = this.text(this.M._drones_program_text(this.handles[family], number));
    const fileLines = text.split('\n').filter((l) => l.includes('STRING_FILE_'));
    return builtInNames(fileLines.map((l) => l.slice(l.indexOf('=') + 1)));
  }

  keys(family) {
    return this.texts(family, this.M._drones_parameter_count, this.M._drones_parameter_key);
  }

  // [semitones, cents, tenths] that put Sa at `note` with A4 at `a4`, from program `number`'s Sa.
  saOffset(family, number, note, a4) {
    const M = this.M;
    const parts = M._malloc(12);
    M._drones_sa_offset(this.handles[family], number, note, a4, parts);
    const result = [0, 1, 2].map((i) => M.HEAP32[(parts >> 2) + i]);
    M._free(parts);
    return result;
  }

  // The note Sa sounds at in program `number`, untuned.
  programSa(family, number) {
    return 48 - this.saOffset(family, number, 48, 440)[0];
  }

  // The values the engine holds once `drone` (program, then its own values) is applied: what the
  // controls show before the worklet runs. The built-in samples are not loaded here.
  values(family, drone) {
    const M = this.M;
    const h = this.handles[family];
    M._drones_apply_program(h, drone.program);
    const keys = this.keys(family);
    keys.forEach((key, i) => {
      if (key in drone.params) M._drones_set_parameter(h, i, drone.params[key]);
    });
    const params = {};
    keys.forEach((key, i) => { params[key] = M._drones_parameter(h, i); });
    return params;
  }

  panelText(entry, language) {
    const M = this.M;
    const p = M._drones_panel_text(entry, language);
    let s = '';
    for (let i = p; M.HEAPU8[i] !== 0; ++i) {
      const b = M.HEAPU8[i];
      s += b < 128 ? String.fromCharCode(b) : MAC_ROMAN[b - 128];
    }
    return s;
  }

  dialogPrompt(button, language) {
    return this.text(this.M._drones_dialog_prompt(button, language));
  }
}

export function builtInNames(names) {
  return [...new Set(names.filter((n) => n && n.startsWith('::')).map((n) => n.slice(2)))];
}

// The worklet's node and the messages to it. One per audio context (live or offline).
export class DroneClient {
  static async create(context, { seed } = {}) {
    const wasmModule = await compiledModule();
    await context.audioWorklet.addModule('worklet.js');
    const node = new AudioWorkletNode(context, 'drones', {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [2],
      processorOptions: { wasmModule, seed },
    });
    node.connect(context.destination);
    const client = new DroneClient(node);
    await client.ready;
    return client;
  }

  constructor(node) {
    this.node = node;
    this.nextId = 1;
    this.waiting = new Map();
    this.written = new Set();
    this.applied = [false, false];  // whether the worklet's engine holds each drone's state
    this.onValues = null;
    this.ready = new Promise((resolve) => { this.resolveReady = resolve; });
    node.port.onmessage = (event) => this.receive(event.data);
  }

  receive(m) {
    if (m.type === 'ready') this.resolveReady();
    if (m.type === 'log') console.warn(m.text);
    if (m.type === 'values' && this.onValues) this.onValues(m);
    // A failed message answers whoever waits for it: by its number, or for the drone's values.
    const wait = this.waiting.has(m.id) ? m.id : `values-${m.family}`;
    const answers = m.id !== undefined || m.type === 'values' || m.type === 'failed';
    const waiter = answers && this.waiting.get(wait);
    if (waiter) {
      this.waiting.delete(wait);
      waiter(m);
    }
  }

  post(message) {
    this.node.port.postMessage(message);
  }

  ask(message) {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.waiting.set(id, resolve);
      this.post({ ...message, id });
    });
  }

  // The next values the worklet reports for `family`.
  askValues(message) {
    return new Promise((resolve) => {
      this.waiting.set(`values-${message.family}`, resolve);
      this.post(message);
    });
  }

  // A built-in name's recordings, its other pitch zones with it, written where the worklet's
  // engine looks for them.
  async ensureSamples(names) {
    const files = (await Promise.all(names.map(withZones))).flat();
    await Promise.all(files.filter((n) => !this.written.has(n)).map(async (name) => {
      const bytes = await fetchSample(name);
      const answer = await this.ask({ type: 'write', path: `/samples/${name}.spcmi`, bytes });
      if (answer.type === 'failed') throw new Error(`${name}: ${answer.reason}`);
      this.written.add(name);
    }));
  }

  async applyState(family, catalogue, drone) {
    await this.ensureSamples([...catalogue.programSamples(family, drone.program),
      ...builtInNames(drone.files || [])]);
    return this.askValues({ type: 'state', family, ...drone });
  }

  setOn(family, on) {
    this.post({ type: 'on', family, on });
  }

  set(family, key, value) {
    this.post({ type: 'set', family, key, value });
  }

  // The path the file was written to; null when the worklet could not take it.
  async writeUserFile(name, bytes) {
    const path = `/user/${name}`;
    const answer = await this.ask({ type: 'write', path, bytes });
    return answer.type === 'failed' ? null : path;
  }

  requestFile(family, slot, name) {
    return this.ask({ type: 'file', family, slot, name });
  }
}

const sampleCache = new Map();
let sampleIndex = null;

// The name and the names of its other pitch zones ("<name>~1", ...), as the build's index of the
// samples lists them: a shruti reed's set is all of them, which the engine chooses among.
async function withZones(name) {
  if (!sampleIndex) {
    sampleIndex = fetch('samples/index.json').then((r) => (r.ok ? r.json() : []));
  }
  const all = await sampleIndex;
  return [name, ...all.filter((n) => n.startsWith(`${name}~`))];
}

// The names of the samples fetched so far.
export function fetchedSamples() {
  return [...sampleCache.keys()];
}

// A built-in sample's bytes, fetched once (the service worker keeps them for offline use).
export function fetchSample(name) {
  if (!sampleCache.has(name)) {
    sampleCache.set(name, fetch(`samples/${encodeURIComponent(name)}.spcmi`).then((r) => {
      if (!r.ok) throw new Error(`${name}: ${r.status}`);
      return r.arrayBuffer();
    }));
  }
  return sampleCache.get(name).then((bytes) => bytes.slice(0));
}
