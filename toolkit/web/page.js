// The page's side of the browser binding (web_binding.cpp): the scene's elements as nodes of the
// game area, presses and clicks back to the game, the game's sounds and the end-of-round dialog.
// Elements are named by their index in the scene.
mergeInto(LibraryManager.library, {
  $page: {
    views: [],
    node: (id) => document.getElementById(id),
    // The dialog's answers in the first of the browser's languages that has them, as a desktop's
    // dialog answers in the desktop's language; English where none has.
    answers: {en: ['Yes', 'No'], de: ['Ja', 'Nein'], fr: ['Oui', 'Non'], es: ['Sí', 'No'],
              it: ['Sì', 'No'], nl: ['Ja', 'Nee']},
    // The dialog's Yes and No, as they stand now: the dialog's nodes are made anew each opening.
    answerButtons: () => [page.node('dialog-yes'), page.node('dialog-no')],
    answerLanguage: () => navigator.languages.map((tag) => tag.split('-')[0].toLowerCase())
        .find((language) => language in page.answers) ?? 'en',
    unsaid: [], // the phrases of the task under way
    between: '', // what the core has between phrases joined
    // A screen reader reads the status line as a task leaves it, and one task can hold more than
    // one turn of play (the ticks due before a press, then the press; the presses kept until the
    // code came): a phrase set after another in the same task would replace it unread. What a
    // task says goes into the line once, as one phrase. A line set to the text that it holds
    // says nothing: the same phrase said again ends in a no-break space, which no screen reader
    // speaks.
    sayUnsaid: () => {
      const status = page.node('status');
      const phrase = page.unsaid.splice(0).join(page.between);
      status.textContent = phrase === status.textContent ? `${phrase}\u00a0` : phrase;
    },
    // ms for a screen reader to hear the dialog as the focus enters it, before the page behind it
    // is taken out of its view: Orca on a busy machine takes half a second to come to it.
    ENTERING_HEARD: 2000,
    after: (ms) => new Promise((done) => setTimeout(done, Math.max(0, ms))),
    // Once the next frame has been drawn (a hidden page draws none).
    afterAFrame: () => new Promise((done) => document.hidden ? done() :
                                   requestAnimationFrame(() => setTimeout(done))),
  },

  // The page shows the start scene from its own HTML (start_scene.cpp wrote it from the scene
  // definition): the game takes those nodes as its views.
  zappling_page_take_views__deps: ['$page'],
  zappling_page_take_views: function() {
    for (const view of page.node('field').children) page.views[view.dataset.element] = view;
  },

  zappling_page_place__deps: ['$page'],
  zappling_page_place: function(element, left, top, width, height) {
    Object.assign(page.views[element].style,
                  {left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`});
  },

  zappling_page_show__deps: ['$page'],
  zappling_page_show: function(element, shown) {
    page.views[element].hidden = !shown;
  },

  zappling_page_text__deps: ['$page'],
  zappling_page_text: function(element, text) {
    page.views[element].value = UTF8ToString(text);
  },

  // The meter's node is the status bar that holds it (start_scene.cpp).
  zappling_page_meter__deps: ['$page'],
  zappling_page_meter: function(element, value, maximum, text) {
    const meter = page.views[element].firstElementChild;
    meter.setAttribute('aria-valuenow', value);
    meter.setAttribute('aria-valuemax', maximum);
    meter.setAttribute('aria-valuetext', UTF8ToString(text));
  },

  // Said politely, after what a screen reader is saying, without moving the focus: the phrase of
  // one turn of play (the core joins its words), with those of the task's other turns. Held where
  // the core's pace has it wait (reader_pace.h), with those said meanwhile.
  zappling_page_say__deps: ['$page'],
  zappling_page_say: function(phrase, between, heldFor) {
    if (!page.unsaid.length) {
      if (heldFor > 0) setTimeout(page.sayUnsaid, heldFor);
      else queueMicrotask(page.sayUnsaid);
    }
    page.between = UTF8ToString(between);
    page.unsaid.push(UTF8ToString(phrase));
  },

  // The game's sounds through the browser's Web Audio, which mixes those that overlap. A browser
  // lets a page sound only once its player has pressed a key or the screen: until the first such
  // gesture, the sounds are dropped. So is every sound where the browser gives none (no Web Audio,
  // no device, a device lost, the synthesiser never came), with one line on the console: the game
  // plays on silently, and never waits for sound.
  //
  // The samples are made by a module of their own (sound.wasm, sound_module.cpp), which nobody
  // needs before a sound can play: it is asked for with the first gesture or the first bird,
  // whichever comes first, never before the game can play.
  //
  // A running context keeps an audio thread busy even in silence: it is suspended once no sound
  // has played for a while, and resumed as the next one starts, which plays from that moment. Not
  // at once: a resume takes Firefox a second and more, longer than a bird is up, and in play the
  // next sound comes within a few seconds. A page paused, hidden or not played goes quiet soon.
  $sound: {
    made: null, // the AudioContext, once a gesture came
    context: null, // the same, once it has run: the browser lets it sound
    synthesiser: null, // the exports of sound.wasm, once it has come
    asked: false, // whether sound.wasm has been asked for
    playing: 0, // sources not yet ended
    quiet: 0, // the timeout that suspends the context, once no sound plays
    QUIET_BEFORE_SUSPENDING: 5000, // ms: longer than nearly every pause between sounds in play
    GESTURES: ['keydown', 'mousedown', 'touchend'],
    listen: (how) => {
      for (const gesture of sound.GESTURES) window[`${how}EventListener`](gesture, sound.allow, true);
    },
    // A context made without a gesture, or before the browser lets the page sound, does not run
    // yet: the next gesture tries again. None is made on input that the browser takes for no
    // gesture (a key with Control, Alt or Meta, Escape), on which Chromium would warn of it.
    allow: () => {
      if ('userActivation' in navigator && !navigator.userActivation.hasBeenActive) return;
      sound.askForTheSynthesiser();
      try {
        if (!sound.made) {
          sound.made = Object.assign(new AudioContext(),
                                     {onstatechange: sound.changed, onerror: sound.fail});
        }
        sound.made.resume().catch(() => {});
      } catch (error) {
        sound.fail(error);
      }
    },
    // Once the frame that shows what asked for it (the first bird) is drawn: on a slow phone its
    // compiling and its first tones would hold that frame up. Its only import ends it where the C
    // library would end a program: never in play.
    askForTheSynthesiser: () => {
      if (sound.asked) return;
      sound.asked = true;
      const stopped = () => { throw new Error('the synthesiser stopped'); };
      // A page asked to leave stops its downloads (Firefox, before it hides): no warning of a
      // sound that nobody will miss. Listened for only meanwhile, as Firefox keeps no page that
      // listens for it to go back to.
      let leaving = false;
      const leave = () => { leaving = true; };
      addEventListener('beforeunload', leave);
      page.afterAFrame()
          .then(() => fetch('sound.wasm'))
          .then((response) => response.ok ? response.arrayBuffer()
                : Promise.reject(new Error(`sound.wasm: ${response.status}`)))
          .then((bytes) => WebAssembly.instantiate(
              bytes, {wasi_snapshot_preview1: {proc_exit: stopped}}))
          .then(({instance}) => {
            instance.exports._initialize();
            return sound.prepareTones(instance.exports, 0);
          })
          .then((synthesiser) => { sound.synthesiser = synthesiser; })
          .catch((error) => leaving || sound.fail(error))
          .finally(() => removeEventListener('beforeunload', leave));
    },
    // The fixed tones, one a task.
    prepareTones: (synthesiser, cue) => {
      const next = synthesiser.prepare(cue);
      return next ? page.after(0).then(() => sound.prepareTones(synthesiser, next)) : synthesiser;
    },
    changed: () => {
      const {state} = sound.made;
      if (state === 'closed') return sound.fail('the audio device closed');
      if (state !== 'running' || sound.context === false) return;
      sound.listen('remove');
      sound.context = sound.made;
      sound.idle();
    },
    idle: () => {
      clearTimeout(sound.quiet);
      if (sound.playing) return;
      sound.quiet = setTimeout(() => {
        if (sound.context) sound.context.suspend().catch(sound.fail);
      }, sound.QUIET_BEFORE_SUSPENDING);
    },
    ended: () => {
      --sound.playing;
      sound.idle();
    },
    fail: (error) => {
      if (sound.context === false) return;
      sound.listen('remove');
      sound.context = false;
      console.warn(`Zappling plays on without sound: ${error.message ?? error.type ?? error}`);
    },
  },
  // From the moment the page's code runs: a key pressed before it came counts where the browser
  // remembers that the player has pressed one (userActivation). Emscripten's optimiser reads no
  // optional chaining.
  $sound__deps: ['$page'],
  $sound__postset: "sound.listen('add');" +
      "if ('userActivation' in navigator && navigator.userActivation.hasBeenActive) sound.allow();",

  // Made and copied out of the synthesiser's memory at once; the source starts at once, or as the
  // suspended context resumes.
  zappling_page_play__deps: ['$sound'],
  zappling_page_play: function(cue, across, up, bird, mono, rate) {
    sound.askForTheSynthesiser();
    const context = sound.context;
    const synthesiser = sound.synthesiser;
    if (!context || !synthesiser) return;
    try {
      const frames = synthesiser.make(cue, across, up, bird, mono);
      if (!frames) return;
      const buffer = context.createBuffer(2, frames, rate);
      [synthesiser.left(), synthesiser.right()].forEach((samples, channel) => buffer.copyToChannel(
          new Float32Array(synthesiser.memory.buffer, samples, frames), channel));
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.onended = sound.ended;
      source.start();
      ++sound.playing;
      clearTimeout(sound.quiet);
      context.resume().catch(sound.fail);
    } catch (error) {
      sound.fail(error);
    }
  },

  // The game's clock (start.js): milliseconds for which the page has been shown.
  zappling_page_now: function() {
    return zappling.now();
  },

  // From here on the page's presses, clicks, keys and showings go to the binding, those that
  // came before first. Presses are in pixels of the game area, whatever the window's scale.
  zappling_page_listen: function(binding, pressed, clicked, shown, keyed, released, left,
                                 focusMoved, keyText, keySize, placeText, placeSize) {
    const writeText = (text, buffer, size) => {
      const bytes = new TextEncoder().encode(text).subarray(0, size - 1);
      HEAPU8.set(bytes, buffer);
      HEAPU8[buffer + bytes.length] = 0;
    };
    const write = (key, place) => {
      writeText(key, keyText, keySize);
      writeText(place, placeText, placeSize);
    };
    zappling.take({
      key: (key, place, at, repeat) => {
        write(key, place);
        {{{ makeDynCall('vidi', 'keyed') }}}(binding, at, repeat);
      },
      release: (key, place) => {
        write(key, place);
        {{{ makeDynCall('vi', 'released') }}}(binding);
      },
      keyboardLeft: () => {{{ makeDynCall('vi', 'left') }}}(binding),
      focusMoved: () => {{{ makeDynCall('vi', 'focusMoved') }}}(binding),
      press: (x, y, at) => {{{ makeDynCall('viddd', 'pressed') }}}(binding, x, y, at),
      click: (element, at) => {{{ makeDynCall('vidi', 'clicked') }}}(binding, at, element),
      shown: (visible) => {{{ makeDynCall('vii', 'shown') }}}(binding, visible),
    });
  },

  // The player's gamepads, through the browser's Gamepad API, which tells of a pad's buttons only
  // when asked: read as often as the browsers read the pads themselves, and only while a pad is
  // there and the page is shown, so that a page without one reads nothing. On a timer, not at
  // each animation frame, which would have the browser draw sixty frames a second of a field
  // that does not change. A button counts as it goes down, one held as one press, with the
  // game's clock at the reading that saw it. A pad already there as the game takes over (one
  // pressed before the code came) is taken then. Every pad is read by the standard layout's
  // indexes: the binding names them.
  $pads: {
    READ_EVERY: 16, // ms
    held: {}, // each pad there, by its index: its buttons down at the last reading
    reading: 0, // the timer that reads them next, 0 for none
    pressed: null, // the binding's: the time, and the button's index
    changed: null, // the binding's: whether any pad is there
    there: () => Object.keys(pads.held).length > 0,
    connected: () => {
      try {
        return [...navigator.getGamepads()].filter((pad) => pad);
      } catch {
        return []; // the pads are refused to the page
      }
    },
    follow: () => {
      const reading = pads.there() && document.visibilityState === 'visible';
      if (reading && !pads.reading) {
        pads.reading = setTimeout(pads.poll, pads.READ_EVERY);
      } else if (!reading && pads.reading) {
        clearTimeout(pads.reading);
        pads.reading = 0;
      }
    },
    poll: () => {
      pads.reading = setTimeout(pads.poll, pads.READ_EVERY);
      const at = zappling.now();
      for (const pad of pads.connected().filter(({index}) => index in pads.held)) {
        const before = pads.held[pad.index];
        const down = pad.buttons.map((button) => button.pressed);
        pads.held[pad.index] = down;
        down.forEach((pressed, button) => pressed && !before[button] && pads.pressed(at, button));
      }
    },
    plug: (index, connected) => {
      if (!connected) {
        delete pads.held[index];
      } else if (!(index in pads.held)) {
        pads.held[index] = [];
      }
    },
    plugged: (event) => {
      pads.plug(event.gamepad.index, event.type === 'gamepadconnected');
      pads.changed(pads.there());
      pads.follow();
    },
  },
  zappling_page_listen_to_pads__deps: ['$pads'],
  zappling_page_listen_to_pads: function(binding, pressed, changed) {
    if (!('getGamepads' in navigator)) return;
    pads.pressed = (at, button) => {{{ makeDynCall('vidi', 'pressed') }}}(binding, at, button);
    pads.changed = (any) => {{{ makeDynCall('vii', 'changed') }}}(binding, any);
    addEventListener('gamepadconnected', pads.plugged);
    addEventListener('gamepaddisconnected', pads.plugged);
    document.addEventListener('visibilitychange', pads.follow);
    for (const pad of pads.connected()) pads.plug(pad.index, true);
    if (pads.there()) pads.changed(true);
    pads.follow();
  },

  // Shown over the field while the game waits for its player, in the words that the status line
  // says as it pauses. Made at the first pause: most games never have one.
  zappling_page_show_paused__deps: ['$page'],
  zappling_page_show_paused: function(paused, words) {
    // Its words are said on the status line too, where a screen reader hears them: the band
    // itself is out of its view, whose every change of text would have it drop what the status
    // line says with it (Orca 48 in Firefox).
    if (!page.node('paused')) {
      const band = Object.assign(document.createElement('div'), {id: 'paused'});
      band.setAttribute('aria-hidden', 'true');
      page.node('field').append(band);
    }
    page.node('paused').textContent = UTF8ToString(words);
    page.node('paused').hidden = !paused;
  },

  // The player's keys, marked where the start scene marks the table's; an attribute is written
  // only where it changes, and a screen reader hears of nothing else.
  $keyMarks: {
    mark: (node, name, value) => {
      if (!value) {
        node.removeAttribute(name);
      } else if (node.getAttribute(name) !== value) {
        node.setAttribute(name, value);
      }
    },
  },
  zappling_page_keys__deps: ['$page', '$keyMarks'],
  zappling_page_keys: function(list, shortcuts, typed, places, everyKey) {
    const field = page.node('field');
    keyMarks.mark(field, 'aria-keyshortcuts', UTF8ToString(shortcuts));
    keyMarks.mark(field, 'data-keys', UTF8ToString(typed));
    keyMarks.mark(field, 'data-places', UTF8ToString(places));
    field.toggleAttribute('data-every-key', everyKey);
    const words = UTF8ToString(list);
    if (page.node('keys').textContent !== words) page.node('keys').textContent = words;
  },
  zappling_page_element_shortcuts__deps: ['$page', '$keyMarks'],
  zappling_page_element_shortcuts: function(element, shortcuts) {
    const view = page.views[element];
    if (view) keyMarks.mark(view, 'aria-keyshortcuts', UTF8ToString(shortcuts));
  },

  // The player's settings, kept in the browser for the next game under the game's own names. A
  // storage that the browser refuses (blocked, full, in a private window) keeps nothing: the game
  // plays on with its defaults.
  $settings: {
    name: (name) => `zappling.${UTF8ToString(name)}`,
    storage: (use) => {
      try {
        return use(localStorage);
      } catch {
        return null;
      }
    },
  },

  zappling_page_kept_setting__deps: ['$settings'],
  zappling_page_kept_setting: function(name, buffer, size) {
    const kept = settings.storage((storage) => storage.getItem(settings.name(name)));
    if (typeof kept !== 'string') return -1;
    const bytes = new TextEncoder().encode(kept);
    HEAPU8.set(bytes.subarray(0, size), buffer);
    return bytes.length;
  },

  zappling_page_keep_setting__deps: ['$settings'],
  zappling_page_keep_setting: function(name, value) {
    settings.storage((storage) => storage.setItem(settings.name(name), UTF8ToString(value)));
  },

  // Modal: the game waits, its stack set aside, until the player answers. Escape plays on. Once
  // it closes, the keyboard goes back where it was, by way of a counter, so that a screen reader
  // takes the game's keys again (start.js). The prompt is marked with its language, the
  // answers with the browser's.
  //
  // What a screen reader hears: first the words that led to the dialog (the tenth kill), in
  // full, as the dialog's focus would cut them off and the page behind it is silent; then the
  // dialog once, as the focus enters it from the page: its title, its text, "Yes". Made modal at
  // once, the page would leave the screen reader's view first (Firefox), which then found itself
  // inside the dialog with nothing to say of it but "Yes"; so the page behind becomes inert
  // only once the dialog has been heard.
  zappling_page_ask__deps: ['$page', '$Asyncify'],
  zappling_page_ask: function(title, prompt, promptLanguage, heardIn) {
    return Asyncify.handleAsync(async () => {
      const dialog = page.node('dialog');
      // What it holds is made anew for each opening: Chromium gives a dialog shown again an
      // accessible of its own, but its old nodes their old ones, and Orca, which remembers what
      // held them, finds a dialog that is gone above Yes and says nothing of the new one.
      dialog.replaceChildren(...[...dialog.children].map((node) => node.cloneNode(true)));
      const text = page.node('dialog-text');
      const [yes, no] = page.answerButtons();
      page.node('dialog-title').textContent = UTF8ToString(title);
      text.textContent = UTF8ToString(prompt);
      text.lang = UTF8ToString(promptLanguage) || document.documentElement.lang;
      const language = page.answerLanguage();
      page.node('dialog-answers').lang = language;
      [yes.textContent, no.textContent] = page.answers[language];
      await page.after(heardIn);

      // The window behind it, all but the status line, which stays in a screen reader's view:
      // a line taken out and put back is read out again (Chromium), or not at all when it
      // changed meanwhile (Firefox).
      const behind = [...page.node('window').children].filter((node) => node.id !== 'status');
      const focused = document.activeElement;
      // A press anywhere but on its buttons leaves the keyboard with the dialog's button.
      const keepFocus = (event) => event.target.closest('#dialog button') || event.preventDefault();
      document.addEventListener('mousedown', keepFocus, true);
      // A caret left in the page would move into the status line as the rest turns inert, and
      // take a screen reader's attention from the dialog there ("statusbar", Chromium).
      getSelection().removeAllRanges();
      dialog.show();
      yes.focus(); // the default button
      const inert = (held) => behind.forEach((node) => { node.inert = held; });
      const makeInert = setTimeout(() => inert(true), page.ENTERING_HEARD);
      let click, key;
      const saidNo = await new Promise((answered) => {
        click = (event) => event.target.closest('button') && answered(event.target === no);
        key = (event) => event.key === 'Escape' && answered(false);
        dialog.addEventListener('click', click);
        dialog.addEventListener('keydown', key);
      });
      dialog.removeEventListener('click', click);
      dialog.removeEventListener('keydown', key);
      clearTimeout(makeInert);
      document.removeEventListener('mousedown', keepFocus, true);
      inert(false);
      dialog.close();
      if (focused && focused !== document.body) zappling.focusWithinTheArea(focused);
      // The game goes on once the page is back in a screen reader's view: what the answer has
      // the game say ("Killed: 0. Missed: 0") would come with the page, unannounced (Firefox). The
      // core's pace then holds it until that change has settled.
      await page.afterAFrame();
      return saidNo;
    });
  },

  // A pad's button in the dialog, as Space and Tab there: only while an answer has the focus,
  // which it has from the dialog's showing on.
  zappling_page_dialog_give__deps: ['$page'],
  zappling_page_dialog_give: function() {
    const answers = page.answerButtons();
    if (answers.includes(document.activeElement)) document.activeElement.click();
  },
  zappling_page_dialog_move__deps: ['$page'],
  zappling_page_dialog_move: function(by) {
    const answers = page.answerButtons();
    const at = answers.indexOf(document.activeElement);
    if (at >= 0) answers[(at + by + answers.length) % answers.length].focus();
  },

  zappling_page_show_ended__deps: ['$page'],
  zappling_page_show_ended: function() {
    page.node('window').classList.add('ended');
    page.node('ended').hidden = false;
  },

  // Sets the game's stack aside for good: nothing of the handler that ended the game runs on.
  zappling_page_halt__deps: ['$Asyncify'],
  zappling_page_halt: function() {
    Asyncify.handleSleep(() => {});
  },
});
