// The preference store's texts in the page's local storage (linked with --js-library; see
// web/LocalStoragePreferences.cpp). Local storage holds strings of UTF-16 code units, any of
// them: lone surrogates and NULs included. They cross to the game as WTF-8 (UTF-8 that also
// encodes a lone surrogate as its three bytes) with an explicit length, and back the same
// way, so every string round-trips exactly. Every function hands back a buffer made with
// malloc that the caller frees, or 0. Local storage may refuse any access (a private window,
// storage turned off, the quota): those refusals come back as a text with the browser's
// reason.

mergeInto(LibraryManager.library, {
  $zxStorageProblem: function(e) {
    return (e && e.name ? e.name + ': ' : '') + (e && e.message ? e.message : String(e));
  },

  // `text` as WTF-8 in a new buffer; its length goes to *length.
  $zxWtf8Encode__deps: ['malloc'],
  $zxWtf8Encode: function(text, length) {
    function codePointAt(i) {
      var c = text.charCodeAt(i);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
        var d = text.charCodeAt(i + 1);
        if (d >= 0xDC00 && d <= 0xDFFF) return 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
      }
      return c;  // a lone surrogate stands for itself
    }
    var size = 0, i, c;
    for (i = 0; i < text.length; ++i) {
      c = codePointAt(i);
      size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      if (c >= 0x10000) ++i;
    }
    var buffer = _malloc(size + 1), at = buffer;
    for (i = 0; i < text.length; ++i) {
      c = codePointAt(i);
      if (c < 0x80) {
        HEAPU8[at++] = c;
      } else if (c < 0x800) {
        HEAPU8[at++] = 0xC0 | (c >> 6);
        HEAPU8[at++] = 0x80 | (c & 0x3F);
      } else if (c < 0x10000) {
        HEAPU8[at++] = 0xE0 | (c >> 12);
        HEAPU8[at++] = 0x80 | ((c >> 6) & 0x3F);
        HEAPU8[at++] = 0x80 | (c & 0x3F);
      } else {
        HEAPU8[at++] = 0xF0 | (c >> 18);
        HEAPU8[at++] = 0x80 | ((c >> 12) & 0x3F);
        HEAPU8[at++] = 0x80 | ((c >> 6) & 0x3F);
        HEAPU8[at++] = 0x80 | (c & 0x3F);
        ++i;
      }
    }
    HEAPU8[at] = 0;
    HEAP32[length >> 2] = size;
    return buffer;
  },

  // The string of `length` WTF-8 bytes at `pointer` (a byte that starts no sequence reads
  // as U+FFFD; the game hands over none).
  $zxWtf8Decode: function(pointer, length) {
    var units = [], parts = [], end = pointer + length, i = pointer;
    function more(count) {
      var c = 0;
      for (var k = 1; k <= count; ++k) {
        var b = HEAPU8[i + k];
        if (i + k >= end || (b & 0xC0) !== 0x80) return -1;
        c = (c << 6) | (b & 0x3F);
      }
      return c;
    }
    while (i < end) {
      var b = HEAPU8[i], c = -1, count = 0;
      if (b < 0x80) { c = b; }
      else if ((b & 0xE0) === 0xC0) { count = 1; c = more(1); if (c >= 0) c |= (b & 0x1F) << 6; }
      else if ((b & 0xF0) === 0xE0) { count = 2; c = more(2); if (c >= 0) c |= (b & 0x0F) << 12; }
      else if ((b & 0xF8) === 0xF0) { count = 3; c = more(3); if (c >= 0) c |= (b & 0x07) << 18; }
      if (c < 0) { c = 0xFFFD; count = 0; }
      i += 1 + count;
      if (c >= 0x10000) {
        c -= 0x10000;
        units.push(0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
      } else {
        units.push(c);
      }
      if (units.length >= 8192) {
        parts.push(String.fromCharCode.apply(null, units));
        units = [];
      }
    }
    parts.push(String.fromCharCode.apply(null, units));
    return parts.join('');
  },

  // The text under `key` (*found = 1, its length in *length), none (*found = 0), or the
  // reason it cannot be read (*found = -1).
  zx_storage_load__deps: ['malloc', '$zxStorageProblem', '$zxWtf8Encode'],
  zx_storage_load: function(key, found, length) {
    var text;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      text = zxStorageProblem(e);
      HEAP32[found >> 2] = -1;
      return zxWtf8Encode(text, length);
    }
    HEAP32[found >> 2] = text === null ? 0 : 1;
    return text === null ? 0 : zxWtf8Encode(text, length);
  },

  // Replaces the text under `key` with the `length` bytes at `text`: 0, or the reason it
  // was not saved.
  zx_storage_save__deps: ['malloc', '$zxStorageProblem', '$zxWtf8Decode'],
  zx_storage_save: function(key, text, length) {
    try {
      window.localStorage.setItem(UTF8ToString(key), zxWtf8Decode(text, length));
      return 0;
    } catch (e) {
      return allocateUTF8(zxStorageProblem(e));
    }
  },

  // Keeps the `length` bytes at `text` under "<key>.damaged-<UTC time>" (with "-2", "-3"...
  // if taken), never replacing anything: the new key (*kept = 1), or the reason it could
  // not (*kept = 0).
  zx_storage_keep_aside__deps: ['malloc', '$zxStorageProblem', '$zxWtf8Decode'],
  zx_storage_keep_aside: function(key, text, length, kept) {
    try {
      var storage = window.localStorage;
      var stamp = new Date().toISOString().replace(/\.\d+Z$/, 'Z').replace(/[-:]/g, '');
      var base = UTF8ToString(key) + '.damaged-' + stamp;
      var name = base;
      for (var number = 2; storage.getItem(name) !== null; ++number) name = base + '-' + number;
      storage.setItem(name, zxWtf8Decode(text, length));
      HEAP32[kept >> 2] = 1;
      return allocateUTF8(name);
    } catch (e) {
      HEAP32[kept >> 2] = 0;
      return allocateUTF8(zxStorageProblem(e));
    }
  },
});
