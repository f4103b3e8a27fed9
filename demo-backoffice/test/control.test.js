// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const net = require('net');
const { start, clientFor, request } = require('../testlib/helpers');

const LIVE_42 = '/api/MenuMaster/GetPoskotForShop?&shop_id=42';
const LOGIN = '/api/UserMaster/AdminUserPOSLogin?email_id=kitchen%40copperpot.test&pwd=CopperPot%232026&device_type=2&device_id&login_datetime=2026-12-14%2010:29:42.318';
const READY_ITEM = '/api/MenuMaster/updatePoskotOrder?kot_id=KOT-201&order_id=1041&item_id=101&item_status=2&shop_id=42';

describe('control API', { timeout: 20000 }, () => {
  let sim;
  let api;
  before(async () => {
    sim = await start();
    api = clientFor(sim);
  });
  after(() => sim.close());
  beforeEach(() => api.post('/__sim/reset'));

  async function addFault(fault) {
    const res = await api.post('/__sim/faults', fault);
    assert.equal(res.status, 201, res.text);
    return res.json.fault;
  }

  describe('faults', () => {
    const cases = [
      {
        name: 'status answers the given status and leaves the store alone',
        fault: { endpoint: 'update-order', kind: 'status', status: 503 },
        send: () => api.post(READY_ITEM, {}),
        check: async (res) => {
          assert.equal(res.status, 503);
          assert.equal(res.json.success, false);
          assert.equal((await api.tickets('42')).get('KOT-201').kot_status, 'Pending');
        },
      },
      {
        name: 'malformed sends half a JSON document under the JSON content type',
        fault: { endpoint: 'live-orders', kind: 'malformed' },
        send: () => api.get(LIVE_42),
        check: (res) => {
          assert.equal(res.status, 200);
          assert.equal(res.headers['content-type'], 'application/json; charset=utf-8');
          assert.ok(res.text.startsWith('{"success":true'));
          assert.throws(() => JSON.parse(res.text));
        },
      },
      {
        name: 'wrong-type turns the first quantity of a ticket list into a number',
        fault: { endpoint: 'live-orders', kind: 'wrong-type' },
        send: () => api.get(LIVE_42),
        check: (res) => {
          const lines = res.json.data.order_list.flatMap((t) => t.sectionData.flatMap((s) => s.itemList));
          assert.equal(typeof lines[0].quantity, 'number');
          assert.ok(lines.slice(1).every((i) => typeof i.quantity === 'string'));
        },
      },
      {
        name: 'wrong-type on login turns "success" into text',
        fault: { endpoint: 'login', kind: 'wrong-type' },
        send: () => api.get(LOGIN),
        check: (res) => assert.equal(res.json.success, 'true'),
      },
      {
        name: 'wrong-type flips a named field',
        fault: { endpoint: 'login', kind: 'wrong-type', field: 'shop_id' },
        send: () => api.get(LOGIN),
        check: (res) => assert.strictEqual(res.json.data[0].shop_id, '42'),
      },
      {
        name: 'body answers exactly what was given',
        fault: { endpoint: 'terminals', kind: 'body', status: 200, body: { success: true, data: null } },
        send: () => api.get('/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop?shop_id=42'),
        check: (res) => assert.deepEqual(res.json, { success: true, data: null }),
      },
      {
        name: 'a raw text body keeps its own content type',
        fault: { endpoint: 'notify', kind: 'body', status: 400, body: 'nope', content_type: 'text/plain' },
        send: () => api.notify({ shopId: '42', orderId: '1041' }),
        check: (res) => {
          assert.equal(res.status, 400);
          assert.equal(res.headers['content-type'], 'text/plain');
          assert.equal(res.text, 'nope');
        },
      },
      {
        name: 'match limits the fault to requests whose URL holds the text',
        fault: { endpoint: 'orders-by-status', kind: 'status', status: 500, match: 'status_id=3' },
        send: async () => {
          const other = await api.get('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=1');
          assert.equal(other.status, 200);
          return api.get('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3');
        },
        check: (res) => assert.equal(res.status, 500),
      },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        await addFault(c.fault);
        await c.check(await c.send());
        // The fault was for one request only: the next one is normal again.
        const again = await c.send();
        assert.ok(again.status < 300, `second request answered ${again.status}`);
        assert.ok(again.json !== undefined && typeof again.json.success === 'boolean');
      });
    }

    it('count covers the next N requests, in order of planning', async () => {
      await addFault({ endpoint: '*', kind: 'status', status: 502, count: 2 });
      await addFault({ endpoint: 'live-orders', kind: 'status', status: 504 });
      const statuses = [];
      for (let n = 0; n < 4; n++) statuses.push((await api.get(LIVE_42)).status);
      assert.deepEqual(statuses, [502, 502, 504, 200]);
    });

    it('never holds the request until faults are cleared, then cuts it', async () => {
      await addFault({ endpoint: 'live-orders', kind: 'never' });
      const held = api.get(LIVE_42);
      const outcome = held.then(() => 'answered', (err) => err.code);
      const wait = await api.get('/__sim/requests/wait?path=/api/MenuMaster/GetPoskotForShop&timeout_ms=5000');
      assert.equal(wait.json.entries[0].fault, 'never');
      assert.equal((await api.get('/__sim/state')).json.held_requests, 1);

      const cleared = await api.del('/__sim/faults');
      assert.equal(cleared.json.released_requests, 1);
      assert.equal(await outcome, 'ECONNRESET');
      assert.equal((await api.get(LIVE_42)).status, 200);
    });

    it('delay answers normally, later', async () => {
      await addFault({ endpoint: 'live-orders', kind: 'delay', delay_ms: 30 });
      const began = Date.now();
      const res = await api.get(LIVE_42);
      assert.equal(res.status, 200);
      assert.ok(Date.now() - began >= 25);
    });

    for (const [name, fault] of [
      ['unknown endpoint', { endpoint: 'menu', kind: 'status' }],
      ['unknown kind', { endpoint: 'login', kind: 'slow' }],
      ['count of zero', { endpoint: 'login', kind: 'status', count: 0 }],
      ['status out of range', { endpoint: 'login', kind: 'status', status: 99 }],
      ['body fault without a body', { endpoint: 'login', kind: 'body' }],
      ['delay fault without delay_ms', { endpoint: 'login', kind: 'delay' }],
    ]) {
      it(`refuses a fault with ${name}`, async () => {
        const res = await api.post('/__sim/faults', fault);
        assert.equal(res.status, 400);
        assert.equal((await api.get('/__sim/faults')).json.faults.length, 0);
      });
    }
  });

  describe('request log', () => {
    it('keeps method, raw path and query, body and time exactly as received', async () => {
      const update = '/api/MenuMaster/updatePoskotOrder?kot_id=KOT-201&order_id=1041&item_id=&item_status=2&shop_id=42';
      await api.get(LOGIN);
      await api.get(LIVE_42);
      await api.post(update, {});
      const res = await api.get('/__sim/requests?service=backoffice');
      const [login, live, post] = res.json.entries;
      assert.equal(login.url, LOGIN);
      assert.equal(live.url, LIVE_42);
      assert.equal(live.path, '/api/MenuMaster/GetPoskotForShop');
      assert.deepEqual([post.method, post.url, post.body, post.status], ['POST', update, '{}', 200]);
      assert.ok(Math.abs(Date.parse(post.time) - Date.now()) < 5000);
      assert.ok(login.seq < live.seq && live.seq < post.seq);
    });

    it('filters by service, method, path, text and sequence', async () => {
      await api.get(LIVE_42);
      await api.get('/api/MenuMaster/GetCancelledPosKot?shop_id=42');
      await api.notify({ shopId: '42', orderId: '1041' });
      const all = (await api.get('/__sim/requests')).json.entries;
      const cases = [
        ['service=notify', ['/api/v1/order']],
        ['method=GET', ['/api/MenuMaster/GetPoskotForShop', '/api/MenuMaster/GetCancelledPosKot']],
        ['path=/api/MenuMaster/GetCancelledPosKot', ['/api/MenuMaster/GetCancelledPosKot']],
        ['contains=%3F%26shop_id', ['/api/MenuMaster/GetPoskotForShop']],
        [`since=${all[0].seq}`, ['/api/MenuMaster/GetCancelledPosKot', '/api/v1/order']],
      ];
      for (const [query, paths] of cases) {
        const res = await api.get(`/__sim/requests?${query}`);
        assert.deepEqual(res.json.entries.map((e) => e.path), paths, query);
      }
    });

    it('does not record the control API itself, and can be cleared', async () => {
      await api.get(LIVE_42);
      await api.get('/__sim/state');
      assert.equal((await api.get('/__sim/requests')).json.entries.length, 1);
      await api.del('/__sim/requests');
      assert.equal((await api.get('/__sim/requests')).json.entries.length, 0);
    });

    it('wait returns once the request arrives, or 408 after the time-out', async () => {
      const waiting = api.get('/__sim/requests/wait?path=/api/MenuMaster/GetCancelledPosKot&count=2&timeout_ms=5000');
      await api.get('/api/MenuMaster/GetCancelledPosKot?shop_id=42');
      await api.get('/api/MenuMaster/GetCancelledPosKot?shop_id=HB-07');
      const res = await waiting;
      assert.equal(res.status, 200);
      assert.equal(res.json.entries.length, 2);

      const late = await api.get('/__sim/requests/wait?path=/nothing&timeout_ms=20');
      assert.equal(late.status, 408);
      assert.equal(late.json.timed_out, true);
    });
  });

  describe('orders and state', () => {
    it('loads thousands of tickets at once and lists them', async () => {
      const res = await api.post('/__sim/tickets/bulk', { shop_id: '42', count: 3000, notify: false });
      assert.equal(res.status, 201, res.text);
      assert.equal(res.json.created, 3000);
      const live = await api.get(LIVE_42);
      assert.equal(live.status, 200);
      const ids = new Set(live.json.data.order_list.map((t) => t.kot_id));
      assert.ok(ids.size >= 3000);
      assert.ok(ids.has(res.json.first_kot_id) && ids.has(res.json.last_kot_id));
    });

    it('mixed bulk loads fill the served and cancelled lists too', async () => {
      const before = (await api.get('/__sim/state')).json.shops[0].tickets;
      await api.post('/__sim/tickets/bulk', { shop_id: '42', count: 200, state: 'mixed', notify: false });
      const after = (await api.get('/__sim/state')).json.shops[0].tickets;
      assert.equal(after.all, before.all + 200);
      for (const list of ['open', 'served', 'cancelled']) assert.ok(after[list] > before[list], list);
    });

    it('reset goes back to the seed', async () => {
      const seeded = await api.get('/__sim/tickets?shop_id=42');
      await api.post(READY_ITEM, {});
      await api.post('/__sim/orders', { shop_id: '42', notify: false });
      await addFault({ endpoint: 'login', kind: 'status' });
      await api.post('/__sim/reset');
      const now = await api.get('/__sim/tickets?shop_id=42');
      assert.deepEqual(now.json.order_list.map((t) => [t.kot_id, t.kot_status]), seeded.json.order_list.map((t) => [t.kot_id, t.kot_status]));
      assert.equal((await api.get('/__sim/faults')).json.faults.length, 0);
      assert.equal((await api.get(LOGIN)).status, 200);
    });

    for (const [name, path, body, status] of [
      ['order for an unknown shop', '/__sim/orders', { shop_id: '99' }, 404],
      ['order without a shop', '/__sim/orders', {}, 400],
      ['order with an unknown menu item', '/__sim/orders', { shop_id: '42', items: [{ item_id: '1' }] }, 400],
      ['order with one item twice', '/__sim/orders', { shop_id: '42', items: [{ item_id: '101' }, { item_id: '101' }] }, 400],
      ['order with a size the item lacks', '/__sim/orders', { shop_id: '42', items: [{ item_id: '101', size: 'Large' }] }, 400],
      ['order with a quantity as text', '/__sim/orders', { shop_id: '42', items: [{ item_id: '101', quantity: '2' }] }, 400],
      ['order with start time smuggled in', '/__sim/orders', { shop_id: '42', start: 'yesterday', items: [{ item_id: 'x' }] }, 400],
      ['bulk load over the limit', '/__sim/tickets/bulk', { shop_id: '42', count: 5001 }, 400],
      ['bulk load of an unknown state', '/__sim/tickets/bulk', { shop_id: '42', count: 1, state: 'lost' }, 400],
      ['generator interval below zero', '/__sim/generator', { interval_seconds: -1 }, 400],
      ['body that is not JSON', '/__sim/orders', '{', 400],
      ['unknown control path', '/__sim/nothing', {}, 404],
    ]) {
      it(`refuses ${name} and changes nothing`, async () => {
        const before = (await api.get('/__sim/state')).json.shops;
        const res = await api.post(path, body);
        assert.equal(res.status, status, res.text);
        assert.equal(typeof res.json.error, 'string');
        assert.deepEqual((await api.get('/__sim/state')).json.shops, before);
      });
    }
  });

  describe('robustness', () => {
    it('answers a broken HTTP request with 400 and keeps serving', async () => {
      const reply = await new Promise((resolve, reject) => {
        const socket = net.connect(sim.ports.backoffice, '127.0.0.1', () => socket.write('NOT HTTP AT ALL\r\n\r\n'));
        let text = '';
        socket.on('data', (d) => { text += d; });
        socket.on('end', () => resolve(text));
        socket.on('error', reject);
      });
      assert.match(reply, /^HTTP\/1\.1 400/);
      assert.equal((await api.get(LIVE_42)).status, 200);
    });

    it('refuses a body over 1 MiB with 413', async () => {
      const res = await request(sim.ports.notify, 'POST', '/api/v1/order', 'x'.repeat(1024 * 1024 + 1));
      assert.equal(res.status, 413);
      const logged = (await api.get('/__sim/requests?service=notify')).json.entries;
      assert.deepEqual([logged.at(-1).status, logged.at(-1).body], [413, '']);
      assert.equal((await api.notify({ shopId: '42', orderId: '1' })).status, 200);
    });

    it('answers unknown paths of the notification service with 404', async () => {
      const res = await request(sim.ports.notify, 'GET', '/api/v1/orders');
      assert.equal(res.status, 404);
      assert.equal(res.json.success, false);
    });
  });
});
