// SPDX-License-Identifier: ISC
// The render thread of the page: the drones' engines in WebAssembly, inside an AudioWorklet.
// The page's main thread (the control thread) sends messages through the port; they arrive
// between two calls of process(), so a control call never overlaps a render. process() renders
// and mixes the drones that are on and allocates nothing.
import createDronesModule from './drones.mjs';

const FAMILIES = ['tampura', 'shruti'];

class DroneProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { wasmModule, seed } = options.processorOptions;
    this.pending = [];
    this.module = null;
    this.drones = [];
    this.port.onmessage = (event) => {
      if (this.module) this.safely(event.data);
      else this.pending.push(event.data);
    };
    createDronesModule({
      locateFile: (name) => name,  // the glue's own default needs URL, which a worklet lacks
      // The worklet cannot fetch: the main thread compiled the module and handed it over.
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => done(instance));
        return {};
      },
      print: () => {},
      printErr: (text) => this.port.postMessage({ type: 'log', text }),
    }).then((M) => this.start(M, seed));
  }

  start(M, seed) {
    M.FS.mkdir('/samples');
    M.FS.mkdir('/user');
    for (let family = 0; family < FAMILIES.length; ++family) {
      const handle = M._drones_create(family);
      M._drones_prepare(handle, sampleRate);
      this.drones.push({ handle, on: false, left: null, right: null });
    }
    // A seed makes the variation repeat (tests); otherwise the time seeds it.
    if (seed !== undefined && seed !== null) M._drones_seed(seed >>> 0);
    this.module = M;
    this.mapViews();
    for (const message of this.pending) this.safely(message);
    this.pending = [];
    this.port.postMessage({ type: 'ready' });
  }

  // The views on each drone's output; made again only when a control call grew the memory.
  mapViews() {
    const M = this.module;
    this.buffer = M.HEAPF32.buffer;
    for (const d of this.drones) {
      d.left = new Float32Array(this.buffer, M._drones_left(d.handle), 1024);
      d.right = new Float32Array(this.buffer, M._drones_right(d.handle), 1024);
    }
  }

  text(pointer) {
    return this.module.UTF8ToString(pointer);
  }

  withString(text, use) {
    const M = this.module;
    const size = M.lengthBytesUTF8(text) + 1;
    const pointer = M._malloc(size);
    M.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      M._free(pointer);
    }
  }

  keyIndex(handle, key) {
    const M = this.module;
    const count = M._drones_parameter_count(handle);
    for (let i = 0; i < count; ++i) {
      if (this.text(M._drones_parameter_key(handle, i)) === key) return i;
    }
    return -1;
  }

  // What the engine holds now: every parameter by key, every file slot's name.
  values(family) {
    const M = this.module;
    const handle = this.drones[family].handle;
    const params = {};
    const count = M._drones_parameter_count(handle);
    for (let i = 0; i < count; ++i) {
      params[this.text(M._drones_parameter_key(handle, i))] = M._drones_parameter(handle, i);
    }
    const files = [];
    const slots = M._drones_file_slot_count(handle);
    for (let s = 0; s < slots; ++s) files.push(this.text(M._drones_file_name(handle, s)));
    return { type: 'values', family, on: this.drones[family].on, params, files };
  }

  requestFile(family, slot, name) {
    const M = this.module;
    const handle = this.drones[family].handle;
    const status = this.withString(name, (p) => M._drones_request_file(handle, slot, p));
    return { status, reason: this.text(M._drones_file_reason()) };
  }

  // A message that fails (the memory file system full, say) is answered with the reason, so the
  // page never waits for it; the drones play on as they were.
  safely(m) {
    try {
      this.handle(m);
    } catch (e) {
      this.port.postMessage({
        type: 'failed', id: m.id, family: m.family, status: 8, reason: String(e.message || e),
      });
      if (this.module.HEAPF32.buffer !== this.buffer) this.mapViews();
    }
  }

  handle(m) {
    const M = this.module;
    const drone = this.drones[m.family];
    switch (m.type) {
      case 'write':  // a sample's bytes into the memory file system
        M.FS.writeFile(m.path, new Uint8Array(m.bytes));
        this.port.postMessage({ type: 'written', path: m.path, id: m.id });
        break;
      case 'on':
        drone.on = !!m.on;
        break;
      case 'program':
        M._drones_apply_program(drone.handle, m.number);
        this.port.postMessage(this.values(m.family));
        break;
      case 'set': {
        const index = this.keyIndex(drone.handle, m.key);
        if (index >= 0) M._drones_set_parameter(drone.handle, index, m.value);
        break;
      }
      case 'state':  // a whole drone: switch, program, then the values and files over it
        drone.on = !!m.on;
        M._drones_apply_program(drone.handle, m.program);
        for (const [key, value] of Object.entries(m.params || {})) {
          const index = this.keyIndex(drone.handle, key);
          if (index >= 0) M._drones_set_parameter(drone.handle, index, value);
        }
        (m.files || []).forEach((name, slot) => {
          const current = this.text(M._drones_file_name(drone.handle, slot));
          if (name && name !== current) this.requestFile(m.family, slot, name);
        });
        this.port.postMessage(this.values(m.family));
        break;
      case 'file': {
        const result = this.requestFile(m.family, m.slot, m.name);
        this.port.postMessage({ type: 'file', id: m.id, ...result, values: this.values(m.family) });
        break;
      }
      case 'values':
        this.port.postMessage(this.values(m.family));
        break;
      default:
        break;
    }
    if (M.HEAPF32.buffer !== this.buffer) this.mapViews();
  }

  process(inputs, outputs) {
    const output = outputs[0];
    const left = output[0];
    const right = output[1] || output[0];
    const frames = left.length;
    if (!this.module) return true;
    const M = this.module;
    let first = true;
    for (const d of this.drones) {
      if (!d.on) continue;
      M._drones_render(d.handle, frames);
      if (first) {
        for (let i = 0; i < frames; ++i) left[i] = d.left[i];
        if (right !== left) for (let i = 0; i < frames; ++i) right[i] = d.right[i];
        first = false;
      } else {
        for (let i = 0; i < frames; ++i) left[i] += d.left[i];
        if (right !== left) for (let i = 0; i < frames; ++i) right[i] += d.right[i];
      }
    }
    return true;
  }
}

registerProcessor('drones', DroneProcessor);
