'use strict';
// What a player must have to enter a match: the match's energy (an account with unlimited
// energy pays none) and, where the match asks for it, a current cue with charge left (the
// first cue never runs out). The account's own record decides, never what its client says.

// Why the account cannot enter, or null.
function entryShortfall({ store, catalog }, userId, { energy = 0, cue = true } = {}) {
  const user = store.user(userId);
  if (!user) return 'no such account';
  if (energy > 0 && !(user.unlimited_energy_until > store.now()) && user.energy < energy) return 'not enough energy';
  if (cue && !catalog.isFirstCue(user.cue_current)) {
    const owned = store.userCue(user.id, user.cue_current);
    if (owned && owned.charge < 1) return 'the current cue has no charge left';
  }
  return null;
}

module.exports = { entryShortfall };
