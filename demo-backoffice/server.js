#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Demo back office for the kitchen display: starts the back office, the
// order-notification service and the live-update server, then prints one
// line of JSON with the ports it listens on. Everything else goes to stderr.

const { startSimulator } = require('./src/simulator');
const { parseArgs, UsageError, USAGE } = require('./src/cli');

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    if (!(err instanceof UsageError)) throw err;
    process.stderr.write(`${err.message}\n${USAGE}\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(`${USAGE}\n`);
    return;
  }
  let sim;
  try {
    sim = await startSimulator(options);
  } catch (err) {
    process.stderr.write(`demo back office could not start: ${err.message}\n`);
    process.exit(1);
  }
  const host = sim.options.host;
  if (!['127.0.0.1', '::1', 'localhost'].includes(host)) {
    process.stderr.write(`[demo-backoffice] warning: listening on ${host}; the /__sim/ control API has no login, keep it off shared networks\n`);
  }
  process.stdout.write(`${JSON.stringify({ backoffice: sim.ports.backoffice, notify: sim.ports.notify, live: sim.ports.live })}\n`);
  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    sim.close().then(() => process.exit(0), () => process.exit(1));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main();
