// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const readline = require('readline');
const { spawn } = require('child_process');
const { request } = require('../testlib/helpers');
const { parseArgs, UsageError } = require('../src/cli');

const SERVER = path.join(__dirname, '..', 'server.js');

function run(args) {
  const child = spawn(process.execPath, [SERVER, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const lines = [];
  const firstLine = new Promise((resolve) => {
    const rl = readline.createInterface({ input: child.stdout });
    rl.on('line', (line) => {
      lines.push(line);
      if (lines.length === 1) resolve(line);
    });
    rl.on('close', () => resolve(null));
  });
  return { child, exited, firstLine, lines, stderr: () => stderr };
}

describe('command line', { timeout: 20000 }, () => {
  it('prints the chosen ports as one JSON line, serves on them, and stops on SIGTERM', async () => {
    const proc = run(['--host', '127.0.0.1', '--backoffice-port', '0', '--notify-port', '0', '--live-port', '0', '--order-interval-seconds', '0']);
    const line = await proc.firstLine;
    const ports = JSON.parse(line);
    assert.deepEqual(Object.keys(ports), ['backoffice', 'notify', 'live']);
    for (const port of Object.values(ports)) assert.ok(Number.isInteger(port) && port > 0);

    const login = await request(ports.backoffice, 'GET',
      '/api/UserMaster/AdminUserPOSLogin?email_id=kitchen%40copperpot.test&pwd=CopperPot%232026&device_type=2&device_id&login_datetime=x');
    assert.equal(login.json.success, true);
    assert.equal((await request(ports.notify, 'POST', '/api/v1/order', { shopId: '42', orderId: '1' })).status, 200);
    assert.equal((await request(ports.live, 'GET', '/socket.io/?EIO=4&transport=polling')).status, 200);

    proc.child.kill('SIGTERM');
    assert.deepEqual(await proc.exited, { code: 0, signal: null });
    assert.deepEqual(proc.lines, [line], 'nothing but the port line on stdout');
    // Request lines go to stderr, with the password hidden.
    assert.match(proc.stderr(), /AdminUserPOSLogin\?email_id=kitchen%40copperpot\.test&pwd=\*\*\*&/);
    assert.ok(!proc.stderr().includes('CopperPot'));
  });

  describe('options', () => {
    it('reads every option, in both spellings', () => {
      assert.deepEqual(parseArgs([
        '--host', '::1', '--backoffice-port=0', '--notify-port', '50010', '--live-port', '50011',
        '--order-interval-seconds', '2.5', '--seed', 'x.json', '--random-seed', '9',
        '--ping-interval-ms', '100', '--ping-timeout-ms', '200', '--quiet',
      ]), {
        host: '::1', backofficePort: 0, notifyPort: 50010, livePort: 50011, orderIntervalSeconds: 2.5,
        seedPath: 'x.json', randomSeed: 9, pingIntervalMs: 100, pingTimeoutMs: 200, quiet: true,
      });
    });

    for (const [name, args] of [
      ['an unknown option', ['--colour']],
      ['a port out of range', ['--live-port', '70000']],
      ['a port that is not a number', ['--notify-port', 'fifty']],
      ['a fractional port', ['--notify-port', '80.5']],
      ['an empty number', ['--order-interval-seconds=']],
      ['a missing value', ['--seed']],
    ]) {
      it(`refuses ${name}`, () => {
        assert.throws(() => parseArgs(args), UsageError);
      });
    }

    it('exits with status 2 and prints nothing on stdout for a bad option', async () => {
      const proc = run(['--colour']);
      assert.equal((await proc.exited).code, 2);
      assert.equal(await proc.firstLine, null);
      assert.match(proc.stderr(), /Unknown option --colour/);
    });
  });

  it('exits with status 1 when a port is taken', async () => {
    const first = run(['--backoffice-port', '0', '--notify-port', '0', '--live-port', '0', '--quiet']);
    const ports = JSON.parse(await first.firstLine);
    const second = run(['--backoffice-port', '0', '--notify-port', String(ports.notify), '--live-port', '0', '--quiet']);
    assert.equal((await second.exited).code, 1);
    assert.match(second.stderr(), /could not start/);
    first.child.kill('SIGTERM');
    await first.exited;
  });
});
