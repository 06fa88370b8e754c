// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests do again and again: open the page, wait for the
// engine's answers, read the editor and the panels.

export const Viewports = [
    { name: 'desktop', size: { width: 1280, height: 800 }, options: {} },
    { name: 'phone', size: { width: 390, height: 844 }, options: { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } },
];

export async function openPage(browser, url, viewport) {
    const context = await browser.newContext({ viewport: viewport.size, ...viewport.options, acceptDownloads: true });
    const page = await context.newPage();
    // Every script error of the page on the way, for the last test to read.
    context.problems = [];
    page.on('pageerror', (e) => context.problems.push(e.message));
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.engine === 'ready', null, { timeout: 20000 });
    return { context, page };
}

// Until every command given has been answered and no run goes on.
export async function settle(page) {
    await page.waitForFunction(() => {
        const b = document.body.dataset;
        return (b.pending ?? '0') === '0' && b.phase !== 'running' && b.phase !== 'slow';
    }, null, { timeout: 20000 });
}

export const source = (page) => page.evaluate(() => window.pelmora.editor.text);

// Replaces the source by typing it, as a user would (select all, type).
export async function typeInEditor(page, text) {
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Delete');
    for (const line of text.split('\n').entries()) {
        if (line[0] > 0) await page.keyboard.press('Enter');
        if (line[1]) await page.keyboard.insertText(line[1]);
    }
    // The editor indents a new line like the one above: take the typed text as it is.
    const typed = await source(page);
    if (typed !== text) {
        await page.evaluate((t) => window.pelmora.editor.view.dispatch({
            changes: { from: 0, to: window.pelmora.editor.view.state.doc.length, insert: t },
        }), text);
    }
}

export async function clickCommand(page, caption) {
    await page.getByRole('button', { name: caption, exact: true }).click();
    await settle(page);
}

export const assemble = (page) => clickCommand(page, 'Assemble');

// A click in the breakpoint gutter beside a line (scrolled into view first).
export async function clickGutter(page, line) {
    await page.evaluate((l) => window.pelmora.editor.showLine(l), line);
    // The editor scrolls on its next frames.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 50)))));
    const number = page.locator('.cm-lineNumbers .cm-gutterElement', { hasText: new RegExp(`^${line}$`) });
    const box = await number.boundingBox();
    const gutter = await page.locator('.cm-breakpointGutter').boundingBox();
    await page.mouse.click(gutter.x + gutter.width / 2, box.y + box.height / 2);
}

export const registerValue = (page, name) => page.getByRole('textbox', { name, exact: true }).inputValue();

export const memoryValue = (page, address) => page.evaluate((a) => window.pelmora.state.memory[a].toString(16).toUpperCase().padStart(2, '0'), address);
