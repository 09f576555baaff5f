// SPDX-License-Identifier: ISC
// The engine module under node, without a browser: node module-tests.mjs PAGE_DIR. The
// WebAssembly build parses program numbers through its own stand-in for the floating-point
// std::from_chars its C++ library lacks; these cases are what the desktop build reads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const pageDir = process.argv[2];
const { default: createDronesModule } = await import(path.resolve(pageDir, 'drones.mjs'));
const bytes = fs.readFileSync(path.join(pageDir, 'drones.wasm'));
const M = await createDronesModule({
  locateFile: (name) => name,
  instantiateWasm(imports, done) {
    WebAssembly.instantiate(bytes, imports).then((r) => done(r.instance));
    return {};
  },
});

function parse(text) {
  const size = M.lengthBytesUTF8(text) + 1;
  const p = M._malloc(size);
  M.stringToUTF8(text, p, size);
  const value = M._drones_program_text_float(p);
  M._free(p);
  return value;
}

const f32 = (x) => Math.fround(x);
const cases = [
  ['1.5', 1.5], ['+-1', 0], ['-1', -1], ['+2.25', 2.25], [' 3', 3], ['1e400', Infinity],
  ['-1e400', -Infinity], ['1e-400', 0], ['0x1p3', 0], ['inf', Infinity], ['nan', NaN], ['.5', 0.5],
  ['-0', -0], ['12abc', 12], ['', 0], ['-', 0], ['1e', 1], ['0.62', f32(0.62)],
  ['3.4028236e38', Infinity],
];
const wrong = cases.filter(([text, expected]) => !Object.is(parse(text), expected))
  .map(([text, expected]) => `"${text}": ${parse(text)}, not ${expected}`);
assert.deepEqual(wrong, []);
console.log(`${cases.length} program numbers read as the desktop build reads them`);
