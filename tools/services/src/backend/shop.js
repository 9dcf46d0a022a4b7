'use strict';
// Cues, avatars, chat packs, energy, friend slots and discount codes.
const { codes, fail } = require('./codes');

function register(backend) {
  const { store, catalog } = backend;

  const intField = (fields, key) => {
    const v = fields[key];
    return typeof v === 'string' && /^-?\d{1,10}$/.test(v) ? Number(v) : NaN;
  };

  // The user object of a cue answer: every owned cue's charge, the shards and the cue in use.
  const cueAnswer = (user) => store.privateUser(store.fresh(user));

  backend.op('/getUserCues', { token: true }, ({ user }) => cueAnswer(user));

  backend.op('/buyCue', { token: true }, ({ fields, user }) => {
    const cue = catalog.cue(intField(fields, 'id'));
    if (!cue) fail(codes.NOT_EXISTING_CUE);
    const owned = store.userCue(user.id, cue.id);
    if (owned && owned.owned) fail(codes.ALREADY_OWNS_CUE);
    if (cue.lr !== undefined && user.level < cue.lr) fail(codes.SOMETHING_WENT_WRONG);
    const shards = owned ? owned.shards : 0;
    if (cue.sn !== undefined && cue.p === undefined) {
      // A cue made of shards: the shards are used up.
      if (shards < cue.sn) fail(codes.SOMETHING_WENT_WRONG);
      store.putCue(user.id, cue.id, { owned: true, charge: cue.c || 0, shards: shards - cue.sn });
    } else {
      store.spendGold(user, cue.p || 0);
      store.putCue(user.id, cue.id, { owned: true, charge: cue.c || 0, shards });
    }
    return cueAnswer(user);
  });

  // The catalogue cue the form names and the player's record of it, which must be owned.
  const ownedCue = (fields, user) => {
    const cue = catalog.cue(intField(fields, 'id'));
    if (!cue) fail(codes.NOT_EXISTING_CUE);
    const owned = store.userCue(user.id, cue.id);
    if (!owned || !owned.owned) fail(codes.NOT_OWNS_CUE);
    return { cue, owned };
  };

  backend.op('/rechargeCue', { token: true }, ({ fields, user }) => {
    const { cue, owned } = ownedCue(fields, user);
    if (owned.charge > 0 || catalog.isFirstCue(cue.id)) fail(codes.CHARGE_IS_NOT_ZERO);
    store.spendGold(user, cue.rc || 0);
    store.putCue(user.id, cue.id, { owned: true, charge: cue.c || 0, shards: owned.shards });
    return cueAnswer(user);
  });

  backend.op('/equipCue', { token: true }, ({ fields, user }) => {
    const { cue, owned } = ownedCue(fields, user);
    // The first cue never runs out.
    if (owned.charge <= 0 && !catalog.isFirstCue(cue.id)) fail(codes.CHARGE_IS_ZERO);
    store.update(user.id, { cue_current: cue.id });
    return cueAnswer(user);
  });

  const avatarAnswer = (user) => {
    const o = store.privateUser(store.fresh(user));
    o.al = store.ownedAvatars(user.id);
    return o;
  };

  backend.op('/getUserAvatars', { token: true }, ({ user }) => ({ al: store.ownedAvatars(user.id) }));

  backend.op('/buyAvatar', { token: true }, ({ fields, user }) => {
    const avatar = catalog.avatar(intField(fields, 'id'));
    if (!avatar) fail(codes.NOT_EXISTING_AVATAR);
    if (store.ownsAvatar(user.id, avatar.id)) fail(codes.ALREADY_OWNS_AVATAR);
    store.spendGold(user, avatar.p || 0);
    store.addAvatar(user.id, avatar.id);
    return avatarAnswer(user);
  });

  backend.op('/equipAvatar', { token: true }, ({ fields, user }) => {
    const avatar = catalog.avatar(intField(fields, 'id'));
    if (!avatar) fail(codes.NOT_EXISTING_AVATAR);
    if (!store.ownsAvatar(user.id, avatar.id)) fail(codes.NOT_OWNS_AVATAR);
    store.update(user.id, { avatar: avatar.id });
    return avatarAnswer(user);
  });

  backend.op('/getUserChats', { token: true }, ({ user }) => ({ ch: store.ownedChats(user.id) }));

  backend.op('/buyChatPack', { token: true }, ({ fields, user }) => {
    const pack = catalog.chatPack(intField(fields, 'id'));
    if (!pack) fail(codes.NOT_EXISTING_CHAT_PACK);
    if (store.ownedPacks(user.id).includes(pack.id)) fail(codes.ALREADY_OWNS_CHAT_PACK);
    store.spendGold(user, pack.p || 0);
    store.addPack(user.id, pack.id);
    return store.privateUser(store.fresh(user));
  });

  backend.op('/buyEnergy', { token: true }, ({ fields, user }) => {
    const pack = catalog.energyPack(intField(fields, 'id'));
    if (!pack) fail(codes.NOT_EXISTING_ENERGY_PACK);
    if (user.unlimited_energy_until > store.now()) fail(codes.UNLIMITED_ENERGY_TRIAL);
    store.spendGold(user, pack.p || 0);
    store.update(user.id, { energy: store.fresh(user).energy + pack.pr });
    return store.privateUser(store.fresh(user));
  });

  backend.op('/buyFriendSlot', { token: true }, ({ fields, user }) => {
    const pack = catalog.friendSlot(intField(fields, 'id'));
    if (!pack) fail(codes.SOMETHING_WENT_WRONG);
    const current = catalog.friendSlot(user.friend_slot_pack);
    if (current && current.s >= pack.s) fail(codes.SOMETHING_WENT_WRONG);
    store.spendGold(user, pack.p || 0);
    store.update(user.id, { friend_slot_pack: pack.id });
    backend.friends.touch(user.id);
    const o = store.privateUser(store.fresh(user));
    o.frsp = pack.id;
    return o;
  });

  backend.op('/checkDiscountCode', { token: true }, ({ fields, user }) => {
    const code = fields.c || '';
    if (!/^[A-Za-z0-9]{1,20}$/.test(code)) fail(codes.INVALID_CODE);
    const row = store.db.prepare('SELECT * FROM discount_codes WHERE code = ?').get(code);
    if (!row) fail(codes.INVALID_CODE);
    if (row.expires_at !== null && row.expires_at <= store.now()) fail(codes.CODE_EXPIRED);
    const used = store.db.prepare('SELECT 1 FROM discount_uses WHERE code = ? AND user_id = ?').get(row.code, user.id);
    if (!used) {
      // A player's first check takes one of the code's uses; checking again costs nothing.
      if (row.max_uses !== null && row.uses >= row.max_uses) fail(codes.CODE_BEEN_USED);
      store.db.prepare('INSERT INTO discount_uses (code, user_id) VALUES (?, ?)').run(row.code, user.id);
      store.db.prepare('UPDATE discount_codes SET uses = uses + 1 WHERE code = ?').run(row.code);
    }
    return { amt: row.amount };
  });
}

module.exports = { register };
