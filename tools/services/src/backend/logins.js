'use strict';
// Failed logins counted per account and per address over a sliding window: past the limit
// further tries are refused before any password is hashed, until the oldest failure in the
// window has aged out. Kept in memory: a restart forgets them.
const LIMITS = { perAccount: 5, perAddress: 20, windowSeconds: 900, maxKeys: 100000 };

class FailedLogins {
  constructor(clock, limits = LIMITS) {
    this.clock = clock;
    this.limits = limits;
    this.failures = new Map(); // key → failure times, oldest first
  }

  recent(key) {
    const list = this.failures.get(key);
    if (!list) return 0;
    const since = this.clock.now() - this.limits.windowSeconds;
    while (list.length && list[0] <= since) list.shift();
    if (list.length === 0) this.failures.delete(key);
    return list.length;
  }

  // Whether a try for that account (null: no account) from that address is refused.
  blocked(userId, address) {
    return (userId !== null && this.recent(`u${userId}`) >= this.limits.perAccount)
      || this.recent(`a${address}`) >= this.limits.perAddress;
  }

  failed(userId, address) {
    const now = this.clock.now();
    for (const key of userId === null ? [`a${address}`] : [`u${userId}`, `a${address}`]) {
      const list = this.failures.get(key);
      if (list) list.push(now);
      else this.failures.set(key, [now]);
    }
    // The oldest keys go first when too many are kept.
    while (this.failures.size > this.limits.maxKeys) this.failures.delete(this.failures.keys().next().value);
  }

  succeeded(userId) { this.failures.delete(`u${userId}`); }
}

module.exports = { FailedLogins, LIMITS };
