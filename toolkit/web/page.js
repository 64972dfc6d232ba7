// The page's side of the browser binding (web_binding.cpp): the scene's elements as nodes of the
// game area, presses and clicks back to the game, and the end-of-round dialog. Elements are
// named by their index in the scene.
mergeInto(LibraryManager.library, {
  $page: {
    views: [],
    node: (id) => document.getElementById(id),
    // The dialog's answers in the first of the browser's languages that has them, as a desktop's
    // dialog answers in the desktop's language; English where none has.
    answers: {en: ['Yes', 'No'], de: ['Ja', 'Nein'], fr: ['Oui', 'Non'], es: ['Sí', 'No'],
              it: ['Sì', 'No'], nl: ['Ja', 'Nee']},
    answerLanguage: () => navigator.languages.map((tag) => tag.split('-')[0].toLowerCase())
        .find((language) => language in page.answers) ?? 'en',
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

  zappling_page_meter__deps: ['$page'],
  zappling_page_meter: function(element, value, maximum, text) {
    const meter = page.views[element];
    meter.setAttribute('aria-valuenow', value);
    meter.setAttribute('aria-valuemax', maximum);
    meter.setAttribute('aria-valuetext', UTF8ToString(text));
  },

  // Said politely, after what a screen reader is saying, without moving the focus: the phrase of
  // one turn of play (the core joins its words). A line set to the text that it holds says
  // nothing: the same phrase said again ends in a no-break space, which no screen reader speaks.
  zappling_page_say__deps: ['$page'],
  zappling_page_say: function(phrase) {
    const status = page.node('status');
    const words = UTF8ToString(phrase);
    status.textContent = words === status.textContent ? `${words}\u00a0` : words;
  },

  // The game's clock (start.js): milliseconds for which the page has been shown.
  zappling_page_now: function() {
    return zappling.now();
  },

  // From here on the page's presses, clicks, keys and showings go to the binding, those that
  // came before first. Presses are in pixels of the game area, whatever the window's scale.
  zappling_page_listen: function(binding, pressed, clicked, shown, keyed) {
    zappling.take({
      key: (key, at, repeat) =>
          {{{ makeDynCall('vidii', 'keyed') }}}(binding, at, key.charCodeAt(0), repeat),
      press: (x, y, at) => {{{ makeDynCall('viddd', 'pressed') }}}(binding, x, y, at),
      click: (element, at) => {{{ makeDynCall('vidi', 'clicked') }}}(binding, at, element),
      shown: (visible) => {{{ makeDynCall('vii', 'shown') }}}(binding, visible),
    });
  },

  // Shown over the field while the game waits for its player, in the words that the status line
  // says as it pauses. Made at the first pause: most games never have one.
  zappling_page_show_paused__deps: ['$page'],
  zappling_page_show_paused: function(paused, words) {
    if (!page.node('paused')) {
      page.node('field').append(Object.assign(document.createElement('div'),
                                              {id: 'paused', textContent: UTF8ToString(words)}));
    }
    page.node('paused').hidden = !paused;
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
  // it closes, the browser gives the keyboard back where it was. The prompt is marked with its
  // language, the answers with the browser's.
  zappling_page_ask__deps: ['$page', '$Asyncify'],
  zappling_page_ask: function(title, prompt, promptLanguage) {
    return Asyncify.handleAsync(() => new Promise((answered) => {
      const dialog = page.node('dialog');
      const text = page.node('dialog-text');
      page.node('dialog-title').textContent = UTF8ToString(title);
      text.textContent = UTF8ToString(prompt);
      text.lang = UTF8ToString(promptLanguage) || document.documentElement.lang;
      const language = page.answerLanguage();
      page.node('dialog-answers').lang = language;
      [page.node('dialog-yes').textContent, page.node('dialog-no').textContent] =
          page.answers[language];
      // A press anywhere but on its buttons leaves the keyboard with the dialog's button.
      const keepFocus = (event) => event.target.closest('#dialog button') || event.preventDefault();
      document.addEventListener('mousedown', keepFocus, true);
      dialog.returnValue = '';
      dialog.addEventListener('close', () => {
        document.removeEventListener('mousedown', keepFocus, true);
        answered(dialog.returnValue === 'no');
      }, {once: true});
      dialog.showModal();
      page.node('dialog-yes').focus(); // the default button
    }));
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
