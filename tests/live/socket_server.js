// SPDX-License-Identifier: GPL-3.0-or-later
// A real Socket.IO server for the live channel's tests, driven over stdin.
//
// Options: --ping-interval <ms> --ping-timeout <ms>
// Reports, one JSON object per line on stdout:
//   {"type":"listening","port":N}
//   {"type":"connection","id":…,"url":…,"query":{…}}
//   {"type":"disconnect","id":…,"reason":…}
//   {"type":"pong","id":…}   a client answered a ping
//   {"type":"emitted"} / {"type":"stopped"}
// Commands, one JSON object per line on stdin:
//   {"cmd":"emit","event":"new-order","args":[…],"times":1,"binary":false}
//   {"cmd":"stop"}   closes every link and stops listening
//   {"cmd":"start"}  listens again on the same port
// The server exits when stdin closes, so it never outlives its test.
'use strict';

const http = require('http');
const readline = require('readline');
const { Server } = require('socket.io');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
}
const pingInterval = option('--ping-interval', 25000);
const pingTimeout = option('--ping-timeout', 20000);

function report(object) {
  process.stdout.write(JSON.stringify(object) + '\n');
}

let port = 0;
let httpServer = null;
let io = null;

function start() {
  httpServer = http.createServer();
  io = new Server(httpServer, { pingInterval, pingTimeout, transports: ['websocket'] });
  io.on('connection', (socket) => {
    report({ type: 'connection', id: socket.id, url: socket.handshake.url, query: socket.handshake.query });
    socket.on('disconnect', (reason) => report({ type: 'disconnect', id: socket.id, reason }));
    socket.conn.on('packet', (packet) => {
      if (packet.type === 'pong') report({ type: 'pong', id: socket.id });
    });
  });
  httpServer.listen(port, '127.0.0.1', () => {
    port = httpServer.address().port;
    report({ type: 'listening', port });
  });
}

function stop() {
  io.close(() => report({ type: 'stopped' }));
}

function emit(command) {
  const args = command.args || [];
  if (command.binary) args.push(Buffer.from([1, 2, 3, 4]));
  for (let i = 0; i < (command.times || 1); ++i) io.emit(command.event, ...args);
  report({ type: 'emitted' });
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const command = JSON.parse(line);
  if (command.cmd === 'emit') emit(command);
  else if (command.cmd === 'stop') stop();
  else if (command.cmd === 'start') start();
});
process.stdin.on('end', () => process.exit(0));

start();
