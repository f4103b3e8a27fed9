// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// The live-update server: Socket.IO on its own port. Each connection names
// its shop in the handshake query "shopId" and joins that shop's room, so
// order events reach exactly the screens of that shop. It can be stopped and
// started again on the same port, so clients can be watched reconnecting.

const http = require('http');
const { EventEmitter } = require('events');
const { Server } = require('socket.io');

function roomOf(shopId) {
  return `shop:${shopId}`;
}

function firstText(value) {
  if (Array.isArray(value)) value = value[0];
  return typeof value === 'string' ? value : '';
}

class LiveServer extends EventEmitter {
  /**
   * @param {object} options host, port, pingInterval, pingTimeout (ms),
   *   onRequest(req) called for every HTTP request and upgrade it receives.
   */
  constructor(options) {
    super();
    this.host = options.host;
    this.port = options.port;
    this.pingInterval = options.pingInterval;
    this.pingTimeout = options.pingTimeout;
    this.onRequest = options.onRequest || (() => {});
    this.logLine = options.logLine || (() => {});
    this.io = null;
    this.httpServer = null;
    this.sockets = new Map();
  }

  get running() {
    return this.io !== null;
  }

  async start() {
    if (this.io) return this.port;
    const httpServer = http.createServer();
    const io = new Server(httpServer, {
      serveClient: false,
      pingInterval: this.pingInterval,
      pingTimeout: this.pingTimeout,
    });
    // Registered after Socket.IO so that its own request handling stays as it
    // is; these only record what arrived.
    httpServer.prependListener('request', (req) => this.onRequest(req));
    httpServer.prependListener('upgrade', (req) => this.onRequest(req));

    io.on('connection', (socket) => {
      const shopId = firstText(socket.handshake.query.shopId);
      if (shopId !== '') socket.join(roomOf(shopId));
      this.sockets.set(socket.id, { socket, shopId, connectedAt: new Date() });
      this.logLine(`live: socket ${socket.id} connected for shop "${shopId}"`);
      socket.emit('connectionResponse', {
        success: shopId !== '',
        message: shopId !== '' ? 'Connected to live order updates' : 'No shopId given: no order events will be sent',
        shopId,
        socketId: socket.id,
      });
      socket.on('disconnect', (reason) => {
        this.sockets.delete(socket.id);
        this.logLine(`live: socket ${socket.id} disconnected (${reason})`);
        this.emit('change');
      });
      this.emit('change');
    });

    await new Promise((resolve, reject) => {
      const onError = (err) => {
        io.close();
        reject(err);
      };
      httpServer.once('error', onError);
      httpServer.listen(this.port, this.host, () => {
        httpServer.off('error', onError);
        resolve();
      });
    });
    this.port = httpServer.address().port;
    this.httpServer = httpServer;
    this.io = io;
    this.emit('change');
    return this.port;
  }

  async stop() {
    if (!this.io) return;
    const { io, httpServer } = this;
    this.io = null;
    this.httpServer = null;
    await new Promise((resolve) => {
      io.close(() => resolve());
      // Idle keep-alive connections would otherwise hold the port open.
      if (typeof httpServer.closeAllConnections === 'function') httpServer.closeAllConnections();
    });
    this.sockets.clear();
    this.emit('change');
  }

  /** Sends an event to every socket of a shop; returns how many sockets got it. */
  emitToShop(shopId, event, payload) {
    if (!this.io) return 0;
    const room = this.io.sockets.adapter.rooms.get(roomOf(shopId));
    const count = room ? room.size : 0;
    this.io.to(roomOf(shopId)).emit(event, payload);
    return count;
  }

  emitToAll(event, payload) {
    if (!this.io) return 0;
    this.io.emit(event, payload);
    return this.sockets.size;
  }

  /**
   * Drops every live connection. "close" ends the transport as a network
   * drop would (clients reconnect by themselves), "terminate" cuts the TCP
   * connection without a closing handshake, "kick" sends a Socket.IO
   * disconnect (clients do not reconnect).
   */
  drop(mode = 'close') {
    const entries = Array.from(this.sockets.values());
    for (const { socket } of entries) {
      if (mode === 'kick') {
        socket.disconnect(true);
      } else if (mode === 'terminate') {
        const transport = socket.conn.transport;
        if (transport && transport.socket && typeof transport.socket.terminate === 'function') {
          transport.socket.terminate();
        } else {
          socket.conn.close();
        }
      } else {
        socket.conn.close();
      }
    }
    return entries.length;
  }

  connections() {
    return Array.from(this.sockets.entries()).map(([id, s]) => ({
      id,
      shop_id: s.shopId,
      connected_at: s.connectedAt.toISOString(),
    }));
  }
}

module.exports = { LiveServer };
