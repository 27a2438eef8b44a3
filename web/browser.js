// The page side of the browser program's input and status (linked with --js-library; see
// app/WebMain.cpp). It calls back into the program through its exported zx_web_* functions.
// The Closure Compiler renames what it sees written with a dot: what the page reads (the
// status, Module's fields) is written with quoted names.

mergeInto(LibraryManager.library, {
  // Pointers (mouse, touch, pen) on the canvas and the motion sensor, from now on.
  //   pointers  pointer events: the mouse is pointer 0, each finger gets the lowest free
  //             number from 1 while it touches; positions in canvas pixels. A cancelled
  //             touch (the browser took it over) is released far off the screen, so it
  //             lets go of a held button without pressing the one under it.
  //   motion    accelerationIncludingGravity x and y with the screen's rotation angle.
  zx_browser_listen: function() {
    var canvas = Module['canvas'];
    var slotOf = {};  // pointerId -> pointer number
    var taken = [];   // pointer numbers of fingers in use

    function position(e) {
      var rect = canvas.getBoundingClientRect();
      return [(e.clientX - rect.left) * canvas.width / Math.max(rect.width, 1),
              (e.clientY - rect.top) * canvas.height / Math.max(rect.height, 1)];
    }
    function claim(e) {
      if (e.pointerType === 'mouse') return 0;
      var slot = 1;
      while (taken.indexOf(slot) >= 0) ++slot;
      taken.push(slot);
      return slot;
    }
    function release(pointerId) {
      var slot = slotOf[pointerId];
      delete slotOf[pointerId];
      var i = taken.indexOf(slot);
      if (i >= 0) taken.splice(i, 1);
    }
    var kDown = 0, kMove = 1, kUp = 2;
    function onPointer(e) {
      var slot = slotOf[e.pointerId];
      if (e.type === 'pointerdown') {
        if (e.target !== canvas || slot !== undefined) return;
        slot = slotOf[e.pointerId] = claim(e);
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
        var p = position(e);
        _zx_web_pointer(kDown, slot, p[0], p[1]);
      } else if (e.type === 'pointermove') {
        // A mouse moving over the canvas with no button down hovers, as on the desktop.
        if (slot === undefined && !(e.pointerType === 'mouse' && e.target === canvas)) return;
        var p = position(e);
        _zx_web_pointer(kMove, slot === undefined ? 0 : slot, p[0], p[1]);
      } else {
        if (slot === undefined) return;
        release(e.pointerId);
        var p = e.type === 'pointercancel' ? [-1e6, -1e6] : position(e);
        _zx_web_pointer(kUp, slot, p[0], p[1]);
      }
      if (e.target === canvas) e.preventDefault();
    }
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
      window.addEventListener(type, onPointer, true);
    });
    // GLFW listens to the canvas's mouse and touch events itself and would report a finger
    // as the mouse button; the pointer events above stand for them all, so they stop here.
    // Touches also must not scroll, zoom or make mouse events of their own.
    ['mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend',
     'touchcancel'].forEach(function(type) {
      window.addEventListener(type, function(e) {
        if (e.target !== canvas) return;
        e.stopPropagation();
        if (type.indexOf('touch') === 0) e.preventDefault();
      }, {capture: true, passive: false});
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

    window.addEventListener('devicemotion', function(e) {
      var g = e.accelerationIncludingGravity;
      if (!g || typeof g.x !== 'number' || typeof g.y !== 'number') return;
      var angle = screen.orientation && typeof screen.orientation.angle === 'number'
                      ? screen.orientation.angle
                      : (typeof window.orientation === 'number' ? window.orientation : 0);
      _zx_web_motion(g.x, g.y, angle);
    }, true);
  },

  // The read-only status that window.zephyrax.state() hands out (index.html). `sound` is
  // the state of OpenAL's Web Audio context (suspended until the player's first tap).
  zx_browser_publish__deps: ['$AL'],
  zx_browser_publish: function(scene, screenName, run, frame, tilt, shapes, audio, portrait,
                               hasRider, riderX, riderSpeed) {
    if (!Module['zephyraxStatus']) performance.mark('zephyrax-start');  // the game's main()
    var status = Module['zephyraxStatus'] || (Module['zephyraxStatus'] = {});
    status['scene'] = UTF8ToString(scene);
    status['screen'] = UTF8ToString(screenName);
    status['run'] = UTF8ToString(run);
    status['frame'] = frame;
    status['tilt'] = tilt;
    status['shapes'] = shapes;
    status['audio'] = UTF8ToString(audio);
    status['sound'] = AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none';
    status['portrait'] = portrait !== 0;
    status['rider'] = hasRider ? {'x': riderX, 'speed': riderSpeed} : null;
  },

  // How the game keeps up (web/FrameStats.h) and how sharp it draws (web/CanvasPixels.h).
  // The game's first frame and the menu's are marked for the page's timings.
  zx_browser_publish_frames: function(drawn, framesPerSecond, stepMs, drawMs, pixelRatio,
                                      setting) {
    var status = Module['zephyraxStatus'] || (Module['zephyraxStatus'] = {});
    status['drawn'] = drawn;
    status['fps'] = framesPerSecond;
    status['stepMs'] = stepMs;
    status['drawMs'] = drawMs;
    status['pixelRatio'] = pixelRatio;
    status['pixels'] = ['auto', '1x', '2x'][setting];
    if (drawn === 1) performance.mark('zephyrax-first-frame');
    if (!status['menuShown'] && status['scene'] === 'GamePlay' && status['screen'] === 'menu') {
      status['menuShown'] = true;
      performance.mark('zephyrax-menu');
    }
  },

  // Canvas pixels per CSS pixel as the player set them: 0 automatic, 1 or 2. The address
  // (?pixels=auto, 1x or 2x) sets it and local storage keeps it for the next visits.
  zx_browser_pixels_setting: function() {
    var names = ['auto', '1x', '2x'];
    var key = 'zephyrax.pixels';
    var asked = new URLSearchParams(location.search).get('pixels');
    try {
      if (names.indexOf(asked) >= 0) window.localStorage.setItem(key, asked);
      asked = window.localStorage.getItem(key);
    } catch (ignored) {}  // no storage: the address's setting for this visit only
    return Math.max(0, names.indexOf(asked));
  },

  // Whether the address asks for a recording of what the player does (?record).
  zx_browser_record_asked: function() {
    return new URLSearchParams(location.search).has('record') ? 1 : 0;
  },

  // The notice drawn above the game while progress is not being saved ('' when it is).
  zx_browser_notice: function(text) {
    var status = Module['zephyraxStatus'] || (Module['zephyraxStatus'] = {});
    status['notice'] = UTF8ToString(text);
  },

  // The game cannot start here (no WebGL 2): the page says why.
  zx_browser_failed: function(reason) {
    var status = Module['zephyraxStatus'] || (Module['zephyraxStatus'] = {});
    status['failed'] = UTF8ToString(reason);
    if (Module['onGameFailed']) Module['onGameFailed'](status['failed']);
  },

  // The game quit (the back key in the menu): the page offers to start it again.
  zx_browser_game_ended: function() {
    var status = Module['zephyraxStatus'] || (Module['zephyraxStatus'] = {});
    status['ended'] = true;
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
