// SPDX-License-Identifier: ISC
// What the user set, as one plain object: kept in the browser (localStorage) and in the link's
// fragment, so that a reload restores it and a shared link opens it. Control thread.
const STORAGE_KEY = 'drones-state';
const VERSION = 1;

export function defaultState(language) {
  return {
    v: VERSION,
    lang: language,
    sa: null,  // MIDI note of Sa; null: the program's own
    a4: 440,
    drones: [
      { on: true, program: 0, params: {} },
      { on: false, program: 0, params: {} },
    ],
  };
}

function inRange(value, low, high) {
  return typeof value === 'number' && Number.isFinite(value) && value >= low && value <= high;
}

// A state read from storage or a link, kept only where it has the expected shape; whatever else
// it holds falls back to the defaults.
export function sanitise(raw, language) {
  const state = defaultState(language);
  if (!raw || typeof raw !== 'object' || raw.v !== VERSION) return state;
  if (raw.lang === 'en' || raw.lang === 'fr') state.lang = raw.lang;
  if (inRange(raw.sa, 36, 59) && Number.isInteger(raw.sa)) state.sa = raw.sa;
  if (inRange(raw.a4, 415, 466)) state.a4 = raw.a4;
  if (Array.isArray(raw.drones)) {
    raw.drones.slice(0, 2).forEach((d, i) => {
      if (!d || typeof d !== 'object') return;
      const drone = state.drones[i];
      drone.on = d.on === true;
      if (inRange(d.program, 0, 63) && Number.isInteger(d.program)) drone.program = d.program;
      if (d.params && typeof d.params === 'object') {
        for (const [key, value] of Object.entries(d.params)) {
          const known = /^PR_[A-Z0-9_]+$/.test(key) && inRange(value, -100000, 100000);
          if (known) drone.params[key] = value;
        }
      }
    });
  }
  return state;
}

function encode(state) {
  const bytes = new TextEncoder().encode(JSON.stringify(state));
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function decode(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return JSON.parse(new TextDecoder().decode(bytes));
}

// The link's state first (a shared link wins), then the stored one, then the defaults.
export function loadState(language) {
  const match = /[#&]s=([A-Za-z0-9_-]+)/.exec(location.hash);
  try {
    if (match) return sanitise(decode(match[1]), language);
  } catch (e) {
    console.info('the link holds no readable settings; using the stored ones');
  }
  try {
    const stored = localStorage.getItem(STORAGE_KEY);
    if (stored) return sanitise(JSON.parse(stored), language);
  } catch (e) {
    console.info('no stored settings are readable; using the defaults');
  }
  return defaultState(language);
}

export function saveState(state) {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(state));
  } catch (e) {
    // Storage full or refused (private browsing): the settings live for this visit only.
  }
  history.replaceState(null, '', `#s=${encode(state)}`);
}

export function shareLink(state) {
  return `${location.origin}${location.pathname}#s=${encode(state)}`;
}
