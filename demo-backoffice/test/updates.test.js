// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { start, clientFor } = require('../testlib/helpers');

const UPDATE = '/api/MenuMaster/updatePoskotOrder';
const END_TIME = '/api/MenuMaster/updatePoskotEndTime';

function updatePath({ kot, order, item = '', status, shop = '42' }) {
  return `${UPDATE}?kot_id=${kot}&order_id=${order}&item_id=${item}&item_status=${status}&shop_id=${shop}`;
}

function items(ticket) {
  return new Map(ticket.sectionData.flatMap((s) => s.itemList).map((i) => [i.item_id, i]));
}

describe('order updates', { timeout: 20000 }, () => {
  let sim;
  let api;
  before(async () => {
    sim = await start();
    api = clientFor(sim);
  });
  after(() => sim.close());
  beforeEach(() => api.post('/__sim/reset'));

  async function update(args) {
    const res = await api.post(updatePath(args), {});
    assert.equal(res.status, 200, res.text);
    assert.equal(res.json.success, true);
    return res;
  }

  async function listIds(path) {
    const res = await api.get(path);
    return res.json.data.order_list.map((t) => t.kot_id);
  }

  it('item code 2 makes the item ready and moves its ticket out of the pending list', async () => {
    await update({ kot: 'KOT-203', order: '1043', item: '111', status: 2 });
    const ticket = (await api.tickets('42')).get('KOT-203');
    assert.equal(items(ticket).get('111').item_status, 'Ready');
    assert.equal(items(ticket).get('113').item_status, 'Pending');
    assert.equal(ticket.kot_status, 'Ready');
    assert.ok(!(await listIds('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=1')).includes('KOT-203'));
    assert.ok((await listIds('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=2')).includes('KOT-203'));
    assert.ok((await listIds('/api/MenuMaster/GetPoskotForShop?&shop_id=42')).includes('KOT-203'));
  });

  it('item code 1 puts a ready item back to pending', async () => {
    await update({ kot: 'KOT-202', order: '1042', item: '121', status: 1 });
    assert.equal(items((await api.tickets('42')).get('KOT-202')).get('121').item_status, 'Pending');
  });

  // Code 3 means "handed over"; the word depends on how the guest gets the food.
  for (const [orderType, kot, order, word] of [
    ['Dine In', 'KOT-206', '1045', 'Served'],
    ['Take Away', 'KOT-207', '1046', 'Picked Up'],
    ['Home Delivery', 'KOT-203', '1043', 'Delivered'],
  ]) {
    it(`item code 3 on every line finishes a ${orderType} ticket as "${word}"`, async () => {
      const before = (await api.tickets('42')).get(kot);
      const ids = Array.from(items(before).keys());
      for (const [n, id] of ids.entries()) {
        await update({ kot, order, item: id, status: 3 });
        const now = (await api.tickets('42')).get(kot);
        assert.equal(items(now).get(id).item_status, word);
        const last = n === ids.length - 1;
        assert.equal(now.kot_status, last ? word : before.kot_status, `after ${n + 1} of ${ids.length} lines`);
        assert.equal(now.kot_end_time !== null, last);
      }
      // A handed-over line leaves the open lists even while its ticket is open.
      assert.ok(!(await listIds('/api/MenuMaster/GetPoskotForShop?&shop_id=42')).includes(kot));
      assert.ok((await listIds('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3')).includes(kot));
    });
  }

  it('hides handed-over lines from the live list but keeps the rest of the ticket', async () => {
    await update({ kot: 'KOT-203', order: '1043', item: '111', status: 3 });
    const live = await api.get('/api/MenuMaster/GetPoskotForShop?&shop_id=42');
    const ticket = live.json.data.order_list.find((t) => t.kot_id === 'KOT-203');
    assert.deepEqual(Array.from(items(ticket).keys()).sort(), ['113', '132', '193']);
  });

  it('ticket code 2 and 3 move the whole ticket; cancelled lines stay cancelled', async () => {
    await update({ kot: 'KOT-204', order: '1044', status: 2 });
    assert.equal((await api.tickets('42')).get('KOT-204').kot_status, 'Ready');

    await update({ kot: 'KOT-204', order: '1044', status: 3 });
    const ticket = (await api.tickets('42')).get('KOT-204');
    assert.equal(ticket.kot_status, 'Served');
    assert.notEqual(ticket.kot_end_time, null);
    const lines = items(ticket);
    assert.equal(lines.get('144').item_status, 'Cancelled');
    for (const [id, line] of lines) if (id !== '144') assert.equal(line.item_status, 'Served', id);
    assert.ok((await listIds('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3')).includes('KOT-204'));
    assert.ok(!(await listIds('/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=0')).includes('KOT-204'));
  });

  it('stores the end time the kitchen sends, as a ticket time', async () => {
    const res = await api.get(`${END_TIME}?order_id=1041&kot_id=KOT-201&shop_id=42&end_time=2026-12-14%2010:29:42.318204`);
    assert.equal(res.status, 200);
    assert.equal(res.json.success, true);
    assert.equal((await api.tickets('42')).get('KOT-201').kot_end_time, '12/14/2026 10:29:42');
  });

  it('keeps the stored end time when the ticket is finished afterwards', async () => {
    await api.get(`${END_TIME}?order_id=1041&kot_id=KOT-201&shop_id=42&end_time=2026-12-14%2010:29:42.318`);
    await update({ kot: 'KOT-201', order: '1041', status: 3 });
    assert.equal((await api.tickets('42')).get('KOT-201').kot_end_time, '12/14/2026 10:29:42');
  });

  describe('refuses bad updates without changing anything', () => {
    const cases = [
      ['unknown ticket', 'POST', updatePath({ kot: 'KOT-999', order: '1041', status: 2 }), 404],
      ['ticket of another order', 'POST', updatePath({ kot: 'KOT-201', order: '1042', status: 2 }), 404],
      ['ticket of another shop', 'POST', updatePath({ kot: 'KOT-201', order: '1041', status: 2, shop: 'HB-07' }), 404],
      ['unknown shop', 'POST', updatePath({ kot: 'KOT-201', order: '1041', status: 2, shop: '41' }), 404],
      ['unknown item', 'POST', updatePath({ kot: 'KOT-201', order: '1041', item: '999', status: 2 }), 404],
      ['status code 4', 'POST', updatePath({ kot: 'KOT-201', order: '1041', status: 4 }), 400],
      ['empty status code', 'POST', updatePath({ kot: 'KOT-201', order: '1041', status: '' }), 400],
      ['missing kot_id', 'POST', `${UPDATE}?order_id=1041&item_id=&item_status=2&shop_id=42`, 400],
      ['cancelled ticket', 'POST', updatePath({ kot: 'KOT-194', order: '1039', status: 3 }), 409],
      ['cancelled item', 'POST', updatePath({ kot: 'KOT-204', order: '1044', item: '144', status: 2 }), 409],
      ['GET instead of POST', 'GET', updatePath({ kot: 'KOT-201', order: '1041', status: 2 }), 405],
      ['end time in the wrong form', 'GET', `${END_TIME}?order_id=1041&kot_id=KOT-201&shop_id=42&end_time=12/14/2026%2010:29:42`, 400],
      ['end time on a day that does not exist', 'GET', `${END_TIME}?order_id=1041&kot_id=KOT-201&shop_id=42&end_time=2026-02-30%2010:29:42.318`, 400],
      ['end time missing', 'GET', `${END_TIME}?order_id=1041&kot_id=KOT-201&shop_id=42`, 400],
      ['end time for an unknown ticket', 'GET', `${END_TIME}?order_id=1041&kot_id=KOT-1&shop_id=42&end_time=2026-12-14%2010:29:42.318`, 404],
    ];
    for (const [name, method, path, status] of cases) {
      it(name, async () => {
        const before = await api.get('/__sim/tickets?shop_id=42');
        const res = method === 'POST' ? await api.post(path, {}) : await api.get(path);
        assert.equal(res.status, status, res.text);
        assert.equal(res.json.success, false);
        assert.equal(res.json.data, null);
        assert.equal(typeof res.json.message, 'string');
        const after = await api.get('/__sim/tickets?shop_id=42');
        assert.deepEqual(after.json, before.json);
      });
    }

    it('a body that is not JSON', async () => {
      const res = await api.post(updatePath({ kot: 'KOT-201', order: '1041', status: 2 }), '{not json');
      assert.equal(res.status, 400);
      assert.equal((await api.tickets('42')).get('KOT-201').kot_status, 'Pending');
    });
  });
});
