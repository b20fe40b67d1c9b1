// Compares two dumps of the game: every name, text, flag and whole number must be the same (scene,
// floors, grades, score, stars, placed cells, missions, frame counts); fractional numbers
// (positions, times) may differ in their last digits, and the largest such difference is returned.
export function compareDumps(a, b, path = "") {
  const differences = [];
  let largest = { by: 0, at: "" };
  const walk = (x, y, at) => {
    if (typeof x === "number" && typeof y === "number") {
      if (Number.isInteger(x) && Number.isInteger(y)) {
        if (x !== y) differences.push(at + ": " + x + " against " + y);
      } else if (Math.abs(x - y) > largest.by) {
        largest = { by: Math.abs(x - y), at };
      }
      return;
    }
    if (Array.isArray(x) && Array.isArray(y)) {
      if (x.length !== y.length) differences.push(at + ": " + x.length + " entries against " + y.length);
      for (let i = 0; i < Math.min(x.length, y.length); i++)
        walk(x[i], y[i], at + "[" + (x[i] && x[i].path ? x[i].path : i) + "]");
      return;
    }
    if (x && y && typeof x === "object" && typeof y === "object" && !Array.isArray(x) && !Array.isArray(y)) {
      for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) {
        if (!(k in x) || !(k in y)) differences.push(at + "." + k + ": only in one");
        else walk(x[k], y[k], at + "." + k);
      }
      return;
    }
    if (x !== y) differences.push(at + ": " + JSON.stringify(x) + " against " + JSON.stringify(y));
  };
  walk(a, b, path);
  return { differences, largest };
}
