// SPDX-License-Identifier: ISC
// What the page's tests share: a static server of the page's folder on the loopback address,
// the system's chromium started headless with a fresh profile, and a page that records every
// console error.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.spcmi': 'application/octet-stream',
};

// Serves `root` on 127.0.0.1 at a free port; `served` counts the bytes sent, `online` false
// makes every request fail as if the network were gone.
export async function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? `${name}index.html` : name);
    const servable = file.startsWith(root) && fs.existsSync(file) && fs.statSync(file).isFile();
    if (!server.online || !servable) {
      response.writeHead(server.online ? 404 : 503);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    server.served += body.length;
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
    });
    response.end(body);
  });
  server.online = true;
  server.served = 0;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

export async function launch(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drones-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // DRONES_WEB_DUMPIO=1 shows chromium's own output, to see why a page died.
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, userDataDir: profile,
    dumpio: !!process.env.DRONES_WEB_DUMPIO,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page whose console errors and uncaught exceptions are collected in `errors`.
export async function openPage(browser, url, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.ready === 'true', { timeout: 30000 });
  return page;
}
