'use strict';
// The services against a hostile player who has nothing but free guest accounts: scripted
// clients speak the room protocol and HTTP to a service process of the test's own.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startProcess, guest, joinOrCreate, pairedMatch } = require('./mp');

let api;
let port;
test.before(async () => {
  api = await startProcess({ logs: true });
  port = api.port;
});
test.after(() => api.close());

// The time-out only keeps a broken build from hanging the run; nothing waits on it.
const it = (name, fn) => test(name, { timeout: 120000 }, fn);
let lobbyNo = 0;
const freshLobby = () => `lobby_v3.211_onevsone_below${600 + ++lobbyNo}`;

// The process still answers, over HTTP and in its rooms.
async function stillUp(room, other) {
  assert.equal(api.exitCode(), null, `the process ended: ${api.log().slice(-400)}`);
  const t = await api.post('/getTime');
  assert.ok(t.d.t > 0);
  room.send('chat', 7);
  assert.deepEqual(await other.next('chat'), [7]);
}

it('a message type named like an object property is dropped, the process and its rooms go on', async () => {
  const { ma, mb } = await pairedMatch(api, freshLobby());
  const lobby = await joinOrCreate(port, await guest(api), 'QuickLobby', freshLobby());
  for (const type of ['__proto__', 'constructor', 'toString', 'hasOwnProperty', 'valueOf', '__defineGetter__', 'isPrototypeOf']) {
    ma.send(type);
    ma.room.send(type, { callback: 1 });
    lobby.room.send(type);
    await stillUp(ma, mb);
  }
  assert.match(api.log(), /dropped a bad "__proto__" message/);
});
