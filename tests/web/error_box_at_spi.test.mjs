// SPDX-License-Identifier: MIT
// The error box as a screen reader meets it: the browser of the run shown
// on a private X server, its accessibility events read over AT-SPI in a
// D-Bus session of its own (error_box_over_at_spi.py tells what is heard
// and what counts as a fault). Skipped where no such bus can start.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { engine, root, startServer } from './browser.mjs';

const python = '/usr/bin/python3';
const onPath = (command) => spawnSync('sh', ['-c', 'command -v "$0"', command], { stdio: 'ignore' }).status === 0;
const missing = ['Xvfb', 'dbus-run-session', 'xdotool'].filter((command) => !onPath(command));
if (spawnSync(python, ['-c', 'import pyatspi'], { stdio: 'ignore' }).status !== 0) missing.push('python3-pyatspi');
const skip = missing.length > 0
  && `no accessibility bus: needs Xvfb, dbus-run-session, xdotool and python3-pyatspi (${missing.join(', ')} missing)`;

const served = {};
before(async () => {
  if (!skip) Object.assign(served, await startServer());
});
after(() => served.server?.close());

// The script's output and exit status; the site is served meanwhile.
function run(command, args) {
  return new Promise((done, failed) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (data) => { output += data; });
    child.stderr.on('data', (data) => { output += data; });
    child.on('error', failed);
    child.on('close', (status) => done({ status, output }));
  });
}

test('the box is told once on opening, the results not again on closing, Tab stays in it', { skip }, async () => {
  const { status, output } = await run(join(root, 'tests/window/with-xvfb.sh'), [
    'dbus-run-session', '--', python, join(root, 'tests/web/error_box_over_at_spi.py'), engine, served.url,
  ]);
  const faults = output.split('\n').filter((line) => line.startsWith('FAIL:'));
  assert.deepEqual([status, faults], [0, []], output);
});
