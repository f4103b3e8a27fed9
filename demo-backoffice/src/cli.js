// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Command-line options of the demo back office.

const { DEFAULTS } = require('./simulator');

const USAGE = `Usage: node server.js [options]
  --host ADDRESS                  listen address (default ${DEFAULTS.host})
  --backoffice-port PORT          back office HTTP port (default ${DEFAULTS.backofficePort}; 0 picks a free one)
  --notify-port PORT              order-notification HTTP port (default ${DEFAULTS.notifyPort})
  --live-port PORT                live-update Socket.IO port (default ${DEFAULTS.livePort})
  --order-interval-seconds S      one new order per shop every S seconds (default ${DEFAULTS.orderIntervalSeconds}; 0 = off)
  --seed PATH                     seed data file (default data/seed.json)
  --random-seed N                 makes generated orders repeatable
  --ping-interval-ms MS           live server ping interval (default ${DEFAULTS.pingIntervalMs})
  --ping-timeout-ms MS            live server ping time-out (default ${DEFAULTS.pingTimeoutMs})
  --quiet                         no log lines on stderr
  --help                          this text`;

const NUMBER_OPTIONS = {
  '--backoffice-port': ['backofficePort', 0, 65535, true],
  '--notify-port': ['notifyPort', 0, 65535, true],
  '--live-port': ['livePort', 0, 65535, true],
  '--order-interval-seconds': ['orderIntervalSeconds', 0, 86400, false],
  '--random-seed': ['randomSeed', 0, 4294967295, true],
  '--ping-interval-ms': ['pingIntervalMs', 1, 3600000, true],
  '--ping-timeout-ms': ['pingTimeoutMs', 1, 3600000, true],
};

class UsageError extends Error {}

function fail(message) {
  throw new UsageError(message);
}

function parseArgs(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    let value;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      value = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    const takeValue = () => {
      if (value !== undefined) return value;
      if (i + 1 >= argv.length) fail(`${arg} needs a value`);
      return argv[++i];
    };
    if (arg === '--help' || arg === '-h') {
      options.help = true;
    } else if (arg === '--quiet') {
      options.quiet = true;
    } else if (arg === '--host') {
      options.host = takeValue();
    } else if (arg === '--seed') {
      options.seedPath = takeValue();
    } else if (NUMBER_OPTIONS[arg]) {
      const [key, min, max, whole] = NUMBER_OPTIONS[arg];
      const text = takeValue();
      const n = Number(text);
      if (text.trim() === '' || !Number.isFinite(n) || n < min || n > max || (whole && !Number.isInteger(n))) {
        fail(`${arg} must be a ${whole ? 'whole ' : ''}number from ${min} to ${max}`);
      }
      options[key] = n;
    } else {
      fail(`Unknown option ${arg}`);
    }
  }
  return options;
}

module.exports = { parseArgs, UsageError, USAGE };
