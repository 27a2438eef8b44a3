// A page's local storage for the tests under node (linked with --pre-js): it holds any
// string of UTF-16 code units, as a browser's does, and refuses what passes its quota with
// a QuotaExceededError, counting keys and values in code units as browsers do.
globalThis.window = globalThis.window || {};
window.localStorage = (function() {
  var items = new Map();
  var quota = 5 * 1024 * 1024;
  function used() {
    var total = 0;
    items.forEach(function(value, key) { total += key.length + value.length; });
    return total;
  }
  return {
    getItem: function(key) {
      key = String(key);
      return items.has(key) ? items.get(key) : null;
    },
    setItem: function(key, value) {
      key = String(key);
      value = String(value);
      var old = items.has(key) ? key.length + items.get(key).length : 0;
      if (used() - old + key.length + value.length > quota) {
        var e = new Error('The quota has been exceeded.');
        e.name = 'QuotaExceededError';
        throw e;
      }
      items.set(key, value);
    },
    removeItem: function(key) { items.delete(String(key)); },
    clear: function() { items.clear(); },
    key: function(i) {
      var keys = Array.from(items.keys());
      return i < keys.length ? keys[i] : null;
    },
    get length() { return items.size; },
    setQuotaForTests: function(units) { quota = units; },
  };
})();
