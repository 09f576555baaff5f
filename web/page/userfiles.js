// SPDX-License-Identifier: ISC
// The user's own sound files, kept in the browser (IndexedDB) with the bytes the engine took, so
// that the next visit plays them again; a link cannot carry them. Keyed by drone and slot (-1:
// one file for all the strings or voices, which replaces theirs). Control thread.
const DATABASE = 'drones-files';
const STORE = 'files';

function database() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact(mode, work) {
  const db = await database();
  return new Promise((resolve, reject) => {
    const t = db.transaction(STORE, mode);
    const result = work(t.objectStore(STORE));
    t.oncomplete = () => { db.close(); resolve(result.result ?? result); };
    t.onerror = () => { db.close(); reject(t.error); };
  });
}

const keyOf = (family, slot) => `${family}:${slot}`;

// Keeps `file` ({ shown, name, bytes }) for the slot; one for all slots replaces the others.
export function keepUserFile(family, slot, file) {
  return transact('readwrite', (store) => {
    if (slot < 0) for (let s = 0; s < 5; ++s) store.delete(keyOf(family, s));
    return store.put(file, keyOf(family, slot));
  }).catch((e) => console.info(`the file is kept for this visit only: ${e.message}`));
}

export function forgetUserFiles(family) {
  return transact('readwrite', (store) => {
    for (let s = -1; s < 5; ++s) store.delete(keyOf(family, s));
    return {};
  }).catch(() => {});
}

// The drone's kept files as [slot, file], the one for all slots first.
export async function userFiles(family) {
  const found = [];
  for (let slot = -1; slot < 5; ++slot) {
    try {
      const file = await transact('readonly', (store) => store.get(keyOf(family, slot)));
      if (file && file.bytes instanceof ArrayBuffer) found.push([slot, file]);
    } catch (e) {
      return found;
    }
  }
  return found;
}
