'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const { start, codesOf } = require('./helpers');

test('envelope, token rule and test switches', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const tkn = await api.guest();

  await t.test('every answer carries d and v, or err and v', async () => {
    const ok = await api.post('/getTime');
    assert.equal(typeof ok.d.t, 'number');
    assert.equal(ok.v, 3.211);
    assert.equal(ok.err, undefined);
    const bad = await api.post('/getUserCues');
    assert.deepEqual(bad, { err: [{ id: 0 }], v: 3.211 });
  });

  await t.test('operations that need the token refuse a missing, empty or unknown one with code 0', async () => {
    for (const fields of [{}, { tkn: '' }, { tkn: 'nope' }, { tkn: 'x'.repeat(5000) }]) {
      assert.deepEqual(codesOf(await api.post('/getAppInit', fields)), [0], JSON.stringify(fields).slice(0, 40));
    }
    assert.ok((await api.post('/getAppInit', { tkn })).d.ud);
  });

  await t.test('tokenless operations answer without a token and with one', async () => {
    assert.ok((await api.post('/getTime', { tkn })).d.t > 0);
    assert.ok((await api.post('/getTime', { tkn: 'unknown' })).d.t > 0);
  });

  await t.test('an unknown operation and an unreadable form get an error envelope', async () => {
    assert.deepEqual(codesOf(await api.post('/noSuchThing', { tkn })), [-1]);
    const res = await fetch(`${api.base}api/getTime`, {
      method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body: 'a='.padEnd(70000, 'x'),
    });
    assert.equal(res.status, 413);
    assert.deepEqual(JSON.parse(await res.text()).err, [{ id: -1 }]);
  });

  await t.test('a forced version is sent in every envelope until cleared', async () => {
    await api.admin('/version', { v: 3.3 });
    assert.equal((await api.post('/getTime')).v, 3.3);
    assert.equal((await api.post('/getAppInit', { tkn })).v, 3.3);
    await api.admin('/version', { v: null });
    assert.equal((await api.post('/getTime')).v, 3.211);
  });

  await t.test('a banned account gets code -2 with the time left and the reason, and no data', async () => {
    const banned = await api.register('banned1');
    const name = 'banned1';
    await api.admin('/time', { now: 5000 });
    await api.admin('/ban', { username: name, t: 3600, txt: 'Cheating' });
    const r = await api.post('/getAppInit', { tkn: banned });
    assert.deepEqual(r.err, [{ id: -2, t: 3600, txt: 'Cheating' }]);
    assert.equal(r.d, undefined);
    const login = await api.post('/login', { u: name, p: api.scramble('secret1'), d: '0', i: 'x' });
    assert.equal(login.err[0].id, -2);
    await api.admin('/time', { advance: 3600 });
    assert.ok((await api.post('/getAppInit', { tkn: banned })).d);
    await api.admin('/time', { now: null });
  });

  await t.test('a banned account can still sign out, and its token ends', async () => {
    const banned = await api.register('banned2');
    await api.admin('/ban', { username: 'banned2', t: 3600, txt: 'Cheating' });
    const out = await api.post('/logout', { tkn: banned });
    assert.equal(out.err, undefined);
    assert.ok(out.d);
    await api.admin('/ban', { username: 'banned2', t: 0 });
    assert.notEqual((await api.post('/getAppInit', { tkn: banned })).err, undefined);
  });

  await t.test('faults: error codes, bodies, failure status and dropped connections, each counted', async () => {
    await api.admin('/fault', { path: '/getTime', mode: 'err', codes: [0, -2], count: 1 });
    assert.deepEqual(codesOf(await api.post('/getTime')), [0, -2]);
    assert.ok((await api.post('/getTime')).d, 'count 1 is used up');

    await api.admin('/fault', { path: '/getTime', mode: 'body', body: 'null', count: 2 });
    assert.equal(await (await fetch(`${api.base}api/getTime`, { method: 'POST' })).text(), 'null');
    assert.equal(await (await fetch(`${api.base}api/getTime`, { method: 'POST' })).text(), 'null');
    assert.ok((await api.post('/getTime')).d);

    await api.admin('/fault', { path: '*', mode: 'status', count: 1 });
    const r = await api.post('/getConfig', { v: '0', l: 'en' });
    assert.equal(r.status, 500);

    await api.admin('/fault', { path: '/getTime', mode: 'drop', count: 1 });
    await assert.rejects(api.post('/getTime'));
    assert.ok((await api.post('/getTime')).d);
  });

  await t.test('a held request is answered only when released, with the state of that moment', async () => {
    await api.admin('/fault', { path: '/getTime', mode: 'hang' });
    await api.admin('/time', { now: 1000 });
    let answered = null;
    const pending = api.post('/getTime').then((a) => { answered = a; });
    // The state route answers after the held request has arrived on the same loop.
    for (let i = 0; i < 100 && (await api.admin('/state')).body.held === 0; i++) await new Promise(setImmediate);
    assert.equal((await api.admin('/state')).body.held, 1);
    assert.equal(answered, null);
    await api.admin('/time', { now: 2000 });
    assert.equal((await api.admin('/release')).body.released, 1);
    await pending;
    assert.equal(answered.d.t, 2000);
    assert.ok((await api.post('/getTime')).d, 'release clears the hang fault');
    await api.admin('/time', { now: null });
  });

  await t.test('bad switch settings are refused', async () => {
    for (const body of [{ path: 'x', mode: 'hang' }, { path: '/a', mode: 'explode' }, { path: '/a', mode: 'err' },
      { path: '/a', mode: 'body' }, { path: '/a', mode: 'hang', count: 0 }]) {
      assert.equal((await api.admin('/fault', body)).status, 400, JSON.stringify(body));
    }
    assert.equal((await api.admin('/ban', { username: 'nobody', t: 5 })).status, 400);
    assert.equal((await api.admin('/time', {})).status, 400);
  });

  await t.test('captured requests hold the path and the form, tokens and passwords only as digests', async () => {
    await api.admin('/requests', { clear: true });
    await api.post('/getNews', { tkn, page: '1' });
    await api.post('/getNews', { tkn, page: '2' });
    const p = api.scramble('secret99');
    await api.post('/changePassword', { tkn, op: api.scramble('wrong99'), p });
    const { requests } = (await api.admin('/requests')).body;
    assert.deepEqual(requests.map((r) => r.path), ['/getNews', '/getNews', '/changePassword']);
    assert.equal(requests[0].fields.page, '1');
    const text = JSON.stringify(requests);
    for (const secret of [tkn, p, 'secret99']) assert.equal(text.includes(secret), false);
    assert.match(requests[0].fields.tkn, /^hidden:[0-9a-f]{24}$/);
    assert.equal(requests[0].fields.tkn, requests[1].fields.tkn, 'the same token, the same digest');
    assert.notEqual(requests[2].fields.op, requests[2].fields.p);
  });
});

test('the test switches answer only on their own port, with their key, to JSON', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const { adminPort, adminKey } = api.services;
  assert.notEqual(adminPort, api.port);
  assert.equal(api.services.adminServer.address().address, '127.0.0.1');
  const post = (port, headers) => fetch(`http://127.0.0.1:${port}/admin/release`, { method: 'POST', headers, body: '{}' });
  const json = { 'content-type': 'application/json' };
  // The game's port has no switches, whatever the caller says of itself.
  for (const headers of [json, { ...json, authorization: `Bearer ${adminKey}` }, { ...json, host: 'localhost', 'x-forwarded-for': '127.0.0.1' }]) {
    assert.equal((await post(api.port, headers)).status, 404);
  }
  assert.equal((await post(adminPort, json)).status, 403, 'no key');
  assert.equal((await post(adminPort, { ...json, authorization: `Bearer ${adminKey.slice(1)}x` })).status, 403, 'a wrong key');
  assert.equal((await post(adminPort, { 'content-type': 'text/plain', authorization: `Bearer ${adminKey}` })).status, 415);
  assert.equal((await api.admin('/release')).status, 200);
});

test('without the admin switch there are no admin routes', async (t) => {
  const api = await start({ admin: false });
  t.after(() => api.close());
  assert.equal(api.services.adminServer, undefined);
  const res = await fetch(`${api.base}admin/version`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: '{"v":9}' });
  assert.equal(res.status, 404);
  assert.equal((await api.post('/getTime')).v, 3.211);
});

test('the server listens on loopback only', async (t) => {
  const api = await start();
  t.after(() => api.close());
  assert.equal(api.services.server.address().address, '127.0.0.1');
  const s = net.connect(api.port, '127.0.0.1');
  await new Promise((resolve, reject) => { s.once('connect', resolve); s.once('error', reject); });
  s.destroy();
});
