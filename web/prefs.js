// The preference store's texts in the page's local storage (linked with --js-library; see
// web/LocalStoragePreferences.cpp). Every function hands back a text made with malloc that
// the caller frees, or 0. Local storage may refuse any access (a private window, storage
// turned off, the quota): those refusals come back as a text with the browser's reason.

mergeInto(LibraryManager.library, {
  $zxStorageProblem: function(e) {
    return (e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : String(e));
  },

  // The text under `key` (*found = 1), none (*found = 0), or the reason it cannot be read
  // (*found = -1).
  zx_storage_load__deps: ['malloc', '$zxStorageProblem'],
  zx_storage_load: function(key, found) {
    try {
      var text = window.localStorage.getItem(UTF8ToString(key));
      HEAP32[found >> 2] = text === null ? 0 : 1;
      return text === null ? 0 : allocateUTF8(text);
    } catch (e) {
      HEAP32[found >> 2] = -1;
      return allocateUTF8(zxStorageProblem(e));
    }
  },

  // Replaces the text under `key`: 0, or the reason it was not saved.
  zx_storage_save__deps: ['malloc', '$zxStorageProblem'],
  zx_storage_save: function(key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 0;
    } catch (e) {
      return allocateUTF8(zxStorageProblem(e));
    }
  },

  // Keeps `text` under "<key>.damaged-<UTC time>" (with "-2", "-3"... if taken), never
  // replacing anything: the new key (*kept = 1), or the reason it could not (*kept = 0).
  zx_storage_keep_aside__deps: ['malloc', '$zxStorageProblem'],
  zx_storage_keep_aside: function(key, text, kept) {
    try {
      var storage = window.localStorage;
      var stamp = new Date().toISOString().replace(/\.\d+Z$/, 'Z').replace(/[-:]/g, '');
      var base = UTF8ToString(key) + '.damaged-' + stamp;
      var name = base;
      for (var number = 2; storage.getItem(name) !== null; ++number) name = base + '-' + number;
      storage.setItem(name, UTF8ToString(text));
      HEAP32[kept >> 2] = 1;
      return allocateUTF8(name);
    } catch (e) {
      HEAP32[kept >> 2] = 0;
      return allocateUTF8(zxStorageProblem(e));
    }
  },
});
