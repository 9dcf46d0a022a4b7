'use strict';
// Room clients for the multiplayer tests: accounts on a running service, rooms joined with
// the engine's own client, and every message kept in arrival order so a test waits for
// one by name (answered when it arrives; nothing here waits on the clock).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const { spawn } = require('node:child_process');
const { Client } = require('colyseus.js');
const { scramble } = require('../src/backend/secrets');
const { DEFAULT_PASSWORD_KEY } = require('../src/settings');

const SERVER = path.join(__dirname, '..', 'src', 'server.js');

// Reads the first line a child writes.
function firstLine(stream) {
  return new Promise((resolve, reject) => {
    let text = '';
    const onData = (c) => {
      text += c;
      const nl = text.indexOf('\n');
      if (nl >= 0) {
        stream.off('data', onData);
        resolve(text.slice(0, nl));
      }
    };
    stream.on('data', onData);
    stream.once('end', () => reject(new Error(`no line: ${text}`)));
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A redis-server of the test's own, on loopback, keeping nothing on disk.
async function startRedis(dir) {
  const port = await freePort();
  const child = spawn('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--dir', dir,
    '--save', '', '--appendonly', 'no'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (c) => {
      text += c;
      if (text.includes('Ready to accept connections')) resolve();
    });
    child.once('exit', (code) => reject(new Error(`redis-server ended (${code}): ${text}`)));
  });
  child.stdout.resume();
  return { url: `redis://127.0.0.1:${port}`, stop: async () => { child.kill('SIGTERM'); await exited; } };
}

// The lines a child writes, one at a time and in order, none lost between calls.
function lineReader(stream) {
  let text = '';
  let ended = false;
  let waiter = null;
  const wake = () => { if (waiter) { const w = waiter; waiter = null; w(); } };
  stream.on('data', (c) => { text += c; wake(); });
  stream.once('end', () => { ended = true; wake(); });
  return async function next() {
    for (;;) {
      const nl = text.indexOf('\n');
      if (nl >= 0) {
        const line = text.slice(0, nl);
        text = text.slice(nl + 1);
        return line;
      }
      if (ended) throw new Error(`no more lines: ${text}`);
      await new Promise((resolve) => { waiter = resolve; });
    }
  };
}

// A service process of its own (test switches on, room clock moved by hand), on a fresh
// database in a temporary folder unless one is given; stops with its input.
// With `logs`, what it writes to its standard error is kept in `api.log()` instead of shown.
async function startProcess({ db, redis, manual = true, dir, env = {}, logs = false } = {}) {
  const own = dir || fs.mkdtempSync(path.join(os.tmpdir(), 'mp-test-'));
  const args = [SERVER, '--port', '0', '--admin', '--exit-with-stdin', '--db', db || path.join(own, 'services.sqlite')];
  if (manual) args.push('--manual-room-clock');
  if (redis) args.push('--redis', redis);
  const child = spawn(process.execPath, args, { stdio: ['pipe', 'pipe', logs ? 'pipe' : 'inherit'], env: { ...process.env, ...env } });
  let errText = '';
  if (logs) child.stderr.on('data', (c) => { errText += c; });
  let exitCode = null;
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => { exitCode = code ?? signal; resolve(); }));
  // The line that names the service's address (lines before it, the multiplayer server's
  // notes on processes it finds in a shared Redis, are skipped), then the one that names
  // the test switches' own port and their key.
  const nextLine = lineReader(child.stdout);
  let line;
  do line = await nextLine(); while (!/:(\d+)\/$/.test(line));
  const m = /:(\d+)\/$/.exec(line);
  const adminText = await nextLine();
  const am = /^test switches on http:\/\/127\.0\.0\.1:(\d+)\/ key (\S+)$/.exec(adminText);
  if (!am) throw new Error(`unexpected second line: ${adminText}`);
  const port = Number(m[1]);
  const base = `http://127.0.0.1:${port}/`;
  const api = {
    port, base,
    log: () => errText,
    // Resolves once the log shows the pattern: its lines come on a pipe of their own, after
    // the room messages that caused them.
    logShows(re) {
      if (re.test(errText)) return Promise.resolve();
      return new Promise((resolve) => {
        const check = () => {
          if (!re.test(errText)) return;
          child.stderr.off('data', check);
          resolve();
        };
        child.stderr.on('data', check);
      });
    },
    // Null while the process runs, else its exit code (or signal).
    exitCode: () => exitCode,
    async post(p, fields = {}) {
      const res = await fetch(`${base}api${p}`, {
        method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' },
        body: new URLSearchParams(fields).toString(),
      });
      return res.json();
    },
    async admin(p, body = {}) {
      const res = await fetch(`http://127.0.0.1:${am[1]}/admin${p}`, {
        method: 'POST', headers: { 'content-type': 'application/json', authorization: `Bearer ${am[2]}` }, body: JSON.stringify(body),
      });
      return { status: res.status, body: await res.json().catch(() => null) };
    },
    async register(name, password = 'secret1') {
      const i = `device-${name}-${Math.random().toString(36).slice(2)}`;
      const r = await api.post('/registerUser', { u: name, p: scramble(password, DEFAULT_PASSWORD_KEY), d: '0', i });
      if (!r.d) throw new Error(`register ${name}: ${JSON.stringify(r)}`);
      return r.d.t;
    },
    async me(tkn) { return (await api.post('/getUserPrivateProfile', { tkn })).d; },
    async close() {
      if (exitCode === null) child.stdin.end();
      await exited;
      if (!dir) fs.rmSync(own, { recursive: true, force: true });
    },
  };
  return api;
}

// One service process for a whole test file: started before its first test, closed after
// its last; `it` is a test with a time-out that only keeps a broken build from hanging.
function serviceForFile(test, options) {
  const svc = { it: (name, fn) => test(name, { timeout: 120000 }, fn) };
  test.before(async () => { svc.api = await startProcess(options); });
  test.after(() => svc.api.close());
  return svc;
}

class Mailbox {
  constructor(room) {
    this.room = room;
    this.messages = [];
    this.waiters = [];
    this.left = null;
    this.leftWaiters = [];
    // Answers the rooms' pings as a client does; a test turns it off to play a silent one.
    this.autoPong = true;
    room.onMessage('*', (type, args) => {
      if (type === 'ping' && this.autoPong) room.send('pong', []);
      this.messages.push({ type, args });
      this.flush();
    });
    room.onLeave((code) => {
      this.left = code;
      for (const w of this.leftWaiters.splice(0)) w(code);
    });
  }

  flush() {
    for (let i = 0; i < this.waiters.length; i++) {
      const w = this.waiters[i];
      const at = this.messages.findIndex((m) => m.type === w.type);
      if (at >= 0) {
        const [m] = this.messages.splice(at, 1);
        this.waiters.splice(i--, 1);
        w.resolve(m.args);
      }
    }
  }

  // The next message of that type (taken out of the mailbox).
  next(type) {
    return new Promise((resolve) => {
      this.waiters.push({ type, resolve });
      this.flush();
    });
  }

  // Types received and not yet taken, in order.
  types() { return this.messages.map((m) => m.type); }

  send(type, ...args) { this.room.send(type, args); }

  closed() { return this.left !== null ? Promise.resolve(this.left) : new Promise((r) => this.leftWaiters.push(r)); }

  leave(consented = true) { return this.room.leave(consented); }
}

let seq = 0;

async function account(api, prefix = 'p') {
  // Four digits of the process id keep names apart across test processes and long enough
  // (at least four characters) whatever the id.
  const name = `${prefix}${String(process.pid % 10000).padStart(4, '0')}${++seq}`;
  const token = await api.register(name);
  const me = await api.me(token);
  return { name, token, id: me.id, userId: `u${me.id}` };
}

// A free guest account, as anyone can make one.
async function guest(api) {
  const r = await api.post('/registerGuest', { d: '0', i: `device-guest-${process.pid}-${++seq}-${Math.random().toString(36).slice(2)}` });
  if (!r.d) throw new Error(`guest: ${JSON.stringify(r)}`);
  const me = await api.me(r.d.t);
  return { name: me.u, token: r.d.t, id: me.id, userId: `u${me.id}` };
}

function client(port, token) {
  const c = new Client(`ws://127.0.0.1:${port}`);
  if (token !== undefined) c.auth.token = token;
  return c;
}

async function joinOrCreate(port, acct, type, roomKey, roomData = {}, joinData = {}, { token = acct.token, userId = acct.userId } = {}) {
  const room = await client(port, token).joinOrCreate(type, { userId, roomKey, roomData, joinData });
  return new Mailbox(room);
}

async function mpPost(port, path, token, body) {
  const headers = { 'content-type': 'application/json' };
  if (token) headers.authorization = `Bearer ${token}`;
  const res = await fetch(`http://127.0.0.1:${port}/mp${path}`, { method: 'POST', headers, body: JSON.stringify(body) });
  return { status: res.status, body: await res.json().catch(() => null) };
}

// Two new players paired through the lobby, both in their match room and greeted (with
// `ready`, also at the first turn). `roomDataA`: the first player's room data.
async function pairedMatch(api, lobby, { ready = true, prefixes = ['a', 'b'], roomDataA = {} } = {}) {
  const { port } = api;
  const a = await account(api, prefixes[0]);
  const b = await account(api, prefixes[1]);
  const la = await joinOrCreate(port, a, 'QuickLobby', lobby);
  const lb = await joinOrCreate(port, b, 'QuickLobby', lobby);
  const [found] = await Promise.all([la.next('opponentFound'), lb.next('opponentFound')]);
  await la.leave();
  await lb.leave();
  const ma = await joinOrCreate(port, a, 'QuickMatch', found[0], { matchType: 1, ...roomDataA });
  const mb = await joinOrCreate(port, b, 'QuickMatch', found[0], { matchType: 1 });
  const wa = await ma.next('welcome');
  const wb = await mb.next('welcome');
  if (ready) {
    ma.send('ready');
    mb.send('ready');
    await ma.next('turnStart');
    await mb.next('turnStart');
  }
  return { a, b, ma, mb, wa, wb, roomId: found[0], found };
}

const snapshot = (shift = 0) => JSON.stringify({
  bxy: Array.from({ length: 32 }, (_, i) => i * 10 + shift),
  bip: Array.from({ length: 16 }, () => 0),
});
const report = (r) => JSON.stringify({ bpoc: [], ppoc: [], rail: 0, con1: -1, ...r });

// One shot by the shooter: the aiming that ends with the shot, then both reports; answers
// the next turn's record.
async function playShot(shooter, other, shot, world = snapshot()) {
  shooter.send('preShotMovie', 'aim', true);
  await other.next('preShotMovie');
  shooter.send('shotEndReport', report(shot), world);
  other.send('shotEndReport', report(shot), world);
  const [rec] = await shooter.next('turnStart');
  await other.next('turnStart');
  return JSON.parse(rec);
}

module.exports = {
  serviceForFile, startProcess, startRedis, freePort, firstLine, Mailbox, account, guest, client, joinOrCreate, mpPost, snapshot, report, playShot, pairedMatch,
};
