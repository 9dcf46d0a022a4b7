'use strict';
// The quick-match lobby: pairs the first two different players waiting under one lobby id
// and names their match room. The pairing is kept in the presence store (shared by every
// process), so the match room admits only those two.
const crypto = require('node:crypto');
const { ServiceRoom } = require('./base');
const { LOBBY_MESSAGES } = require('../codec');
const { entryShortfall } = require('../entry');

const PAIR_SECONDS = 3600;
const pairKey = (roomId) => `mp:pair:${roomId}`;

class QuickLobby extends ServiceRoom {
  async onCreate(options) {
    await this.claimRoomId(options);
    this.maxClients = 5000;
    this.waiting = []; // clients in arrival order
    this.listen(LOBBY_MESSAGES, () => {});
    this.startKeepAlive();
  }

  onJoin(client, options, auth) {
    this.checkRefused(auth.userId);
    const cfg = this.svc.catalog.seed.config;
    const plus = this.roomKey.endsWith('_onevsone_plus');
    // Nobody is paired for a match it cannot pay to enter.
    const short = entryShortfall(this.svc, auth.userId, { energy: plus ? cfg.pa : cfg.pooc, cue: true });
    if (short) throw new Error(short);
    if (plus) {
      // The stronger mode's level and cups come from the account, not from the client.
      const user = this.svc.store.user(auth.userId);
      if (!user || user.level < (cfg.alr || 0) || user.cups < (cfg.acr || 0)) throw new Error('not enough level or cups');
    }
    client.userData = this.keepAliveData(auth.userId);
    // One wait per account: a second connection of the same player replaces the first.
    for (const other of this.waiting.filter((c) => c.userData.userId === auth.userId)) other.leave();
    this.waiting = this.waiting.filter((c) => c.userData.userId !== auth.userId);
    this.waiting.push(client);
    this.pair();
  }

  onLeave(client) {
    this.waiting = this.waiting.filter((c) => c !== client);
  }

  pair() {
    while (this.waiting.length >= 2) {
      const a = this.waiting.shift();
      const b = this.waiting.shift();
      const matchRoomId = `Quick_${crypto.randomBytes(9).toString('hex')}`;
      const players = [a.userData.userId, b.userData.userId];
      // The pairing is stored before either player hears of it.
      Promise.resolve(this.presence.setex(pairKey(matchRoomId), JSON.stringify({ players, matchType: this.roomKey.endsWith('_onevsone_plus') ? 4 : 1 }), PAIR_SECONDS)).then(() => {
        for (const c of [a, b]) this.sendTo(c, 'opponentFound', matchRoomId, players[0], players[1]);
      });
    }
  }
}

module.exports = { QuickLobby, pairKey };
