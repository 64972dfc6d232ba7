// Runs as soon as the window stands in the page, long before the game's code has loaded: fits the
// window to the screen, starts the game's clock and keeps the player's presses and clicks until
// the game takes them (page.js). Written into the page itself, so that it costs no request.
'use strict';
(() => {
  const window_ = document.getElementById('window');
  const field = document.getElementById('field');
  const MARGIN = 8; // CSS px kept free around the window on a screen too small for it
  const PICTURE_DENSITY = 2; // the pictures come drawn at one and at twice the size
  // ms: longer than a phone takes from here to its first frame (100 to 250 ms at a quarter of a
  // laptop's speed)
  const LONG_ROUND_TRIP = 250;
  // ms: longer than a screen reader on a busy machine takes to follow a move of the focus
  const FOCUS_FOLLOWED = 1000;

  // Shrunk as far as the screen needs; grown only in steps at which every pixel of the larger
  // pictures covers a whole number of device pixels, so that nothing is ever resampled up.
  function scaleFor(roomWidth, roomHeight, width, height, ratio) {
    const fits = Math.min(roomWidth / width, roomHeight / height);
    if (fits < 1) return fits;
    const step = PICTURE_DENSITY / ratio;
    return Math.max(1, Math.floor(fits / step) * step);
  }

  let scale = 1;
  // The pictures asked for so far: none until the window's first frame is on the screen.
  let wanted = () => false;

  function fit() {
    const ratio = devicePixelRatio;
    const [width, height] = window_.dataset.outerSize.split(' ').map(Number);
    const [roomWidth, roomHeight] = [innerWidth, innerHeight];
    scale = scaleFor(roomWidth - 2 * MARGIN, roomHeight - 2 * MARGIN, width, height, ratio);
    // On whole device pixels, or every edge inside would be smeared across two.
    const snapped = (length) => Math.round(length * ratio) / ratio;
    const left = snapped((roomWidth - width * scale) / 2);
    const top = snapped((roomHeight - height * scale) / 2);
    window_.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    window_.classList.toggle('magnified', scale * ratio > PICTURE_DENSITY);
    choosePictures();
  }

  // The pictures drawn at twice the size wherever a pixel of the window covers more than one
  // device pixel.
  function choosePictures() {
    const size = scale * devicePixelRatio > 1 ? 'doubleSize' : 'singleSize';
    for (const picture of field.querySelectorAll('img')) {
      const source = picture.dataset[size];
      if (wanted(picture) && picture.getAttribute('src') !== source) picture.src = source;
    }
  }

  fit();
  addEventListener('resize', fit);
  // Moved to a screen of another pixel density, or the browser's zoom changed.
  const watchDensity = () => matchMedia(`(resolution: ${devicePixelRatio}dppx)`)
      .addEventListener('change', () => { fit(); watchDensity(); }, {once: true});
  watchDensity();

  // The game's clock runs while the page is shown and stands while it is hidden (another tab, a
  // locked phone): nothing can happen to the game that its player cannot see.
  let shownBefore = 0;
  let shownSince = document.hidden ? null : performance.now();
  const now = () => shownBefore + (shownSince === null ? 0 : performance.now() - shownSince);

  // What the game is told of; until it is ready, kept in order with the time each came.
  const waiting = [];
  let game = {
    press: (x, y, at) => waiting.push(() => game.press(x, y, at)),
    click: (element, at) => waiting.push(() => game.click(element, at)),
    shown: () => {},
  };

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      shownBefore = now();
      shownSince = null;
    } else {
      shownSince = performance.now();
    }
    game.shown(!document.hidden);
  });

  // A shot goes off as the primary button or a finger goes down, the second press of a double
  // click and a second finger too. The counters and the button take their own presses.
  const ownPress = (event) => event.target.closest('input, button');
  let lastPointer = 'mouse';
  field.addEventListener('pointerdown', (event) => {
    lastPointer = event.pointerType;
    if (event.button !== 0 || ownPress(event)) return;
    const area = field.getBoundingClientRect();
    const scale = area.width / field.offsetWidth;
    game.press((event.clientX - area.left) / scale, (event.clientY - area.top) / scale, now());
  });
  // Nor does a shot move the keyboard focus: not off the dialog that the tenth kill opens.
  field.addEventListener('mousedown', (event) => {
    if (!ownPress(event)) event.preventDefault();
  });
  // A finger's shot has gone off as it went down. The mouse events and the click that a tap
  // sends once the finger is up would land on whatever lies there by then: the dialog that the
  // tenth kill opened, its "No" perhaps.
  field.addEventListener('touchstart', (event) => {
    if (!ownPress(event)) event.preventDefault();
  }, {passive: false});
  field.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button) game.click(Number(button.dataset.element), now());
  });
  // A counter that the keyboard reaches shows its count unselected, as the desktop's does: a
  // browser selects the text of a field that Tab enters, and a screen reader says "selected".
  // WebKit selects it once the focus has moved, the others before.
  const unselect = (counter) => {
    if (counter.selectionEnd - counter.selectionStart === counter.value.length) {
      counter.setSelectionRange(0, 0);
    }
  };
  field.addEventListener('focusin', (event) => {
    if (!event.target.matches('input')) return;
    unselect(event.target);
    setTimeout(() => unselect(event.target));
  });
  // A finger held on the window is no request for the browser's menu.
  window_.addEventListener('contextmenu', (event) => {
    if (lastPointer === 'touch') event.preventDefault();
  });

  // The game's keys, each by the character it types (or the DOM's name of a key that types
  // none) or, where its place is the point, by its place (the event's code), while the keyboard
  // is in the window: not in the dialog, none with Control, Alt or Meta (the browser's and the
  // screen reader's), nor Space or Enter on a focused button; every other key but Tab, which
  // moves the focus, while the game wants every key (data-every-key, as the player changes the
  // keys). The binding marks the player's keys on the field as they change (page.js). Kept with
  // their time until the game is ready, as presses are, and so are their releases and the
  // keyboard leaving the window, which tell a held key's repeats. A key goes to the game as its
  // name and its place.
  game.key = (key, place, at, repeat) => waiting.push(() => game.key(key, place, at, repeat));
  game.release = (key, place) => waiting.push(() => game.release(key, place));
  game.keyboardLeft = () => waiting.push(() => game.keyboardLeft());
  const gameKey = (event) => {
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const wanted = 'everyKey' in field.dataset ? key !== 'Tab'
        : JSON.parse(field.dataset.keys ?? '[]').includes(key) ||
          (field.dataset.places ?? '').split(' ').includes(event.code);
    return wanted ? {key, place: event.code} : null;
  };
  window_.addEventListener('keydown', (event) => {
    const key = gameKey(event);
    if (event.ctrlKey || event.altKey || event.metaKey || !key ||
        (key.key === ' ' || key.key === 'Enter') && event.target.closest('button')) return;
    event.preventDefault();
    game.key(key.key, key.place, now(), event.repeat);
  });
  window_.addEventListener('keyup', (event) => {
    const key = gameKey(event);
    if (key) game.release(key.key, key.place);
  });
  window_.addEventListener('focusout', (event) => {
    if (!window_.contains(event.relatedTarget)) game.keyboardLeft();
  });
  addEventListener('blur', () => game.keyboardLeft());
  // A press on the field brings the keyboard back to the game, as on a desktop; it starts there.
  field.addEventListener('pointerdown', (event) => {
    if (!window_.contains(document.activeElement) && !ownPress(event) &&
        !document.getElementById('dialog').open) field.focus({preventScroll: true});
  });
  if (field.dataset.keys && !window_.contains(document.activeElement)) {
    field.focus({preventScroll: true});
  }
  // A screen reader that met that first focus as the page loaded decides how to read the game
  // area only as it hears that the page has loaded; Orca misses that when the page comes at
  // once (from the service worker, from this machine), and stays in its reading mode, where the
  // digits and letters are its own commands and never reach the game. A focus moving within the
  // area, onto a counter and back, has it decide then: the area and its fields take their keys,
  // the game's meanwhile too. Back only once it has followed the first move, which it would
  // otherwise take together with the second, for none; and not where the player has moved it.
  // A key meanwhile has the keyboard go back first: Tab moves on from there. The same after the
  // dialog (page.js), which Orca in Firefox meets as a window of its own and leaves in its
  // reading mode. Each move is told to the game, whose next words wait until the screen reader
  // has said where the focus went: Orca 48 in Firefox cuts off words that come with the move.
  const focusWithinTheArea = (to) => {
    const moveTo = (element) => {
      element.focus({preventScroll: true});
      game.focusMoved();
    };
    const counter = field.querySelector('input');
    if (document.hidden || !counter) return moveTo(to);
    moveTo(counter);
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      counter.removeEventListener('keydown', back);
      counter.removeEventListener('blur', done);
    };
    const back = () => {
      done();
      moveTo(to);
    };
    timer = setTimeout(back, FOCUS_FOLLOWED);
    counter.addEventListener('keydown', back);
    counter.addEventListener('blur', done);
  };

  // What the first bird needs comes with the first frame: the game's code, and the pictures of
  // the scene's first picture element, a bird. The rest waits until the game plays and those
  // pictures have come, so that on a slow network nothing competes with them: the other pictures
  // (the marker, which only a shot shows), the icon (the page names a blank one until then, or
  // the browser would ask for /favicon.ico), the manifest that makes the page installable and
  // the service worker, which fetches every file of the site to keep it for play offline.
  const pictures = [...field.querySelectorAll('img')];
  const firstPicture = pictures.reduce((first, picture) =>
      Number(picture.dataset.element) < Number(first.dataset.element) ? picture : first).dataset;
  const startPicture = (picture) => picture.dataset.singleSize === firstPicture.singleSize;

  // A picture is drawn once its file has come (start_scene.cpp).
  field.addEventListener('load', (event) => event.target.classList.add('loaded'), true);

  // The browser reports its first contentful paint once the frame has been presented; a frame
  // only drawn would still be on its way to the screen, competing for the processor with the
  // download and the compiling. A hidden page draws nothing: it loads at once.
  const afterFirstFrame = (then) => {
    if (document.hidden) return then();
    if (!PerformanceObserver.supportedEntryTypes?.includes('paint')) {
      return requestAnimationFrame(() => setTimeout(then));
    }
    new PerformanceObserver((entries, observer) => {
      if (!entries.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      then();
    }).observe({type: 'paint', buffered: true});
  };

  const link = (properties) => Object.assign(document.createElement('link'), properties);
  const loadForTheFirstBird = () => {
    wanted = startPicture;
    choosePictures();
    const code = document.createElement('script');
    const template = document.getElementById('game-code').content;
    code.src = template.querySelector('script').getAttribute('src');
    document.head.append(
        link({rel: 'preload', href: 'index.wasm', as: 'fetch', type: 'application/wasm',
              crossOrigin: 'anonymous'}),
        code);
  };
  // Over a link with a long round trip nothing asked for now can come before the first frame is
  // drawn, so asking at once costs that frame nothing and brings the bird a round trip sooner.
  // Over a short one the answers would compete with drawing the frame: they wait for it.
  // The round trip as the browser estimates it (Chromium), or as the page's own request took it.
  const navigation = performance.getEntriesByType('navigation')[0];
  const roundTrip = Math.max(navigator.connection?.rtt ?? 0,
                             navigation ? navigation.responseStart - navigation.requestStart : 0);
  if (roundTrip > LONG_ROUND_TRIP) {
    loadForTheFirstBird();
  } else {
    afterFirstFrame(loadForTheFirstBird);
  }

  // A picture that fails to load is done with too: the game plays without it.
  const come = (picture) => picture.complete ? Promise.resolve() : new Promise((done) => {
    for (const end of ['load', 'error']) picture.addEventListener(end, done, {once: true});
  });
  const loadForPlay = () => {
    wanted = () => true;
    choosePictures();
    document.getElementById('icon').href = 'icons/bird-192.png';
    document.head.append(link({rel: 'manifest', href: 'manifest.json'}));
    navigator.serviceWorker?.register('sw.js');
  };

  window.zappling = {
    now,
    focusWithinTheArea,
    playing: false, // whether the game has taken the page over
    // The game takes over: what came before it is delivered first, in the order it came.
    take(ready) {
      game = ready;
      for (const deliver of waiting.splice(0)) deliver();
      zappling.playing = true;
      if (document.activeElement === field) focusWithinTheArea(field);
      Promise.all(pictures.filter(startPicture).map(come)).then(loadForPlay);
    },
  };
})();
