'use strict';
// Registration, guests, login, logout, personal data, user-name and password changes.
const { codes, fail } = require('./codes');
const secrets = require('./secrets');
const { FailedLogins } = require('./logins');

const ALNUM = /^[A-Za-z0-9]*$/;
// The same e-mail rule the client checks before sending.
const EMAIL = /^(?:[^\s<>()[\]\\.,;:@"]+(?:\.[^\s<>()[\]\\.,;:@"]+)*|"[^\r\n"]+")@(?:\[\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}\]|(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,})$/u;
const PHONE = /^\+?[0-9 ]{5,20}$/;

function usernameCode(name, maxLength) {
  if (name.length === 0) return codes.USERNAME_REQUIRED;
  if (!ALNUM.test(name)) return codes.USERNAME_UNSUPPORTED_CHARS;
  if (name.length < 4) return codes.USERNAME_TOO_SHORT;
  if (name.length > maxLength) return codes.USERNAME_TOO_LONG;
  return null;
}

function passwordCode(password) {
  if (password === null) return codes.PASSWORD_UNSUPPORTED_CHARS;
  if (password.length === 0) return codes.PASSWORD_REQUIRED;
  if (!ALNUM.test(password)) return codes.PASSWORD_UNSUPPORTED_CHARS;
  if (password.length < 4) return codes.PASSWORD_TOO_SHORT;
  if (password.length > 20) return codes.PASSWORD_TOO_LONG;
  return null;
}

function register(backend) {
  const { store, catalog, settings } = backend;
  const unscramble = (text) => (text === undefined ? '' : secrets.unscramble(text, settings.passwordKey));
  const logins = new FailedLogins(store.clock);
  backend.logins = logins;
  // A valid new password's hash, made before the operation's transaction; null for none.
  const newHash = async (fields) => {
    const password = unscramble(fields.p);
    return passwordCode(password) === null ? { hash: await secrets.hashPassword(password) } : { hash: null };
  };

  function deviceCheck(fields) {
    const deviceId = fields.i || '';
    if (deviceId.length === 0 || deviceId.length > 200) fail(codes.MISSING_DEVICE_ID);
    const since = store.now() - catalog.rules.deviceAccountCooldownSeconds;
    const recent = store.db.prepare('SELECT 1 FROM users WHERE device_id = ? AND created_at > ? LIMIT 1').get(deviceId, since);
    if (recent) fail(codes.DUPLICATE_DEVICE_ID);
    return deviceId;
  }

  function checkBan(user) {
    const left = user.banned_until - store.now();
    if (left > 0) fail({ id: codes.BANNED, t: left, txt: user.ban_text || '' });
  }

  // Only a registration that can succeed costs a hash.
  const registrable = (fields) => usernameCode(fields.u || '', 12) === null && !store.userByName(fields.u);
  backend.op('/registerUser', {
    token: false, prepare: ({ fields }) => (registrable(fields) ? newHash(fields) : { hash: null }),
  }, ({ fields, before }) => {
    const name = fields.u || '';
    const password = unscramble(fields.p);
    const errors = [usernameCode(name, 12), passwordCode(password)].filter((c) => c !== null);
    if (errors.length === 0 && store.userByName(name)) errors.push(codes.USERNAME_ALREADY_TAKEN);
    if (errors.length) fail(errors);
    const deviceId = deviceCheck(fields);
    if (!before.hash) fail(codes.SOMETHING_WENT_WRONG);
    const user = store.createUser({
      username: name, passHash: before.hash, guest: false, deviceId, deviceIos: fields.d === '1',
    });
    return { t: store.issueToken(user.id) };
  });

  backend.op('/registerGuest', { token: false }, ({ fields }) => {
    const deviceId = deviceCheck(fields);
    const user = store.createUser({
      username: `guest-${secrets.newToken().slice(0, 12)}`, passHash: null, guest: true, deviceId, deviceIos: fields.d === '1',
    });
    if (!store.userByName(`Guest${user.id}`)) store.update(user.id, { username: `Guest${user.id}` });
    return { t: store.issueToken(user.id) };
  });

  // The password is checked before the transaction, past the failed-login limits; the token
  // is issued only when the hash that was checked is still the account's.
  backend.op('/login', {
    token: false,
    prepare: async ({ fields, address }) => {
      const name = fields.u || '';
      const password = unscramble(fields.p);
      if (name.length === 0 || password === '') {
        fail([name.length === 0 ? codes.USERNAME_REQUIRED : null, password === '' ? codes.PASSWORD_REQUIRED : null].filter((c) => c !== null));
      }
      const user = store.userByName(name);
      if (logins.blocked(user ? user.id : null, address)) fail(codes.LOGIN_UNSUCCESSFUL);
      if (!user) {
        logins.failed(null, address);
        fail(codes.USERNAME_DONT_EXIST);
      }
      if (!user.pass_hash) fail(codes.LOGIN_UNSUCCESSFUL);
      if (password === null || !await secrets.verifyPassword(password, user.pass_hash)) {
        logins.failed(user.id, address);
        fail(codes.PASSWORD_WRONG);
      }
      logins.succeeded(user.id);
      return { id: user.id, checked: user.pass_hash };
    },
  }, ({ before }) => {
    const user = store.user(before.id);
    if (!user || user.pass_hash !== before.checked) fail(codes.PASSWORD_WRONG);
    checkBan(user);
    return { t: store.issueToken(user.id) };
  });

  backend.op('/logout', { token: true, allowBanned: true }, ({ token }) => {
    store.dropToken(token);
    return {};
  });

  backend.op('/setUserPersonalInfo', { token: false, needsUser: true }, ({ fields, user }) => {
    const email = (fields.eml || '').trim();
    const first = (fields.fn || '').trim();
    const last = (fields.ln || '').trim();
    const phone = fields.ph === undefined ? null : fields.ph.trim();
    const errors = [];
    if (email.length < 3) errors.push(codes.SHORT_EMAIL);
    else if (email.length > 254 || !EMAIL.test(email)) errors.push(codes.INVALID_EMAIL);
    else {
      const other = store.db.prepare('SELECT id FROM users WHERE email = ? AND id <> ?').get(email, user.id);
      if (other) errors.push(codes.TAKEN_EMAIL);
    }
    if (first.length === 0 || first.length > 50) errors.push(codes.SHORT_FIRSTNAME);
    if (last.length === 0 || last.length > 50) errors.push(codes.SHORT_LASTNAME);
    if (phone !== null && !PHONE.test(phone)) errors.push(codes.INVALID_PHONENUMBER);
    if (errors.length) fail(errors);
    const firstTime = user.free_energy_at === null;
    const values = { email, first_name: first, last_name: last };
    if (phone !== null) values.phone = phone;
    if (firstTime) {
      values.energy = user.energy + catalog.rules.personalInfoEnergy;
      values.free_energy_at = store.now() + catalog.rules.freeEnergyIntervalSeconds;
    }
    store.update(user.id, values);
    const ud = store.privateUser(store.fresh(user));
    if (!firstTime) delete ud.fet;
    return { ud };
  });

  function usernamePrice(user) {
    return user.username_changes === 0 ? 0 : catalog.rules.usernameChangePrice;
  }
  backend.usernamePrice = usernamePrice;

  backend.op('/changeUsername', { token: true }, ({ fields, user }) => {
    const name = fields.u || '';
    const code = usernameCode(name, 12);
    if (code !== null) fail(code);
    const other = store.userByName(name);
    if (other && other.id !== user.id) fail(codes.USERNAME_ALREADY_TAKEN);
    if (name !== user.username) {
      store.spendGold(user, usernamePrice(user), codes.NOT_ENOUGH_GOLD_USERNAME);
      store.update(user.id, { username: name, username_changes: user.username_changes + 1 });
    }
    const fresh = store.fresh(user);
    return { ud: store.privateUser(fresh), ucp: usernamePrice(fresh) };
  });

  // The old password is checked (within the failed-login limits) and the new one hashed
  // before the transaction, which takes them only if the account's hash is still the one checked.
  backend.op('/changePassword', {
    token: true,
    prepare: async ({ fields, address }) => {
      const user = typeof fields.tkn === 'string' ? store.userByToken(fields.tkn) : null;
      if (!user || passwordCode(unscramble(fields.p)) !== null) return null;
      let oldRight = true;
      if (user.pass_hash) {
        if (logins.blocked(user.id, address)) fail(codes.OLD_PASSWORD_WRONG);
        const old = fields.op === undefined ? null : unscramble(fields.op);
        oldRight = old !== null && await secrets.verifyPassword(old, user.pass_hash);
        if (!oldRight) logins.failed(user.id, address);
      }
      return { id: user.id, checked: user.pass_hash, oldRight, ...(oldRight ? await newHash(fields) : { hash: null }) };
    },
  }, ({ fields, user, token, before }) => {
    const code = passwordCode(unscramble(fields.p));
    if (code !== null) fail(code);
    if (!before || before.id !== user.id || before.checked !== user.pass_hash || !before.oldRight) fail(codes.OLD_PASSWORD_WRONG);
    store.update(user.id, { pass_hash: before.hash, guest: 0 });
    // The account's other sessions end; the one that changed it goes on.
    store.dropOtherTokens(user.id, token);
    return {};
  });
}

module.exports = { register, usernameCode, passwordCode };
