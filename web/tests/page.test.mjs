// The page end to end in headless Chromium: served from a local server, a
// program typed with an error shows its diagnostic and message, fixed shows its
// instructions; an instruction clicked marks its source line; the shared
// address opens the same program. Saves a screenshot of the page in the build folder.
//
//   node --test web/tests/     (the page built in build-web/, or the folder VORNC_WEB_BUILD names;
//                               Chromium as chromium.mjs finds it)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serveFolder } from './serve.mjs';
import { launchChromium } from './chromium.mjs';

const top = path.join(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const buildFolder = path.resolve(process.env.VORNC_WEB_BUILD ?? path.join(top, 'build-web'));

let server;
let browser;
let page;

before(async () => {
    server = await serveFolder(buildFolder);
    browser = await launchChromium();
    page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 900 });
    await page.goto(`${server.address}/index.html`);
    await page.waitForSelector('body[data-ready="true"]');
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// Replaces the program in the editor by typing it, as a person would.
async function typeProgram(text) {
    await page.click('.cm-content');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
}

const diagnosticTexts = () => page.$$eval('#diagnostics .message', (items) => items.map((item) => item.textContent));

test('a typed error shows its diagnostic, and the fixed program its instructions', async () => {
    await typeProgram('main:\ndelya(100)\nend\nplc_program:\nend_program\n');
    await page.waitForFunction(() => document.querySelectorAll('#diagnostics .message').length > 0);
    const messages = await diagnosticTexts();
    assert.ok(messages.some((text) => text.startsWith('prog.hll:2:1: error:')), messages.join('\n'));
    assert.ok(await page.$('.cm-lintRange-error'), 'the error is underlined');
    const notes = await page.$$eval('#diagnostics .note', (items) => items.map((item) => item.textContent));
    assert.ok(notes.some((text) => text.includes("did you mean 'delay'?")), notes.join('\n'));

    await page.click('.cm-content');
    for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'End']) await page.keyboard.press(key);  // to the end of delya(100)
    for (let i = 0; i < 7; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('ay(100)');
    await page.waitForFunction(() => document.querySelectorAll('#diagnostics .message').length === 0);
    await page.waitForFunction(() => [...document.querySelectorAll('.instruction')].some((row) => row.textContent.includes('delay')));
    assert.match(await page.$eval('#log', (log) => log.textContent), /0 Errors/);
    assert.equal(await page.$eval('#download', (button) => button.disabled), false);
});

test('an instruction clicked marks its source line, and the line lights its instructions', async () => {
    await page.evaluate(() => [...document.querySelectorAll('.instruction')].find((row) => row.textContent.includes('delay')).click());
    await page.waitForSelector('.cm-line.lit-line');
    assert.equal(await page.$eval('.cm-line.lit-line', (line) => line.textContent), 'delay(100)');
    await page.focus('.cm-content');
    await page.keyboard.press('ArrowDown');  // from the delay line to end: its instruction lights
    await page.waitForFunction(() => [...document.querySelectorAll('.instruction.lit')].some((row) => row.textContent.includes(' end ')));
    await page.screenshot({ path: path.join(buildFolder, 'page-test.png') });
});

test('the address opens the same program', async () => {
    await page.waitForFunction(() => location.hash.length > 1);
    await page.keyboard.press('Home');
    await page.keyboard.type('; shared\n');
    await page.waitForFunction(() => document.querySelectorAll('#diagnostics').length === 1);
    const program = await page.evaluate(() => window.vornPage.view().state.doc.toString());
    await new Promise((resolve) => setTimeout(resolve, 200));  // the address follows the last keystroke
    const address = page.url();
    const other = await browser.newPage();
    await other.goto(address);
    await other.waitForSelector('body[data-ready="true"]');
    assert.equal(await other.evaluate(() => window.vornPage.view().state.doc.toString()), program);
    await other.close();
});
