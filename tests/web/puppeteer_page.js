// One page of a browser that puppeteer-core drives (Firefox, through WebDriver BiDi), for
// browser.py: it writes one request a line on standard input as JSON, [command, ...arguments],
// and reads one answer a line, {"value": ...} or {"error": "..."}. The browser closes when
// standard input does.
'use strict';
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const [browser, executablePath, width, height, deviceScaleFactor, languages] =
    process.argv.slice(2);
const logged = []; // what the page has written to the console

const commands = {
  // A navigation that never ends says how far the page came: whether it is there at all, its
  // ready state and its service worker's.
  goto: async (page, url) => {
    try {
      await page.goto(url);
    } catch (error) {
      throw new Error(`${error.message}; the page then: ${await pageState(page)}`);
    }
  },
  // The body of a function, called with the arguments as `arguments`, as WebDriver runs scripts.
  run: (page, body, args) =>
    page.evaluate((body, args) => new Function(body).apply(null, args), body, args),
  press: async (page, x, y, button, count) => {
    await page.mouse.move(x, y);
    for (let clickCount = 1; clickCount <= count; ++clickCount) {
      await page.mouse.down({button, clickCount});
      await page.mouse.up({button, clickCount});
    }
  },
  tap: (page, x, y) => page.touchscreen.tap(x, y),
  // The key pressed while the modifiers are held down.
  key: async (page, key, held) => {
    for (const modifier of held) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of [...held].reverse()) await page.keyboard.up(modifier);
  },
  screenshot: async (page, path) => { await page.screenshot({path}); },
  console: () => logged,
};

const STATE_TIMEOUT = 5000; // ms for a page that hangs to say how it stands

const pageState = (page) => Promise.race([
  page.evaluate(async () => {
    const registration = await navigator.serviceWorker?.getRegistration();
    const worker = (which) => registration?.[which]?.state ?? 'none';
    return `${location.href} ${document.readyState}, controlled: ` +
        `${Boolean(navigator.serviceWorker?.controller)}, worker installing ` +
        `${worker('installing')}, waiting ${worker('waiting')}, active ${worker('active')}`;
  }).catch((error) => `not to be asked (${error.message})`),
  new Promise((done) => setTimeout(() => done('no answer'), STATE_TIMEOUT)),
]);

async function main() {
  const instance = await puppeteer.launch({
    browser, executablePath, headless: true,
    extraPrefsFirefox: {'intl.accept_languages': languages},
  });
  const page = (await instance.pages())[0] ?? await instance.newPage();
  page.on('console', (message) => logged.push(message.text()));
  // The first tab keeps the window's size unless told.
  await page.setViewport({width: Number(width), height: Number(height),
                          deviceScaleFactor: Number(deviceScaleFactor)});
  const answer = (reply) => process.stdout.write(JSON.stringify(reply) + '\n');
  answer({value: await instance.version()}); // the browser is ready
  // One request at a time, in order, as WebDriver takes them.
  let queue = Promise.resolve();
  const lines = readline.createInterface({input: process.stdin});
  lines.on('line', (line) => {
    const [command, ...args] = JSON.parse(line);
    queue = queue.then(() => commands[command](page, ...args))
        .then((value) => answer({value}), (error) => answer({error: String(error)}));
  });
  lines.on('close', () => queue.finally(() => instance.close()));
}

main().catch((error) => {
  process.stderr.write(`${error.stack ?? error}\n`);
  process.exit(1);
});
