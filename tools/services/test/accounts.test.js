'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { start, codesOf } = require('./helpers');

test('accounts', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const S = api.scramble;
  await api.register('taken1');

  await t.test('registration refusals name the field and the problem', async () => {
    const cases = [
      ['', 'abcd', [8]],
      ['abc', 'abcd', [1]],
      ['abcdefghijklm', 'abcd', [2]],
      ['ab_cd', 'abcd', [3]],
      ['TAKEN1', 'abcd', [4]],
      ['fresh1', '', [9]],
      ['fresh1', 'abc', [5]],
      ['fresh1', 'a'.repeat(21), [6]],
      ['fresh1', 'ab cd', [7]],
      ['abc', 'abc', [1, 5]],
    ];
    for (const [u, p, want] of cases) {
      const r = await api.post('/registerUser', { u, p: S(p), d: '0', i: api.nextDevice() });
      assert.deepEqual(codesOf(r), want, `${u}/${p}`);
    }
    const garbled = await api.post('/registerUser', { u: 'fresh1', p: '%%%', d: '0', i: api.nextDevice() });
    assert.deepEqual(codesOf(garbled), [7]);
  });

  await t.test('a device without an identifier, or one that just set up an account, is refused', async () => {
    assert.deepEqual(codesOf(await api.post('/registerGuest', { d: '0' })), [78]);
    assert.deepEqual(codesOf(await api.post('/registerUser', { u: 'nodev1', p: S('abcd'), d: '0', i: '' })), [78]);
    assert.ok((await api.post('/registerGuest', { d: '1', i: 'shared-device' })).d.t);
    assert.deepEqual(codesOf(await api.post('/registerUser', { u: 'second1', p: S('abcd'), d: '0', i: 'shared-device' })), [79]);
    await api.admin('/time', { advance: 301 });
    assert.ok((await api.post('/registerUser', { u: 'second1', p: S('abcd'), d: '0', i: 'shared-device' })).d.t);
    await api.admin('/time', { now: null });
  });

  await t.test('login: unknown name, wrong password, guest account, then success', async () => {
    const login = (u, p) => api.post('/login', { u, p, d: '0', i: 'x' });
    assert.deepEqual(codesOf(await login('', S('abcd'))), [8]);
    assert.deepEqual(codesOf(await login('taken1', '')), [9]);
    assert.deepEqual(codesOf(await login('nobody1', S('secret1'))), [10]);
    assert.deepEqual(codesOf(await login('taken1', S('Secret1'))), [11]);
    assert.deepEqual(codesOf(await login('taken1', 'garbled!')), [11]);
    const guest = await api.guest();
    const guestName = (await api.me(guest)).u;
    assert.deepEqual(codesOf(await login(guestName, S('abcd'))), [99]);
    const ok = await login('Taken1', S('secret1'));
    assert.match(ok.d.t, /^[A-Za-z0-9_-]{43}$/);
    assert.equal((await api.me(ok.d.t)).u, 'taken1');
  });

  await t.test('a guest starts with the seed goods and a guest name', async () => {
    const me = await api.me(await api.guest());
    assert.match(me.u, /^Guest\d+$/);
    assert.equal(me.g, 300);
    assert.equal(me.e, 10);
    assert.equal(me.cc, 1);
    assert.deepEqual(me.c, [{ cid: 1, cc: 0 }]);
    assert.deepEqual(me.ch, [1, 2, 3, 4, 5, 6]);
    assert.deepEqual(me.ap, [1, 2, 3]);
    assert.equal(me.fet, undefined, 'no free energy before the personal data');
    assert.equal(me.ucp, 0);
  });

  await t.test('logout ends that token only', async () => {
    const name = 'twice1';
    const a = await api.register(name);
    const b = (await api.post('/login', { u: name, p: S('secret1'), d: '0', i: 'x' })).d.t;
    assert.ok((await api.post('/logout', { tkn: a })).d);
    assert.deepEqual(codesOf(await api.post('/getAppInit', { tkn: a })), [0]);
    assert.ok((await api.post('/getAppInit', { tkn: b })).d);
  });

  await t.test('personal data: each field refusal, then the first save gives energy and the countdown', async () => {
    const tkn = await api.register('person1');
    const other = await api.register('person2');
    assert.ok((await api.post('/setUserPersonalInfo', { tkn: other, eml: 'used@example.com', fn: 'A', ln: 'B' })).d);
    const cases = [
      [{ eml: '', fn: '', ln: '' }, [49, 47, 48]],
      [{ eml: 'a..b@example.com', fn: 'A', ln: 'B' }, [50]],
      [{ eml: 'a@b.c', fn: 'A', ln: 'B' }, [50]],
      [{ eml: 'USED@example.com', fn: 'A', ln: 'B' }, [51]],
      [{ eml: 'me@example.com', fn: 'A', ln: 'B', ph: 'call me' }, [52]],
    ];
    for (const [fields, want] of cases) {
      assert.deepEqual(codesOf(await api.post('/setUserPersonalInfo', { tkn, ...fields })), want, JSON.stringify(fields));
    }
    assert.deepEqual(codesOf(await api.post('/setUserPersonalInfo', { eml: 'x@example.com', fn: 'A', ln: 'B' })), [0]);
    await api.admin('/time', { now: 100000 });
    const first = await api.post('/setUserPersonalInfo', { tkn, eml: 'me@example.com', fn: 'Ada', ln: 'Byron' });
    assert.equal(first.d.ud.e, 15);
    assert.equal(first.d.ud.fet, 14400);
    assert.equal(first.d.ud.eml, 'me@example.com');
    assert.equal(first.d.ud.ph, null);
    const again = await api.post('/setUserPersonalInfo', { tkn, eml: 'me@example.com', fn: 'Ada', ln: 'King', ph: '+98 912 0000' });
    assert.equal(again.d.ud.e, 15, 'the award comes once');
    assert.equal(again.d.ud.fet, undefined);
    assert.equal(again.d.ud.ph, '+98 912 0000');
    await api.admin('/time', { now: null });
  });

  await t.test('user-name changes: checks, first one free, then priced in gold', async () => {
    const tkn = await api.register('namer1');
    for (const [u, want] of [['abc', [1]], ['abcdefghijklm', [2]], ['bad name', [3]], ['TAKEN1', [4]], ['', [8]]]) {
      assert.deepEqual(codesOf(await api.post('/changeUsername', { tkn, u })), want, u);
    }
    const first = await api.post('/changeUsername', { tkn, u: 'namer2' });
    assert.equal(first.d.ud.u, 'namer2');
    assert.equal(first.d.ud.g, 300);
    assert.equal(first.d.ucp, 150);
    const second = await api.post('/changeUsername', { tkn, u: 'namer3' });
    assert.equal(second.d.ud.g, 150);
    await api.admin('/user', { username: 'namer3', set: { gold: 149 } });
    assert.deepEqual(codesOf(await api.post('/changeUsername', { tkn, u: 'namer4' })), [74]);
    assert.equal((await api.me(tkn)).u, 'namer3');
  });

  await t.test('password changes: a guest sets one without the old, an account needs the right old one', async () => {
    const guest = await api.guest();
    assert.deepEqual(codesOf(await api.post('/changePassword', { tkn: guest, p: S('ab') })), [5]);
    assert.deepEqual(codesOf(await api.post('/changePassword', { tkn: guest, p: S('a'.repeat(21)) })), [6]);
    assert.deepEqual(codesOf(await api.post('/changePassword', { tkn: guest, p: S('') })), [9]);
    assert.ok((await api.post('/changePassword', { tkn: guest, p: S('guestpw1') })).d);
    const name = (await api.me(guest)).u;
    assert.ok((await api.post('/login', { u: name, p: S('guestpw1'), d: '0', i: 'x' })).d.t);

    const tkn = await api.register('changer1');
    assert.deepEqual(codesOf(await api.post('/changePassword', { tkn, p: S('newpass1') })), [31]);
    assert.deepEqual(codesOf(await api.post('/changePassword', { tkn, p: S('newpass1'), op: S('wrong1') })), [31]);
    assert.ok((await api.post('/changePassword', { tkn, p: S('newpass1'), op: S('secret1') })).d);
    assert.deepEqual(codesOf(await api.post('/login', { u: 'changer1', p: S('secret1'), d: '0', i: 'x' })), [11]);
    assert.ok((await api.post('/login', { u: 'changer1', p: S('newpass1'), d: '0', i: 'x' })).d.t);
  });
});

test('accounts survive a restart on a database file, which holds no password or token', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'services-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const db = path.join(dir, 'nested', 'backend.sqlite');
  let api = await start({ db });
  const tkn = await api.register('keeper1', 'Plainword77');
  await api.post('/buyAvatar', { tkn, id: '4' });
  await api.close();

  const bytes = Buffer.concat(fs.readdirSync(path.dirname(db)).map((f) => fs.readFileSync(path.join(path.dirname(db), f))));
  assert.ok(!bytes.includes('Plainword77'), 'no password in the clear');
  assert.ok(!bytes.includes(tkn), 'no token in the clear');

  api = await start({ db });
  t.after(() => api.close());
  const me = await api.me(tkn);
  assert.equal(me.u, 'keeper1');
  assert.equal(me.g, 200);
  assert.ok(me.ap.includes(4));
});
