// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's chromium, driven by playwright-core: a table of what
// a user does, at a desktop and at a phone viewport, and an accessibility
// audit in light and dark.
//
//   node web/test/page/run.mjs SITE_DIR [SHOTS_DIR]
//
// SITE_DIR is a built site (node web/build.mjs SITE_DIR). Screenshots of
// each viewport go to SHOTS_DIR (default SITE_DIR/../page-shots).
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { Viewports, openPage, settle, source, typeInEditor, assemble, clickCommand, clickGutter, registerValue, memoryValue } from './helpers.mjs';

const [siteArg, shotsArg] = process.argv.slice(2);
if (!siteArg || !fs.existsSync(path.join(siteArg, 'index.html'))) {
    console.error('usage: run.mjs SITE_DIR [SHOTS_DIR]  (SITE_DIR built by web/build.mjs)');
    process.exit(2);
}
const shots = path.resolve(shotsArg ?? path.join(siteArg, '..', 'page-shots'));
fs.mkdirSync(shots, { recursive: true });

const axeSource = fs.readFileSync(new URL(import.meta.resolve('axe-core/axe.min.js')), 'utf8');

let server;
let browser;
before(async () => {
    server = await serve(siteArg);
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium' });
});
after(async () => {
    await browser?.close();
    await server?.close();
});

const Multiply = '06-multiply.asm';

for (const viewport of Viewports) {
    describe(`page at ${viewport.name}`, () => {
        let context;
        let page;
        before(async () => {
            ({ context, page } = await openPage(browser, server.url, viewport));
        });
        after(async () => {
            await context?.close();
        });

        test('the names a screen reader reads are the window\'s', async () => {
            const names = [
                ['textbox', 'Source program'],
                ...['A', 'B', 'C', 'D', 'E', 'H', 'L'].map((r) => ['textbox', `Register ${r}`]),
                ['textbox', 'Flag byte'], ['textbox', 'Program counter'], ['textbox', 'Stack pointer'],
                ['status', 'T-states'],
                ...['S', 'Z', 'AC', 'P', 'CY'].map((f) => ['button', `Flag ${f}`]),
                ['button', 'Flag bit 5'], ['button', 'Flag bit 1'],
                ...['Assemble', 'Run', 'Slow Run', 'Single Step', 'Step Over', 'Step Out', 'Run to Cursor',
                    'Step Back', 'Run Back', 'Stop', 'Reset'].map((b) => ['button', b]),
                ['group', 'Memory grid'],
            ];
            for (const [role, name] of names) {
                assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${role} "${name}"`);
            }
            // The keys are told to assistive technology and shown.
            const assembleButton = page.getByRole('button', { name: 'Assemble', exact: true });
            assert.equal(await assembleButton.getAttribute('aria-keyshortcuts'), 'F4');
        });

        test('the colouring follows the processor model', async () => {
            await typeInEditor(page, '\tDSUB\n\tMOV A,B ; MOV\n');
            const bold = () => page.evaluate(() => [...document.querySelectorAll('.cm-line span')]
                .filter((s) => Number(getComputedStyle(s).fontWeight) >= 600).map((s) => s.textContent));
            assert.deepEqual(await bold(), ['MOV', 'MOV']);
            await page.selectOption('#lstCpu', 'intel');
            // The words come from the engine's worker: wait for them to arrive.
            await page.waitForFunction(() => [...document.querySelectorAll('.cm-line span')]
                .some((s) => s.textContent === 'DSUB' && Number(getComputedStyle(s).fontWeight) >= 600));
            assert.deepEqual(await bold(), ['DSUB', 'MOV', 'MOV']);
            await page.selectOption('#lstCpu', 'classic');
        });

        test('assemble an example: its listing, PC at the start, the label split', async () => {
            await page.selectOption('#lstExamples', Multiply);
            await settle(page);
            assert.match(await source(page), /NEXTBIT:\n\s+DAD H/);
            assert.equal(await page.textContent('#lblFile'), Multiply);
            await assemble(page);
            assert.equal(await page.textContent('#lblRunStatus'), 'Assembled.');
            assert.equal(await registerValue(page, 'Program counter'), '8000');
            assert.match(await page.textContent('#txtListing'), /^8000 {2}3A 00 90/m);
            await page.locator('#secListing summary').click();
            const listing = page.waitForEvent('download');
            await page.getByRole('button', { name: 'Export Listing...', exact: true }).click();
            const file = await listing;
            assert.equal(file.suggestedFilename(), '06-multiply.lst');
            assert.match(fs.readFileSync(await file.path(), 'latin1'), /^8000 {2}3A 00 90.*\r\n/m);
            await page.locator('#secListing summary').click();
            for (const b of ['Run', 'Single Step', 'Slow Run']) {
                assert.ok(await page.getByRole('button', { name: b, exact: true }).isEnabled(), b);
            }
        });

        test('step, step back, and the changed register marked', async () => {
            // Memory typed into the grid: the multiplicand and the multiplier.
            const cell = page.getByRole('textbox', { name: 'Memory 9000', exact: true });
            await cell.fill('1F');
            await cell.press('Enter');
            await settle(page);
            const next = page.getByRole('textbox', { name: 'Memory 9001', exact: true });
            await next.fill('2B');
            await next.press('Enter');
            await settle(page);
            await clickCommand(page, 'Single Step'); // LDA 9000
            assert.equal(await registerValue(page, 'Register A'), '1F');
            assert.equal(await registerValue(page, 'Program counter'), '8003');
            assert.ok(await page.getByRole('textbox', { name: 'Register A', exact: true }).evaluate((e) => e.classList.contains('changed')));
            // The step's machine cycles, drawn and told.
            await page.locator('#secTiming summary').click();
            const diagram = page.getByRole('img', { name: /^Timing diagram of 8000h +LDA 9000 +13 T-states\. M1 Opcode Fetch/ });
            await diagram.waitFor();
            assert.match(await diagram.getAttribute('src'), /^data:image\/svg\+xml/);
            await page.locator('#secTiming summary').click();
            // F8 is Single Step's key, from anywhere in the page.
            await page.locator('#txtTstates').click();
            await page.keyboard.press('F8'); // MOV E,A
            await settle(page);
            assert.equal(await registerValue(page, 'Register E'), '1F');
            await clickCommand(page, 'Step Back');
            assert.equal(await registerValue(page, 'Register E'), '00');
            assert.equal(await registerValue(page, 'Program counter'), '8003');
            assert.equal(await page.locator('.cm-pcLine').count(), 1);
        });

        test('a breakpoint stops Run at its line; Run then ends with the report', async () => {
            const line = (await source(page)).split('\n').findIndex((l) => l.includes('SHLD 9002')) + 1;
            await clickGutter(page, line);
            assert.equal(await page.locator('.cm-breakpoint').count(), 1);
            await clickCommand(page, 'Run');
            assert.equal(await page.evaluate(() => window.pelmora.state.phase), 'stopped');
            assert.equal(await page.evaluate(() => window.pelmora.state.line), line);
            assert.equal(await registerValue(page, 'Register H'), '05');
            assert.equal(await registerValue(page, 'Register L'), '35');
            await clickCommand(page, 'Run');
            assert.match(await page.textContent('#lblRunStatus'), /T-States/);
            assert.equal(await memoryValue(page, 0x9002), '35');
            assert.equal(await memoryValue(page, 0x9003), '05');
        });

        test('Stop ends an endless Run; the page answers while it runs', async () => {
            await typeInEditor(page, 'LOOP:\tINR A\n\tJMP LOOP\n');
            await assemble(page);
            await page.getByRole('button', { name: 'Run', exact: true }).click();
            await page.waitForFunction(() => document.body.dataset.phase === 'running');
            // Only Stop is usable during a run, and the editor still takes keys.
            assert.ok(await page.getByRole('button', { name: 'Assemble', exact: true }).isDisabled());
            await page.locator('.cm-content').click();
            await page.keyboard.press('End');
            await page.keyboard.insertText(' ');
            await page.getByRole('button', { name: 'Stop', exact: true }).click();
            await settle(page);
            assert.equal(await page.evaluate(() => window.pelmora.state.phase), 'stopped');
            assert.ok(await page.evaluate(() => window.pelmora.state.instructions) > 1000);
        });

        test('the kit: switches in, LEDs and a digit out, a key in the FIFO', async () => {
            await page.locator('#secKit summary').click();
            await page.getByRole('combobox', { name: 'Kit devices', exact: true }).fill('8255@80, 8279@C0');
            await page.getByRole('button', { name: 'Attach', exact: true }).click();
            await settle(page);
            // A in, B out; A's switches copied to B's LEDs; "H" on the first digit.
            await typeInEditor(page, '\tMVI A,90\n\tOUT 83\n\tIN 80\n\tOUT 81\n\tMVI A,90\n\tOUT C1\n\tMVI A,76\n\tOUT C0\n\tHLT\n');
            await assemble(page);
            for (const bit of [0, 2]) {
                await page.getByRole('button', { name: `Port A switch ${bit}`, exact: true }).click();
                await settle(page);
            }
            await clickCommand(page, 'Run');
            const lit = await page.getByRole('group', { name: 'Port B (81h)', exact: true }).locator('.led.on').count();
            assert.equal(lit, 2);
            assert.equal(await page.getByRole('img', { name: 'Port B bit 2: on', exact: true }).count(), 1);
            assert.equal(await page.getByRole('img', { name: 'Display: H', exact: true }).count(), 1);
            await page.getByRole('group', { name: 'Keypad', exact: true }).getByRole('button', { name: '7', exact: true }).click();
            await settle(page);
            assert.equal(await page.evaluate(() => window.pelmora.state.kit.devices[1].keysWaiting), 1);
            await page.locator('#secKit summary').click();
        });

        test('edit a register, a flag and a memory cell', async () => {
            await clickCommand(page, 'Reset');
            const b = page.getByRole('textbox', { name: 'Register B', exact: true });
            await b.fill('a5');
            await b.press('Enter');
            await settle(page);
            assert.equal(await registerValue(page, 'Register B'), 'A5');
            assert.equal(await page.evaluate(() => window.pelmora.state.registers.B), 0xA5);
            const cy = page.getByRole('button', { name: 'Flag CY', exact: true });
            const before = await cy.getAttribute('aria-pressed');
            await cy.click();
            await settle(page);
            assert.notEqual(await cy.getAttribute('aria-pressed'), before);
            assert.equal(await page.evaluate(() => window.pelmora.state.flags.CY), before === 'false');
            // Another column start, typed; the cell there takes a byte.
            const start = page.getByRole('textbox', { name: 'Column 3 start address', exact: true });
            await start.fill('A000');
            await start.press('Enter');
            const cell = page.getByRole('textbox', { name: 'Memory A010', exact: true });
            await cell.fill('7E');
            await cell.press('Enter');
            await settle(page);
            assert.equal(await page.evaluate(() => window.pelmora.state.memory[0xA010]), 0x7E);
            // The grid is one stop of Tab; the arrows move through it.
            await cell.press('ArrowDown');
            assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Memory A011');
            await page.keyboard.press('ArrowLeft');
            assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Memory 9011');
            assert.equal(await page.locator('#grdRAM input.byte[tabindex="0"]').count(), 1);
            // What is not a byte is not taken.
            await cell.fill('zz');
            await cell.press('Enter');
            await settle(page);
            assert.equal(await cell.inputValue(), '7E');
        });

        test('export Intel HEX of a range', async () => {
            await page.locator('#secData summary').click();
            await page.fill('#txtFrom', '9000');
            await page.fill('#txtTo', '9003');
            const download = page.waitForEvent('download');
            await page.getByRole('button', { name: 'Export Intel HEX...', exact: true }).click();
            const file = await download;
            const text = fs.readFileSync(await file.path(), 'latin1');
            assert.match(text, /^:049000001F2B3505/m);
            assert.match(text, /:00000001FF/);
            await page.locator('#secData summary').click();
        });

        test('an assembly error marks its line and says why', async () => {
            await typeInEditor(page, '\tMVI A,05\n\tFOO B\n\tHLT\n');
            await assemble(page);
            assert.equal(await page.locator('.cm-errorLine').count(), 1);
            assert.match(await page.textContent('#lblRunStatus'), /^Line 2: /);
            assert.ok(await page.getByRole('button', { name: 'Run', exact: true }).isDisabled());
        });

        test('undo takes back the label split, redo puts it again', async () => {
            await typeInEditor(page, 'START: MVI A,01\n\tHLT\n');
            await assemble(page);
            assert.equal(await source(page), 'START: \nMVI A,01\n\tHLT\n');
            await page.locator('.cm-content').click();
            await page.keyboard.press('Control+z');
            assert.equal(await source(page), 'START: MVI A,01\n\tHLT\n');
            await page.keyboard.press('Control+y');
            assert.equal(await source(page), 'START: \nMVI A,01\n\tHLT\n');
        });

        test('find and replace in the source', async () => {
            await typeInEditor(page, '\tMVI A,01\n\tMVI B,01\n');
            await page.locator('.cm-content').click();
            await page.keyboard.press('Control+h');
            await page.getByRole('textbox', { name: 'Find what', exact: true }).fill('MVI');
            await page.getByRole('textbox', { name: 'Replace with', exact: true }).fill('MOV');
            await page.getByRole('button', { name: 'Replace All', exact: true }).click();
            assert.equal(await source(page), '\tMOV A,01\n\tMOV B,01\n');
            await page.getByRole('button', { name: 'Close find bar', exact: true }).click();
        });

        test('open a file and save it (as a download where files cannot be written)', async () => {
            // The browser's own file pickers cannot be driven: without them
            // the page takes the file input and the download.
            await page.evaluate(() => {
                window.showOpenFilePicker = undefined;
                window.showSaveFilePicker = undefined;
            });
            const chooser = page.waitForEvent('filechooser');
            await page.getByRole('button', { name: 'Open…', exact: true }).click();
            await (await chooser).setFiles({ name: 'mine.asm', mimeType: 'text/plain', buffer: Buffer.from('; caf\xe9\r\n\tHLT\r\n', 'latin1') });
            await page.waitForFunction(() => document.getElementById('lblFile').textContent === 'mine.asm');
            assert.equal(await source(page), '; café\n\tHLT\n');
            await page.locator('.cm-content').click();
            await page.keyboard.press('Control+End');
            await page.keyboard.insertText('; more');
            assert.match(await page.textContent('#lblModified'), /modified/);
            const download = page.waitForEvent('download');
            await page.keyboard.press('Control+s');
            const file = await download;
            assert.equal(file.suggestedFilename(), 'mine.asm');
            assert.deepEqual(fs.readFileSync(await file.path()), Buffer.from('; caf\xe9\r\n\tHLT\r\n; more', 'latin1'));
            assert.equal(await page.textContent('#lblModified'), '');
        });

        test('reload finds the work kept; offline reload too', async () => {
            await typeInEditor(page, '; kept\n\tMVI A,42\n\tHLT\n');
            // F9 at the caret's line.
            await page.locator('.cm-line').nth(1).click();
            await page.keyboard.press('F9');
            await page.selectOption('#lstCpu', 'full');
            await page.reload();
            await page.waitForFunction(() => document.body.dataset.engine === 'ready');
            assert.equal(await source(page), '; kept\n\tMVI A,42\n\tHLT\n');
            assert.equal(await page.locator('.cm-breakpoint').count(), 1);
            assert.equal(await page.inputValue('#lstCpu'), 'full');
            await page.evaluate(() => navigator.serviceWorker.ready);
            await context.setOffline(true);
            try {
                await page.reload();
                await page.waitForFunction(() => document.body.dataset.engine === 'ready');
                assert.equal(await source(page), '; kept\n\tMVI A,42\n\tHLT\n');
                await assemble(page);
                await clickCommand(page, 'Run');
                assert.equal(await page.evaluate(() => window.pelmora.state.registers.A), 0x42);
            } finally {
                await context.setOffline(false);
            }
        });

        test('installable: the browser finds nothing missing', async () => {
            const cdp = await context.newCDPSession(page);
            await page.evaluate(() => navigator.serviceWorker.ready);
            const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
            // The test browser's own private mode aside.
            assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
            await cdp.detach();
        });

        test('a share link carries the program to another visit', async () => {
            await typeInEditor(page, '; shared ÄÖ\n\tMVI B,07\n\tHLT\n');
            await page.getByRole('button', { name: 'Share Link', exact: true }).click();
            await page.locator('#share').waitFor({ state: 'visible' });
            const link = await page.inputValue('#txtShare');
            assert.match(link, /#s=[A-Za-z0-9_-]+$/);
            await page.getByRole('button', { name: 'Close', exact: true }).click();
            const other = await browser.newContext({ viewport: viewport.size, ...viewport.options });
            try {
                const p = await other.newPage();
                const problems = [];
                p.on('pageerror', (e) => problems.push(e.message));
                await p.goto(link);
                await p.waitForFunction(() => document.body.dataset.engine === 'ready');
                assert.equal(await source(p), '; shared ÄÖ\n\tMVI B,07\n\tHLT\n');
                assert.equal(new URL(p.url()).hash, '');
                // A damaged link leaves the work kept as it was.
                await p.goto(link.replace(/#s=.*/, '#s=AAAA-_not-deflate'));
                await p.reload();
                await p.waitForFunction(() => document.body.dataset.engine === 'ready');
                assert.equal(await source(p), '; shared ÄÖ\n\tMVI B,07\n\tHLT\n');
                assert.deepEqual(problems, []);
            } finally {
                await other.close();
            }
        });

        test('the layout fits the screen, and a screenshot of it', async () => {
            await page.selectOption('#lstExamples', Multiply);
            await assemble(page);
            await clickCommand(page, 'Single Step');
            const width = await page.evaluate(() => document.documentElement.scrollWidth);
            assert.ok(width <= viewport.size.width, `page ${width} px wide`);
            // Editor, buttons and registers are all within reach sideways.
            for (const name of ['Assemble', 'Single Step', 'Run', 'Step Back']) {
                const box = await page.getByRole('button', { name, exact: true }).boundingBox();
                assert.ok(box.x >= 0 && box.x + box.width <= viewport.size.width, name);
            }
            const reg = await page.getByRole('textbox', { name: 'Register L', exact: true }).boundingBox();
            assert.ok(reg.x + reg.width <= viewport.size.width);
            await page.screenshot({ path: path.join(shots, `${viewport.name}.png`), fullPage: viewport.name === 'phone' });
        });

        test('no script error on the way', () => {
            assert.deepEqual(context.problems, []);
        });

        for (const scheme of ['light', 'dark']) {
            test(`accessibility audit, ${scheme}`, async () => {
                await page.emulateMedia({ colorScheme: scheme });
                for (const id of ['secPorts', 'secStack', 'secTiming', 'secKit', 'secListing', 'secData', 'secInterrupts']) {
                    await page.evaluate((i) => { document.getElementById(i).open = true; }, id);
                }
                // Every view open still fits the screen's width.
                const width = await page.evaluate(() => document.documentElement.scrollWidth);
                assert.ok(width <= viewport.size.width, `page ${width} px wide`);
                await page.addScriptTag({ content: axeSource });
                const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
                const found = result.violations.map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
                assert.deepEqual(found, []);
                await page.screenshot({ path: path.join(shots, `${viewport.name}-${scheme}-open.png`), fullPage: true });
            });
        }
    });
}
