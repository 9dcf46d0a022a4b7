'use strict';
// Cues, avatars, chat packs, energy, friend slots, discount codes and gold bought with money.
const { codes, fail } = require('./codes');
const { productOf, TOKEN } = require('./purchaseStore');

function register(backend) {
  const { store, catalog } = backend;

  const intField = (fields, key) => {
    const v = fields[key];
    return typeof v === 'string' && /^-?\d{1,10}$/.test(v) ? Number(v) : NaN;
  };

  // The user object of a cue answer: every owned cue's charge, the shards and the cue in use.
  const cueAnswer = (user) => store.privateUser(store.fresh(user));

  backend.op('/getUserCues', { token: true }, ({ user }) => {
    store.earnReachedCues(user.id);
    return cueAnswer(user);
  });

  // A premium cue is bought for gold, from the level it asks for. A standard cue is earned by
  // its level and shards (store.earnStandardCue), never for gold. Neither has a code of its own
  // for a level or shards short of the cue's, which the shop never offers.
  backend.op('/buyCue', { token: true, purchase: true }, ({ fields, user }) => {
    const cue = catalog.cue(intField(fields, 'id'));
    if (!cue) fail(codes.NOT_EXISTING_CUE);
    const owned = store.userCue(user.id, cue.id);
    if (owned && owned.owned) fail(codes.ALREADY_OWNS_CUE);
    if (catalog.isStandardCue(cue.id)) {
      if (!store.earnStandardCue(user, cue)) fail(codes.SOMETHING_WENT_WRONG);
    } else {
      if (user.level < (cue.lr || 0)) fail(codes.SOMETHING_WENT_WRONG);
      store.spendGold(user, cue.p || 0);
      store.putCue(user.id, cue.id, { owned: true, charge: cue.c || 0, shards: owned ? owned.shards : 0 });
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

  backend.op('/rechargeCue', { token: true, purchase: true }, ({ fields, user }) => {
    const { cue, owned } = ownedCue(fields, user);
    if (owned.charge > 0 || catalog.isFirstCue(cue.id)) fail(codes.CHARGE_IS_NOT_ZERO);
    // A depleted cue is recharged for energy, the stored energy (unlimited energy is for matches).
    const cost = cue.rc || 0;
    if (cost > 0 && user.energy < cost) fail(codes.NOT_ENOUGH_ENERGY);
    if (cost > 0) store.update(user.id, { energy: user.energy - cost });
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

  backend.op('/buyAvatar', { token: true, purchase: true }, ({ fields, user }) => {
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

  backend.op('/buyChatPack', { token: true, purchase: true }, ({ fields, user }) => {
    const pack = catalog.chatPack(intField(fields, 'id'));
    if (!pack) fail(codes.NOT_EXISTING_CHAT_PACK);
    if (store.ownedPacks(user.id).includes(pack.id)) fail(codes.ALREADY_OWNS_CHAT_PACK);
    store.spendGold(user, pack.p || 0);
    store.addPack(user.id, pack.id);
    return store.privateUser(store.fresh(user));
  });

  backend.op('/buyEnergy', { token: true, purchase: true }, ({ fields, user }) => {
    const pack = catalog.energyPack(intField(fields, 'id'));
    if (!pack) fail(codes.NOT_EXISTING_ENERGY_PACK);
    if (user.unlimited_energy_until > store.now()) fail(codes.UNLIMITED_ENERGY_TRIAL);
    store.spendGold(user, pack.p || 0);
    store.update(user.id, { energy: store.fresh(user).energy + pack.pr });
    return store.privateUser(store.fresh(user));
  });

  backend.op('/buyFriendSlot', { token: true, purchase: true }, ({ fields, user }) => {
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
    // A discount is a share of the price; a stored amount outside it is no code at all.
    if (!(row.amount >= 0 && row.amount <= 100)) fail(codes.INVALID_CODE);
    const used = store.db.prepare('SELECT 1 FROM discount_uses WHERE code = ? AND user_id = ?').get(row.code, user.id);
    if (!used) {
      // A player's first check takes one of the code's uses; checking again costs nothing.
      if (row.max_uses !== null && row.uses >= row.max_uses) fail(codes.CODE_BEEN_USED);
      store.db.prepare('INSERT INTO discount_uses (code, user_id) VALUES (?, ?)').run(row.code, user.id);
      store.db.prepare('UPDATE discount_codes SET uses = uses + 1 WHERE code = ?').run(row.code);
    }
    return { amt: row.amount };
  });

  // Gold bought with money: the store's purchase token is verified and credited once. The
  // paid order must be for this pack, carry this purchase's key as its payload (which ties it
  // to the account that makes the purchase), and have been paid at least the pack's price less
  // the discount this account checked for code `c`, rounded as the shop shows it. The key is
  // required: a retry of a purchase that was credited gets the answer stored for its key.
  backend.op('/buyGold', { token: true, purchase: true, keyRequired: true }, ({ fields, user }) => {
    const pack = catalog.goldPack(intField(fields, 'id'));
    if (!pack) fail(codes.SOMETHING_WENT_WRONG);
    const token = fields.tk;
    if (typeof token !== 'string' || !TOKEN.test(token)) fail(codes.SOMETHING_WENT_WRONG);
    if (store.db.prepare('SELECT 1 FROM gold_credits WHERE token = ?').get(token)) fail(codes.PURCHASE_ALREADY_CREDITED);
    const order = backend.purchaseStore.paidOrder(token);
    if (!order || order.product !== productOf(pack) || order.payload !== fields.pk) fail(codes.SOMETHING_WENT_WRONG);
    if (order.amount < reducedPrice(pack.p, checkedDiscount(user, fields.c))) fail(codes.SOMETHING_WENT_WRONG);
    const gold = Math.floor(pack.pr);
    store.db.prepare('INSERT INTO gold_credits (token, user_id, pack_id, gold, at) VALUES (?, ?, ?, ?, ?)')
      .run(token, user.id, pack.id, gold, store.now());
    store.update(user.id, { gold: user.gold + gold });
    return store.privateUser(store.fresh(user));
  });

  // The whole percentage of a discount code this account has checked (0 for none, for a code
  // it has not checked, and for an amount outside 0 to 100).
  const checkedDiscount = (user, code) => {
    if (typeof code !== 'string' || !/^[A-Za-z0-9]{1,20}$/.test(code)) return 0;
    const row = store.db.prepare('SELECT d.amount FROM discount_codes d JOIN discount_uses u ON u.code = d.code ' +
      'WHERE d.code = ? AND u.user_id = ?').get(code, user.id);
    const percent = row ? Math.trunc(row.amount) : 0;
    return percent >= 0 && percent <= 100 ? percent : 0;
  };
}

// The price less a whole percentage, rounded to the nearest whole number, halves up.
function reducedPrice(price, percent) {
  return percent > 0 ? Math.floor((price * (100 - percent)) / 100 + 0.5) : price;
}

module.exports = { register, reducedPrice };
