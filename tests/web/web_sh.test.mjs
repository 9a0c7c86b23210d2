// SPDX-License-Identifier: MIT
// scripts/web.sh never builds or deletes inside the native tree, whatever
// KVUR_NATIVE_BUILD names: run twice on a tree at build/ (whose web/ is
// its own), and refusing, before it builds anything, the site folders that
// overlap the tree or are no site of its own. It runs on a copy of the
// sources made of links, with a native tree whose kvur-web-form hands on
// the form.js of the site already built; the module is built for real.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { engine, root, site } from './browser.mjs';

const skip = engine !== 'chromium' && 'no browser in it: run once, with chromium';
let dir;
let sources;
let native;

// Every path below `folder` with its file's digest, ninja's own records
// left out (a build that has nothing to do may still write them).
function snapshot(folder) {
  const entries = {};
  for (const name of readdirSync(folder, { recursive: true })) {
    if (name.startsWith('.ninja_')) continue;
    const path = join(folder, name);
    entries[name] = statSync(path).isFile() ? createHash('sha256').update(readFileSync(path)).digest('hex') : 'folder';
  }
  return entries;
}

function webSh(environment) {
  const result = spawnSync(join(sources, 'scripts/web.sh'), ['--build-only'], {
    env: { ...process.env, CMAKE_BUILD_PARALLEL_LEVEL: process.env.CMAKE_BUILD_PARALLEL_LEVEL ?? '2', KVUR_SITE: '', ...environment },
    encoding: 'utf8',
  });
  return { status: result.status, built: result.stdout.match(/the page is built in (.*)/)?.[1], stderr: result.stderr };
}

before(() => {
  if (skip) return;
  dir = mkdtempSync(join(tmpdir(), 'kvur-web-sh-'));
  sources = join(dir, 'sources');
  mkdirSync(join(sources, 'scripts'), { recursive: true });
  for (const name of readdirSync(root)) {
    if (!/^(build|scripts$|node_modules$|\.git$)/.test(name)) symlinkSync(join(root, name), join(sources, name));
  }
  for (const name of ['web.sh', 'deps.sh']) symlinkSync(join(root, 'scripts', name), join(sources, 'scripts', name));
  // The native tree, at build/ of the sources: its web/form/ holds
  // kvur-web-form and the build's own files.
  const stub = join(dir, 'native-sources');
  mkdirSync(join(stub, 'web/form'), { recursive: true });
  writeFileSync(join(stub, 'CMakeLists.txt'), 'cmake_minimum_required(VERSION 3.25)\nproject(native NONE)\nadd_subdirectory(web/form)\n');
  writeFileSync(join(stub, 'web/form/kvur-web-form.sh'), `#!/bin/sh\ncp '${join(site, 'form.js')}' "$1/form.js"\n`);
  chmodSync(join(stub, 'web/form/kvur-web-form.sh'), 0o755);
  writeFileSync(join(stub, 'web/form/CMakeLists.txt'), [
    'configure_file(kvur-web-form.sh kvur-web-form COPYONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)',
    'add_custom_target(kvur-web-form COMMAND ${CMAKE_COMMAND} -E touch_nocreate kvur-web-form)',
    '',
  ].join('\n'));
  native = join(sources, 'build');
  const configured = spawnSync('cmake', ['-S', stub, '-B', native, '-G', 'Ninja'], { encoding: 'utf8' });
  assert.equal(configured.status, 0, configured.stderr);
  const built = spawnSync('cmake', ['--build', native], { encoding: 'utf8' });
  assert.equal(built.status, 0, built.stderr);
});
after(() => {
  if (dir) rmSync(dir, { recursive: true, force: true });
});

test('run twice with the native tree at build/, the site goes beside it and the tree keeps its own web/', { skip }, () => {
  const tree = snapshot(native);
  assert.ok(tree['web/form/kvur-web-form'] && tree['web/form/CMakeFiles'], JSON.stringify(tree));
  for (const run of ['first', 'second']) {
    const { status, built, stderr } = webSh({ KVUR_NATIVE_BUILD: native });
    assert.equal(status, 0, `${run}: ${stderr}`);
    assert.equal(built, `${native}-web`, run);
    assert.deepEqual(snapshot(native), tree, run);
    assert.equal(readFileSync(join(built, 'form.js'), 'utf8'), readFileSync(join(site, 'form.js'), 'utf8'), run);
    assert.ok(readFileSync(join(built, 'sw.js'), 'utf8').includes("'kvur-module.wasm': 'sha256-"), run);
    assert.ok(existsSync(join(`${native}-web-module`, 'CMakeCache.txt')), run);
    // Nothing of the site's making is left beside it.
    assert.deepEqual(readdirSync(sources).filter((name) => name.startsWith('build')).sort(), ['build', 'build-web', 'build-web-module'], run);
  }
});

test('site folders that overlap the native tree, or are no site, are refused before anything is built', { skip }, () => {
  const notSite = join(dir, 'papers');
  mkdirSync(notSite);
  writeFileSync(join(notSite, 'letter.txt'), 'keep me');
  const link = join(dir, 'native-link');
  symlinkSync(native, link);
  const cases = [
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: join(native, 'web') }, /overlap/],
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: native }, /overlap/],
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: dir }, /overlap/],
    [{ KVUR_NATIVE_BUILD: link, KVUR_SITE: join(native, 'web') }, /overlap/],
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: join(link, 'web/form') }, /overlap/],
    [{ KVUR_NATIVE_BUILD: sources }, /holds the sources/],
    [{ KVUR_NATIVE_BUILD: dir }, /holds the sources/],
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: notSite }, /no site that web.sh built/],
    [{ KVUR_NATIVE_BUILD: native, KVUR_SITE: sources }, /overlap|no site that web.sh built/],
  ];
  const tree = snapshot(native);
  const around = readdirSync(dir).sort();
  for (const [environment, refusal] of cases) {
    const where = JSON.stringify(environment);
    const { status, built, stderr } = webSh(environment);
    assert.deepEqual([status, built], [2, undefined], `${where}: ${stderr}`);
    assert.match(stderr, refusal, where);
    assert.doesNotMatch(stderr, /ninja|emcc|Configuring/, where);
    assert.deepEqual(snapshot(native), tree, where);
    assert.deepEqual(readdirSync(dir).sort(), around, where);
  }
  assert.equal(readFileSync(join(notSite, 'letter.txt'), 'utf8'), 'keep me');
});
