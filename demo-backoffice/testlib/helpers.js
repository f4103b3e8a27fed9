// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const http = require('http');
const { io } = require('socket.io-client');
const { startSimulator } = require('../src/simulator');

/** A simulator on free ports, without the order generator and without console output. */
function start(options = {}) {
  return startSimulator({
    backofficePort: 0,
    notifyPort: 0,
    livePort: 0,
    orderIntervalSeconds: 0,
    randomSeed: 7,
    quiet: true,
    ...options,
  });
}

/**
 * Sends one request with the path exactly as given (no URL normalisation),
 * so tests control every byte of the query the way the kitchen screen does.
 */
function request(port, method, path, body, headers = {}) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : Buffer.from(typeof body === 'string' ? body : JSON.stringify(body));
    const req = http.request({
      host: '127.0.0.1',
      port,
      method,
      path,
      agent: false,
      headers: data ? { 'Content-Type': 'application/json', 'Content-Length': data.length, ...headers } : headers,
    }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString('utf8');
        let json;
        try {
          json = JSON.parse(text);
        } catch {
          json = undefined;
        }
        resolve({ status: res.statusCode, headers: res.headers, text, json });
      });
    });
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
}

function clientFor(sim) {
  return {
    get: (path) => request(sim.ports.backoffice, 'GET', path),
    post: (path, body) => request(sim.ports.backoffice, 'POST', path, body),
    del: (path) => request(sim.ports.backoffice, 'DELETE', path),
    notify: (body) => request(sim.ports.notify, 'POST', '/api/v1/order', body),
    /** Tickets as the back office lists them for one shop, keyed by kot_id. */
    async tickets(shopId, list = 'all') {
      const res = await request(sim.ports.backoffice, 'GET', `/__sim/tickets?shop_id=${encodeURIComponent(shopId)}&list=${list}`);
      return new Map(res.json.order_list.map((t) => [t.kot_id, t]));
    },
  };
}

/** A live connection the way the kitchen screen opens one: WebSocket only, shop in the query. */
function liveSocket(sim, shopId, options = {}) {
  return io(`http://127.0.0.1:${sim.ports.live}`, {
    transports: ['websocket'],
    query: shopId === undefined ? {} : { shopId },
    forceNew: true,
    reconnectionDelay: 20,
    reconnectionDelayMax: 50,
    ...options,
  });
}

function once(emitter, event) {
  return new Promise((resolve) => emitter.once(event, (...args) => resolve(args)));
}

module.exports = { start, request, clientFor, liveSocket, once };
