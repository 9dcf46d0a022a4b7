'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { unscramble, scramble, hashPassword, verifyPassword, newToken, tokenHash } = require('../src/backend/secrets');
const { DEFAULT_PASSWORD_KEY } = require('../src/settings');

test('scrambled passwords come back as typed', () => {
  for (const p of ['', 'a', 'abcd', 'Secret123', 'Z'.repeat(20), '0123456789abcdefXYZ']) {
    const s = scramble(p, DEFAULT_PASSWORD_KEY);
    assert.equal(s.length, 4 * Math.ceil(p.length / 3));
    assert.equal(unscramble(s, DEFAULT_PASSWORD_KEY), p);
  }
});

test('the first character is shifted by the last key character, the second by the first', () => {
  // 'A' (65) + 'e' (101) = 166, 'A' + 'q' (113) = 178.
  assert.equal(scramble('AA', DEFAULT_PASSWORD_KEY), Buffer.from([166, 178]).toString('base64'));
  assert.equal(unscramble(Buffer.from([166, 178]).toString('base64'), DEFAULT_PASSWORD_KEY), 'AA');
});

test('text that is no scrambled password reads as none', () => {
  for (const bad of ['abc', '!!!!', 'QQ==QQ==', 'AA=A', Buffer.from([1, 2, 3]).toString('base64')]) {
    assert.equal(unscramble(bad, DEFAULT_PASSWORD_KEY), null, bad);
  }
  assert.equal(unscramble(undefined, DEFAULT_PASSWORD_KEY), null);
});

test('password hashes are salted and verify only the password', async () => {
  const a = await hashPassword('Secret123');
  const b = await hashPassword('Secret123');
  assert.notEqual(a, b);
  assert.ok(!a.includes('Secret123'));
  assert.match(a, /^scrypt\$16384\$8\$1\$[0-9a-f]{32}\$[0-9a-f]{64}$/);
  assert.ok(await verifyPassword('Secret123', a));
  assert.ok(!await verifyPassword('secret123', a));
  for (const bad of ['plain', null, 'scrypt$1$8$1$00$00', 'scrypt$16384$8$1$00$', 'scrypt$x$8$1$00$00']) {
    assert.ok(!await verifyPassword('Secret123', bad), String(bad));
  }
});

test('tokens are random and stored only as their hash', () => {
  const t1 = newToken();
  const t2 = newToken();
  assert.notEqual(t1, t2);
  assert.match(t1, /^[A-Za-z0-9_-]{43}$/);
  assert.equal(tokenHash(t1), tokenHash(t1));
  assert.notEqual(tokenHash(t1), t1);
});
