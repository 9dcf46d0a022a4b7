'use strict';
// Purchase keys (a purchase applied once, whatever the retries), the loopback store that sells
// gold for money, "/buyGold" crediting a store token once, and the switch that applies a
// purchase and then cuts its answer.
const test = require('node:test');
const assert = require('node:assert/strict');
const { start, codesOf } = require('./helpers');
const { open, migrate } = require('../src/db');
const { PurchaseKeys, KEPT_PER_ACCOUNT } = require('../src/backend/purchaseKeys');
const { isLoopback, loopbackOnly } = require('../src/backend/purchaseStore');
const { reducedPrice } = require('../src/backend/shop');
const seed = require('../seed/seed.json');

let api;
test.before(async () => { api = await start(); });
test.after(() => api.close());

let n = 0;
const key = (tag = '') => `key${tag}${++n}`.padEnd(24, 'x');
const buyer = async (set = {}) => {
  const name = `payer${++n}`;
  const tkn = await api.register(name);
  await api.admin('/user', { username: name, set: { gold: 5000, energy: 200, ...set } });
  return { tkn, name };
};
const holdings = async (who) => {
  const { user, owned } = (await api.admin('/user', { username: who.name })).body;
  return { gold: user.gold, energy: user.energy, cue: user.cue_current, avatar: user.avatar, slots: user.friend_slot_pack, owned };
};

// The store, as the client's billing layer and the player's browser use it.
const storeCall = async (method, path, form, headers = {}) => {
  const res = await fetch(`${api.base}store${path}`, {
    method,
    headers: form ? { 'content-type': 'application/x-www-form-urlencoded', ...headers } : headers,
    body: form ? new URLSearchParams(form).toString() : undefined,
  });
  const text = await res.text();
  let json = null;
  try { json = JSON.parse(text); } catch { /* a page */ }
  return { status: res.status, text, json };
};
const openOrder = async (packId, amount, payload) => storeCall('POST', '/orders', { product: `goldPack-${packId}`, amount: String(amount), payload });
const settle = (order, action) => storeCall('POST', `/pay/${order}`, { action });
const orderState = async (order) => (await storeCall('GET', `/orders/${order}`)).json;
// An order paid at the store; answers its purchase token.
const paid = async (packId, amount, payload) => {
  const { json } = await openOrder(packId, amount, payload);
  assert.equal((await settle(json.order, 'pay')).status, 200);
  return (await orderState(json.order)).token;
};
const pack = (id) => seed.goldPacks.find((p) => p.id === id);

test('a purchase key is applied once: a repeat answers as the first time and charges nothing more', async () => {
  const cases = [
    { path: '/buyEnergy', id: '1' },
    { path: '/buyCue', id: '11' },
    { path: '/rechargeCue', id: '11', setup: async (who) => {
      await api.post('/buyCue', { tkn: who.tkn, id: '11' });
      await api.admin('/user', { username: who.name, set: { cueCharge: { cue: 11, charge: 0 } } });
    } },
    { path: '/buyAvatar', id: '4' },
    { path: '/buyChatPack', id: '2' },
    { path: '/buyFriendSlot', id: '2' },
  ];
  for (const c of cases) {
    const who = await buyer();
    if (c.setup) await c.setup(who);
    const before = await holdings(who);
    const pk = key();
    const first = await api.post(c.path, { tkn: who.tkn, id: c.id, pk });
    assert.ok(first.d, `${c.path}: ${JSON.stringify(first.err)}`);
    const after = await holdings(who);
    assert.notDeepEqual(after, before, `${c.path} changed something`);
    for (let i = 0; i < 2; i++) {
      const again = await api.post(c.path, { tkn: who.tkn, id: c.id, pk });
      assert.deepEqual(again.d, first.d, `${c.path}: the repeat gets the first answer`);
      assert.deepEqual(await holdings(who), after, `${c.path}: the repeat changes nothing`);
    }
    // A new key is a new purchase, refused or charged on its own.
    const other = await api.post(c.path, { tkn: who.tkn, id: c.id, pk: key() });
    if (c.path === '/buyEnergy') assert.equal(other.d.g, first.d.g - seed.energyPacks[0].p);
    else assert.ok(other.err, `${c.path}: a second purchase of the same thing is refused`);
  }
});

test('a key used again for another path or other fields, or a key that is no key, is refused and changes nothing', async () => {
  const who = await buyer();
  const pk = key();
  assert.ok((await api.post('/buyEnergy', { tkn: who.tkn, id: '1', pk })).d);
  const before = await holdings(who);
  const refused = [
    ['/buyEnergy', { id: '2', pk }],
    ['/buyEnergy', { id: '1', pk, extra: '1' }],
    ['/buyAvatar', { id: '4', pk }],
    ['/buyChatPack', { id: '2', pk }],
    ['/buyEnergy', { id: '1', pk: 'short1234567890' }],
    ['/buyEnergy', { id: '1', pk: 'a'.repeat(65) }],
    ['/buyEnergy', { id: '1', pk: 'abcdefgh-ijklmnop' }],
    ['/buyEnergy', { id: '1', pk: 'abcdefghijklmnop\n' }],
    ['/buyEnergy', { id: '1', pk: '' }],
    ['/buyAvatar', { id: '4', pk: 'ü'.repeat(20) }],
  ];
  for (const [path, fields] of refused) {
    assert.deepEqual(codesOf(await api.post(path, { tkn: who.tkn, ...fields })), [-1], `${path} ${JSON.stringify(fields)}`);
  }
  assert.deepEqual(await holdings(who), before);
});

test('a refused purchase does not use its key up; keys belong to one account', async () => {
  const poor = await buyer({ gold: 10 });
  const pk = key();
  assert.deepEqual(codesOf(await api.post('/buyAvatar', { tkn: poor.tkn, id: '4', pk })), [15]);
  await api.admin('/user', { username: poor.name, set: { gold: 100 } });
  assert.equal((await api.post('/buyAvatar', { tkn: poor.tkn, id: '4', pk })).d.g, 0);
  const other = await buyer();
  assert.equal((await api.post('/buyAvatar', { tkn: other.tkn, id: '4', pk })).d.g, 4900, 'the same key on another account is its own');
});

test('the keys kept are bounded per account, the newest kept', () => {
  const db = open(':memory:');
  migrate(db, 'backend', require('../src/backend/schema'));
  db.prepare("INSERT INTO users (id, username, created_at) VALUES (1, 'a', 0), (2, 'b', 0)").run();
  const keys = new PurchaseKeys(db);
  let runs = 0;
  const purchase = () => ({ n: ++runs });
  const apply = (user, i) => db.transaction(() => keys.apply(user, `k${String(i).padStart(20, '0')}`, '/buyEnergy', { id: '1' }, purchase))();
  for (let i = 0; i < KEPT_PER_ACCOUNT + 5; i++) apply(1, i);
  apply(2, 0);
  assert.equal(db.prepare('SELECT COUNT(*) AS n FROM purchase_keys WHERE user_id = 1').get().n, KEPT_PER_ACCOUNT);
  assert.deepEqual(apply(1, KEPT_PER_ACCOUNT + 4), { n: KEPT_PER_ACCOUNT + 5 }, 'the newest is still applied');
  assert.deepEqual(apply(2, 0), { n: KEPT_PER_ACCOUNT + 6 }, 'another account keeps its own');
  assert.equal(runs, KEPT_PER_ACCOUNT + 6);
  db.close();
});

test('the store: an order, its page, paying it, its token credited once by "/buyGold"', async () => {
  const who = await buyer();
  const pk = key('gold');
  const p2 = pack(2);
  const opened = await openOrder(2, p2.p, pk);
  assert.equal(opened.status, 200);
  const { order, page } = opened.json;
  assert.match(order, /^[0-9a-f]{24}$/);
  assert.equal(page, `${api.base}store/pay/${order}`);
  const shown = await fetch(page).then((r) => r.text());
  assert.ok(shown.includes(`${p2.pr} gold`) && shown.includes(`${p2.p} Toman`), shown);
  for (const action of ['pay', 'cancel']) {
    assert.ok(shown.includes(`<form method="post" action="/store/pay/${order}"><input type="hidden" name="action" value="${action}">`), action);
  }
  assert.deepEqual(await orderState(order), { state: 'pending' });
  assert.deepEqual(codesOf(await api.post('/buyGold', { tkn: who.tkn, id: '2', tk: 'x'.repeat(32), c: '', pk })), [-1], 'no token of a paid order');

  assert.equal((await settle(order, 'pay')).status, 200);
  const state = await orderState(order);
  assert.equal(state.state, 'paid');
  assert.match(state.token, /^[A-Za-z0-9_-]{32}$/);
  assert.equal((await settle(order, 'pay')).status, 200, 'paying again is the same payment');
  assert.deepEqual(await orderState(order), state);
  assert.equal((await settle(order, 'cancel')).status, 409);
  assert.ok((await fetch(page).then((r) => r.text())).includes('This order is paid.'));

  const before = await holdings(who);
  const credited = await api.post('/buyGold', { tkn: who.tkn, id: '2', tk: state.token, c: '', pk });
  assert.equal(credited.d.g, before.gold + p2.pr);
  assert.deepEqual(await api.post('/buyGold', { tkn: who.tkn, id: '2', tk: state.token, c: '', pk }), credited, 'a retry gets the same answer');
  assert.deepEqual(codesOf(await api.post('/buyGold', { tkn: who.tkn, id: '2', tk: state.token, c: '', pk: key() })), [72], 'credited once only');
  assert.equal((await holdings(who)).gold, before.gold + p2.pr);
});

test('a cancelled order has no token and cannot be paid afterwards', async () => {
  const { json } = await openOrder(1, pack(1).p, key());
  assert.equal((await settle(json.order, 'cancel')).status, 200);
  assert.deepEqual(await orderState(json.order), { state: 'cancelled' });
  assert.equal((await settle(json.order, 'pay')).status, 409);
  assert.deepEqual(await orderState(json.order), { state: 'cancelled' });
});

test('"/buyGold" credits only what was paid for: the pack, the account\'s own payload, the price less the discount it checked', async () => {
  const who = await buyer();
  const p1 = pack(1);
  assert.equal((await api.post('/checkDiscountCode', { tkn: who.tkn, c: 'WELCOME10' })).d.amt, 10);
  const refusals = [
    ['underpaid', async (pk) => ({ tk: await paid(1, p1.p - 1, pk), id: '1', c: '' })],
    ['underpaid for the code', async (pk) => ({ tk: await paid(1, reducedPrice(p1.p, 10) - 1, pk), id: '1', c: 'WELCOME10' })],
    ['a code this account never checked', async (pk) => ({ tk: await paid(1, reducedPrice(p1.p, 15), pk), id: '1', c: 'FRIEND15' })],
    ['an expired code', async (pk) => ({ tk: await paid(1, reducedPrice(p1.p, 25), pk), id: '1', c: 'SPRING25' })],
    ['another pack', async (pk) => ({ tk: await paid(1, p1.p, pk), id: '2', c: '' })],
    ['an unknown pack', async (pk) => ({ tk: await paid(1, p1.p, pk), id: '99', c: '' })],
    ['another payload', async (pk) => ({ tk: await paid(1, p1.p, key()), id: '1', c: '', pk })],
    ['no key', async (pk) => ({ tk: await paid(1, p1.p, pk), id: '1', c: '', pk: undefined })],
    ['an unknown token', async () => ({ tk: 'A'.repeat(32), id: '1', c: '' })],
    ['a token that is no token', async () => ({ tk: "' OR 1=1 --", id: '1', c: '' })],
  ];
  const before = await holdings(who);
  for (const [name, make] of refusals) {
    const pk = key();
    const fields = { pk, ...(await make(pk)) };
    if (fields.pk === undefined) delete fields.pk;
    assert.deepEqual(codesOf(await api.post('/buyGold', { tkn: who.tkn, ...fields })), [-1], name);
  }
  assert.deepEqual(await holdings(who), before, 'nothing was credited');

  const pk = key();
  const tk = await paid(1, reducedPrice(p1.p, 10), pk);
  assert.equal((await api.post('/buyGold', { tkn: who.tkn, id: '1', tk, c: 'welcome10', pk })).d.g, before.gold + p1.pr);
});

test('another account cannot take a purchase token: it is not its payload, and once credited it is credited', async () => {
  const owner = await buyer();
  const thief = await buyer();
  const pk = key();
  const tk = await paid(3, pack(3).p, pk);
  const before = await holdings(thief);
  assert.deepEqual(codesOf(await api.post('/buyGold', { tkn: thief.tkn, id: '3', tk, c: '', pk: key() })), [-1]);
  assert.equal((await api.post('/buyGold', { tkn: owner.tkn, id: '3', tk, c: '', pk })).d.g, 5000 + pack(3).pr);
  assert.deepEqual(codesOf(await api.post('/buyGold', { tkn: thief.tkn, id: '3', tk, c: '', pk })), [72]);
  assert.deepEqual(await holdings(thief), before);
});

test('the discounted price rounds halves up, as the shop shows it', () => {
  for (const [price, percent, want] of [[135, 10, 122], [10000, 10, 9000], [20000, 15, 17000], [999, 50, 500], [100, 100, 0], [77, 0, 77], [1, 49, 1]]) {
    assert.equal(reducedPrice(price, percent), want, `${price} at ${percent}%`);
  }
});

test('the store refuses a bad form and an unknown order', async () => {
  const pk = key();
  for (const form of [
    { product: 'goldPack-99', amount: '1', payload: pk },
    { product: 'energyPack-1', amount: '1', payload: pk },
    { product: 'goldPack-1', amount: String(pack(1).p + 1), payload: pk },
    { product: 'goldPack-1', amount: '-5', payload: pk },
    { product: 'goldPack-1', amount: '1e3', payload: pk },
    { product: 'goldPack-1', amount: '10', payload: 'short' },
    { product: 'goldPack-1', amount: '10' },
    {},
  ]) {
    assert.equal((await storeCall('POST', '/orders', form)).status, 400, JSON.stringify(form));
  }
  assert.equal((await storeCall('GET', '/orders/0123456789abcdef01234567')).status, 404);
  assert.equal((await storeCall('GET', '/orders/..%2F..%2Fetc')).status, 404);
  assert.equal((await storeCall('GET', '/pay/<script>')).status, 404);
  assert.equal((await settle('0123456789abcdef01234567', 'pay')).status, 404);
  const { json } = await openOrder(1, 1, pk);
  assert.equal((await settle(json.order, 'refund')).status, 400);
  assert.deepEqual(await orderState(json.order), { state: 'pending' });
});

test('the store answers this host only: a request a proxy forwards, or from another host, is refused', async () => {
  const { json } = await openOrder(1, pack(1).p, key());
  for (const headers of [{ 'x-forwarded-for': '203.0.113.7' }, { forwarded: 'for=203.0.113.7' }]) {
    assert.equal((await storeCall('POST', '/orders', { product: 'goldPack-1', amount: '1', payload: key() }, headers)).status, 403);
    assert.equal((await storeCall('GET', `/orders/${json.order}`, null, headers)).status, 403);
    assert.equal((await storeCall('GET', `/pay/${json.order}`, null, headers)).status, 403);
    assert.equal((await storeCall('POST', `/pay/${json.order}`, { action: 'pay' }, headers)).status, 403);
  }
  assert.deepEqual(await orderState(json.order), { state: 'pending' }, 'nothing was paid');
  for (const [address, loopback] of [['127.0.0.1', true], ['127.3.4.5', true], ['::1', true], ['::ffff:127.0.0.1', true],
    ['203.0.113.7', false], ['::ffff:10.0.0.1', false], ['fe80::1', false], ['', false], [undefined, false]]) {
    assert.equal(isLoopback(address), loopback, String(address));
    // The store's guard, for a peer at that address.
    let status = null;
    let passed = false;
    const res = { status(s) { status = s; return this; }, type() { return this; }, send() { return this; } };
    loopbackOnly({ socket: { remoteAddress: address }, headers: {} }, res, () => { passed = true; });
    assert.deepEqual([passed, status], loopback ? [true, null] : [false, 403], String(address));
  }
});

test('the applyThenDrop switch makes the purchase, then cuts the answer; the retry with its key charges once', async () => {
  const who = await buyer();
  const before = await holdings(who);
  assert.equal((await api.admin('/fault', { path: '/buyEnergy', mode: 'applyThenDrop', count: 1 })).status, 200);
  const pk = key();
  await assert.rejects(api.post('/buyEnergy', { tkn: who.tkn, id: '3', pk }), 'no answer comes');
  const applied = await holdings(who);
  assert.equal(applied.gold, before.gold - seed.energyPacks[2].p, 'the purchase was made');
  assert.equal(applied.energy, before.energy + seed.energyPacks[2].pr);
  const retry = await api.post('/buyEnergy', { tkn: who.tkn, id: '3', pk });
  assert.equal(retry.d.g, applied.gold);
  assert.equal(retry.d.e, applied.energy);
  assert.deepEqual(await holdings(who), applied, 'charged once');
  // A refused request is cut as well, and changes nothing.
  await api.admin('/fault', { path: '/buyAvatar', mode: 'applyThenDrop', count: 1 });
  await assert.rejects(api.post('/buyAvatar', { tkn: who.tkn, id: '99', pk: key() }));
  assert.deepEqual(await holdings(who), applied);
  assert.equal((await api.admin('/state')).body.faults, 0, 'used up');
});
