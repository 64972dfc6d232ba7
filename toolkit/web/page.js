// The page's side of the browser binding (web_binding.cpp): the scene's elements as nodes of the
// game area, presses and clicks back to the game, and the end-of-round dialog. Elements are
// named by their index in the scene.
mergeInto(LibraryManager.library, {
  $page: {
    views: [],
    node: (id) => document.getElementById(id),
    add: (element, view) => {
      page.views[element] = view;
      page.node('field').append(view);
      return view;
    },
    focusable: (view, tabPosition) => {
      view.tabIndex = tabPosition + 1; // the counters and the button, in the scene's tab order
      return view;
    },
  },

  zappling_page_title__deps: ['$page'],
  zappling_page_title: function(caption) {
    page.node('caption').textContent = UTF8ToString(caption);
  },

  zappling_page_add_picture__deps: ['$page'],
  zappling_page_add_picture: function(element, picture) {
    const view = page.add(element, document.createElement('img'));
    const path = UTF8ToString(picture);
    view.src = path;
    // Drawn at twice the size beside it, for screens with more than one device pixel to a pixel.
    view.srcset = `${path} 1x, ${path.replace(/\.gif$/, '@2x.gif')} 2x`;
    view.alt = '';
    view.draggable = false;
  },

  zappling_page_add_shape__deps: ['$page'],
  zappling_page_add_shape: function(element, filled) {
    page.add(element, document.createElement('div')).className = filled ? 'shape filled' : 'shape';
  },

  zappling_page_add_label__deps: ['$page'],
  zappling_page_add_label: function(element, caption) {
    const view = page.add(element, document.createElement('div'));
    view.className = 'label';
    view.textContent = UTF8ToString(caption);
  },

  zappling_page_add_text_box__deps: ['$page'],
  zappling_page_add_text_box: function(element, text, tabPosition) {
    const view = page.focusable(page.add(element, document.createElement('input')), tabPosition);
    view.readOnly = true;
    view.value = UTF8ToString(text);
  },

  zappling_page_add_button__deps: ['$page'],
  zappling_page_add_button: function(element, caption, tabPosition) {
    const view = page.focusable(page.add(element, document.createElement('button')), tabPosition);
    view.textContent = UTF8ToString(caption);
    view.dataset.element = element;
  },

  zappling_page_place__deps: ['$page'],
  zappling_page_place: function(element, left, top, width, height) {
    const style = page.views[element].style;
    style.left = `${left}px`;
    style.top = `${top}px`;
    // A label's caption may be wider than its box: it runs on to the right rather than being cut.
    style[page.views[element].className === 'label' ? 'minWidth' : 'width'] = `${width}px`;
    style.height = `${height}px`;
  },

  zappling_page_show__deps: ['$page'],
  zappling_page_show: function(element, shown) {
    page.views[element].hidden = !shown;
  },

  zappling_page_text__deps: ['$page'],
  zappling_page_text: function(element, text) {
    page.views[element].value = UTF8ToString(text);
  },

  // The window's outer size: the game area with the frame and the title bar drawn around it.
  zappling_page_outer_width__deps: ['$page'],
  zappling_page_outer_width: function() {
    return page.node('window').offsetWidth;
  },
  zappling_page_outer_height__deps: ['$page'],
  zappling_page_outer_height: function() {
    return page.node('window').offsetHeight;
  },

  zappling_page_listen__deps: ['$page'],
  zappling_page_listen: function(binding, pressed, clicked) {
    const field = page.node('field');
    // A shot goes off as the primary button goes down, the second press of a double click too.
    // The counters and the button take their own presses.
    const ownPress = (event) => event.target.closest('input, button');
    field.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || ownPress(event)) return;
      const area = field.getBoundingClientRect();
      {{{ makeDynCall('vidd', 'pressed') }}}(binding, event.clientX - area.left, event.clientY - area.top);
    });
    // Nor does a shot move the keyboard focus: not off the dialog that the tenth kill opens.
    field.addEventListener('mousedown', (event) => {
      if (!ownPress(event)) event.preventDefault();
    });
    field.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (button) {{{ makeDynCall('vii', 'clicked') }}}(binding, Number(button.dataset.element));
    });
  },

  // Modal: the game waits, its stack set aside, until the player answers. Escape plays on.
  zappling_page_ask__deps: ['$page', '$Asyncify'],
  zappling_page_ask: function(title, prompt) {
    return Asyncify.handleAsync(() => new Promise((answered) => {
      const dialog = page.node('dialog');
      page.node('dialog-title').textContent = UTF8ToString(title);
      // Character 13 starts a new line, as in the desktop's message box.
      page.node('dialog-text').textContent = UTF8ToString(prompt).replaceAll('\r', '\n');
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
