'use strict';
// Two service processes sharing one Redis (and one database file) pair two players who
// reach the lobby through different processes.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startProcess, startRedis, account, joinOrCreate } = require('./mp');

test('two processes on one Redis pair players who came through different processes', { timeout: 120000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mp-scale-'));
  const running = [];
  // Services first, then their Redis, then the folder.
  t.after(async () => {
    for (const r of running.reverse()) await r.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const redis = await startRedis(dir);
  running.push({ close: () => redis.stop() });
  const db = path.join(dir, 'services.sqlite');
  const one = await startProcess({ db, redis: redis.url, dir });
  running.push(one);
  const two = await startProcess({ db, redis: redis.url, dir });
  running.push(two);

  const a = await account(one, 'sa');
  const b = await account(two, 'sb');
  const lobby = 'lobby_v3.211_onevsone_below400';
  const la = await joinOrCreate(one.port, a, 'QuickLobby', lobby);
  const lb = await joinOrCreate(two.port, b, 'QuickLobby', lobby);
  const [fa, fb] = await Promise.all([la.next('opponentFound'), lb.next('opponentFound')]);
  assert.deepEqual(fa, fb);
  assert.deepEqual(fa.slice(1), [a.id, b.id]);
  // One lobby for both: the second process sent its player to the first one's room.
  const rooms = (await two.admin('/rooms/list')).body.rooms.filter((r) => r.name === 'QuickLobby');
  assert.equal(rooms.length, 1);
  await la.leave();
  await lb.leave();

  // The match room: each player asks the other process; the pairing is read from Redis.
  const ma = await joinOrCreate(two.port, a, 'QuickMatch', fa[0], { matchType: 1 });
  const mb = await joinOrCreate(one.port, b, 'QuickMatch', fa[0], { matchType: 1 });
  const [wa, wb] = await Promise.all([ma.next('welcome'), mb.next('welcome')]);
  assert.equal(wa[2], wb[2]);
  assert.deepEqual([wa[1], wb[1]], [true, false]);
  await ma.leave();
  await mb.leave();
});

test('a Redis that cannot be reached stops the start with a reason', { timeout: 120000 }, async () => {
  const { spawn } = require('node:child_process');
  const { freePort } = require('./mp');
  const port = await freePort();
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'src', 'server.js'), '--port', '0',
    '--redis', `redis://127.0.0.1:${port}`], { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  let out = '';
  child.stderr.on('data', (c) => { err += c; });
  child.stdout.on('data', (c) => { out += c; });
  const code = await new Promise((resolve) => child.once('exit', resolve));
  assert.equal(code, 1);
  assert.equal(out, '', 'never announced as listening');
  assert.match(err, /^services: cannot reach Redis at /m);
});
