'use strict';
// Password unscrambling, password hashes and login tokens.
const crypto = require('node:crypto');

// Reverses the client's password scrambler: Base64 of character codes shifted by the
// key character at index (i + L - 1) mod L. Answers null for text that is not such a value.
function unscramble(text, key) {
  if (typeof text !== 'string' || text.length % 4 !== 0 || !/^[A-Za-z0-9+/]*={0,2}$/.test(text)) return null;
  const bytes = Buffer.from(text, 'base64');
  if (bytes.toString('base64') !== text) return null;
  const L = key.length;
  let out = '';
  for (let i = 0; i < bytes.length; i++) {
    const code = bytes[i] - key.charCodeAt((i + L - 1) % L);
    if (code < 0) return null;
    out += String.fromCharCode(code);
  }
  return out;
}

// The client's own scrambler, for tests and tools.
function scramble(text, key) {
  const L = key.length;
  const bytes = Buffer.alloc(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) + key.charCodeAt((i + L - 1) % L);
  return bytes.toString('base64');
}

const SCRYPT = { N: 16384, r: 8, p: 1, keylen: 32 };

// Hashing runs on the thread pool, never on the event loop the rooms share.
function scrypt(password, salt, keylen, options) {
  return new Promise((resolve, reject) => {
    crypto.scrypt(password, salt, keylen, options, (err, key) => (err ? reject(err) : resolve(key)));
  });
}

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const hash = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return `scrypt$${SCRYPT.N}$${SCRYPT.r}$${SCRYPT.p}$${salt.toString('hex')}$${hash.toString('hex')}`;
}

// Whether the password is the one of the stored hash; a hash not of this form verifies none.
async function verifyPassword(password, stored) {
  if (typeof stored !== 'string') return false;
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'hex');
  const expected = Buffer.from(parts[5], 'hex');
  if (expected.length === 0) return false;
  let actual;
  try {
    actual = await scrypt(password, salt, expected.length, { N, r, p });
  } catch {
    return false;
  }
  return crypto.timingSafeEqual(actual, expected);
}

function newToken() {
  return crypto.randomBytes(32).toString('base64url');
}

function tokenHash(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
}

module.exports = { unscramble, scramble, hashPassword, verifyPassword, newToken, tokenHash };
