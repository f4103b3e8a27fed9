// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const { describe, it, before, after, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const { start, clientFor, liveSocket, once } = require('../testlib/helpers');

describe('live updates', { timeout: 20000 }, () => {
  let sim;
  let api;
  const sockets = [];
  before(async () => {
    sim = await start();
    api = clientFor(sim);
  });
  afterEach(async () => {
    for (const s of sockets.splice(0)) s.close();
    await api.post('/__sim/generator', { interval_seconds: 0 });
    await api.post('/__sim/live/start');
  });
  after(() => sim.close());

  /** Opens a shop's connection and waits for the server's greeting. */
  async function connect(shopId, options) {
    const socket = liveSocket(sim, shopId, options);
    sockets.push(socket);
    const [greeting] = await once(socket, 'connectionResponse');
    return { socket, greeting };
  }

  it('greets a connection and records its handshake as sent', async () => {
    const since = (await api.get('/__sim/requests')).json.last_seq;
    const { greeting } = await connect('42');
    assert.equal(greeting.shopId, '42');
    assert.equal(greeting.success, true);

    const log = await api.get(`/__sim/requests?service=live&since=${since}`);
    const handshake = log.json.entries.find((e) => e.path === '/socket.io/');
    assert.ok(handshake, 'handshake logged');
    const query = new URLSearchParams(handshake.url.split('?')[1]);
    assert.equal(query.get('shopId'), '42');
    assert.equal(query.get('EIO'), '4');
    assert.equal(query.get('transport'), 'websocket');

    const live = await api.get('/__sim/live');
    assert.ok(live.json.connections.some((c) => c.shop_id === '42'));
  });

  it('sends "new-order" for a created order to that shop only', async () => {
    const quay = await connect('42');
    const bistro = await connect('HB-07');
    const bistroEvents = [];
    bistro.socket.on('new-order', (p) => bistroEvents.push(p));

    const arrived = once(quay.socket, 'new-order');
    const created = await api.post('/__sim/orders', { shop_id: '42', order_type: 'Take Away', items: [{ item_id: '162', quantity: 2, size: 'Large', choice_details: 'Size:Large,Milk:Oat' }] });
    assert.equal(created.status, 201, created.text);
    const [payload] = await arrived;
    assert.equal(payload.orderId, created.json.order_id);

    // The new ticket is what the screen fetches next.
    const live = await api.get('/api/MenuMaster/GetPoskotForShop?&shop_id=42');
    const ticket = live.json.data.order_list.find((t) => t.kot_id === created.json.kot_ids[0]);
    assert.equal(ticket.order_type, 'Take Away');
    assert.equal(ticket.sectionData[0].itemList[0].size_name, 'Large');

    // An event to the other shop, sent after, proves the first one never went there.
    const bistroArrived = once(bistro.socket, 'new-order');
    const other = await api.post('/__sim/orders', { shop_id: 'HB-07' });
    await bistroArrived;
    assert.deepEqual(bistroEvents.map((p) => p.orderId), [other.json.order_id]);
  });

  it('the generator announces new orders on its own', async () => {
    const { socket } = await connect('HB-07');
    const arrived = once(socket, 'new-order');
    await api.post('/__sim/generator', { interval_seconds: 0.02 });
    const [payload] = await arrived;
    await api.post('/__sim/generator', { interval_seconds: 0 });
    const tickets = await api.tickets('HB-07');
    for (const kot of payload.kotIds) assert.ok(tickets.has(kot), kot);
  });

  it('a notification becomes "update-order" for the shop; a bad one is refused', async () => {
    const { socket } = await connect('42');
    const events = [];
    socket.on('update-order', (p) => events.push(p));

    const bad = [
      '{"shopId":"42"}',
      '{"orderId":"1041"}',
      'not json',
      '["42","1041"]',
      '{"shopId":{"id":42},"orderId":"1041"}',
    ];
    for (const body of bad) {
      const res = await api.notify(body);
      assert.equal(res.status, 400, body);
      assert.equal(res.json.success, false);
    }
    const arrived = once(socket, 'update-order');
    const res = await api.notify({ shopId: '42', orderId: '1041' });
    assert.equal(res.status, 200);
    await arrived;
    assert.deepEqual(events, [{ shopId: '42', orderId: '1041' }]);

    const log = await api.get('/__sim/requests?service=notify');
    assert.equal(log.json.entries.at(-1).body, '{"shopId":"42","orderId":"1041"}');
  });

  for (const mode of ['close', 'terminate']) {
    it(`dropping connections (${mode}) makes clients reconnect`, async () => {
      const { socket } = await connect('42');
      const gone = once(socket, 'disconnect');
      const drop = await api.post('/__sim/live/drop', { mode });
      assert.ok(drop.json.dropped >= 1);
      const [reason] = await gone;
      assert.equal(reason, 'transport close');
      await once(socket, 'connect');
    });
  }

  it('a kick ends the connection for good', async () => {
    const { socket } = await connect('42');
    const gone = once(socket, 'disconnect');
    await api.post('/__sim/live/drop', { mode: 'kick' });
    const [reason] = await gone;
    assert.equal(reason, 'io server disconnect');
    assert.equal(socket.active, false);
  });

  it('stops and starts again on the same port; clients come back', async () => {
    const { socket } = await connect('42');
    const port = sim.ports.live;
    const gone = once(socket, 'disconnect');
    const stopped = await api.post('/__sim/live/stop');
    assert.equal(stopped.json.running, false);
    await gone;
    // While stopped, reconnection attempts fail and keep going.
    await once(socket.io, 'reconnect_error');

    const back = once(socket, 'connect');
    const started = await api.post('/__sim/live/start');
    assert.equal(started.json.running, true);
    assert.equal(started.json.port, port);
    await back;
    const wait = await api.get('/__sim/live/wait?shop_id=42&min=1&timeout_ms=5000');
    assert.equal(wait.status, 200);
  });

  it('a connection without a shop is told it will get no order events', async () => {
    const { greeting } = await connect(undefined);
    assert.equal(greeting.success, false);
  });
});
