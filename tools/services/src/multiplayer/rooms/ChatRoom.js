'use strict';
// The chat room of two friends, "ChatRoom_A_B" with A < B: only A and B enter, each by the
// identity its token proves, and only while the two are friends. Each line comes back to
// every member with the writer's name (from the accounts) and the own-line flag; a line the
// friend is not in the room to read waits in the friend's inbox. Once the two are no longer
// friends the room takes no more lines.
const { ServiceRoom } = require('./base');
const { CHAT_MESSAGES } = require('../codec');

class ChatRoom extends ServiceRoom {
  async onCreate(options) {
    const roomId = await this.claimRoomId(options); // the game's id
    const m = /^ChatRoom_([1-9][0-9]{0,9})_([1-9][0-9]{0,9})$/.exec(roomId);
    if (!m || Number(m[1]) >= Number(m[2])) throw new Error('not a chat room');
    this.members = [Number(m[1]), Number(m[2])];
    this.maxClients = 4;
    this.listen(CHAT_MESSAGES, (client, type, args) => this.onLine(client, args[0]));
    this.startKeepAlive();
  }

  onJoin(client, options, auth) {
    this.checkRefused(auth.userId);
    if (!this.members.includes(auth.userId)) throw new Error('not a member of this chat');
    if (!this.friends()) throw new Error('the two players are not friends');
    client.userData = this.keepAliveData(auth.userId);
  }

  friends() {
    const f = this.svc.friends;
    return Boolean(f && f.areFriends(this.members[0], this.members[1]));
  }

  onLine(client, text) {
    const writer = client.userData.userId;
    if (!this.friends()) return;
    const user = this.svc.store.user(writer);
    if (!user) return;
    for (const c of this.clients) this.sendTo(c, 'chat', text, user.username, c.userData.userId === writer);
    const friend = this.members[0] === writer ? this.members[1] : this.members[0];
    if (!this.clients.some((c) => c.userData.userId === friend)) {
      this.svc.storage.sendAs(writer, friend, 'chat', { id: writer, msg: text });
    }
  }
}

module.exports = { ChatRoom };
