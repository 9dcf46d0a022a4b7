'use strict';
// Configuration, application data, server time, free energy, honors, profiles, search,
// leaderboard, news and the Telegram reward.
const { codes, fail } = require('./codes');
const { Catalog, localise } = require('./catalog');

function register(backend) {
  const { store, catalog, db } = backend;
  const pageSize = catalog.rules.pageSize;

  const pageField = (fields, first) => {
    const v = fields.page;
    const n = typeof v === 'string' && /^\d{1,6}$/.test(v) ? Number(v) : first;
    return Math.max(first, n);
  };

  backend.op('/getConfig', { token: false }, ({ fields, user }) => {
    const lang = Catalog.language(fields.l);
    if (user) store.update(user.id, { lang });
    const held = Number(fields.v);
    if (held === catalog.configVersion) return {};
    return { cfg: catalog.config(lang) };
  });

  backend.op('/getTime', { token: false }, () => ({ t: store.now() }));

  backend.op('/getAppInit', { token: true }, ({ user }) => {
    const unseen = db.prepare('SELECT honor_id FROM user_honors WHERE user_id = ? AND announced = 0 ORDER BY honor_id').all(user.id);
    db.prepare('UPDATE user_honors SET announced = 1 WHERE user_id = ?').run(user.id);
    const newest = catalog.news.length ? catalog.news[0].ts : -1;
    const out = {
      ud: store.privateUser(user),
      fc: backend.friends.club(user),
      t: store.now(),
      ...backend.tournamentInit(user),
      nt: newest,
    };
    if (unseen.length) out.h = unseen.map((h) => h.honor_id);
    return out;
  });

  backend.op('/getFreeEnergy', { token: true }, ({ user }) => {
    const left = store.freeEnergyLeft(user);
    // Without personal data there is no gift yet; before its time the answer tells the time left.
    if (left === null || left > 0) return { ud: store.privateUser(user) };
    store.update(user.id, {
      energy: user.energy + catalog.rules.freeEnergyAmount,
      free_energy_at: store.now() + catalog.rules.freeEnergyIntervalSeconds,
    });
    const ud = store.privateUser(store.fresh(user));
    ud.fer = 1;
    return { ud };
  });

  // The player's device reports an in-match honor the moment it sees it; it is earned (and
  // paid) once, when a match room has ruled a shot of the player that shows it. Other honors
  // are the service's own to give. One already held is refused, so the device does not add
  // it twice.
  backend.op('/setAchievement', { token: true }, ({ fields, user }) => {
    if (!/^\d{1,9}$/.test(fields.achId || '')) fail(codes.SOMETHING_WENT_WRONG);
    if (store.noteInMatchHonor(user.id, Number(fields.achId), 'claim') === 'held') fail(codes.SOMETHING_WENT_WRONG);
    return {};
  });

  const withStatus = (me, other) => store.publicUser(other);

  backend.op('/getUserPublicProfile', { token: true }, ({ fields, user }) => {
    const id = /^\d{1,10}$/.test(fields.id || '') ? Number(fields.id) : NaN;
    const other = Number.isSafeInteger(id) ? store.user(id) : null;
    if (!other) fail(codes.NOT_EXISTING_USER_ID);
    return withStatus(user, other);
  });

  backend.op('/getUserPrivateProfile', { token: true }, ({ user }) => {
    const o = store.privateUser(user);
    o.ucp = backend.usernamePrice(user);
    return o;
  });

  backend.op('/searchUser', { token: true }, ({ fields, user }) => {
    const keyword = (fields.s || '').trim();
    if (keyword.length === 0 || keyword.length > 40) return { usrs: [] };
    const pattern = `%${keyword.replace(/[\\%_]/g, (c) => `\\${c}`)}%`;
    const page = pageField(fields, 0);
    const rows = db.prepare("SELECT * FROM users WHERE username LIKE ? ESCAPE '\\' AND id <> ? " +
      'ORDER BY (username = ? COLLATE NOCASE) DESC, cups DESC, id LIMIT ? OFFSET ?')
      .all(pattern, user.id, keyword, pageSize, page * pageSize);
    return { usrs: rows.map((r) => withStatus(user, r)) };
  });

  backend.op('/getLeaderboard', { token: true }, ({ fields, user }) => {
    const page = pageField(fields, 1);
    const rows = db.prepare('SELECT * FROM users ORDER BY cups DESC, id LIMIT ? OFFSET ?').all(pageSize, (page - 1) * pageSize);
    return { me: store.publicUser(user), lb: rows.map((r) => store.publicUser(r)) };
  });

  backend.op('/getNews', { token: true }, ({ fields, user, baseUrl }) => {
    const page = pageField(fields, 1);
    const item = catalog.news[page - 1];
    if (!item) return {};
    const local = localise(item, user.lang);
    const n = {};
    if (local.i) n.i = /^https?:\/\//.test(local.i) ? local.i : baseUrl + local.i;
    if (local.t) n.t = local.t;
    if (local.l) n.l = local.l;
    return { n };
  });
}

module.exports = { register };
