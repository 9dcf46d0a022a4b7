'use strict';
// Every operation, fed odd forms, answers an envelope: data or error codes, never a crash.
const test = require('node:test');
const assert = require('node:assert/strict');
const { start } = require('./helpers');

function rng(seed) {
  let s = seed >>> 0;
  return () => { s ^= s << 13; s >>>= 0; s ^= s >>> 17; s ^= s << 5; s >>>= 0; return s / 4294967296; };
}

const ODD_VALUES = ['', '0', '-1', '1', '2147483648', '99999999999999999999', '1e9', 'NaN', '1.5', ' 1', 'null',
  "' OR 1=1 --", '%00', '\u0000', 'سلام', '\u202e\u200f', '<script>', 'x'.repeat(5000), '[]', '{}', '../../etc/passwd'];
const KEYS = ['tkn', 'u', 'p', 'op', 'd', 'i', 'id', 's', 'page', 'ft', 'tl', 'c', 'v', 'l', 'eml', 'fn', 'ln', 'ph', 'achId'];

test('every operation answers odd forms with an envelope', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const tkn = await api.register('sturdy1');
  await api.admin('/user', { username: 'sturdy1', set: { gold: 100000, level: 20 } });
  const paths = [...api.services.backend.ops.keys()];
  const random = rng(20261226);
  const pick = (list) => list[Math.floor(random() * list.length)];
  let answered = 0;
  for (let round = 0; round < 12; round++) {
    for (const path of paths) {
      const fields = {};
      if (random() < 0.8) fields.tkn = tkn;
      const n = Math.floor(random() * 5);
      for (let k = 0; k < n; k++) fields[pick(KEYS.filter((x) => x !== 'tkn'))] = pick(ODD_VALUES);
      if (path === '/logout') continue;
      const r = await api.post(path, fields);
      assert.ok(r && typeof r === 'object' && 'v' in r, `${path} ${JSON.stringify(fields).slice(0, 80)}: ${JSON.stringify(r).slice(0, 80)}`);
      assert.ok(('d' in r) !== ('err' in r), `${path}: exactly one of d and err`);
      assert.equal(r.httpStatus, 200, `${path} ${JSON.stringify(fields).slice(0, 80)}`);
      if (r.err) assert.ok(r.err.every((e) => Number.isInteger(e.id)), path);
      else assert.notEqual(r.d, null, path);
      answered++;
    }
  }
  assert.equal(answered, 12 * (paths.length - 1));
  // The account is still whole afterwards.
  const me = await api.me(tkn);
  assert.equal(me.id > 0, true);
  assert.ok(Number.isInteger(me.g));
});

test('the endpoint table: every operation the client calls exists, with its token rule', async (t) => {
  const api = await start();
  t.after(() => api.close());
  const tokenless = ['/getConfig', '/registerUser', '/registerGuest', '/login', '/getTime'];
  const needsUser = ['/setUserPersonalInfo'];
  const withToken = ['/getUserCues', '/getUserAvatars', '/getUserChats', '/logout', '/searchUser', '/buyFriendSlot',
    '/addFriend', '/respondFriendRequest', '/unfriend', '/cancelFriendRequest', '/getFriendsClub', '/equipCue',
    '/equipAvatar', '/changeUsername', '/setAchievement', '/changePassword', '/rechargeCue', '/buyAvatar',
    '/buyChatPack', '/buyEnergy', '/buyCue', '/getNews', '/getLeaderboard', '/getUserPublicProfile',
    '/getUserPrivateProfile', '/getAppInit', '/getTournamentCrrData', '/getTournamentAllData', '/getFreeEnergy',
    '/checkDiscountCode', '/buyGold'];
  assert.equal(tokenless.length + needsUser.length + withToken.length, 37);
  assert.deepEqual([...api.services.backend.ops.keys()].sort(), [...tokenless, ...needsUser, ...withToken].sort());
  for (const path of [...withToken, ...needsUser]) {
    assert.deepEqual((await api.post(path, {})).err, [{ id: 0 }], path);
  }
  for (const path of tokenless) {
    const r = await api.post(path, {});
    assert.ok(!r.err || !r.err.some((e) => e.id === 0), path);
  }
});
