// What the storage tests (tests/web/LocalStorageTest.cpp) ask of the local storage shim:
// strings as arrays of UTF-16 code units, so that any string can be planted and read back.
mergeInto(LibraryManager.library, {
  zx_test_storage_set: function(key, units, count) {
    var text = '';
    for (var i = 0; i < count; i += 8192) {
      text += String.fromCharCode.apply(null,
          HEAPU16.subarray((units >> 1) + i, (units >> 1) + Math.min(count, i + 8192)));
    }
    window.localStorage.setItem(UTF8ToString(key), text);
  },
  // The length of the text under `key` (its code units copied to `units` when they fit in
  // `capacity`), or -1 when there is none.
  zx_test_storage_get: function(key, units, capacity) {
    var text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return -1;
    for (var i = 0; i < text.length && i < capacity; ++i) {
      HEAPU16[(units >> 1) + i] = text.charCodeAt(i);
    }
    return text.length;
  },
  // The `index`th key (ASCII, into `out` of `capacity` bytes), or 0 past the last.
  zx_test_storage_key: function(index, out, capacity) {
    var key = window.localStorage.key(index);
    if (key === null) return 0;
    stringToUTF8(key, out, capacity);
    return 1;
  },
  zx_test_storage_reset: function(quota) {
    window.localStorage.clear();
    window.localStorage.setQuotaForTests(quota);
  },
});
