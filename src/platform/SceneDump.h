#pragma once
// What the scene dump (`--dump`, the script action `dump`) shows.
namespace ostrel {

class SceneObject;

// Leaves the object and everything below it out of the dump: decoration that differs from build
// to build (the version stamp), so that dumps of the same play compare across builds. Lookups by
// path and script queries still find it. Main thread; lasts as long as the object.
void LeaveOutOfDump(SceneObject& object);

}  // namespace ostrel
