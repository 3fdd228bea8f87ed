// Chromium for the page's tests and timing: Debian's (found on PATH), or the
// program CHROMIUM names, driven by puppeteer-core; no browser of its own is downloaded.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch { /* next */ }
    }
    throw new Error('no Chromium on PATH: install it (tools/setup web) or name it in CHROMIUM');
}

// Chromium headless, its connections to this machine only; without a sandbox only as root, which it needs there.
export function launchChromium() {
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync'];
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    return puppeteer.launch({ executablePath: chromiumPath(), args: flags, headless: true });
}
