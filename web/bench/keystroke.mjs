// The time from a keystroke to updated diagnostics on a program of 1,000 lines
// (bench/generate_program.py), in headless Chromium: the page measures from
// the editor's change to the diagnostics list drawn again, for each of a run
// of keystrokes typed into the program; prints their median and slowest.
//
//   node web/bench/keystroke.mjs [LINES]     (the page built in build-web/)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveFolder } from '../tests/serve.mjs';
import { launchChromium } from '../tests/chromium.mjs';

const top = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const lines = Number(process.argv[2] ?? 1000);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-keystroke-'));
execFileSync('python3', [path.join(top, 'bench', 'generate_program.py'), String(lines), scratch]);
const program = fs.readFileSync(path.join(scratch, 'prog.hll'), 'latin1');
fs.rmSync(scratch, { recursive: true });

const server = await serveFolder(path.join(top, 'build-web'));
const browser = await launchChromium();
try {
    const page = await browser.newPage();
    await page.goto(`${server.address}/index.html`);
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate((text) => window.vornPage.load({ files: [{ name: 'prog.hll', text }] }), program);
    await page.waitForFunction(() => window.vornPage.page.checked);
    await page.focus('.cm-content');
    await page.evaluate(() => { window.vornPage.page.times.length = 0; });
    const keystrokes = 40;
    for (let i = 0; i < keystrokes; ++i) {
        await page.keyboard.type(i % 2 ? 'x' : ';');
        await page.waitForFunction((count) => window.vornPage.page.times.length >= count, {}, i + 1);
    }
    const times = (await page.evaluate(() => window.vornPage.page.times)).sort((a, b) => a - b);
    const actual = program.split('\n').length - 1;
    console.log(`keystroke to diagnostics, ${actual} lines, ${times.length} keystrokes: ` +
                `median ${times[times.length >> 1].toFixed(1)} ms, slowest ${times[times.length - 1].toFixed(1)} ms`);
} finally {
    await browser.close();
    await server.close();
}
