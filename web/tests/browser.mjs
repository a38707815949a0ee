// The page in headless Chromium for the tests: a static server on 127.0.0.1 for the built folder,
// chromedriver for the browser (WebDriver over HTTP, no library), both stopped with the session.
import {spawn} from 'node:child_process';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, readdirSync, rmSync, statSync} from 'node:fs';
import {createServer as createNetServer} from 'node:net';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.txt': 'text/plain'};

// Serves the files of a folder, nothing above it.
function serveFolder(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      if (!file.startsWith(folder) || !statSync(file).isFile()) throw new Error('not found');
      response.writeHead(200, {'content-type': TYPES[extname(file)] || 'application/octet-stream'});
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createNetServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function until(condition, what, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

export class Browser {
  static async open(folder, {language = 'en-US'} = {}) {
    const b = new Browser();
    b.downloads = mkdtempSync(join(tmpdir(), 'hea-web-'));
    b.server = await serveFolder(folder);
    b.site = `http://127.0.0.1:${b.server.address().port}/`;
    const port = await freePort();
    b.driver = spawn('/usr/bin/chromedriver', [`--port=${port}`, '--allowed-ips=127.0.0.1'],
                     {stdio: 'ignore'});
    b.base = `http://127.0.0.1:${port}`;
    await until(() => fetch(b.base + '/status').then((r) => r.ok, () => false), 'chromedriver');
    const session = await b.call('POST', '/session', {capabilities: {alwaysMatch: {
      browserName: 'chrome',
      'goog:chromeOptions': {
        binary: '/usr/bin/chromium',
        args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
               '--window-size=1400,1100', `--lang=${language}`],
        prefs: {'download.default_directory': b.downloads, 'download.prompt_for_download': false,
                'profile.default_content_setting_values.automatic_downloads': 1,
                'intl.accept_languages': language},
      },
    }}});
    b.session = `/session/${session.sessionId}`;
    return b;
  }

  async call(method, path, body) {
    const response = await fetch(this.base + path, {
      method, headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value).slice(0, 500)}`);
    return answer.value;
  }

  go(path = '') { return this.call('POST', this.session + '/url', {url: this.site + path}); }

  // Runs a function's body in the page with the arguments given; its value comes back.
  run(script, ...args) {
    return this.call('POST', this.session + '/execute/sync', {script, args});
  }

  wait(script, what, seconds, ...args) {
    return until(() => this.run(script, ...args), what, seconds);
  }

  async screenshot() {
    return Buffer.from(await this.call('GET', this.session + '/screenshot'), 'base64');
  }

  // The bytes of the next file the page downloads under that name.
  async download(name, start) {
    const path = join(this.downloads, name);
    rmSync(path, {force: true});
    await start();
    await until(() => readdirSync(this.downloads).includes(name) &&
                      !readdirSync(this.downloads).some((f) => f.endsWith('.crdownload')),
                'the download of ' + name);
    const bytes = readFileSync(path);
    rmSync(path);
    return bytes;
  }

  async close() {
    try {
      if (this.session) await this.call('DELETE', this.session);
    } finally {
      this.driver.kill();
      this.server.close();
      rmSync(this.downloads, {recursive: true, force: true});
    }
  }
}
